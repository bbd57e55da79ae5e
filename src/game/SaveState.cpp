#include "game/SaveState.h"

#include <algorithm>
#include <cstring>

namespace quillfin::game {

namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'F', 'S', 'V'};
constexpr int kTimerCount = 8;
constexpr int kPlayerCount = 3;
constexpr std::size_t kTimerBytes = 1 + 4 + 8;
constexpr std::size_t kStateBytes = 3 + 18 * 4;
constexpr std::size_t kPlayerBytes = 1 + 8;
constexpr std::size_t kLayout =
    8 + 8 + 4 + 8 + kTimerCount * kTimerBytes + kStateBytes + lcd::kElementCount + 4 + kPlayerCount * kPlayerBytes + 4;
static_assert(kLayout == SaveState::kSize, "the block's layout and its declared size disagree");
// Three flags and eighteen integers: a variable added to the game state must be added to the
// block too, with a new version.
static_assert(sizeof(GameState) == 4 + 3 + 1 + 17 * 4, "the game state has changed: save it, and raise kVersion");

// A late event may be due before the save; further back than a day it was never going to come.
constexpr timing::TimeMs kMostOverdueMs = 86'400'000;
// No timer of the device runs slower than once a second; a minute leaves room and no overflow.
constexpr int kLongestIntervalMs = 60'000;
constexpr long long kLongestSoundMs = 1LL << 31;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Writer {
public:
    explicit Writer(SaveState::Block& block) : b_(block) {}
    void u8(std::uint8_t v) { b_[at_++] = v; }
    void u16(std::uint16_t v) { put(v, 2); }
    void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
    void u32(std::uint32_t v) { put(v, 4); }
    void i64(std::int64_t v) { put(static_cast<std::uint64_t>(v), 8); }
    void u64(std::uint64_t v) { put(v, 8); }
    std::size_t at() const { return at_; }

private:
    void put(std::uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    SaveState::Block& b_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> block) : b_(block) {}
    std::uint8_t u8() { return b_[at_++]; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(get(4))); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::int64_t i64() { return static_cast<std::int64_t>(get(8)); }
    std::uint64_t u64() { return get(8); }
    void skip(std::size_t n) { at_ += n; }

private:
    std::uint64_t get(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(b_[at_++]) << (8 * i);
        return v;
    }
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

struct TimerImage {
    bool enabled = false;
    int interval = 0;
    timing::TimeMs remaining = 0;
};

// Everything a block says, read before any of it is applied.
struct Image {
    std::uint64_t random = 0;
    std::array<TimerImage, kTimerCount> timers{};
    GameState state;
    std::array<bool, lcd::kElementCount> shown{};
    std::array<int, 4> glyph{};
    std::array<SoundPlayer::Saved, kPlayerCount> players{};
};

// The eight timers in the device's creation order, the block's order.
template <typename T> auto timersInOrder(T& t)
{
    return std::array{&t.TimerClock, &t.TimerBlink, &t.TimerGambe, &t.TimerStart,
                      &t.TimerGioco, &t.TimerGot,   &t.TimerMiss,  &t.TimerMiss2};
}

template <typename T> auto playersInOrder(T& p)
{
    return std::array{&p.MPlayerStart, &p.MPlayerFish, &p.MPlayerGot};
}

enum TimerIndex { Clock, Blink, Gambe, Start, Gioco, Got, Miss, Miss2 };

// The game state's integers in the block's order.
template <typename S> auto integersOf(S& s)
{
    return std::array{&s.Mode,     &s.Score,     &s.HiScoreA,   &s.HiScoreB,  &s.MissCount,   &s.ManPos,
                      &s.LegFrame, &s.CrabLine,  &s.FishLimit,  &s.StartStep, &s.MissStep,    &s.Miss2Step,
                      &s.MissLane, &s.BlinkStep, &s.BlinkTicks, &s.Phase,     &s.CrabCounter, &s.CrabAge};
}

constexpr const char* kIntegerNames[] = {"Mode",     "Score",     "HiScoreA",   "HiScoreB",  "MissCount",   "ManPos",
                                         "LegFrame", "CrabLine",  "FishLimit",  "StartStep", "MissStep",    "Miss2Step",
                                         "MissLane", "BlinkStep", "BlinkTicks", "Phase",     "CrabCounter", "CrabAge"};

std::string framingError(std::span<const std::uint8_t> block)
{
    if (block.size() < 6)
        return "the block is " + std::to_string(block.size()) + " bytes long, not " + std::to_string(SaveState::kSize);
    if (std::memcmp(block.data(), kMagic, 4) != 0)
        return "the block is not a saved device (it does not begin with QFSV)";
    Reader r(block);
    r.skip(4);
    const std::uint16_t version = r.u16();
    if (version != SaveState::kVersion)
        return "the block is of version " + std::to_string(version) + "; this program reads version "
               + std::to_string(SaveState::kVersion);
    if (block.size() != SaveState::kSize)
        return "the block is " + std::to_string(block.size()) + " bytes long, not " + std::to_string(SaveState::kSize);
    if (r.u16() != SaveState::kSize)
        return "the block is damaged (its size field is wrong)";
    Reader tail(block.subspan(SaveState::kSize - 4));
    if (tail.u32() != crc32(block.data(), SaveState::kSize - 4))
        return "the block is damaged (its checksum does not match)";
    return {};
}

std::string outOfRange(const char* what, long long value)
{
    return "the block holds a device that cannot be: " + std::string(what) + " " + std::to_string(value);
}

// Whether the image is a device this program could be in, with nothing a handler would trip on.
std::string impossible(const Image& im)
{
    for (int i = 0; i < kTimerCount; ++i) {
        const TimerImage& t = im.timers[static_cast<std::size_t>(i)];
        if (t.interval < 1 || t.interval > kLongestIntervalMs)
            return outOfRange("timer interval", t.interval);
        if (t.enabled ? t.remaining > t.interval || t.remaining < -kMostOverdueMs : t.remaining != 0)
            return outOfRange("time to a timer's next event", t.remaining);
    }

    const GameState& s = im.state;
    struct Range {
        int value, low, high;
    };
    const Range ranges[] = {{s.Mode, 0, 3},
                            {s.Score, 0, 999},
                            {s.HiScoreA, INT32_MIN, INT32_MAX},
                            {s.HiScoreB, INT32_MIN, INT32_MAX},
                            {s.MissCount, 0, 3},
                            {s.ManPos, 0, 3},
                            {s.LegFrame, 0, 3},
                            {s.CrabLine, 0, 3},
                            {s.FishLimit, 0, 6},
                            {s.StartStep, 0, 2},
                            {s.MissStep, 0, 8},
                            {s.Miss2Step, 0, 8},
                            {s.MissLane, 0, 3},
                            {s.BlinkStep, 0, 4},
                            {s.BlinkTicks, 0, 223},
                            {s.Phase, 0, 6},
                            {s.CrabCounter, 0, 5},
                            {s.CrabAge, 0, 6}};
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        if (ranges[i].value < ranges[i].low || ranges[i].value > ranges[i].high)
            return outOfRange(kIntegerNames[i], ranges[i].value);
    }

    // What the running timers' handlers rely on. Every timer of a game runs only while the
    // game is on (from its start to its third miss or ACL), and all but the start only once
    // the fisherman stands at a place with the tick's phase set.
    const auto on = [&](TimerIndex t) { return im.timers[t].enabled; };
    const auto cannot = [](const std::string& what) { return "the block holds a device that cannot be: " + what; };
    const auto cannotBe = [&](const std::string& what, int value) {
        return cannot(what + " " + std::to_string(value));
    };
    const bool fishermanOut = on(Gioco) || on(Gambe) || on(Got) || on(Miss) || on(Miss2);
    // Which of a game's timers run together, as the handlers switch them: the legs always with
    // the tick; the start's first step alone, its second beside the tick or a catch's hold; a
    // catch's hold in place of the tick; a miss alone, since every miss stops all the others
    // first. A restored device that breaks this could reach, say, a game over with the tick
    // still running.
    if (on(Gioco) != on(Gambe))
        return cannot(on(Gioco) ? "the tick running without the legs" : "the legs running without the tick");
    if (on(Got) && on(Gioco))
        return cannot("a catch's hold running beside the tick");
    if (on(Start) && s.StartStep == 1 && (on(Gioco) || on(Got)))
        return cannot("the start's first step running beside the tick or a catch's hold");
    if ((on(Miss) || on(Miss2)) && on(Start) + on(Gioco) + on(Got) + on(Miss) + on(Miss2) > 1)
        return cannot("a miss running beside another of the game's timers");
    if (fishermanOut || on(Start)) {
        if (!s.Playing)
            return cannotBe("a game's timer running with Playing", 0);
        if (s.Mode < 1 || s.Mode > 2)
            return cannotBe("a game's timer running in Mode", s.Mode);
    }
    if ((fishermanOut || s.CanMove) && (s.ManPos < 1 || s.ManPos > 3))
        return cannotBe("the fisherman out at ManPos", s.ManPos);
    if (fishermanOut && s.Phase < 1)
        return cannotBe("the game tick's turn at Phase", s.Phase);
    if (on(Start) && s.StartStep < 1)
        return cannotBe("the start running at StartStep", s.StartStep);
    if (on(Miss) && s.MissLane < 1)
        return cannotBe("a fish miss running at MissLane", s.MissLane);
    if (on(Miss) && (s.MissStep < 1 || s.MissStep > 7))
        return cannotBe("a fish miss running at MissStep", s.MissStep);
    if (on(Miss2) && s.CrabLine < 1)
        return cannotBe("a crab miss running at CrabLine", s.CrabLine);
    if (on(Miss2) && s.Miss2Step > 7)
        return cannotBe("a crab miss running at Miss2Step", s.Miss2Step);
    // A game is over at its third miss: until a miss sequence has counted it, two at most.
    const bool missCounted = (on(Miss) && s.MissStep == 7) || (on(Miss2) && s.Miss2Step == 7);
    if ((fishermanOut || on(Start)) && !missCounted && s.MissCount > 2)
        return cannotBe("a game still on with MissCount", s.MissCount);
    // The crab ages with the counter from the odd phase it came in, so an ageing crab's age is
    // the count; the count's reset at 6 is what ends every age.
    if (s.CrabAge != 0 && s.CrabAge != s.CrabCounter)
        return cannotBe("a crab of CrabAge " + std::to_string(s.CrabAge) + " at CrabCounter", s.CrabCounter);
    if (s.CrabAge != 0 && s.CrabLine < 1)
        return cannotBe("an ageing crab at CrabLine", s.CrabLine);
    // The clock and the blink run only between games: whatever starts a game, or holds ACL,
    // stops them first.
    if ((on(Clock) || on(Blink)) && s.Playing)
        return cannotBe("the clock or the blink running with Playing", 1);
    if (on(Blink) && s.BlinkStep < 1)
        return cannotBe("the blink running at BlinkStep", s.BlinkStep);
    if (on(Blink) && (s.BlinkTicks < 1 || s.BlinkTicks > 222))
        return cannotBe("the blink running at BlinkTicks", s.BlinkTicks);

    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const bool shown = im.shown[static_cast<std::size_t>(e.id)];
        // Only segments, pictured buttons and the three blinking digit places ever change.
        bool fixed = true, fixedShown = true;
        switch (e.kind) {
        case lcd::Kind::Segment:
        case lcd::Kind::Button: fixed = false; break;
        case lcd::Kind::DigitPlace: fixed = e.id == lcd::Element::Im_NumPos1; break;
        case lcd::Kind::Glyph: fixedShown = false; break;
        default: break;
        }
        if (fixed && shown != fixedShown)
            return "the block holds a device that cannot be: " + std::string(e.name) + (shown ? " shown" : " hidden");
    }
    for (int g : im.glyph) {
        if (g < lcd::Lcd::kNoGlyph || g > 9)
            return outOfRange("digit glyph", g);
    }
    for (const SoundPlayer::Saved& p : im.players) {
        if (p.position < 0 || p.position > kLongestSoundMs)
            return outOfRange("sound position", p.position);
    }
    return {};
}

