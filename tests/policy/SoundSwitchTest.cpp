// Sound off and on: what the output is told, what the user is told, and what is remembered, with
// and without a sound device that opens.
#include "policy/SoundSwitch.h"

#include "store/MemoryStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quillfin::policy {
namespace {

// A sound output whose device opens or not, as the case says.
class FakeOutput final : public SoundSwitch::Output {
public:
    bool deviceOpens = true;
    bool isMuted = false;
    std::vector<std::string> notes;

    bool muted() const override { return isMuted; }
    void setMuted(bool muted) override { isMuted = muted; }
    // A failure leaves isMuted as it was; success clears it here, without a call to setMuted.
    std::optional<std::string> unmute() override
    {
        if (!deviceOpens)
            return "no device";
        isMuted = false;
        return std::nullopt;
    }
    void tellSoundStaysOff(const std::string& note) override { notes.push_back(note); }
};

using Outcome = SoundSwitch::Outcome;

TEST(SoundSwitch, RemembersOnlyWhatWorked)
{
    const struct {
        const char* what;
        bool storedMute;
        bool muteAsked;
        bool deviceOpens;
        // Serves as input too: toggle runs once for each entry, so an empty list checks start-up
        // alone.
        std::vector<Outcome> toggles;
        bool mutedAfter;
        bool storedAfter;
        int notes;
    } cases[] = {
        {"sound on, Ctrl+M", false, false, true, {Outcome::Muted}, true, true, 0},
        {"sound on, Ctrl+M twice", false, false, true, {Outcome::Muted, Outcome::Unmuted}, false, false, 0},
        {"remembered off, Ctrl+M", true, false, true, {Outcome::Unmuted}, false, false, 0},
        {"--mute is remembered", false, true, true, {}, true, true, 0},
        {"--mute, Ctrl+M", false, true, true, {Outcome::Unmuted}, false, false, 0},
        {"no device: off stays remembered", true, false, false, {Outcome::StaysOff}, true, true, 1},
        {"no device, --mute: each try says so",
         false,
         true,
         false,
         {Outcome::StaysOff, Outcome::StaysOff},
         true,
         true,
         2},
        {"no device, on, Ctrl+M: off works", false, false, false, {Outcome::Muted}, true, true, 0},
        {"no device, off and back", false, false, false, {Outcome::Muted, Outcome::StaysOff}, true, true, 1},
    };
    // Take the row "no device, off and back": the first toggle mutes and stores true; the second
    // cannot open the device, so it must give StaysOff with the output still muted, true still
    // stored and one note.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a mute stored by one row cannot leak into the next.
        std::map<std::string, std::string> values;
        store::MemoryStore store(values);
        Settings settings(store);
        // Called for false as well, so the starting state does not rest on the default.
        ASSERT_FALSE(settings.setMuted(c.storedMute));
        FakeOutput output;
        output.deviceOpens = c.deviceOpens;
        SoundSwitch sound(output, settings);
        EXPECT_FALSE(sound.startUp(c.muteAsked));
        EXPECT_EQ(output.isMuted, c.storedMute || c.muteAsked) << "muted before the sounds open";
        std::vector<Outcome> outcomes;
        for (std::size_t i = 0; i < c.toggles.size(); ++i)
            outcomes.push_back(sound.toggle());
        EXPECT_EQ(outcomes, c.toggles);
        EXPECT_EQ(output.isMuted, c.mutedAfter);
        // A second Settings on the same store shows what was stored, whatever the first object may
        // hold.
        EXPECT_EQ(Settings(store).muted(), c.storedAfter);
        EXPECT_EQ(output.notes.size(), static_cast<std::size_t>(c.notes));
        for (const std::string& note : output.notes)
            EXPECT_EQ(note, SoundSwitch::kStaysOffNote);
    }
}

TEST(SoundSwitch, AStoreThatRefusesIsReportedAndTheSoundStillSwitches)
{
    std::map<std::string, std::string> values;
    store::MemoryStore store(values);
    Settings settings(store);
    FakeOutput output;
    SoundSwitch sound(output, settings);
    // Set after construction but before startUp, so the attempt to remember --mute is refused, and
    // so is the toggle's write later.
    store.refuseWrites = true;
    EXPECT_TRUE(sound.startUp(true).has_value()) << "--mute not remembered, and said so";
    EXPECT_TRUE(output.isMuted);
    std::string error;
    // deviceOpens is true here, so only the store fails: the outcome follows the output, and the
    // failure comes back through error.
    EXPECT_EQ(sound.toggle(&error), Outcome::Unmuted);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(output.isMuted);
}

}  // namespace
}  // namespace quillfin::policy
