// The device inside a web page: the unchanged core, compiled to WebAssembly, with the page's
// script as its platform. Everything the core asks of the outside (sound, storage, boxes, the
// time) goes to the `webHost` object the page hands in; everything the page does to the device
// comes in through the qf_* functions below. Times are milliseconds.
#include "game/Device.h"
#include "lcd/Catalogue.h"
#include "services/HiScoreStore.h"
#include "timing/Clock.h"
#include "timing/Random.h"
#include "timing/Scheduler.h"
#include "timing/TimeOfDay.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// --- the page's side, called from the core ---------------------------------------------------

// Length in ms of the decoded sound, or -1 (the reason then comes from js_sound_error).
EM_JS(double, js_open_sound, (int channel, const char* path),
      { return Module.webHost.openSound(channel, UTF8ToString(path)); });
EM_JS(char*, js_sound_error, (int channel), {
    const text = Module.webHost.soundError(channel) || "";
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
EM_JS(void, js_play_sound, (int channel, double fromMs), { Module.webHost.playSound(channel, fromMs); });
EM_JS(void, js_stop_sound, (int channel), { Module.webHost.stopSound(channel); });
EM_JS(void, js_store_create, (const char* key), { Module.webHost.storeCreate(UTF8ToString(key)); });
// The stored text (malloc'ed, the caller frees it), or null when there is none.
EM_JS(char*, js_store_read, (const char* ident), {
    const text = Module.webHost.storeRead(UTF8ToString(ident));
    if (text == null)  // null or undefined: nothing stored
        return 0;
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
EM_JS(int, js_store_write, (const char* ident, const char* text),
      { return Module.webHost.storeWrite(UTF8ToString(ident), UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, js_beep, (), { Module.webHost.beep(); });
EM_JS(void, js_error_box, (const char* caption, const char* text),
      { Module.webHost.showErrorBox(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, js_request_quit, (), { Module.webHost.requestQuit(); });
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

class PageHost final : public game::Host {
public:
    // The page numbers the sounds' channels 0 start, 1 fish, 2 catch.
    SoundOpen openSound(game::Sound sound, const std::string& path) override
    {
        const double length = js_open_sound(channel(sound), path.c_str());
        if (length < 0)
            return {false, 0, takeString(js_sound_error(channel(sound)))};
        return {true, static_cast<long long>(length), {}};
    }
    void playSound(game::Sound sound, long long fromMs) override
    {
        js_play_sound(channel(sound), static_cast<double>(fromMs));
    }
    void stopSound(game::Sound sound) override { js_stop_sound(channel(sound)); }

    void storeCreate(const std::string& key) override { js_store_create(key.c_str()); }
    int storeReadInteger(const std::string& ident, int def) override
    {
        char* text = js_store_read(ident.c_str());
        if (!text)
            return def;
        return services::HiScoreStore::parseInteger(takeString(text)).value_or(def);
    }
    std::optional<std::string> storeWriteInteger(const std::string& ident, int value) override
    {
        if (js_store_write(ident.c_str(), std::to_string(value).c_str()))
            return std::nullopt;
        return services::HiScoreStore::setDataError(ident);
    }
    // Another tab of the same site shares the storage: a best score stored there meanwhile
    // is never lowered.
    std::optional<std::string> storeRaiseInteger(const std::string& ident, int value) override
    {
        char* text = js_store_read(ident.c_str());
        if (text) {
            const std::optional<int> stored = services::HiScoreStore::parseInteger(takeString(text));
            if (stored && *stored >= value)
                return std::nullopt;
        }
        return storeWriteInteger(ident, value);
    }

    void beep() override { js_beep(); }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        js_error_box(caption.c_str(), text.c_str());
    }
    void requestQuit() override { js_request_quit(); }

private:
    static int channel(game::Sound sound) { return static_cast<int>(sound); }
};

// Everything lives as long as the page.
struct Page {
    PageClock clock;
    timing::Scheduler scheduler{clock};
    PageTimeOfDay timeOfDay;
    timing::SeededRandom random{timeOfDay};
    PageHost host;
    game::Device device{scheduler, timeOfDay, random, host};
    bool changed = true;
};

Page* page = nullptr;

game::MouseButton buttonOf(int b)
{
    return b == 0 ? game::MouseButton::Left : b == 2 ? game::MouseButton::Right : game::MouseButton::Middle;
}

game::Key deviceKey(int code)
{
    return code == 37 ? game::Key::Left : code == 39 ? game::Key::Right : game::Key::Other;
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
    page->device.setChangeListener([](const lcd::Rect&) { page->changed = true; });
    page->device.FormCreate();
}

// Whether the look of the device changed since the last call.
EMSCRIPTEN_KEEPALIVE int qf_take_changed()
{
    const bool c = page->changed;
    page->changed = false;
    return c ? 1 : 0;
}

// Key codes as the device reads them: 37 left, 39 right, anything else 0.
EMSCRIPTEN_KEEPALIVE void qf_key_down(int key)
{
    page->device.FormKeyDown(deviceKey(key));
}
EMSCRIPTEN_KEEPALIVE void qf_key_up(int key)
{
    page->device.FormKeyUp(deviceKey(key));
}
// Buttons as the page numbers them: 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void qf_time_down(int button)
{
    page->device.Puls_TimeMouseDown(buttonOf(button));
}
EMSCRIPTEN_KEEPALIVE void qf_time_up(int button)
{
    page->device.Puls_TimeMouseUp(buttonOf(button));
}
EMSCRIPTEN_KEEPALIVE void qf_acl_down(int button)
{
    page->device.Puls_ACLMouseDown(buttonOf(button));
}
EMSCRIPTEN_KEEPALIVE void qf_acl_up(int button)
{
    page->device.Puls_ACLMouseUp(buttonOf(button));
}
EMSCRIPTEN_KEEPALIVE void qf_reset_hiscores()
{
    page->device.PM_8HiscoreClick();
}

// Fires what is due now; returns the number of timer events.
EMSCRIPTEN_KEEPALIVE int qf_run_due()
{
    return page->scheduler.runDue();
}
// The moment of the next due timer event on the page clock, or -1 when every timer is off.
EMSCRIPTEN_KEEPALIVE double qf_next_due()
{
    const std::optional<timing::TimeMs> due = page->scheduler.nextDue();
    return due ? static_cast<double>(*due) : -1.0;
}
EMSCRIPTEN_KEEPALIVE double qf_now()
{
    return static_cast<double>(page->scheduler.now());
}

// What to draw: the lit state of element i, and the digit a digit place shows (-1 none).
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
EMSCRIPTEN_KEEPALIVE int qf_element_kind(int i)
{
    return static_cast<int>(lcd::kCatalogue[static_cast<std::size_t>(i)].kind);
}
// which: 0 left, 1 top, 2 width, 3 height.
EMSCRIPTEN_KEEPALIVE int qf_element_rect(int i, int which)
{
    const lcd::Rect& r = lcd::kCatalogue[static_cast<std::size_t>(i)].rect;
    return which == 0 ? r.left : which == 1 ? r.top : which == 2 ? r.width : r.height;
}

}  // extern "C"
