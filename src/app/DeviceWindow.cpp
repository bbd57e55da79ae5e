#include "app/DeviceWindow.h"

#include "app/ToQRect.h"
#include "app/WindowSystem.h"
#include "app/ZoomFit.h"
#include "services/Settings.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <array>

namespace quillfin::app {

using lcd::Element;
using lcd::Kind;

namespace {

struct ButtonLook {
    Element element;
    Qt::CursorShape cursor;
    const char* hint;
};

constexpr ButtonLook kButtonLooks[] = {
    {Element::Puls_Time, Qt::PointingHandCursor, "Click to view current time (hold to view alarm time)"},
    {Element::Puls_ACL, Qt::PointingHandCursor, "Click to reset game"},
    {Element::Puls_Left, Qt::WhatsThisCursor, "Use left arrow key to start/move left"},
    {Element::Puls_Right, Qt::WhatsThisCursor, "Use right arrow key to start/move right"},
    {Element::Puls_Alarm, Qt::WhatsThisCursor, "Button disabled"},
};

const ButtonLook* lookOf(std::optional<Element> e)
{
    if (!e)
        return nullptr;
    for (const ButtonLook& look : kButtonLooks) {
        if (look.element == *e)
            return &look;
    }
    return nullptr;
}

// Only the two arrows matter to the device. Every other key still reaches it (its release
// clears the key latch).
game::Key deviceKey(int qtKey)
{
    if (qtKey == Qt::Key_Left)
        return game::Key::Left;
    if (qtKey == Qt::Key_Right)
        return game::Key::Right;
    return game::Key::Other;
}

std::optional<game::MouseButton> deviceButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return game::MouseButton::Left;
    case Qt::RightButton: return game::MouseButton::Right;
    case Qt::MiddleButton: return game::MouseButton::Middle;
    default: return std::nullopt;
    }
}

