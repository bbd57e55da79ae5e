#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include <sys/types.h>

namespace quillfin::meter {

// What the X server sees of the programs on its display: the top-level windows made, mapped
// and damaged (XDamage, one report per drawing request), read as they come; and a user's
// presses made through XTEST. Pixels, in window or screen coordinates as named; times on the
// steady clock, taken when the meter reads the event. Meant for a display without a window
// manager (xvfb-run), where top-level windows are the root's children.
class XWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool intersects(const Rect& o) const
        {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
    };
    struct Damage {
        unsigned long window = 0;
        Rect area;    // in the window
        Rect screen;  // the same on the screen, clipped to it
        Clock::time_point at;
    };

    // Opens DISPLAY; throws std::runtime_error when it or one of the two extensions is missing.
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    // The next drawing that reaches the screen in a mapped window of pid, waiting until
    // deadline; nothing once it has passed.
    std::optional<Damage> nextDamage(pid_t pid, Clock::time_point deadline);
    // Reads what the server has sent so far, keeping the windows' states and dropping damage.
    void drain();
    // A mapped window of pid with that title, or of that size when the title is empty.
    std::optional<unsigned long> mappedWindow(pid_t pid, const std::string& title, int width = 0, int height = 0);
    Rect onScreen(unsigned long window);
    // Forgets every window: the next program starts with a clean slate.
    void forgetWindows();
    // How many windows had been drawn in already when the meter first heard of them: their
    // first drawing came before the meter watched, so a figure taken then is not trusted.
    int windowsSeenLate() const { return seenLate_; }

    void focus(unsigned long window);
    void click(int screenX, int screenY);
    void key(const char* keysymName, bool down);
    // Mean of (r + g + b) / 3 over the rectangle of the window, 0..255; -1 when it cannot be read.
    double meanLevel(unsigned long window, const Rect& r);
    // Whether the window shows one colour only (nothing drawn in it yet, or a clear).
    bool flat(unsigned long window, const Rect& part);
    // The same over the part of the window that lies on the screen; true when none does.
    bool flatOnScreen(unsigned long window);
    // The window's pixels as they are on the screen now, as a binary PPM file; false on failure.
    bool saveWindow(unsigned long window, const std::string& path);

private:
    struct Tracked {
        bool mapped = false;
        bool exposed = false;  // the server's report for the map itself has come
        long pid = -1;         // -1 unknown yet, 0 without _NET_WM_PID
    };
    void handle(void* event, std::optional<Damage>* out, pid_t pid);
    long pidOf(unsigned long window);

    std::string titleOf(unsigned long window);

    void* display_ = nullptr;
    unsigned long root_ = 0;
    int damageEvent_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::map<unsigned long, Tracked> windows_;
    int seenLate_ = 0;
};

}  // namespace quillfin::meter
