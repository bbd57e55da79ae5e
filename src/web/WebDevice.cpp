// The device inside a web page: the unchanged core and the shared face, compiled to WebAssembly,
// with the page's script as its platform. Everything the core and the face ask of the outside
// (sound, storage, boxes, the time, the timers' wake-up, moving the canvas, the menu) goes to the
// `webHost` object the page hands in; the page's pointer and keys come in through the qf_*
// functions below, in the face's terms. Times are milliseconds; points are canvas pixels (device pixels at zoom 1).
#include "face/DeviceFace.h"
#include "face/DrawList.h"
#include "face/Looks.h"
#include "face/Menu.h"
#include "face/Placement.h"
#include "face/StoreHost.h"
#include "face/Texts.h"
#include "face/WakeUpDriver.h"
#include "game/Device.h"
#include "lcd/Catalogue.h"
#include "policy/PadRule.h"
#include "policy/PlayControl.h"
#include "policy/Settings.h"
#include "policy/SoundSwitch.h"
#include "policy/WaveCheck.h"
#include "store/FlatStore.h"
#include "store/HiScoreStore.h"
#include "timing/Clock.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// --- the page's side, called from the core ---------------------------------------------------

// Length in ms of the decoded sound, or -1 (the reason then comes from js_page_text).
EM_JS(double, js_open_sound, (int channel, const char* path),
      { return Module.webHost.openSound(channel, UTF8ToString(path)); });