// Reads a block whose framing is sound; a flag that is neither 0 nor 1 is refused here.
std::string read(std::span<const std::uint8_t> block, Image& im)
{
    Reader r(block);
    r.skip(8 + 8 + 4);
    im.random = r.u64();
    bool badFlag = false;
    const auto flag = [&] {
        const std::uint8_t v = r.u8();
        badFlag = badFlag || v > 1;
        return v == 1;
    };
    for (TimerImage& t : im.timers) {
        t.enabled = flag();
        t.interval = r.i32();
        t.remaining = r.i64();
    }
    GameState& s = im.state;
    s.Playing = flag();
    s.CanMove = flag();
    s.KeyLatch = flag();
    for (int* v : integersOf(s))
        *v = r.i32();
    for (bool& shown : im.shown)
        shown = flag();
    for (int& g : im.glyph)
        g = static_cast<std::int8_t>(r.u8());
    for (SoundPlayer::Saved& p : im.players) {
        p.started = flag();
        p.position = r.i64();
    }
    if (badFlag)
        return "the block holds a device that cannot be: a flag that is neither 0 nor 1";
    return impossible(im);
}

}  // namespace

SaveState::Block SaveState::save(const Device& d, const timing::Scheduler& scheduler,
                                 const timing::SeededRandom& random)
{
    Block block{};
    Writer w(block);
    for (std::uint8_t m : kMagic)
        w.u8(m);
    w.u16(kVersion);
    w.u16(static_cast<std::uint16_t>(kSize));
    const timing::TimeMs now = scheduler.now();
    w.i64(now);
    w.i32(d.timeOfDay_.now().msOfDay());
    w.u64(random.State());
    for (const timing::Timer* t : timersInOrder(d.timers_)) {
        w.u8(t->Enabled() ? 1 : 0);
        w.i32(t->Interval());
        w.i64(t->Enabled() ? t->due() - now : 0);
    }
    const GameState& s = d.state_;
    w.u8(s.Playing ? 1 : 0);
    w.u8(s.CanMove ? 1 : 0);
    w.u8(s.KeyLatch ? 1 : 0);
    for (const int* v : integersOf(s))
        w.i32(*v);
    for (const lcd::ElementInfo& e : lcd::kCatalogue)
        w.u8(d.lcd_.lit(e.id) ? 1 : 0);
    for (int place = 1; place <= 4; ++place)
        w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(d.lcd_.picture(d.tables_.NumPos[place]))));
    for (const SoundPlayer* p : playersInOrder(d.players_)) {
        const SoundPlayer::Saved saved = p->saved();
        w.u8(saved.started ? 1 : 0);
        w.i64(saved.position);
    }
    w.u32(crc32(block.data(), w.at()));
    return block;
}

