/*
 * Produces the local time of day either from the system's wall clock or from a device clock plus
 * an offset, wrapped at midnight.
 */
#include "timing/TimeOfDay.h"

#include <chrono>
#include <ctime>

namespace quillfin::timing {

namespace {
constexpr TimeMs kMsPerDay = 86'400'000;

LocalTime fromMsOfDay(TimeMs ms)
{
    ms %= kMsPerDay;
    // The remainder keeps the sign of ms, so -1 becomes 86'399'999, which is 23:59:59.999.
    if (ms < 0)
        ms += kMsPerDay;
    LocalTime t;
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60'000 % 60);
    t.hour = static_cast<int>(ms / 3'600'000);
    return t;
}
}  // namespace

LocalTime SystemTimeOfDay::now() const
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#if defined(_WIN32)
    const bool converted = localtime_s(&local, &secs) == 0;
#else
    const bool converted = localtime_r(&secs, &local) != nullptr;
#endif
    // A failed conversion may leave every field at -1, which no digit can show: midnight instead.
    if (!converted)
        local = std::tm{};
    LocalTime t;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Uses the same clock reading as secs, so the fraction is not taken from a later moment.
    t.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

void ClockedTimeOfDay::set(int hour, int minute, int second, int millisecond)
{
    const LocalTime t{hour, minute, second, millisecond};
    // The offset may be negative: setting midnight at device time 5000 stores -5000, and at device
    // time 6000 now() gives 00:00:01.
    offset_ = t.msOfDay() - clock_.now();
}

LocalTime ClockedTimeOfDay::now() const
{
    return fromMsOfDay(offset_ + clock_.now());
}

}  // namespace quillfin::timing
