#include "app/DeviceWindow.h"

#include "app/ToQRect.h"
#include "app/WindowSystem.h"
#include "face/DrawList.h"
#include "face/Texts.h"
#include "face/ZoomFit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace quillfin::app {

using lcd::Element;

namespace {

Qt::CursorShape cursorShape(face::Cursor c)
{
    switch (c) {
    case face::Cursor::Hand: return Qt::PointingHandCursor;
    case face::Cursor::Help: return Qt::WhatsThisCursor;
    case face::Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

face::Button buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return face::Button::Left;
    case Qt::RightButton: return face::Button::Right;
    case Qt::MiddleButton: return face::Button::Middle;
    default: return face::Button::None;
    }
}

int heldOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? face::kHeldLeft : 0) | (b & Qt::RightButton ? face::kHeldRight : 0)
           | (b & Qt::MiddleButton ? face::kHeldMiddle : 0);
}

face::KeyCode keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return face::KeyCode::Left;
    case Qt::Key_Right: return face::KeyCode::Right;
    case Qt::Key_F1: return face::KeyCode::F1;
    case Qt::Key_F2: return face::KeyCode::F2;
    case Qt::Key_F3: return face::KeyCode::F3;
    case Qt::Key_F4: return face::KeyCode::F4;
    case Qt::Key_F10: return face::KeyCode::F10;
    case Qt::Key_F11: return face::KeyCode::F11;
    case Qt::Key_Escape: return face::KeyCode::Escape;
    case Qt::Key_Menu: return face::KeyCode::MenuKey;
    case Qt::Key_M: return face::KeyCode::M;
    case Qt::Key_Plus: return face::KeyCode::Plus;
    case Qt::Key_Equal: return face::KeyCode::Equal;
    case Qt::Key_Minus: return face::KeyCode::Minus;
    case Qt::Key_0: return face::KeyCode::Zero;
    case Qt::Key_T: return face::KeyCode::T;
    case Qt::Key_A: return face::KeyCode::A;
    case Qt::Key_P: return face::KeyCode::P;
    case Qt::Key_Up: return face::KeyCode::Up;
    case Qt::Key_Down: return face::KeyCode::Down;
    default: return face::KeyCode::Other;
    }
}

int modifiersOf(Qt::KeyboardModifiers m)
{
    // The keypad's keys count as the main ones.
    return (m & Qt::ShiftModifier ? face::kShift : 0) | (m & Qt::ControlModifier ? face::kControl : 0)
           | (m & Qt::AltModifier ? face::kAlt : 0) | (m & Qt::MetaModifier ? face::kMeta : 0);
}

}  // namespace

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
    setWindowTitle(QString::fromUtf8(face::Texts::kWindowCaption.data(),
                                     static_cast<qsizetype>(face::Texts::kWindowCaption.size())));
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
    // Paused or resumed, the whole face changes look; a new volume goes to whoever mixes.
    play_.setChangeListener([this] {
        updatePlayItems();
        update();
        if (play_.volume() != toldVolume_) {
            toldVolume_ = play_.volume();
            if (volumeChanged_)
                volumeChanged_(toldVolume_);
        }
    });
    device_.FormCreate();
}

void DeviceWindow::setZoom(int zoom)
{
    zoom = face::Placement::clampZoom(zoom);
    if (fullScreen_) {
        // Taken up when full screen ends; until then the screen decides the size.
        windowedZoom_ = zoom;
        return;
    }
    if (face_.setZoom(zoom))
        applyZoom();
}

void DeviceWindow::loadZoom()
{
    pictures_.load(picturePrefix_, face_.zoom());
    zoomMenuAndHints();
}