QAction* actionForKey(const QList<QAction*>& actions, const QKeyCombination& pressed)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        for (const QKeySequence& seq : a->shortcuts()) {
            if (seq.count() == 1 && seq[0] == pressed)
                return a;
        }
        if (QMenu* sub = a->menu()) {
            if (QAction* found = actionForKey(sub->actions(), pressed))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

namespace {

// The variables through which a desktop scales Qt programs, with the user's values while ours
// are in force.
struct ScalingVariable {
    const char* name;
    std::optional<QByteArray> saved;
};

std::array<ScalingVariable, 4>& scalingVariables()
{
    static std::array<ScalingVariable, 4> variables{{{"QT_ENABLE_HIGHDPI_SCALING", {}},
                                                     {"QT_SCALE_FACTOR", {}},
                                                     {"QT_SCREEN_SCALE_FACTORS", {}},
                                                     {"QT_AUTO_SCREEN_SCALE_FACTOR", {}}}};
    return variables;
}

}  // namespace

void DeviceWindow::usePhysicalPixels()
{
    for (ScalingVariable& v : scalingVariables()) {
        if (qEnvironmentVariableIsSet(v.name))
            v.saved = qgetenv(v.name);
        qunsetenv(v.name);
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void DeviceWindow::restoreScalingEnvironment()
{
    for (ScalingVariable& v : scalingVariables()) {
        if (v.saved)
            qputenv(v.name, *v.saved);
        else
            qunsetenv(v.name);
        v.saved.reset();
    }
}

DeviceWindow::DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                           game::Host& host, const QString& picturePrefix, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      pictures_(picturePrefix),
      device_(scheduler, timeOfDay, random, host),
      driver_(scheduler),
      host_(host),
      picturePrefix_(picturePrefix)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setFixedSize(lcd::kWindowWidth, lcd::kWindowHeight);
    move(-650, -400);
    // The face covers every pixel; no background needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // The hints belong to the face whether or not it is the active window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::StrongFocus);
    // The right button is ours: the menu opens at its release, not on the platform's cue.
    setContextMenuPolicy(Qt::PreventContextMenu);

    device_.setChangeListener([this](const lcd::Rect& r) { update(onWindow(r)); });
    device_.FormCreate();
}

void DeviceWindow::setZoom(int zoom)
{
    zoom = std::clamp(zoom, services::Settings::kMinZoom, services::Settings::kMaxZoom);
    if (fullScreen_) {
        // Taken up when full screen ends; until then the screen decides the size.
        windowedZoom_ = zoom;
        return;
    }
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    pictures_.load(picturePrefix_, zoom_);
    zoomMenuAndHints();
    const QRect before = geometry();
    const QSize size(lcd::kWindowWidth * zoom_, lcd::kWindowHeight * zoom_);
    setFixedSize(size);
    // A window on the screen keeps its centre and stays on the screen; one that waits off the
    // screen is placed by whoever shows it.
    if (isVisible() && !whollyOffScreenAt(before)) {
        const QRect area = screenArea();
        const ZoomFit::Rect placed =
            ZoomFit::keepCentreOn({before.x(), before.y(), before.width(), before.height()},
                                  {size.width(), size.height()}, {area.x(), area.y(), area.width(), area.height()});
        move(placed.x, placed.y);
    }
    update();
}

QRect DeviceWindow::screenArea() const
{
    if (screenArea_)
        return screenArea_();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

int DeviceWindow::largestFittingZoom() const
{
    const QRect area = screenArea();
    return ZoomFit::largestFitting({area.width(), area.height()}, {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}},
                                   services::Settings::kMaxZoom);
}

QRect DeviceWindow::onWindow(const lcd::Rect& deviceRect) const
{
    const QRect r = toQRect(deviceRect);
    return QRect(faceOrigin_ + r.topLeft() * zoom_, r.size() * zoom_);
}

DeviceWindow::~DeviceWindow()
{
    device_.setChangeListener({});
}

std::optional<Element> DeviceWindow::elementAt(QPoint p) const
{
    // Rounded down, also left of and above the window, where a captured drag may reach.
    const auto toDevice = [this](int v) { return v >= 0 ? v / zoom_ : -((-v + zoom_ - 1) / zoom_); };
    const int x = toDevice(p.x() - faceOrigin_.x());
    const int y = toDevice(p.y() - faceOrigin_.y());
    for (auto it = lcd::kCatalogue.rbegin(); it != lcd::kCatalogue.rend(); ++it) {
        if (device_.lcd().lit(it->id) && it->rect.contains(x, y))
            return it->id;
    }
    return std::nullopt;
}

void DeviceWindow::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (firstActivation_)
        firstActivation_();
}

void DeviceWindow::Im_BaseMouseDown(int x, int y)
{
    DragX = x;
    DragY = y;
}

void DeviceWindow::Im_BaseMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    if (!(buttons & Qt::LeftButton) || fullScreen_)
        return;
    if (WindowSystem::windowSystemDrags()) {
        // The compositor alone moves windows, and it follows the pointer itself until the
        // button comes up; it is asked once per press.
        if (!systemMoveStarted_ && windowHandle())
            systemMoveStarted_ = windowHandle()->startSystemMove();
        return;
    }
    // Two moves, top first: the pressed point stays under the pointer.
    move(pos().x(), pos().y() + y - DragY);
    move(pos().x() + x - DragX, pos().y());
}

bool DeviceWindow::event(QEvent* e)
{
    bool handled = true;
    switch (e->type()) {
    case QEvent::WindowActivate:
        QWidget::event(e);
        FormActivate();
        break;
    case QEvent::KeyPress:
        // Straight to our handler: Tab must not wander off as focus navigation.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        break;
    case QEvent::ToolTip: showHint(static_cast<QHelpEvent*>(e)); break;
    default: handled = QWidget::event(e); break;
    }
    return handled;
}

bool DeviceWindow::whollyOffScreen() const
{
    return whollyOffScreenAt(geometry());
}

bool DeviceWindow::whollyOffScreenAt(const QRect& placed) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return !screens.isEmpty() && std::none_of(screens.begin(), screens.end(), [&](const QScreen* s) {
        return s->geometry().intersects(placed);
    });
}

