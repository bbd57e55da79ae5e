#include "face/DeviceFace.h"

#include <algorithm>

namespace quillfin::face {

using lcd::Element;

namespace {

std::optional<game::MouseButton> deviceButton(Button b)
{
    switch (b) {
    case Button::Left: return game::MouseButton::Left;
    case Button::Right: return game::MouseButton::Right;
    case Button::Middle: return game::MouseButton::Middle;
    case Button::None: break;
    }
    return std::nullopt;
}

int heldBit(Button b)
{
    switch (b) {
    case Button::Left: return kHeldLeft;
    case Button::Right: return kHeldRight;
    case Button::Middle: return kHeldMiddle;
    case Button::None: break;
    }
    return kHeldNone;
}

}  // namespace

bool DeviceFace::setZoom(int zoom)
{
    zoom = Placement::clampZoom(zoom);
    if (zoom == zoom_)
        return false;
    zoom_ = zoom;
    return true;
}

void DeviceFace::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (firstActivation_)
        firstActivation_();
}

std::optional<Element> DeviceFace::elementAt(int x, int y) const
{
    // Rounded down, also left of and above the window.
    const auto toDevice = [this](int v) { return v >= 0 ? v / zoom_ : -((-v + zoom_ - 1) / zoom_); };
    const int dx = toDevice(x);
    const int dy = toDevice(y);
    for (auto it = lcd::kCatalogue.rbegin(); it != lcd::kCatalogue.rend(); ++it) {
        if (device_.lcd().lit(it->id) && it->rect.contains(dx, dy))
            return it->id;
    }
    return std::nullopt;
}

std::optional<Look> DeviceFace::lookAt(int x, int y) const
{
    const std::optional<Element> under = elementAt(x, y);
    return under ? lookOf(*under) : std::nullopt;
}

lcd::Rect DeviceFace::onWindow(const lcd::Rect& r) const
{
    return {r.left * zoom_, r.top * zoom_, r.width * zoom_, r.height * zoom_};
}

bool DeviceFace::press(int pointer, int x, int y, Button button, int held, PointerKind kind)
{
    // A press with no other button held starts a new gesture, even if the last release went
    // elsewhere (to a pop-up that took the pointer, say).
    if ((held & ~heldBit(button)) == kHeldNone) {
        gestures_.erase(pointer);
        systemMoveStarted_ = false;
    }
    auto it = gestures_.find(pointer);
    if (it == gestures_.end()) {
        const std::optional<Element> under = elementAt(x, y);
        if (!under)
            return false;
        it = gestures_.emplace(pointer, Gesture{*under, kind}).first;
    }
    deliver(it->second, Phase::Press, x, y, button, held);
    return true;
}

bool DeviceFace::move(int pointer, int x, int y, int held)
{
    const auto it = gestures_.find(pointer);
    if (it == gestures_.end())
        return false;
    if (!it->second.menuOpened)
        deliver(it->second, Phase::Move, x, y, Button::None, held);
    return true;
}

void DeviceFace::release(int pointer, int x, int y, Button button, int held, PointerKind kind, bool cancelled)
{
    const auto it = gestures_.find(pointer);
    if (it != gestures_.end()) {
        Gesture g = it->second;
        if (held == kHeldNone || g.kind == PointerKind::Touch || cancelled)
            gestures_.erase(it);
        // A cancelled touch still lets go of what it held, or a key would stay down.
        if (!g.menuOpened)
            deliver(g, Phase::Release, x, y, button, held);
    }
    if (!cancelled && kind == PointerKind::Mouse && button == Button::Right)
        frontend_.openMenu(true);
}

bool DeviceFace::longPressOpensMenu(int pointer) const
{
    const auto it = gestures_.find(pointer);
    return it != gestures_.end() && it->second.kind == PointerKind::Touch && !it->second.menuOpened
           && (it->second.target == Element::Im_Base || it->second.target == Element::Im_SchermoTop);
}

void DeviceFace::longPressed(int pointer)
{
    if (!longPressOpensMenu(pointer))
        return;
    gestures_[pointer].menuOpened = true;
    frontend_.openMenu(true);
}