void DeviceWindow::applyZoom()
{
    loadZoom();
    const QRect before = geometry();
    const QSize size(lcd::kWindowWidth * face_.zoom(), lcd::kWindowHeight * face_.zoom());
    setFixedSize(size);
    // A window on the screen keeps its centre and stays on the screen; one that waits off the
    // screen is placed by whoever shows it.
    if (isVisible() && !whollyOffScreenAt(before)) {
        const QRect area = screenArea();
        const face::ZoomFit::Rect placed = face::ZoomFit::keepCentreOn(
            {before.x(), before.y(), before.width(), before.height()}, {size.width(), size.height()},
            {area.x(), area.y(), area.width(), area.height()});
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
    return face::ZoomFit::deviceLimit({area.width(), area.height()});
}

QRect DeviceWindow::onWindow(const lcd::Rect& deviceRect) const
{
    return toQRect(face_.onWindow(deviceRect)).translated(faceOrigin_);
}

DeviceWindow::~DeviceWindow()
{
    device_.setChangeListener({});
}

std::optional<Element> DeviceWindow::elementAt(QPoint p) const
{
    return face_.elementAt(p.x() - faceOrigin_.x(), p.y() - faceOrigin_.y());
}

bool DeviceWindow::windowSystemDrags() const
{
    return WindowSystem::windowSystemDrags();
}

bool DeviceWindow::startSystemMove()
{
    // The compositor alone moves windows, and it follows the pointer itself until the button
    // comes up. Full screen, the window stays where it is.
    return !fullScreen_ && windowHandle() && windowHandle()->startSystemMove();
}

void DeviceWindow::moveWindowBy(int dx, int dy)
{
    if (!fullScreen_)
        move(pos().x() + dx, pos().y() + dy);
}

void DeviceWindow::openMenu()
{
    openMenu(false);
}

void DeviceWindow::openMenu(bool atPointer)
{
    if (menu_)
        menu_->popup(atPointer ? menuAt_ : mapToGlobal(onWindow(lcd::rectOf(Element::Im_Base)).center()));
}

void DeviceWindow::runMenuCommand(face::MenuCommand command)
{
    const face::MenuItem* item = face::Menu::itemFor(command);
    if (!menu_ || !item)
        return;
    const QString name = QString::fromLatin1(item->name.data(), static_cast<qsizetype>(item->name.size()));
    if (QAction* action = menu_->findChild<QAction*>(name); action && action->isEnabled())
        action->trigger();
}

void DeviceWindow::zoomChanged(int)
{
    applyZoom();
    if (zoomChanged_)
        zoomChanged_(face_.zoom());
}

void DeviceWindow::toggleFullScreen()
{
    setFullScreen(!fullScreen_);
    if (fullScreenChanged_)
        fullScreenChanged_(fullScreen_);
}

void DeviceWindow::toggleMute()
{
    if (muteToggle_)
        muteToggle_();
}

bool DeviceWindow::event(QEvent* e)
{
    bool handled = true;
    switch (e->type()) {
    case QEvent::WindowActivate:
        QWidget::event(e);
        face_.FormActivate();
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
    const QRect faceArea(faceOrigin_, QSize(lcd::kWindowWidth, lcd::kWindowHeight) * face_.zoom());
    face::forEachDraw(device_.lcd(), [&](const face::Draw& d) {
        const QImage& img = pictures_.picture(d.picture);
        if (d.picture == Element::Im_Base) {
            // The face fills the window, or full screen sits centred on black: only the parts
            // asked for are drawn.
            for (const QRect& r : e->region()) {
                if (!faceArea.contains(r))
                    p.fillRect(r, Qt::black);
                const QRect onFace = r & faceArea;
                if (onFace.isEmpty())
                    continue;
                if (img.isNull())
                    p.fillRect(onFace, Qt::white);
                else
                    p.drawImage(onFace.topLeft(), img, onFace.translated(-faceOrigin_));
            }
            return;
        }
        const QRect r = onWindow(d.at);
        if (r.intersects(dirty) && !img.isNull())
            p.drawImage(r.topLeft(), img, QRect(QPoint(0, 0), r.size()));
    });
    if (play_.paused())
        paintPaused(p);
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
        windowedZoom_ = face_.zoom();
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect full = s ? s->geometry() : QRect(QPoint(), size());
        const int fitting = face::ZoomFit::largestFitting({full.width(), full.height()},
                                                          {{{lcd::kWindowWidth, lcd::kWindowHeight}, {}}});
        fullScreen_ = true;
        if (face_.setZoom(fitting))
            loadZoom();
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
        if (face_.setZoom(windowedZoom_))
            loadZoom();
        setFixedSize(QSize(lcd::kWindowWidth, lcd::kWindowHeight) * face_.zoom());
        move(windowedGeometry_.topLeft());
    }
    placeFace();
    update();
}

void DeviceWindow::placeFace()
{
    const QSize face = QSize(lcd::kWindowWidth, lcd::kWindowHeight) * face_.zoom();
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
    // Minimized, a game pauses by itself, and waits for the player when the window is back.
    if (e->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMinimized))
        play_.windowHidden();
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
    // The face's own point: full screen, the face is not at the window's corner.
    const QPointF p = e->position();
    return QPoint(qFloor(p.x()), qFloor(p.y())) - faceOrigin_;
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
    return QPoint(qFloor(g.x()), qFloor(g.y())) - pos() - faceOrigin_;
}

