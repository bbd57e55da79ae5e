/*
 * Plays a script of waits and inputs against a device on virtual time and writes a trace line for
 * each moment at which something changed. Run() reads one command per line and applies it to a
 * Rig, the device with its clock, random source and host, while a Recorder compares the display
 * with what it last saw and drains the host's calls. When cuts are asked for, goOnFromSave() swaps
 * the Rig for one restored from its own save, and the Recorder follows it so that the trace
 * carries on.
 */
#include "replay/Replay.h"

#include "game/Device.h"
#include "game/SaveState.h"
#include "replay/RecordingHost.h"
#include "timing/VirtualTime.h"

#include <array>
#include <charconv>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace quillfin::replay {

namespace {

// Holds the display and host by pointer without owning them, so follow() must be called before the
// ones it watches are destroyed.
class Recorder {
public:
    Recorder(const lcd::Lcd& lcd, RecordingHost& host, std::ostream& out) : lcd_(&lcd), host_(&host), out_(out)
    {
        snapshot(shown_, glyph_);
    }

    // Goes on recording another device, comparing it with what the last one showed: whatever
    // the new one shows differently appears in the next line.
    void follow(const lcd::Lcd& lcd, RecordingHost& host)
    {
        // shown_ and glyph_ are left alone on purpose: taking a new snapshot here would hide any
        // difference between the two devices.
        lcd_ = &lcd;
        host_ = &host;
    }

    // Sound calls go into the trace only once the script asks for them.
    bool recordSounds = false;

    // One trace line for what changed since the last flush, stamped now.
    void flush(timing::TimeMs now)
    {
        std::array<bool, lcd::kElementCount> shown{};
        std::array<int, lcd::kElementCount> glyph{};
        snapshot(shown, glyph);
        std::string line;
        for (const auto& e : lcd::kCatalogue) {
            const auto i = static_cast<std::size_t>(e.id);
            // These kinds get no entry of their own; a digit glyph shows up through the place that
            // displays it.
            if (e.kind == lcd::Kind::Glyph || e.kind == lcd::Kind::Overlay || e.kind == lcd::Kind::Face)
                continue;
            if (e.kind == lcd::Kind::DigitPlace) {
                // A place D showing glyph 7 gives "D=7", lit without a glyph "D=_", and hidden
                // "D=-". A changed glyph number on a hidden place also gives an entry, again with
                // "-".
                if (shown[i] != shown_[i] || glyph[i] != glyph_[i]) {
                    line += ' ';
                    line += e.name;
                    line += '=';
                    line += !shown[i] ? '-' : glyph[i] < 0 ? '_' : static_cast<char>('0' + glyph[i]);
                }
            } else if (shown[i] != shown_[i]) {
                line += shown[i] ? " +" : " -";
                line += e.name;
            }
        }
        for (const std::string& call : host_->calls) {
            // rfind from position 0 can match only at the start, so this tests for a prefix.
            if (recordSounds || (call.rfind("play:", 0) != 0 && call.rfind("stop:", 0) != 0)) {
                line += ' ';
                line += call;
            }
        }
        // Cleared even when sound calls were left out, so old ones do not turn up in a later line
        // once the script asks for sounds.
        host_->calls.clear();
        if (!line.empty())
            out_ << now << line << '\n';
        // Kept as the base of the next comparison, whether or not a line was written.
        shown_ = shown;
        glyph_ = glyph;
    }

private:
    void snapshot(std::array<bool, lcd::kElementCount>& shown, std::array<int, lcd::kElementCount>& glyph) const
    {
        for (const auto& e : lcd::kCatalogue) {
            // The ids serve as array indexes, so each one in the catalogue must be below
            // kElementCount.
            shown[static_cast<std::size_t>(e.id)] = lcd_->lit(e.id);
            glyph[static_cast<std::size_t>(e.id)] = lcd_->picture(e.id);
        }
    }

