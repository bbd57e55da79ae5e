/*
 * Turns left and right on game pads into key presses and releases. poll() reads each pad slot
 * through source_, feeds the readings to rule_, and passes the edges that rule_ reports on to
 * onKey_. Pads are looked at only while poll() runs, so its caller sets the pace.
 */
#include "win/PadInput.h"

#include <windows.h>

namespace quillfin::win {

namespace {

constexpr std::uint16_t kDpadLeft = 0x0004;
constexpr std::uint16_t kDpadRight = 0x0008;

// XInput's state record, as its documented layout.
struct PadState {
    // XInputGetState writes straight into this record, so the order and sizes of the fields must
    // stay as they are, 16 bytes in all.
    DWORD packet;
    WORD buttons;
    BYTE leftTrigger;
    BYTE rightTrigger;
    SHORT thumbLX;
    SHORT thumbLY;
    SHORT thumbRX;
    SHORT thumbRY;
};
using GetState = DWORD(WINAPI*)(DWORD, PadState*);

GetState loadXInput()
{
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll", L"xinput1_3.dll"}) {
        // A library without the function is passed over for the next name. The one used stays
        // loaded, since the returned pointer leads into it.
        if (HMODULE lib = LoadLibraryW(name)) {
            if (FARPROC proc = GetProcAddress(lib, "XInputGetState"))
                return reinterpret_cast<GetState>(reinterpret_cast<void*>(proc));
        }
    }
    return nullptr;
}

}  // namespace

PadInput::PadInput(Source source, KeyHandler onKey) : source_(std::move(source)), onKey_(std::move(onKey)) {}

PadInput::Source PadInput::xinput()
{
    const GetState get = loadXInput();
    return [get](int pad) -> std::optional<Reading> {
        PadState state{};
        if (!get || get(static_cast<DWORD>(pad), &state) != ERROR_SUCCESS)
            return std::nullopt;
        return Reading{state.buttons, state.thumbLX};
    };
}

bool PadInput::poll(policy::PadRule::Place place)
{
    bool any = false;
    for (int pad = 0; pad < kPads; ++pad) {
        const std::optional<Reading> r = source_ ? source_(pad) : std::nullopt;
        if (!r) {
            rule_.removePad(pad);
            continue;
        }
        any = true;
        policy::PadRule::PadState state;
        state.stickX = r->thumbLX;
        state.dpadLeft = (r->buttons & kDpadLeft) != 0;
        state.dpadRight = (r->buttons & kDpadRight) != 0;
        rule_.setPad(pad, state);
    }
    // Asked once all slots are up to date, and even when no pad answered, so that edges following
    // a removal still reach onKey_.
    for (const policy::PadRule::Edge& edge : rule_.edges(place)) {
        if (edge.action == policy::PadRule::Action::Left)
            onKey_(game::Key::Left, edge.pressed);
        else if (edge.action == policy::PadRule::Action::Right)
            onKey_(game::Key::Right, edge.pressed);
    }
    return any;
}

}  // namespace quillfin::win
