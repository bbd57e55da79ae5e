#include "ProcessFigures.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

namespace quillfin::bench {

long long ProcessFigures::epochNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double ProcessFigures::cpuMs(pid_t pid)
{
    // The process's own processor clock keeps the time of threads that have ended, where a sum
    // over /proc/PID/task would lose them.
    clockid_t clock = CLOCK_PROCESS_CPUTIME_ID;
    timespec t{};
    if ((pid != 0 && clock_getcpuclockid(pid, &clock) != 0) || clock_gettime(clock, &t) != 0)
        return -1;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ProcessFigures::peakKiB(pid_t pid)
{
    std::ifstream status(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

}  // namespace quillfin::bench