void DeviceFace::deliver(Gesture& g, Phase phase, int x, int y, Button button, int held)
{
    // In window pixels: the drag follows the pointer pixel for pixel at every zoom.
    const lcd::Rect r = onWindow(lcd::rectOf(g.target));
    const int localX = x - r.left;
    const int localY = y - r.top;
    const bool touch = g.kind == PointerKind::Touch;
    if (touch) {
        button = Button::Left;
        held = phase == Phase::Release ? kHeldNone : kHeldLeft;
    }
    const std::optional<game::MouseButton> b = deviceButton(button);
    switch (g.target) {
    case Element::Im_Base:
    case Element::Im_SchermoTop:
        if (phase == Phase::Press)
            Im_BaseMouseDown(localX, localY);
        else if (phase == Phase::Move)
            Im_BaseMouseMove(held, localX, localY);
        break;
    case Element::Puls_Time:
    case Element::Puls_ACL:
    case Element::Puls_Left:
    case Element::Puls_Right:
        // A paused game's buttons take no press, nor its release; one pressed before the pause
        // is still let go.
        if (phase == Phase::Press && frontend_.deviceHeld())
            g.heldOut = true;
        if (!g.heldOut)
            deliverButton(g, phase, b, touch);
        break;
    default:
        // GAME A, GAME B and ALARM take the press and do nothing with it.
        break;
    }
}

void DeviceFace::deliverButton(const Gesture& g, Phase phase, std::optional<game::MouseButton> b, bool touch)
{
    switch (g.target) {
    case Element::Puls_Time:
        if (b && phase == Phase::Press)
            device_.Puls_TimeMouseDown(*b);
        else if (b && phase == Phase::Release)
            device_.Puls_TimeMouseUp(*b);
        break;
    case Element::Puls_ACL:
        if (b && phase == Phase::Press)
            device_.Puls_ACLMouseDown(*b);
        else if (b && phase == Phase::Release)
            device_.Puls_ACLMouseUp(*b);
        break;
    case Element::Puls_Left:
    case Element::Puls_Right:
        // Without a keyboard the pictured GAME keys are the arrow keys.
        if (touch && phase != Phase::Move) {
            const KeyCode key = g.target == Element::Puls_Left ? KeyCode::Left : KeyCode::Right;
            if (phase == Phase::Press)
                deviceKeyDown(key);
            else
                deviceKeyUp(key);
        }
        break;
    default:
        // GAME A, GAME B and ALARM take the press and do nothing with it.
        break;
    }
}

void DeviceFace::Im_BaseMouseDown(int x, int y)
{
    DragX = x;
    DragY = y;
}

void DeviceFace::Im_BaseMouseMove(int held, int x, int y)
{
    if (!(held & kHeldLeft))
        return;
    if (frontend_.windowSystemDrags()) {
        // The window system alone moves windows, and it follows the pointer itself until the
        // button comes up; it is asked once per press.
        if (!systemMoveStarted_)
            systemMoveStarted_ = frontend_.startSystemMove();
        return;
    }
    // Two moves, top first: the pressed point stays under the pointer.
    frontend_.moveWindowBy(0, y - DragY);
    frontend_.moveWindowBy(x - DragX, 0);
}

game::Key DeviceFace::deviceKey(KeyCode key)
{
    // Only the two arrows matter to the device; every other key still reaches it (its
    // release clears the key latch).
    return key == KeyCode::Left ? game::Key::Left : key == KeyCode::Right ? game::Key::Right : game::Key::Other;
}

void DeviceFace::keyDown(KeyCode key, int modifiers, bool autoRepeat)
{
    if (const MenuItem* item = Menu::itemForKey(key, modifiers)) {
        // A disabled item's shortcut is still the menu's: the key goes no further.
        if (item->enabled)
            frontend_.runMenuCommand(item->command);
        return;
    }
    if (windowKey(key, modifiers, autoRepeat))
        return;
    if (frontend_.deviceHeld())
        return;
    if (!autoRepeat) {
        held_.push_back(key);
        if (const std::optional<FaceButton> button = buttonForKey(key, modifiers);
            button && heldButtons_.emplace(key, *button).second)
            holdButton(*button, true);
    }
    // The button keys reach the device as well, as any other key does.
    device_.FormKeyDown(deviceKey(key));
}