    const lcd::Lcd* lcd_;
    RecordingHost* host_;
    std::ostream& out_;
    std::array<bool, lcd::kElementCount> shown_{};
    std::array<int, lcd::kElementCount> glyph_{};
};

// The whole of text as a decimal number of digits only: no sign, point, exponent or unit.
template <typename Int> std::optional<Int> wholeNumber(std::string_view text)
{
    // from_chars would take a leading minus for a signed type, so the first character is checked
    // here.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    Int value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for Int sets ec, and leftover text such as the "ms" of "12ms" leaves ptr
    // short of the end.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

struct TimeOfDay {
    int h = 0, m = 0, s = 0, ms = 0;
};

// HH:MM[:SS[.mmm]], each field in range; the milliseconds, when given, are three digits.
std::optional<TimeOfDay> parseTime(std::string_view text)
{
    TimeOfDay t;
    std::string_view fraction;
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        fraction = text.substr(dot + 1);
        text = text.substr(0, dot);
        // Exactly three digits, so that ".5" is refused rather than read as 5 ms.
        if (fraction.size() != 3)
            return std::nullopt;
    }
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const auto colon = text.find(':', from);
        // Without a further colon the count is huge, and substr cuts it to the end of the text.
        fields.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    // "12:34" passes and leaves the seconds at 0, but "12:34.500" is refused: milliseconds need a
    // seconds field.
    if (fields.size() < 2 || fields.size() > 3 || (fields.size() == 2 && !fraction.empty()))
        return std::nullopt;
    int* const parts[] = {&t.h, &t.m, &t.s};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // One or two digits, so "7:05" is accepted; an empty field fails in wholeNumber().
        const auto v = fields[i].size() <= 2 ? wholeNumber<int>(fields[i]) : std::nullopt;
        if (!v)
            return std::nullopt;
        *parts[i] = *v;
    }
    if (!fraction.empty()) {
        const auto v = wholeNumber<int>(fraction);
        if (!v)
            return std::nullopt;
        t.ms = *v;
    }
    // Upper bounds are enough, since a field made of digits alone cannot be negative.
    if (t.h > 23 || t.m > 59 || t.s > 59)
        return std::nullopt;
    return t;
}

// The views point into line, which must stay unchanged while they are used. A carriage return
// counts as a blank, so scripts with Windows line ends read the same.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i == line.size())
            return out;
        const std::size_t from = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        out.push_back(line.substr(from, i - from));
    }
}

// One device with everything it was made with, created.
struct Rig {
    // The body runs after device is constructed; callers run FormCreate() later, when the sound
    // lengths and stored scores are in place.
    explicit Rig(timing::TimeMs start, const std::map<std::string, std::string>& stored = {}) : vt(start)
    {
        // The lengths of the program's own sound files, to the millisecond.
        host.lengths = {1500, 120, 300};
        host.stored = stored;
    }

    // The order of these members matters: each takes references to ones above it, and destruction
    // in reverse order lets the device go first.
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay timeOfDay{vt.clock()};
    timing::SeededRandom random{timeOfDay};
    RecordingHost host;
    game::Device device{vt.scheduler(), timeOfDay, random, host};
};

// The saved device, going on in a fresh rig; nothing, with the reason, when the restore refuses.
std::unique_ptr<Rig> goOnFromSave(Rig& old, std::string& why)
{
    const game::SaveState::Block block = game::SaveState::save(old.device, old.vt.scheduler(), old.random);
    const auto moment = game::SaveState::savedAt(block);
    if (!moment) {
        why = "the saved block does not read back";
        return nullptr;
    }
    // The best-score store is outside the device: it outlives the restore.
    auto rig = std::make_unique<Rig>(moment->deviceTime, old.host.stored);
    const int ms = moment->msOfDay;
    // Splits the milliseconds of the day: 45296789 gives 12, 34, 56 and 789. This comes before
    // FormCreate(), so the new device is created at the saved time of day.
    rig->timeOfDay.set(ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
    rig->device.FormCreate();
    // A value here is the reason for a refusal; an empty result means the device was restored.
    if (auto refused = game::SaveState::restore(rig->device, rig->vt.scheduler(), rig->random, block)) {
        why = *refused;
        return nullptr;
    }
    // The restore's own calls bring the host's sounds in line with the device; they are not
    // something the device did, and the uninterrupted run makes none.
    rig->host.calls.clear();
    return rig;
}

}  // namespace