void DeviceWindow::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = windowPoint(e);
    face_.press(0, at.x(), at.y(), buttonOf(e->button()), heldOf(e->buttons()));
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = dragPoint(e);
    if (!face_.move(0, at.x(), at.y(), heldOf(e->buttons())))
        updateCursor(windowPoint(e));
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = windowPoint(e);
    menuAt_ = e->globalPosition().toPoint();
    face_.release(0, at.x(), at.y(), buttonOf(e->button()), heldOf(e->buttons()));
    updateCursor(at);
}

void DeviceWindow::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    face_.keyDown(keyOf(e->key()), modifiersOf(e->modifiers()), e->isAutoRepeat());
}

void DeviceWindow::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
    face_.keyUp(keyOf(e->key()), e->isAutoRepeat());
}

void DeviceWindow::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    face_.focusLost();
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
    addPlayItems();
    zoomMenuAndHints();
}

void DeviceWindow::addPlayItems()
{
    if (!menu_)
        return;
    // Before Exit, the window's own items after the menu's fixed ones. The keys shown beside
    // them are the face's, not the actions' (a shortcut here would take P from the face).
    QAction* before = menu_->findChild<QAction*>(QStringLiteral("PM_9N4"));
    auto* pause = new QAction(menu_);
    pause->setObjectName(QStringLiteral("PM_Pause"));
    connect(pause, &QAction::triggered, this, [this] { play_.togglePause(); });
    volumeMenu_ = new QMenu(QStringLiteral("Volume"), menu_);
    volumeMenu_->setObjectName(QStringLiteral("PM_Volume"));
    auto* steps = new QActionGroup(volumeMenu_);
    static constexpr const char* kSteps[] = {"Silent", "Quiet", "Half", "Loud", "Full"};
    for (int v = 0; v <= policy::PlayControl::kMaxVolume; ++v) {
        QAction* step = volumeMenu_->addAction(QString::fromLatin1(kSteps[v]));
        step->setObjectName(QStringLiteral("PM_Volume%1").arg(v));
        step->setCheckable(true);
        steps->addAction(step);
        connect(step, &QAction::triggered, this, [this, v] { play_.setVolume(v); });
    }
    volumeMenu_->addSeparator();
    QAction* louder = volumeMenu_->addAction(QStringLiteral("Louder\tCtrl+Up"));
    connect(louder, &QAction::triggered, this, [this] { play_.stepVolume(1); });
    QAction* quieter = volumeMenu_->addAction(QStringLiteral("Quieter\tCtrl+Down"));
    connect(quieter, &QAction::triggered, this, [this] { play_.stepVolume(-1); });
    QAction* separator = new QAction(menu_);
    separator->setSeparator(true);
    menu_->insertAction(before, separator);
    menu_->insertAction(before, pause);
    menu_->insertMenu(before, volumeMenu_);
    pauseItem_ = pause;
    connect(menu_, &QMenu::aboutToShow, this, [this] { updatePlayItems(); });
    updatePlayItems();
}

