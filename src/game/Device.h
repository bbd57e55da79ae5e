// Device: the handheld as one object: LCD, game state, eight timers, three sound players.
// Time is in milliseconds of device time from the injected scheduler; handlers run one at a time.
#pragma once

// Naming rule. The handlers, timers and picture elements keep their established names, in
// PascalCase with their Italian words (Form1, FormKeyDown, TimerGioco, Im_Base, Puls_Time,
// PM_1About...), so that behaviour can be traced name by name across the core, the shared face
// (src/face) and every frontend. Everything else (classes, files, helpers) is named in English.
//
// Glossary of the kept names:
//   Form1, FormCreate, FormActivate     the device window, its creation, its first activation
//   FormKeyDown / FormKeyUp             a key pressed / released over the device window
//   Im_...                              a picture element (Im_Base the face, Im_SchermoTop the
//                                       LCD's overlay that drags the window, Im_NumPosN a digit
//                                       place, Im_NumN a digit's glyph)
//   Puls_...MouseDown / MouseUp         a pictured button (pulsante) pressed / released
//   PM_N...Click                        an item of the pop-up menu (PM_1About ... PM_10Exit)
//   La_...                              a label of the splash or about window (La_Http a link)
//   DragX, DragY                        where the face was pressed, for the window's drag
//   TimerClock                          the clock's second tick
//   TimerStart                          the start of a game after its all-lit screen
//   TimerGambe                          the fisherman's legs (gambe), stepping while he waits
//   TimerGioco                          the game's tick (gioco: game): lanes, catches, misses
//   TimerGot                            the catch sequence
//   TimerMiss, TimerMiss2               the fish-miss and crab-miss sequences
//   TimerBlink                          the score's blink after a game over
//   MPlayerStart / Fish / Got           the three sound players
//   BloccaTimers, BloccaMPlayers        stop (blocca) every game timer / the start sound
//   SvuotaSchermo, PreparaSchermo       empty (svuota) / set up (prepara) the screen
//   RiempiSchermo                       fill (riempi) the screen: every segment lit
//   MostraTuttoMan / Crab / Stick       show (mostra) or hide every fisherman / crab / rod
//   MostraMan, NascondiMan              show / hide (nascondi) the fisherman where he stands
//   MostraMiss                          light the first N miss markers
//   PreparaGioco                        prepare a game: mode, screen and the start timer
//   TrasformaScore                      show a score in three digits, wrapping past 999 once

#include "game/GameStart.h"
#include "game/GameState.h"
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

#include <functional>
#include <string>

namespace quillfin::replay {
class DeviceProbe;
}

namespace quillfin::game {

class Device {
public:
    // The device's own words in its error boxes: the caption of a refused save, and the box
    // that ends a start without sounds.
    static constexpr const char* kTitle = "Quillfin (Horvik) Simulator";
    static constexpr const char* kSoundFailureCaption = "Error";
    static constexpr const char* kSoundFailure =
        "Sound folder is not properly installed. Read instructions then reinstall.";

    // The window's eight timers. Creation order is the order in which timers due at the same
    // moment fire.
    struct Timers {
        explicit Timers(timing::Scheduler& s)
            : TimerClock{s, 1000},
              TimerBlink{s, 200},
              TimerGambe{s, 250},
              TimerStart{s, 1},
              TimerGioco{s, 120},
              TimerGot{s, 440},
              TimerMiss{s, 1},
              TimerMiss2{s, 1}
        {}
        timing::Timer TimerClock;
        timing::Timer TimerBlink;
        timing::Timer TimerGambe;
        timing::Timer TimerStart;
        timing::Timer TimerGioco;
        timing::Timer TimerGot;
        timing::Timer TimerMiss;
        timing::Timer TimerMiss2;
    };

    struct SoundPlayers {
        SoundPlayers(Host& host, const timing::Scheduler& s)
            : MPlayerStart{Sound::Start, host, s},
              MPlayerFish{Sound::Fish, host, s},
              MPlayerGot{Sound::Got, host, s}
        {}
        SoundPlayer MPlayerStart;
        SoundPlayer MPlayerFish;
        SoundPlayer MPlayerGot;
    };

    Device(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random, Host& host);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The window's creation: tables, best scores, sounds (an error box and a quit request on
    // failure), then mode 3 with the all-segments screen.
    void FormCreate();

    // --- inputs, as the window delivers them ---
    void FormKeyDown(Key key) { modes_.FormKeyDown(key); }
    void FormKeyUp(Key key) { modes_.FormKeyUp(key); }
    void Puls_ACLMouseDown(MouseButton b) { modes_.Puls_ACLMouseDown(b); }
    void Puls_ACLMouseUp(MouseButton b) { modes_.Puls_ACLMouseUp(b); }
    void Puls_TimeMouseDown(MouseButton b) { time_.Puls_TimeMouseDown(b); }
    void Puls_TimeMouseUp(MouseButton b) { time_.Puls_TimeMouseUp(b); }
    // The pop-up menu's "Reset Hi-Scores".
    void PM_8HiscoreClick() { hiScores_.ResetHiScores(); }

    // Told the rectangle of every element whose look changes: what a window must repaint.
    void setChangeListener(lcd::Lcd::ChangeListener listener) { lcd_.setChangeListener(std::move(listener)); }

    // --- what may be read from outside ---
    const lcd::Lcd& lcd() const { return lcd_; }
    const lcd::SegmentTables& tables() const { return tables_; }
    const GameState& state() const { return state_; }
    const Timers& timers() const { return timers_; }
    const SoundPlayers& players() const { return players_; }

    // Calls before and after each game tick, for tests that check what a tick leaves behind
    // and benchmarks that count ticks; either may be empty.
    void watchTicks(std::function<void()> before, std::function<void()> after);

private:
    friend class Modes;
    friend class TimeButton;
    friend class ScoreDisplay;
    friend class GameStart;
    friend class GameTick;
    friend class Sequences;
    friend class HiScores;
    friend class SaveState;
    // The tests' and benchmarks' way to set up a situation directly.
    friend class replay::DeviceProbe;

    // The whole-screen patterns, each with the miss count it stands for.
    void RiempiSchermo();
    void SvuotaSchermo();
    void PreparaSchermo();
    // Stops every game timer (not the clock, not the sounds).
    void BloccaTimers();
    // Stops the start tune and puts it back to its beginning.
    void BloccaMPlayers();
    // The platform's default error report: the application-titled error box.
    void ReportError(const std::string& message);

    timing::Scheduler& scheduler_;
    const timing::TimeOfDay& timeOfDay_;
    timing::Random& random_;
    Host& host_;

    GameState state_;
    lcd::Lcd lcd_;
    lcd::SegmentTables tables_;
    lcd::Screen screen_{lcd_, tables_};
    lcd::NumberDisplay digits_{lcd_, tables_};
    Timers timers_{scheduler_};
    SoundPlayers players_{host_, scheduler_};

    Modes modes_{*this};
    TimeButton time_{*this};
    ScoreDisplay score_{*this};
    GameStart start_{*this};
    GameTick tick_{*this};
    Sequences sequences_{*this};
    HiScores hiScores_{*this};

    bool created_ = false;  // FormCreate has run: tables filled, sounds opened
    std::function<void()> beforeTick_;
    std::function<void()> afterTick_;
};

}  // namespace quillfin::game