void DeviceWindow::paintEvent(QPaintEvent* e)
{
    // Where the program alone places windows, the device waits shown but wholly off the screen
    // until PLAY: nobody can see a frame of it there, and the first one would read and draw
    // the whole face (at zoom 4, twelve megabytes of it) while the splash waits for its own.
    // A picture asked for by grab() or render() goes to the caller's own device, and is drawn
    // wherever the window is.
    const bool forTheScreen = backingStore() && redirected(nullptr) == backingStore()->paintDevice();
    if (forTheScreen && whollyOffScreen()) {
        paintOwed_ = true;
        return;
    }
    QPainter p(this);
    const QRect dirty = e->rect();
    const QImage& face = pictures_.picture(Element::Im_Base);
    const QRect faceArea(faceOrigin_, QSize(lcd::kWindowWidth, lcd::kWindowHeight) * zoom_);
    for (const QRect& r : e->region()) {
        // Full screen, the face sits centred on black.
        if (!faceArea.contains(r))
            p.fillRect(r, Qt::black);
        const QRect onFace = r & faceArea;
        if (onFace.isEmpty())
            continue;
        if (face.isNull())
            p.fillRect(onFace, Qt::white);
        else
            p.drawImage(onFace.topLeft(), face, onFace.translated(-faceOrigin_));
    }
    for (const lcd::ElementInfo& info : lcd::kCatalogue) {
        if (info.kind == Kind::Face || !device_.lcd().lit(info.id))
            continue;
        const QRect r = onWindow(info.rect);
        if (!r.intersects(dirty))
            continue;
        const QImage* img = nullptr;
        if (info.kind == Kind::DigitPlace) {
            const int glyph = device_.lcd().picture(info.id);
            if (glyph != lcd::Lcd::kNoGlyph)
                img = &pictures_.picture(lcd::glyphElement(glyph));
        } else {
            img = &pictures_.picture(info.id);
        }
        if (img && !img->isNull())
            p.drawImage(r.topLeft(), *img, QRect(QPoint(0, 0), r.size()));
    }
}

void DeviceWindow::setFullScreen(bool on)
{
    if (on == fullScreen_)
        return;
    if (on && (!isVisible() || whollyOffScreen())) {
        // Waiting off the screen for PLAY: full screen once it is on the screen.
        fullScreenPending_ = true;
        return;
    }
    fullScreenPending_ = false;
    if (on) {
        windowedGeometry_ = geometry();
        windowedZoom_ = zoom_;
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect full = s ? s->geometry() : QRect(QPoint(), size());
        const int fitting =
            ZoomFit::largestFitting({full.width(), full.height()}, {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}},
                                    services::Settings::kMaxZoom);
        fullScreen_ = true;
        if (fitting != zoom_) {
            zoom_ = fitting;
            pictures_.load(picturePrefix_, zoom_);
            zoomMenuAndHints();
        }
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
        // With no window manager to carry out the request, the window covers the screen itself.
        if (WindowSystem::programPlacesWindows())
            setGeometry(full);
    } else {
        fullScreen_ = false;
        faceOrigin_ = QPoint();
        showNormal();
        if (windowedZoom_ != zoom_) {
            zoom_ = windowedZoom_;
            pictures_.load(picturePrefix_, zoom_);
            zoomMenuAndHints();
        }
        setFixedSize(QSize(lcd::kWindowWidth, lcd::kWindowHeight) * zoom_);
        move(windowedGeometry_.topLeft());
    }
    placeFace();
    update();
}

void DeviceWindow::placeFace()
{
    const QSize face = QSize(lcd::kWindowWidth, lcd::kWindowHeight) * zoom_;
    faceOrigin_ = fullScreen_ ? QPoint((width() - face.width()) / 2, (height() - face.height()) / 2) : QPoint();
}

void DeviceWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeFace();
}

void DeviceWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Left by the window system's own means (its key, a window menu): back as it was, as F11 does.
    if (e->type() == QEvent::WindowStateChange && fullScreen_ && !isFullScreen()
        && !windowState().testFlag(Qt::WindowMinimized)) {
        setFullScreen(false);
        if (fullScreenChanged_)
            fullScreenChanged_(false);
    }
}

void DeviceWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (fullScreenPending_ && !whollyOffScreen())
        QMetaObject::invokeMethod(
            this, [this] { setFullScreen(true); }, Qt::QueuedConnection);
}

void DeviceWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (fullScreenPending_ && isVisible() && !whollyOffScreen())
        QMetaObject::invokeMethod(
            this, [this] { setFullScreen(true); }, Qt::QueuedConnection);
    if (paintOwed_ && !whollyOffScreen()) {
        paintOwed_ = false;
        update();
    }
}