void DeviceWindow::updatePlayItems()
{
    if (pauseItem_) {
        pauseItem_->setText(play_.paused() ? QStringLiteral("Resume\tP") : QStringLiteral("Pause\tP"));
        // Only a game pauses: the clock keeps real time.
        pauseItem_->setEnabled(play_.paused() || play_.gameInProgress());
    }
    if (volumeMenu_) {
        if (auto* step = volumeMenu_->findChild<QAction*>(QStringLiteral("PM_Volume%1").arg(play_.volume())))
            step->setChecked(true);
    }
}

void DeviceWindow::paintPaused(QPainter& p)
{
    const int zoom = face_.zoom();
    const QRect faceArea(faceOrigin_, QSize(lcd::kWindowWidth, lcd::kWindowHeight) * zoom);
    // Dimmed as a whole, the LCD with it: nothing is drawn that looks like a segment.
    p.fillRect(faceArea, QColor(0, 0, 0, 140));
    const QRect lcdArea = onWindow(lcd::rectOf(Element::Im_SchermoTop));
    const QRect band(faceArea.left(), lcdArea.bottom() + 1, faceArea.width(), faceArea.bottom() - lcdArea.bottom());
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(14 * zoom);
    p.setFont(font);
    const QString label = QStringLiteral("PAUSED \u2013 P to go on");
    const QRect text = p.fontMetrics().boundingRect(label).adjusted(-8 * zoom, -4 * zoom, 8 * zoom, 4 * zoom);
    const QRect box(QPoint(band.center().x() - text.width() / 2, band.top() + (band.height() - text.height()) / 2),
                    text.size());
    p.fillRect(box, QColor(0, 0, 0, 200));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, label);
}

void DeviceWindow::zoomMenuAndHints()
{
    // The menu and the hints are read beside the device: at its zoom, their text grows with it.
    QFont font = QApplication::font();
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * face_.zoom());
    else
        font.setPointSizeF(font.pointSizeF() * face_.zoom());
    if (menu_)
        menu_->setFont(font);
    QToolTip::setFont(font);
}

void DeviceWindow::controllerButton(face::FaceButton button, bool pressed)
{
    if (pressed && play_.deviceHeld())
        return;
    face_.holdButton(button, pressed);
}

void DeviceWindow::controllerKey(game::Key key, bool pressed)
{
    if (pressed && play_.deviceHeld())
        return;
    if (pressed)
        device_.FormKeyDown(key);
    else
        device_.FormKeyUp(key);
}

void DeviceWindow::showHint(QHelpEvent* e)
{
    const std::optional<Element> under = elementAt(e->pos());
    if (const std::optional<face::Look> look = under ? face::lookOf(*under) : std::nullopt) {
        QToolTip::showText(e->globalPos(),
                           QString::fromUtf8(look->hint.data(), static_cast<qsizetype>(look->hint.size())), this,
                           onWindow(lcd::rectOf(*under)));
        return;
    }
    QToolTip::hideText();
    e->ignore();
}

void DeviceWindow::updateCursor(QPoint windowPos)
{
    const std::optional<face::Look> look = face_.lookAt(windowPos.x(), windowPos.y());
    const Qt::CursorShape shape = cursorShape(look ? look->cursor : face::Cursor::Arrow);
    if (shape == cursorShape_)
        return;
    cursorShape_ = shape;
    setCursor(shape);
}

}  // namespace quillfin::app
