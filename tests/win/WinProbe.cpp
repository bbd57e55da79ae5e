// win-probe: tells, from a process of its own in the same wine session, what the windows of
// the program under test show that a screenshot does not say plainly.
//   win-probe tooltip   the text of the tooltip on the screen (exit 1 when none is shown)
//   win-probe menu      whether a pop-up menu is on the screen (exit 1 when none is shown)
//   win-probe foreground  the class of the window the keyboard goes to (exit 1 when none)
//   win-probe taskbar   one line per window of the program that Windows gives a task-bar
//                       button: shown, and unowned and no tool window, or marked for the bar
//   win-probe size CLASS  the client size of the shown window of the class ("W H"; exit 1: none)
//   win-probe minimize|restore CLASS  the task bar's minimize or restore for the window of
//                       the class, as a click on its entry gives it (exit 1 when there is none)
//   win-probe destroy CLASS  DestroyWindow, from this other process, on the shown window of the
//                       class: "refused ERROR" (exit 0) or "destroyed" (exit 2); exit 1: none
//   win-probe box       the text of the message box on the screen (exit 1 when none is shown)
//   win-probe version FILE  the program file's version resource: "file A.B.C.D", then the
//                       FileVersion and ProductVersion texts (exit 1 when it has none)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The first visible top-level window of the class, of any process.
HWND visibleOfClass(const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (lstrcmpiW(name, s->className) == 0 && IsWindowVisible(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.find('\0'));
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring what = argc >= 2 ? argv[1] : L"";
    if (what == L"tooltip") {
        HWND tip = visibleOfClass(L"tooltips_class32");
        if (!tip) {
            std::puts("no tooltip");
            return 1;
        }
        // The system carries WM_GETTEXT's buffer across processes; a tooltip answers with the
        // text it shows.
        wchar_t text[256] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(tip, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
        std::printf("tooltip %s\n", utf8(text).c_str());
        return 0;
    }
    if (what == L"menu") {
        // The system's class of pop-up menus.
        const bool shown = visibleOfClass(L"#32768") != nullptr;
        std::puts(shown ? "menu shown" : "no menu");
        return shown ? 0 : 1;
    }
    if (what == L"foreground") {
        // Keys go to the foreground window, whatever the X server's focus says (with no window
        // manager it is the root, for every window).
        HWND front = GetForegroundWindow();
        if (!front) {
            std::puts("none");
            return 1;
        }
        wchar_t name[64] = {};
        GetClassNameW(front, name, 64);
        std::printf("%s\n", utf8(name).c_str());
        return 0;
    }
    if (what == L"taskbar") {
        EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                wchar_t name[64] = {};
                GetClassNameW(hwnd, name, 64);
                const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
                const bool onBar = (ex & WS_EX_APPWINDOW) || (!GetWindow(hwnd, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW));
                if (std::wstring(name).starts_with(L"Quillfin") && IsWindowVisible(hwnd) && onBar) {
                    wchar_t title[128] = {};
                    GetWindowTextW(hwnd, title, 128);
                    std::printf("taskbar %s\n", utf8(title).c_str());
                }
                return TRUE;
            },
            0);
        return 0;
    }
    if (argc == 3 && what == L"size") {
        HWND window = visibleOfClass(argv[2]);
        RECT client{};
        if (!window || !GetClientRect(window, &client))
            return 1;
        std::printf("%ld %ld\n", client.right, client.bottom);
        return 0;
    }
    if (argc == 3 && what == L"destroy") {
        // Windows lets only the thread that made a window destroy it; another program that
        // tries gets an error and the window stays.
        HWND window = visibleOfClass(argv[2]);
        if (!window)
            return 1;
        SetLastError(0);
        const BOOL destroyed = DestroyWindow(window);
        const DWORD error = GetLastError();
        if (destroyed || !IsWindow(window)) {
            std::puts("destroyed");
            return 2;
        }
        std::printf("refused %lu\n", static_cast<unsigned long>(error));
        return 0;
    }
    if (argc == 3 && (what == L"minimize" || what == L"restore")) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (!window)
            return 1;
        PostMessageW(window, WM_SYSCOMMAND, what == L"minimize" ? SC_MINIMIZE : SC_RESTORE, 0);
        return 0;
    }
    if (what == L"box") {
        // The system's class of dialogs; a message box's text is its static child 0xffff.
        HWND box = visibleOfClass(L"#32770");
        wchar_t text[4096] = {};
        if (!box || !GetDlgItemTextW(box, 0xffff, text, 4096))
            return 1;
        std::printf("%s\n", utf8(text).c_str());
        return 0;
    }
    if (argc == 3 && what == L"version") {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(argv[2], &ignored);
        std::string data(size, '\0');
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!size || !GetFileVersionInfoW(argv[2], 0, size, data.data())
            || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
            return 1;
        std::printf("file %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
        for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
            wchar_t* text = nullptr;
            const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) && text)
                std::printf("%s %s\n", utf8(name).c_str(), utf8(text).c_str());
        }
        return 0;
    }
    std::fputs(
        "usage: win-probe tooltip|menu|foreground|taskbar|box|size CLASS|minimize CLASS|restore CLASS|version FILE\n",
        stderr);
    return 2;
}