bool Replay::Run(std::istream& script, std::ostream& trace, std::string* error)
{
    return Run(script, trace, error, Options{});
}

bool Replay::Run(std::istream& script, std::ostream& trace, std::string* error, const Options& options)
{
    auto rig = std::make_unique<Rig>(0);
    // Made before FormCreate(), so its first snapshot is of the device not yet created and the
    // line stamped 0 shows what creation changed.
    Recorder recorder(rig->device.lcd(), rig->host, trace);
    rig->device.FormCreate();
    recorder.flush(rig->vt.now());

    int lineNo = 0;
    // Returns false so that callers can return its result directly. Trace lines already written
    // stay in the stream.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };

    std::string line;
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the number in an error matches the script file.
        ++lineNo;
        const std::vector<std::string_view> w = words(line);
        if (w.empty() || w[0].front() == '#')
            continue;
        const std::string verb(w[0]);
        if (verb != "time" && verb != "sounds" && verb != "wait" && verb != "press" && verb != "release")
            return fail("unknown command '" + verb + "'");
        // The verb itself is counted, so w[wanted] is the first word too many.
        const std::size_t wanted = verb == "sounds" ? 1 : 2;
        if (w.size() < wanted)
            return fail("'" + verb + "' needs an argument");
        if (w.size() > wanted)
            return fail("unexpected '" + std::string(w[wanted]) + "' after '" + verb + "'");
        const std::string arg = wanted > 1 ? std::string(w[1]) : std::string();
        if (verb == "time") {
            const std::optional<TimeOfDay> t = parseTime(arg);
            if (!t)
                return fail("bad time '" + arg + "' (HH:MM[:SS[.mmm]])");
            rig->timeOfDay.set(t->h, t->m, t->s, t->ms);
        } else if (verb == "sounds") {
            recorder.recordSounds = true;
        } else if (verb == "wait") {
            const std::optional<long long> ms = wholeNumber<long long>(arg);
            if (!ms)
                return fail("bad wait '" + arg + "' (whole milliseconds)");
            // One millisecond at a time, so every change is stamped with its own moment.
            for (long long i = 0; i < *ms; ++i) {
                rig->vt.advance(1);
                recorder.flush(rig->vt.now());
                // Counted on the device's clock, not from the start of the wait: with cutEveryMs
                // at 1000, waits of 2500 and 600 from 0 cut at 1000, 2000 and 3000. Zero or less
                // means no cuts, and testing that first avoids a division by zero.
                if (options.cutEveryMs > 0 && rig->vt.now() % options.cutEveryMs == 0) {
                    std::string why;
                    auto next = goOnFromSave(*rig, why);
                    if (!next)
                        return fail("restore at " + std::to_string(rig->vt.now()) + " ms refused: " + why);
                    // Must come before the move, which destroys the old rig with its display and
                    // host. The flush above has already taken the old host's calls.
                    recorder.follow(next->device.lcd(), next->host);
                    rig = std::move(next);
                }
            }
        } else if (verb == "press" || verb == "release") {
            const bool down = verb == "press";
            // Fetched anew for each command, since a cut during a wait replaces the rig and its
            // device.
            game::Device& device = rig->device;
            if (arg == "left")
                down ? device.FormKeyDown(game::Key::Left) : device.FormKeyUp(game::Key::Left);
            else if (arg == "right")
                down ? device.FormKeyDown(game::Key::Right) : device.FormKeyUp(game::Key::Right);
            else if (arg == "time")
                down ? device.Puls_TimeMouseDown(game::MouseButton::Left)
                     : device.Puls_TimeMouseUp(game::MouseButton::Left);
            else if (arg == "acl")
                down ? device.Puls_ACLMouseDown(game::MouseButton::Left)
                     : device.Puls_ACLMouseUp(game::MouseButton::Left);
            else
                return fail("unknown input '" + arg + "'");
            // Time has not moved, so the input's immediate effects are stamped with the moment of
            // the input and not merged into the next millisecond.
            recorder.flush(rig->vt.now());
        }
    }
    return true;
}

}  // namespace quillfin::replay