std::optional<SaveState::Moment> SaveState::savedAt(std::span<const std::uint8_t> block)
{
    if (!framingError(block).empty())
        return std::nullopt;
    Reader r(block);
    r.skip(8);
    Moment m;
    m.deviceTime = r.i64();
    m.msOfDay = r.i32();
    return m;
}

std::optional<std::string> SaveState::restore(Device& d, timing::Scheduler& scheduler, timing::SeededRandom& random,
                                              std::span<const std::uint8_t> block)
{
    if (!d.created_)
        return "the device has not been created yet";
    if (&scheduler != &d.scheduler_)
        return "the scheduler is not the device's own";
    if (static_cast<timing::Random*>(&random) != &d.random_)
        return "the random generator is not the device's own";
    if (std::string why = framingError(block); !why.empty())
        return why;
    Image im;
    if (std::string why = read(block, im); !why.empty())
        return why;

    // From here nothing can fail.
    for (const lcd::ElementInfo& e : lcd::kCatalogue)
        d.lcd_.setLit(e.id, im.shown[static_cast<std::size_t>(e.id)]);
    for (int place = 1; place <= 4; ++place)
        d.lcd_.setPicture(d.tables_.NumPos[place], im.glyph[static_cast<std::size_t>(place - 1)]);
    d.state_ = im.state;
    random.SetState(im.random);
    const timing::TimeMs now = scheduler.now();
    const auto timers = timersInOrder(d.timers_);
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const TimerImage& t = im.timers[i];
        timers[i]->restore(t.enabled, t.interval, now + t.remaining);
    }
    const auto players = playersInOrder(d.players_);
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i]->restore(im.players[i]);
    return std::nullopt;
}

}  // namespace quillfin::game