QPoint DeviceWindow::windowPoint(const QMouseEvent* e) const
{
    // The event's own window coordinates: the one position every window system gets right
    // (a Wayland client knows neither its window's place nor the pointer's on the screen).
    const QPointF p = e->position();
    return QPoint(qFloor(p.x()), qFloor(p.y()));
}

QPoint DeviceWindow::dragPoint(const QMouseEvent* e) const
{
    // While we move the window ourselves, from the global position and where we last put it:
    // a move reaches the server between two events, and the next event's window coordinates
    // may still be measured from the old place. Where the window system moves the window,
    // there is nothing to follow.
    if (WindowSystem::windowSystemDrags())
        return windowPoint(e);
    const QPointF g = e->globalPosition();
    return QPoint(qFloor(g.x()), qFloor(g.y())) - pos();
}

void DeviceWindow::deliverMouse(Element target, Phase phase, const QMouseEvent* e)
{
    const QPoint at = phase == Phase::Move ? dragPoint(e) : windowPoint(e);
    // In window pixels: the drag follows the pointer pixel for pixel at every zoom.
    const QPoint local = at - onWindow(lcd::rectOf(target)).topLeft();
    const std::optional<game::MouseButton> button = deviceButton(e->button());
    switch (target) {
    case Element::Im_Base:
    case Element::Im_SchermoTop:
        if (phase == Phase::Press)
            Im_BaseMouseDown(local.x(), local.y());
        else if (phase == Phase::Move)
            Im_BaseMouseMove(e->buttons(), local.x(), local.y());
        break;
    case Element::Puls_Time:
        if (button && phase == Phase::Press)
            device_.Puls_TimeMouseDown(*button);
        else if (button && phase == Phase::Release)
            device_.Puls_TimeMouseUp(*button);
        break;
    case Element::Puls_ACL:
        if (button && phase == Phase::Press)
            device_.Puls_ACLMouseDown(*button);
        else if (button && phase == Phase::Release)
            device_.Puls_ACLMouseUp(*button);
        break;
    default:
        // GAME A, GAME B and ALARM take the press and do nothing with it.
        break;
    }
}

void DeviceWindow::mousePressEvent(QMouseEvent* e)
{
    // A press with no other button held starts a new gesture, even if the last release went
    // elsewhere (to a pop-up that grabbed the mouse, say).
    if ((e->buttons() & ~e->button()) == Qt::NoButton) {
        capture_.reset();
        systemMoveStarted_ = false;
    }
    if (!capture_)
        capture_ = elementAt(windowPoint(e));
    if (capture_)
        deliverMouse(*capture_, Phase::Press, e);
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (capture_) {
        deliverMouse(*capture_, Phase::Move, e);
        return;
    }
    updateCursor(windowPoint(e));
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (capture_) {
        const Element target = *capture_;
        if (e->buttons() == Qt::NoButton)
            capture_.reset();
        deliverMouse(target, Phase::Release, e);
    }
    if (e->button() == Qt::RightButton && menu_)
        menu_->popup(e->globalPosition().toPoint());
    updateCursor(windowPoint(e));
}

bool DeviceWindow::dispatchShortcut(const QKeyEvent* e)
{
    if (!menu_)
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    QAction* action = actionForKey(menu_->actions(), QKeyCombination(mods, static_cast<Qt::Key>(e->key())));
    if (!action)
        return false;
    // A disabled item's shortcut is still the menu's: the key goes no further.
    if (action->isEnabled())
        action->trigger();
    return true;
}

// Keys of the window itself rather than of the device: the menu from the keyboard, and mute.
bool DeviceWindow::dispatchWindowKey(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        openMenu();
        return true;
    }
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Ctrl+Plus is Ctrl+Shift+= on many layouts; the keypad's keys count too.
        int wanted = 0;
        if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal)
            wanted = zoom_ + 1;
        else if (e->key() == Qt::Key_Minus)
            wanted = zoom_ - 1;
        else if (e->key() == Qt::Key_0 && mods == Qt::ControlModifier)
            wanted = services::Settings::kMinZoom;
        if (wanted != 0) {
            const int before = zoom_;
            // Growing stops where the window would no longer fit its screen.
            wanted = std::min(wanted, std::max(zoom_, largestFittingZoom()));
            setZoom(wanted);
            if (zoom_ != before && zoomChanged_)
                zoomChanged_(zoom_);
            return true;
        }
    }
    if (e->key() == Qt::Key_F11 && mods == Qt::NoModifier) {
        if (!e->isAutoRepeat()) {
            setFullScreen(!fullScreen_);
            if (fullScreenChanged_)
                fullScreenChanged_(fullScreen_);
        }
        return true;
    }
    if (fullScreen_ && (mods & Qt::ControlModifier)
        && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal || e->key() == Qt::Key_Minus
            || e->key() == Qt::Key_0))
        return true;  // full screen, the screen decides the size
    if (e->key() == Qt::Key_M && mods == Qt::ControlModifier) {
        if (!e->isAutoRepeat() && muteToggle_)
            muteToggle_();
        return true;
    }
    return false;
}