EM_JS(void, js_play_sound, (int channel, double fromMs), { Module.webHost.playSound(channel, fromMs); });
EM_JS(void, js_stop_sound, (int channel), { Module.webHost.stopSound(channel); });
// The page's storage: how many names it holds, and a write (false when refused).
EM_JS(int, js_store_count, (), { return Module.webHost.storeCount(); });
// A text the page hands over, copied into the module's memory (malloc'ed, the caller frees
// it), or null when there is none: what 0 a sound's error (i its channel), 1 the storage's i-th
// name, 2 the stored text under name.
EM_JS(char*, js_page_text, (int what, int i, const char* name), {
    const host = Module.webHost;
    const text = what == 0   ? host.soundError(i) || ""
                 : what == 1 ? host.storeName(i)
                             : host.storeGet(UTF8ToString(name));
    if (text == null)
        return 0;
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
EM_JS(int, js_store_set, (const char* name, const char* text),
      { return Module.webHost.storeSet(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, js_store_remove, (const char* name), { Module.webHost.storeRemove(UTF8ToString(name)); });
EM_JS(void, js_beep, (), { Module.webHost.beep(); });
EM_JS(void, js_error_box, (const char* caption, const char* text),
      { Module.webHost.showErrorBox(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, js_request_quit, (), { Module.webHost.requestQuit(); });
// What the shared face asks of the page's window.
EM_JS(void, js_move_by, (int dx, int dy), { Module.webHost.moveBy(dx, dy); });
EM_JS(void, js_open_menu, (int atPointer), { Module.webHost.openMenu(atPointer != 0); });
EM_JS(void, js_menu_command, (const char* name), { Module.webHost.menuCommand(UTF8ToString(name)); });
// The page's sound output as the shared sound switch drives it.
EM_JS(int, js_sound_muted, (), { return Module.webHost.soundMuted() ? 1 : 0; });
EM_JS(void, js_set_muted, (int muted), { Module.webHost.setMuted(muted != 0); });
// Sound on; 0 where the page has no sound output to turn on (it then stays muted).
EM_JS(int, js_unmute, (), { return Module.webHost.unmute() ? 1 : 0; });
EM_JS(void, js_sound_stays_off, (const char* note), { Module.webHost.soundStaysOff(UTF8ToString(note)); });
// A game paused or resumed, or the volume (0 silent to 4 full) changed.
EM_JS(void, js_play_changed, (int paused, int volume), { Module.webHost.playChanged(paused != 0, volume); });
// The page's one timer for the device's timers: to go off ms from now, or (ms < 0) not at all.
EM_JS(void, js_arm_wake, (double ms), { Module.webHost.armWake(ms); });
// The local time of day from the page's Date, in ms since local midnight.
EM_JS(double, js_ms_of_day, (), {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

namespace {

using namespace quillfin;

std::string takeString(char* p)
{
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

// performance.now(): monotonic, unaffected by changes of the wall clock.
class PageClock final : public timing::Clock {
public:
    timing::TimeMs now() const override { return static_cast<timing::TimeMs>(emscripten_get_now()); }
};

class PageTimeOfDay final : public timing::TimeOfDay {
public:
    timing::LocalTime now() const override
    {
        const auto ms = static_cast<std::int64_t>(js_ms_of_day());
        timing::LocalTime t;
        t.millisecond = static_cast<int>(ms % 1000);
        t.second = static_cast<int>(ms / 1000 % 60);
        t.minute = static_cast<int>(ms / 60'000 % 60);
        t.hour = static_cast<int>(ms / 3'600'000 % 24);
        return t;
    }
};

// The browser's local storage, a single thread's: nothing to lock. Names that differ only in
// letter case can both be there; how they read is the store's rule for such a list (FlatStore).
class PageStore final : public store::FlatStore {
private:
    std::vector<std::string> names() const override
    {
        std::vector<std::string> out;
        const int n = js_store_count();
        for (int i = 0; i < n; ++i) {
            if (char* name = js_page_text(1, i, nullptr))
                out.push_back(takeString(name));
        }
        return out;
    }
    std::optional<std::string> textOf(const std::string& name) const override
    {
        char* text = js_page_text(2, 0, name.c_str());
        if (!text)
            return std::nullopt;
        return takeString(text);
    }
    bool store(const std::string& name, const std::string& text) override
    {
        return js_store_set(name.c_str(), text.c_str()) != 0;
    }
    void erase(const std::string& name) override { js_store_remove(name.c_str()); }
};

class PageHost final : public face::StoreHost {
public:
    // The page numbers the sounds' channels 0 start, 1 fish, 2 catch.
    SoundOpen openSound(game::Sound sound, const std::string& path) override
    {
        const double length = js_open_sound(channel(sound), path.c_str());
        if (length < 0)
            return {false, 0, takeString(js_page_text(0, channel(sound), nullptr))};
        return {true, static_cast<long long>(length), {}};
    }
    void playSound(game::Sound sound, long long fromMs) override
    {
        js_play_sound(channel(sound), static_cast<double>(fromMs));
    }
    void stopSound(game::Sound sound) override { js_stop_sound(channel(sound)); }

    store::HiScoreStore& store() override { return store_; }

    void beep() override { js_beep(); }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        js_error_box(caption.c_str(), text.c_str());
    }
    void requestQuit() override { js_request_quit(); }

private:
    static int channel(game::Sound sound) { return static_cast<int>(sound); }

    PageStore store_;
};

// What the face asks of the page's window; the page has no window-system drag and sizes the
// canvas to fit by itself.
class PageFrontend final : public face::Frontend {
public:
    void moveWindowBy(int dx, int dy) override { js_move_by(dx, dy); }
    void openMenu(bool atPointer) override { js_open_menu(atPointer ? 1 : 0); }
    void runMenuCommand(face::MenuCommand command) override
    {
        if (const face::MenuItem* item = face::Menu::itemFor(command))
            js_menu_command(std::string(item->name).c_str());
    }
    void zoomChanged(int) override {}
    void toggleMute() override;
    // Pause and volume are the shared rule's (policy::PlayControl), the page's own.
    bool pauseOffered() const override { return true; }
    void togglePause() override;
    bool volumeOffered() const override { return true; }
    void stepVolume(int delta) override;
    bool deviceHeld() const override;
};

class PageSound final : public policy::SoundSwitch::Output {
public:
    bool muted() const override { return js_sound_muted() != 0; }
    void setMuted(bool muted) override { js_set_muted(muted ? 1 : 0); }
    std::optional<std::string> unmute() override
    {
        if (js_unmute() != 0)
            return std::nullopt;
        return std::string("this browser has no sound output");
    }
    void tellSoundStaysOff(const std::string& note) override { js_sound_stays_off(note.c_str()); }
};

// Everything lives as long as the page.
struct Page {
    PageClock clock;
    timing::Scheduler scheduler{clock};
    PageTimeOfDay timeOfDay;
    timing::SeededRandom random{timeOfDay};
    PageHost host;
    game::Device device{scheduler, timeOfDay, random, host};
    PageFrontend frontend;
    face::DeviceFace face{device, frontend};
    face::WakeUpDriver wakeUp{
        scheduler, [](std::optional<timing::TimeMs> wait) { js_arm_wake(wait ? static_cast<double>(*wait) : -1.0); }};
    policy::PlayControl play{device, host, wakeUp};
    policy::PadRule pads;
    // The controller's presses for the page's own windows (PLAY, the menu), as the page reads
    // them: action * 4 + place, negative for a release.
    std::vector<int> padEdges;
    policy::Settings settings{host.store()};
    PageSound soundOutput;
    policy::SoundSwitch sound{soundOutput, settings};
    std::vector<face::Draw> draws;
    bool changed = true;
    face::Placement::AboutPlace aboutPlace;
    face::Point aboutAt;
};

Page* page = nullptr;

void PageFrontend::toggleMute()
{
    page->sound.toggle();
}
void PageFrontend::togglePause()
{
    page->play.togglePause();
}
void PageFrontend::stepVolume(int delta)
{
    page->play.stepVolume(delta);
}
bool PageFrontend::deviceHeld() const
{
    return page && page->play.deviceHeld();
}

// DOM pointer buttons: 0 left, 1 middle, 2 right.
face::Button buttonOf(int b)
{
    return b == 0   ? face::Button::Left
           : b == 1 ? face::Button::Middle
           : b == 2 ? face::Button::Right
                    : face::Button::None;
}

// DOM `buttons` bits: 1 left, 2 right, 4 middle (the face's own numbering).
int heldOf(int buttons)
{
    return buttons & (face::kHeldLeft | face::kHeldRight | face::kHeldMiddle);
}

// DOM key names (KeyboardEvent.key) as the face knows them.
face::KeyCode keyOf(std::string_view key)
{
    struct Named {
        std::string_view name;
        face::KeyCode code;
    };
    static constexpr Named kKeys[] = {
        {"ArrowLeft", face::KeyCode::Left},
        {"ArrowRight", face::KeyCode::Right},
        {"F1", face::KeyCode::F1},
        {"F2", face::KeyCode::F2},
        {"F3", face::KeyCode::F3},
        {"F4", face::KeyCode::F4},
        {"F10", face::KeyCode::F10},
        {"Escape", face::KeyCode::Escape},
        {"ContextMenu", face::KeyCode::MenuKey},
        {"m", face::KeyCode::M},
        {"M", face::KeyCode::M},
        {"t", face::KeyCode::T},
        {"T", face::KeyCode::T},
        {"a", face::KeyCode::A},
        {"A", face::KeyCode::A},
        {"p", face::KeyCode::P},
        {"P", face::KeyCode::P},
        {"ArrowUp", face::KeyCode::Up},
        {"ArrowDown", face::KeyCode::Down},
        {"+", face::KeyCode::Plus},
        {"=", face::KeyCode::Equal},
        {"-", face::KeyCode::Minus},
        {"0", face::KeyCode::Zero},
    };
    for (const Named& k : kKeys) {
        if (k.name == key)
            return k.code;
    }
    return face::KeyCode::Other;
}

// Modifier bits as the page hands them: 1 shift, 2 control, 4 alt, 8 meta.
int modifiersOf(int bits)
{
    return (bits & 1 ? face::kShift : 0) | (bits & 2 ? face::kControl : 0) | (bits & 4 ? face::kAlt : 0)
           | (bits & 8 ? face::kMeta : 0);
}

std::string_view text(int which)
{
    switch (which) {
    case 0: return face::Texts::title();
    case 1: return face::Texts::kWindowCaption;
    case 2: return face::Texts::kSplashCaption;
    case 3: return face::Texts::kAboutCaption;
    case 4: return face::Texts::kPlay;
    case 5: return face::Texts::kHomePage;
    case 6: return face::Texts::kMailAddress;
    default: return {};
    }
}

// A string the page reads once with UTF8ToString: kept until the next call.
const char* handOut(std::string_view s)
{
    static std::string kept;
    kept.assign(s.data(), s.size());
    return kept.c_str();
}

}  // namespace

// --- the page's calls into the device --------------------------------------------------------
extern "C" {

// Builds the device and runs its creation; the page's webHost must be ready for the sounds.
EMSCRIPTEN_KEEPALIVE void qf_start()
{
    if (page)
        return;
    page = new Page;
    // Muted or not as remembered beside the best scores, before the sounds open.
    page->sound.startUp(false);
    page->device.setChangeListener([](const lcd::Rect&) { page->changed = true; });
    page->device.FormCreate();
    page->play.setChangeListener([] { js_play_changed(page->play.paused() ? 1 : 0, page->play.volume()); });
    // The volume is kept beside the best scores, read once the store is there.
    page->play.rememberIn(page->settings);
}

// Whether the sound output takes a wave file, by the desktop's own check and bounds (its
// length, size, rate and format): "" when it does, else why not.
EMSCRIPTEN_KEEPALIVE const char* qf_wave_check(const unsigned char* bytes, int size)
{
    const policy::WaveCheck::Result r = policy::WaveCheck::check(bytes, static_cast<std::size_t>(size));
    return handOut(r.ok ? std::string_view() : std::string_view(r.reason));
}

// Ctrl+M's and the menu's Mute.
EMSCRIPTEN_KEEPALIVE void qf_toggle_mute()
{
    page->sound.toggle();
}

// P's and the menu's pause (1 when anything changed), and the page hidden: a game in progress
// pauses and waits for the player.
EMSCRIPTEN_KEEPALIVE int qf_toggle_pause()
{
    return page->play.togglePause() ? 1 : 0;
}
// --- game controllers: the page forwards each one's raw state, the shared rule decides.
// stickX -32768..32767; buttons: 1 d-pad left, 2 d-pad right, 4 X, 8 Y, 16 A, 32 Start.
EMSCRIPTEN_KEEPALIVE void qf_pad(int index, int stickX, int buttons)
{
    policy::PadRule::PadState state;
    state.stickX = stickX;
    state.dpadLeft = (buttons & 1) != 0;
    state.dpadRight = (buttons & 2) != 0;
    state.x = (buttons & 4) != 0;
    state.y = (buttons & 8) != 0;
    state.a = (buttons & 16) != 0;
    state.start = (buttons & 32) != 0;
    page->pads.setPad(index, state);
}
EMSCRIPTEN_KEEPALIVE void qf_pad_gone(int index)
{
    page->pads.removePad(index);
}
// What changed, for the place the page is in (0 nowhere, 1 the splash, 2 the device, 3 the
// menu). The device's own presses are carried out here; the count of those left for the page
// comes back, each read with qf_pad_edge.
EMSCRIPTEN_KEEPALIVE int qf_pad_edges(int place)
{
    using Action = policy::PadRule::Action;
    using Place = policy::PadRule::Place;
    page->padEdges.clear();
    for (const policy::PadRule::Edge& e : page->pads.edges(static_cast<Place>(place))) {
        if (e.place != Place::Device) {
            const int code = static_cast<int>(e.action) * 4 + static_cast<int>(e.place);
            page->padEdges.push_back(e.pressed ? code : -code - 1);
            continue;
        }
        // A paused game hears no controller; what was held before the pause still lets go.
        if (e.pressed && page->play.deviceHeld())
            continue;
        switch (e.action) {
        case Action::Left:
        case Action::Right: {
            const face::KeyCode key = e.action == Action::Left ? face::KeyCode::Left : face::KeyCode::Right;
            if (e.pressed)
                page->face.keyDown(key, face::kNoModifier, false);
            else
                page->face.keyUp(key, false);
            break;
        }
        case Action::Time: page->face.holdButton(face::FaceButton::Time, e.pressed); break;
        case Action::Acl: page->face.holdButton(face::FaceButton::Acl, e.pressed); break;
        case Action::Menu:
            if (e.pressed)
                page->frontend.openMenu(false);
            break;
        case Action::Play: break;
        }
    }
    return static_cast<int>(page->padEdges.size());
}
EMSCRIPTEN_KEEPALIVE int qf_pad_edge(int i)
{
    return page->padEdges[static_cast<std::size_t>(i)];
}

EMSCRIPTEN_KEEPALIVE void qf_page_hidden()
{
    page->play.windowHidden();
}
EMSCRIPTEN_KEEPALIVE int qf_paused()
{
    return page->play.paused() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int qf_game_in_progress()
{
    return page->play.gameInProgress() ? 1 : 0;
}
// The volume, 0 (silent) to 4 (full): read, or set from the menu.
EMSCRIPTEN_KEEPALIVE int qf_volume()
{
    return page->play.volume();
}
EMSCRIPTEN_KEEPALIVE void qf_set_volume(int volume)
{
    page->play.setVolume(volume);
}

// Whether the look of the device changed since the last call.
EMSCRIPTEN_KEEPALIVE int qf_take_changed()
{
    const bool c = page->changed;
    page->changed = false;
    return c ? 1 : 0;
}

// --- the keyboard, by the face's one key rule: key is KeyboardEvent.key; repeat its repeat flag.
EMSCRIPTEN_KEEPALIVE void qf_key_down(const char* key, int modifiers, int repeat)
{
    page->face.keyDown(keyOf(key), modifiersOf(modifiers), repeat != 0);
}
EMSCRIPTEN_KEEPALIVE void qf_key_up(const char* key, int repeat)
{
    page->face.keyUp(keyOf(key), repeat != 0);
}
// The page lost the keyboard: the keys still down come up.
EMSCRIPTEN_KEEPALIVE void qf_focus_lost()
{
    page->face.focusLost();
}

// --- the pointer, by the face's rules: pointer is the DOM pointerId, (x, y) canvas pixels
// rounded down, button and buttons the DOM's, touch 1 for a finger or pen.
EMSCRIPTEN_KEEPALIVE int qf_pointer_down(int pointer, int x, int y, int button, int buttons, int touch)
{
    return page->face.press(pointer, x, y, buttonOf(button), heldOf(buttons),
                            touch ? face::PointerKind::Touch : face::PointerKind::Mouse)
               ? 1
               : 0;
}
// 1 when the move belonged to a press; else the page shows the look under the pointer.
EMSCRIPTEN_KEEPALIVE int qf_pointer_move(int pointer, int x, int y, int buttons)
{
    return page->face.move(pointer, x, y, heldOf(buttons)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void qf_pointer_up(int pointer, int x, int y, int button, int buttons, int touch, int cancelled)
{
    page->face.release(pointer, x, y, buttonOf(button), heldOf(buttons),
                       touch ? face::PointerKind::Touch : face::PointerKind::Mouse, cancelled != 0);
}
// A finger held still on the face opens the menu (the page times it).
EMSCRIPTEN_KEEPALIVE int qf_long_press_opens_menu(int pointer)
{
    return page->face.longPressOpensMenu(pointer) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void qf_long_pressed(int pointer)
{
    page->face.longPressed(pointer);
}
// The look under a free pointer: cursor 0 arrow, 1 hand, 2 help; the hint's text ("" none).
EMSCRIPTEN_KEEPALIVE int qf_cursor_at(int x, int y)
{
    const std::optional<face::Look> look = page->face.lookAt(x, y);
    return look ? static_cast<int>(look->cursor) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* qf_hint_at(int x, int y)
{
    const std::optional<face::Look> look = page->face.lookAt(x, y);
    return handOut(look ? look->hint : std::string_view());
}

EMSCRIPTEN_KEEPALIVE void qf_reset_hiscores()
{
    page->device.PM_8HiscoreClick();
}

// The page's timer went off, or the page is shown again after the browser held its timers
// back: runs what is due and arms again (webHost.armWake).
EMSCRIPTEN_KEEPALIVE void qf_wake()
{
    page->wakeUp.wake();
}
// The program has ended: the device's timers run no more.
EMSCRIPTEN_KEEPALIVE void qf_stop_wakes()
{
    page->wakeUp.stop();
}

// What to draw, bottom first: qf_draw_list() makes the list and gives its length; then for each
// entry the element whose picture it is, and where (which: 0 left, 1 top, 2 width, 3 height).
EMSCRIPTEN_KEEPALIVE int qf_draw_list()
{
    page->draws = face::drawList(page->device.lcd());
    return static_cast<int>(page->draws.size());
}
EMSCRIPTEN_KEEPALIVE int qf_draw_picture(int i)
{
    return lcd::index(page->draws[static_cast<std::size_t>(i)].picture);
}
EMSCRIPTEN_KEEPALIVE int qf_draw_rect(int i, int which)
{
    const lcd::Rect& r = page->draws[static_cast<std::size_t>(i)].at;
    return which == 0 ? r.left : which == 1 ? r.top : which == 2 ? r.width : r.height;
}
// Whether the element's state is lit (for the page's tests and readers).
EMSCRIPTEN_KEEPALIVE int qf_lit(int i)
{
    return page->device.lcd().lit(static_cast<lcd::Element>(i)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int qf_glyph(int i)
{
    return page->device.lcd().picture(static_cast<lcd::Element>(i));
}

// The catalogue, so that the page needs no copy of it.
EMSCRIPTEN_KEEPALIVE int qf_element_count()
{
    return lcd::kElementCount;
}
EMSCRIPTEN_KEEPALIVE const char* qf_element_name(int i)
{
    // The names are literals of the catalogue, so they end in a NUL.
    return lcd::kCatalogue[static_cast<std::size_t>(i)].name.data();
}
// Whether the element has a picture to load, and whether its white is see-through.
EMSCRIPTEN_KEEPALIVE int qf_element_has_picture(int i)
{
    return face::hasPicture(lcd::kCatalogue[static_cast<std::size_t>(i)].kind) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int qf_element_see_through(int i)
{
    return face::whiteIsSeeThrough(lcd::kCatalogue[static_cast<std::size_t>(i)].kind) ? 1 : 0;
}
// which: 0 left, 1 top, 2 width, 3 height.
EMSCRIPTEN_KEEPALIVE int qf_element_rect(int i, int which)
{
    const lcd::Rect& r = lcd::kCatalogue[static_cast<std::size_t>(i)].rect;
    return which == 0 ? r.left : which == 1 ? r.top : which == 2 ? r.width : r.height;
}

// --- the menu and the texts, written once for every frontend -------------------------------
EMSCRIPTEN_KEEPALIVE int qf_menu_count()
{
    return static_cast<int>(face::Menu::kItems.size());
}
// which: 0 name, 1 caption (empty for a separator), 2 the shortcut as written.
EMSCRIPTEN_KEEPALIVE const char* qf_menu_text(int i, int which)
{
    const face::MenuItem& item = face::Menu::kItems[static_cast<std::size_t>(i)];
    return handOut(which == 0 ? item.name : which == 1 ? item.caption : face::Menu::shortcutText(item.shortcut));
}
// The document the item of this name opens, relative to the page; "" when it opens none.
EMSCRIPTEN_KEEPALIVE const char* qf_menu_document(const char* name)
{
    for (const face::MenuItem& item : face::Menu::kItems) {
        if (item.name == name)
            return handOut(face::Menu::documentOf(item.command).value_or(std::string_view()));
    }
    return handOut({});
}
// which: 0 enabled, 1 the default item.
EMSCRIPTEN_KEEPALIVE int qf_menu_flag(int i, int which)
{
    const face::MenuItem& item = face::Menu::kItems[static_cast<std::size_t>(i)];
    return (which == 0 ? item.enabled : item.isDefault) ? 1 : 0;
}
// The program's texts: 0 title, 1 window caption, 2 splash caption, 3 about caption, 4 PLAY,
// 5 home page, 6 mail address, 7 the version line; 100 + n the n-th about question, 200 + n its
// answer.
EMSCRIPTEN_KEEPALIVE const char* qf_text(int which)
{
    if (which == 7)
        return handOut(face::Texts::versionLine());
    if (which >= 100 && which < 100 + static_cast<int>(face::Texts::kAboutLines.size()))
        return handOut(face::Texts::kAboutLines[static_cast<std::size_t>(which - 100)].question);
    if (which >= 200 && which < 200 + static_cast<int>(face::Texts::kAboutLines.size()))
        return handOut(face::Texts::kAboutLines[static_cast<std::size_t>(which - 200)].answer);
    return handOut(text(which));
}
// The about window is shown again, last left at (leftX, leftY): where it goes now (axis 0 x,
// 1 y) is qf_about_at's.
EMSCRIPTEN_KEEPALIVE void qf_about_shown(int leftX, int leftY)
{
    page->aboutAt = page->aboutPlace.showAt({leftX, leftY});
}
EMSCRIPTEN_KEEPALIVE int qf_about_at(int axis)
{
    return axis == 0 ? page->aboutAt.x : page->aboutAt.y;
}
// Where a box of (w, h) sits centred in an area of (areaW, areaH): axis 0 x, 1 y.
EMSCRIPTEN_KEEPALIVE int qf_centred(int areaW, int areaH, int w, int h, int axis)
{
    const face::Point p = face::Placement::centredOrigin({areaW, areaH}, {w, h});
    return axis == 0 ? p.x : p.y;
}

}  // extern "C"

// --- the zoom the page shows the device at, and where a finger reaches a key ---------------
#include "face/RoomZoom.h"
#include "face/TouchAreas.h"

namespace {

// The areas last placed, kept until the zoom changes.
std::vector<face::TouchAreas::Area>& touchAreas()
{
    static std::vector<face::TouchAreas::Area> areas;
    return areas;
}

}  // namespace

extern "C" {

// The zoom the device is shown at in a room of (width, height) screen pixels.
EMSCRIPTEN_KEEPALIVE double qf_shown_zoom(double width, double height)
{
    return face::RoomZoom::shown({width, height});
}
// The whole zoom whose pictures the face and keys are drawn from at a shown zoom.
EMSCRIPTEN_KEEPALIVE int qf_picture_zoom(double shownZoom)
{
    return face::RoomZoom::pictures(shownZoom);
}
// Places the keys' touch areas, each at least leastSize device pixels each way; gives their
// number.
EMSCRIPTEN_KEEPALIVE int qf_place_touch_areas(double leastSize)
{
    touchAreas() = face::TouchAreas::ofDevice(leastSize);
    return static_cast<int>(touchAreas().size());
}
// The i-th area: which 0 left, 1 top, 2 width, 3 height, 4 its key's element.
EMSCRIPTEN_KEEPALIVE int qf_touch_area(int i, int which)
{
    const face::TouchAreas::Area& a = touchAreas()[static_cast<std::size_t>(i)];
    return which == 0   ? a.rect.left
           : which == 1 ? a.rect.top
           : which == 2 ? a.rect.width
           : which == 3 ? a.rect.height
                        : lcd::index(a.key);
}
// The key (its element) whose area holds the device point (x, y), or -1.
EMSCRIPTEN_KEEPALIVE int qf_touch_key_at(int x, int y)
{
    const std::optional<lcd::Element> key = face::TouchAreas::keyAt(touchAreas(), x, y);
    return key ? lcd::index(*key) : -1;
}

}  // extern "C"
