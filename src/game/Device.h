// Device: the handheld as one object: LCD, game state, eight timers, three sound players.
// Time is in milliseconds of device time from the injected scheduler; handlers run one at a time.
#pragma once

#include "game/GameState.h"
#include "game/GameStart.h"
#include "game/GameTick.h"
#include "game/HiScores.h"
#include "game/Host.h"
#include "game/Modes.h"
#include "game/ScoreDisplay.h"
#include "game/Sequences.h"
#include "game/SoundPlayer.h"
#include "game/TimeButton.h"
#include "lcd/Lcd.h"
#include "lcd/NumberDisplay.h"
#include "lcd/Screen.h"
#include "lcd/SegmentTables.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

namespace quillfin::game {

// Virtual-key codes of the two keys the device reads.
inline constexpr int kVkLeft = 37;
inline constexpr int kVkRight = 39;

class Device {
public:
    Device(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random, Host& host);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The window's creation: tables, best scores, sounds (an error box and a quit request on
    // failure), then mode 3 with the all-segments screen.
    void FormCreate();

    // --- inputs, as the window delivers them ---
    void FormKeyDown(int key) { modes.FormKeyDown(key); }
    void FormKeyUp(int key) { modes.FormKeyUp(key); }
    void Puls_ACLMouseDown(MouseButton b) { modes.Puls_ACLMouseDown(b); }
    void Puls_ACLMouseUp(MouseButton b) { modes.Puls_ACLMouseUp(b); }
    void Puls_TimeMouseDown(MouseButton b) { time.Puls_TimeMouseDown(b); }
    void Puls_TimeMouseUp(MouseButton b) { time.Puls_TimeMouseUp(b); }
    // The pop-up menu's "Reset Hi-Scores".
    void PM_8HiscoreClick() { hiScores.ResetHiScores(); }

    // Stops the start tune and puts it back to its beginning.
    void BloccaMPlayers();
    // The platform's default error report: the application-titled error box.
    void ReportError(const std::string& message);

    // --- what the device is made of (public so tests and the window can look inside) ---
    timing::Scheduler& scheduler;
    const timing::TimeOfDay& timeOfDay;
    timing::Random& random;
    Host& host;

    GameState state;
    lcd::Lcd lcd;
    lcd::SegmentTables tables;
    lcd::Screen screen{lcd, tables, state.MissCount};
    lcd::NumberDisplay digits{lcd, tables};

    // Creation order is the order in which timers due at the same moment fire.
    timing::Timer TimerClock{scheduler, 1000};
    timing::Timer TimerBlink{scheduler, 200};
    timing::Timer TimerGambe{scheduler, 250};
    timing::Timer TimerStart{scheduler, 1};
    timing::Timer TimerGioco{scheduler, 120};
    timing::Timer TimerGot{scheduler, 440};
    timing::Timer TimerMiss{scheduler, 1};
    timing::Timer TimerMiss2{scheduler, 1};

    SoundPlayer MPlayerStart{0, host, scheduler};
    SoundPlayer MPlayerFish{1, host, scheduler};
    SoundPlayer MPlayerGot{2, host, scheduler};

    Modes modes{*this};
    TimeButton time{*this};
    ScoreDisplay score{*this};
    GameStart start{*this};
    GameTick tick{*this};
    Sequences sequences{*this};
    HiScores hiScores{*this};
};

}  // namespace quillfin::game