std::optional<FaceButton> DeviceFace::buttonForKey(KeyCode key, int modifiers)
{
    // Only the bare key: the window's own Ctrl shortcuts never press a button.
    if ((modifiers & (kControl | kAlt | kMeta)) != 0)
        return std::nullopt;
    if (key == KeyCode::T)
        return FaceButton::Time;
    if (key == KeyCode::A)
        return FaceButton::Acl;
    return std::nullopt;
}

void DeviceFace::holdButton(FaceButton button, bool down)
{
    constexpr game::MouseButton left = game::MouseButton::Left;
    if (button == FaceButton::Time)
        down ? device_.Puls_TimeMouseDown(left) : device_.Puls_TimeMouseUp(left);
    else
        down ? device_.Puls_ACLMouseDown(left) : device_.Puls_ACLMouseUp(left);
}

void DeviceFace::releaseButtonOf(KeyCode key)
{
    const auto it = heldButtons_.find(key);
    if (it == heldButtons_.end())
        return;
    const FaceButton button = it->second;
    heldButtons_.erase(it);
    holdButton(button, false);
}

void DeviceFace::keyUp(KeyCode key, bool autoRepeat)
{
    if (autoRepeat)
        return;
    const auto it = std::find(held_.begin(), held_.end(), key);
    if (it != held_.end())
        held_.erase(it);
    releaseButtonOf(key);
    device_.FormKeyUp(deviceKey(key));
}

void DeviceFace::focusLost()
{
    const std::vector<KeyCode> down = std::move(held_);
    held_.clear();
    for (const KeyCode key : down) {
        releaseButtonOf(key);
        device_.FormKeyUp(deviceKey(key));
    }
}

void DeviceFace::deviceKeyDown(KeyCode key)
{
    held_.push_back(key);
    device_.FormKeyDown(deviceKey(key));
}

void DeviceFace::deviceKeyUp(KeyCode key)
{
    keyUp(key, false);
}

// Keys of the window itself rather than of the device: the menu from the keyboard, the zoom,
// full screen and mute.
bool DeviceFace::windowKey(KeyCode key, int modifiers, bool autoRepeat)
{
    if (key == KeyCode::MenuKey || (key == KeyCode::F10 && modifiers == kShift)) {
        frontend_.openMenu(false);
        return true;
    }
    if (modifiers == kControl || modifiers == (kControl | kShift)) {
        // Ctrl+Plus is Ctrl+Shift+= on many layouts.
        int wanted = 0;
        if (key == KeyCode::Plus || key == KeyCode::Equal)
            wanted = zoom_ + 1;
        else if (key == KeyCode::Minus)
            wanted = zoom_ - 1;
        else if (key == KeyCode::Zero && modifiers == kControl)
            wanted = Placement::kMinZoom;
        if (wanted != 0) {
            if (frontend_.zoomFixed())
                return true;
            // Growing stops where the window would no longer fit its screen.
            wanted = std::min(wanted, std::max(zoom_, frontend_.zoomLimit()));
            if (setZoom(wanted))
                frontend_.zoomChanged(zoom_);
            return true;
        }
    }
    if (key == KeyCode::F11 && modifiers == kNoModifier && frontend_.fullScreenOffered()) {
        if (!autoRepeat)
            frontend_.toggleFullScreen();
        return true;
    }
    if (key == KeyCode::M && modifiers == kControl) {
        if (!autoRepeat)
            frontend_.toggleMute();
        return true;
    }
    if (key == KeyCode::P && modifiers == kNoModifier && frontend_.pauseOffered()) {
        if (!autoRepeat)
            frontend_.togglePause();
        return true;
    }
    if ((key == KeyCode::Up || key == KeyCode::Down) && modifiers == kControl && frontend_.volumeOffered()) {
        // A held key keeps stepping, as a volume key does.
        frontend_.stepVolume(key == KeyCode::Up ? 1 : -1);
        return true;
    }
    return false;
}

}  // namespace quillfin::face
