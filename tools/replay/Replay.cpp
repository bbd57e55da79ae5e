#include "game/Replay.h"

#include "game/Device.h"
#include "timing/VirtualTime.h"

#include <array>
#include <istream>
#include <ostream>
#include <sstream>

namespace quillfin::game {

namespace {

// Sound and store calls are recorded into the trace line being built; the store keeps its
// values in memory for the length of the run.
class ReplayHost final : public Host {
public:
    std::string pending;
    bool recordSounds = false;

    SoundOpen openSound(int, const std::string&) override { return {true, kLengths[next_++ % 3], {}}; }
    void playSound(int channel, long long fromMs) override
    {
        if (recordSounds)
            pending += " play:" + std::to_string(channel) + "@" + std::to_string(fromMs);
    }
    void stopSound(int channel) override
    {
        if (recordSounds)
            pending += " stop:" + std::to_string(channel);
    }
    void storeCreate(const std::string&) override {}
    int storeReadInteger(const std::string&, int def) override { return def; }
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override
    {
        pending += " write:" + ident + "=" + std::to_string(value);
        return std::nullopt;
    }
    void beep() override { pending += " beep"; }
    void showErrorBox(const std::string&, const std::string& text) override { pending += " error:" + text; }
    void requestQuit() override { pending += " quit"; }

private:
    static constexpr long long kLengths[3] = {1500, 120, 300};
    int next_ = 0;
};

class Recorder {
public:
    Recorder(const lcd::Lcd& lcd, ReplayHost& host, std::ostream& out) : lcd_(lcd), host_(host), out_(out)
    {
        snapshot(shown_, glyph_);
    }

    void flush(timing::TimeMs now)
    {
        std::array<bool, lcd::kElementCount> shown{};
        std::array<int, lcd::kElementCount> glyph{};
        snapshot(shown, glyph);
        std::string line;
        for (const auto& e : lcd::kCatalogue) {
            const auto i = static_cast<std::size_t>(e.id);
            if (e.kind == lcd::Kind::Glyph || e.kind == lcd::Kind::Overlay || e.kind == lcd::Kind::Face)
                continue;
            if (e.kind == lcd::Kind::DigitPlace) {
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
        line += host_.pending;
        host_.pending.clear();
        if (!line.empty())
            out_ << now << line << '\n';
        shown_ = shown;
        glyph_ = glyph;
    }

private:
    void snapshot(std::array<bool, lcd::kElementCount>& shown, std::array<int, lcd::kElementCount>& glyph) const
    {
        for (const auto& e : lcd::kCatalogue) {
            shown[static_cast<std::size_t>(e.id)] = lcd_.lit(e.id);
            glyph[static_cast<std::size_t>(e.id)] = lcd_.picture(e.id);
        }
    }

    const lcd::Lcd& lcd_;
    ReplayHost& host_;
    std::ostream& out_;
    std::array<bool, lcd::kElementCount> shown_{};
    std::array<int, lcd::kElementCount> glyph_{};
};

bool parseTime(const std::string& text, int& h, int& m, int& s, int& ms)
{
    h = m = s = ms = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(text);
    if (!(in >> h >> c1 >> m) || c1 != ':')
        return false;
    if (in >> c2) {
        if (c2 != ':' || !(in >> s))
            return false;
        if (in >> c3 && (c3 != '.' || !(in >> ms)))
            return false;
    }
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

}  // namespace

bool Replay::Run(std::istream& script, std::ostream& trace, std::string* error)
{
    timing::VirtualTime vt;
    timing::ClockedTimeOfDay timeOfDay(vt.clock());
    timing::SeededRandom random(timeOfDay);
    ReplayHost host;
    Device device(vt.scheduler(), timeOfDay, random, host);
    Recorder recorder(device.lcd, host, trace);
    device.FormCreate();
    recorder.flush(vt.now());

    auto fail = [&](int lineNo, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };

    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        std::istringstream in(line);
        std::string verb, arg;
        if (!(in >> verb) || verb[0] == '#')
            continue;
        in >> arg;
        if (verb == "time") {
            int h, m, s, ms;
            if (!parseTime(arg, h, m, s, ms))
                return fail(lineNo, "bad time '" + arg + "'");
            timeOfDay.set(h, m, s, ms);
        } else if (verb == "sounds") {
            host.recordSounds = true;
        } else if (verb == "wait") {
            long long ms = 0;
            try {
                ms = std::stoll(arg);
            } catch (...) {
                return fail(lineNo, "bad wait '" + arg + "'");
            }
            if (ms < 0)
                return fail(lineNo, "negative wait");
            // One millisecond at a time, so every change is stamped with its own moment.
            for (long long i = 0; i < ms; ++i) {
                vt.advance(1);
                recorder.flush(vt.now());
            }
        } else if (verb == "press" || verb == "release") {
            const bool down = verb == "press";
            if (arg == "left")
                down ? device.FormKeyDown(kVkLeft) : device.FormKeyUp(kVkLeft);
            else if (arg == "right")
                down ? device.FormKeyDown(kVkRight) : device.FormKeyUp(kVkRight);
            else if (arg == "time")
                down ? device.Puls_TimeMouseDown(MouseButton::Left) : device.Puls_TimeMouseUp(MouseButton::Left);
            else if (arg == "acl")
                down ? device.Puls_ACLMouseDown(MouseButton::Left) : device.Puls_ACLMouseUp(MouseButton::Left);
            else
                return fail(lineNo, "unknown input '" + arg + "'");
            recorder.flush(vt.now());
        } else {
            return fail(lineNo, "unknown command '" + verb + "'");
        }
    }
    return true;
}

}  // namespace quillfin::game