ButtonKeys::Button DeviceWindow::faceButtonFor(const QKeyEvent* e)
{
    const int key = e->key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return ButtonKeys::Button::None;
    const bool command = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    return ButtonKeys::forKey(static_cast<char>(key), command);
}

void DeviceWindow::pressFaceButton(ButtonKeys::Button button, bool down)
{
    // As the left mouse button on the picture; the mouse, if it holds one, keeps its own.
    using B = ButtonKeys::Button;
    if (button == B::Time)
        down ? device_.Puls_TimeMouseDown(game::MouseButton::Left) : device_.Puls_TimeMouseUp(game::MouseButton::Left);
    else if (button == B::Acl)
        down ? device_.Puls_ACLMouseDown(game::MouseButton::Left) : device_.Puls_ACLMouseUp(game::MouseButton::Left);
}

void DeviceWindow::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (dispatchShortcut(e) || dispatchWindowKey(e))
        return;
    if (!e->isAutoRepeat())
        pressFaceButton(faceButtonFor(e), true);
    // Auto-repeated presses reach the device too: the held arrow keeps its key down. The
    // button keys reach it as well, as any other key does.
    device_.FormKeyDown(deviceKey(e->key()));
}

void DeviceWindow::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
    // The platform turns a held key into release/press pairs; only the real release counts.
    if (e->isAutoRepeat())
        return;
    pressFaceButton(faceButtonFor(e), false);
    device_.FormKeyUp(deviceKey(e->key()));
}

void DeviceWindow::closeEvent(QCloseEvent* e)
{
    // The main window: however it is closed (the window manager, the task bar), the program
    // ends with it, whatever other window is up, as a normal end (status 0). Queued: the close
    // finishes, and the loop ends when it reaches the request.
    e->accept();
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void DeviceWindow::setPopupMenu(QMenu* menu)
{
    menu_ = menu;
    zoomMenuAndHints();
}

void DeviceWindow::zoomMenuAndHints()
{
    // The menu and the hints are read beside the device: at its zoom, their text grows with it.
    QFont font = QApplication::font();
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * zoom_);
    else
        font.setPointSizeF(font.pointSizeF() * zoom_);
    if (menu_)
        menu_->setFont(font);
    QToolTip::setFont(font);
}

void DeviceWindow::openMenu()
{
    if (menu_)
        menu_->popup(mapToGlobal(onWindow(lcd::rectOf(Element::Im_Base)).center()));
}

void DeviceWindow::controllerButton(ButtonKeys::Button button, bool pressed)
{
    pressFaceButton(button, pressed);
}

void DeviceWindow::controllerKey(game::Key key, bool pressed)
{
    if (pressed)
        device_.FormKeyDown(key);
    else
        device_.FormKeyUp(key);
}

void DeviceWindow::showHint(QHelpEvent* e)
{
    const std::optional<Element> under = elementAt(e->pos());
    if (const ButtonLook* look = lookOf(under)) {
        QToolTip::showText(e->globalPos(), QString::fromLatin1(look->hint), this, onWindow(lcd::rectOf(*under)));
        return;
    }
    QToolTip::hideText();
    e->ignore();
}

void DeviceWindow::updateCursor(QPoint windowPos)
{
    const ButtonLook* look = lookOf(elementAt(windowPos));
    const Qt::CursorShape shape = look ? look->cursor : Qt::ArrowCursor;
    if (shape == cursorShape_)
        return;
    cursorShape_ = shape;
    setCursor(shape);
}

}  // namespace quillfin::app
