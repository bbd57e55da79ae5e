#include "app/DeviceWindow.h"

#include "app/DeviceWindowAnnouncer.h"
#include "app/DeviceWindowInput.h"
#include "app/ToQRect.h"
#include "app/WindowSystem.h"
#include "face/DrawList.h"
#include "face/Texts.h"
#include "face/ZoomFit.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

// The device window reads as a window (Qt takes a plain QWidget for a client area): the one
// that carries the device's announcements in its description.
QAccessibleInterface* accessibleDevice(const QString&, QObject* object)
{
    if (auto* w = qobject_cast<DeviceWindow*>(object))
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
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
    static const bool accessible = [] {
        QAccessible::installFactory(&accessibleDevice);
        return true;
    }();
    (void)accessible;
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

    device_.setChangeListener([this](const lcd::Rect& r) {
        update(onWindow(r));
        announceSoon();
    });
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
    announce();
}

void DeviceWindow::announceSoon()
{
    // Once for all the changes of one handler: a tick lights and darkens many segments.
    if (announcePending_)
        return;
    announcePending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { announce(); }, Qt::QueuedConnection);
}

void DeviceWindow::announce()
{
    announcePending_ = false;
    const QString text = QString::fromStdString(DeviceWindowAnnouncer::text(device_.lcd(), device_.state()));
    // A screen reader hears the window's description change (Qt tells the accessibility bus).
    if (text != accessibleDescription())
        setAccessibleDescription(text);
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
    if (on == fullScreen_) {
        if (!on)
            fullScreenPending_ = false;  // asked to stay windowed before PLAY
        return;
    }
    if (on && (!isVisible() || whollyOffScreen())) {
        // Waiting off the screen for PLAY: full screen once it is on the screen.
        fullScreenPending_ = true;
        return;
    }
    fullScreenPending_ = false;
    fullScreenConfirmed_ = false;
    staleReports_ = 0;
    if (on) {
        // The client area's place, given back as the client area's: move() places the frame,
        // whose margins the window system may count only once the window is out of full
        // screen (XWayland's shadow), and the window would creep by them every round.
        windowedPos_ = geometry().topLeft();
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
        requestWindowState(windowState() | Qt::WindowFullScreen);
        activateWindow();
        // With no window manager to carry out the request, the window covers the screen itself.
        if (WindowSystem::programPlacesWindows())
            setGeometry(full);
    } else {
        fullScreen_ = false;
        faceOrigin_ = QPoint();
        if (WindowSystem::isXWayland()) {
            leaveFullScreenByMapping();
            placeFace();
            update();
            return;
        }
        // The window system may have told Qt of a state that was never the window's (a report
        // from before our request); full screen is asked to end whatever Qt last heard.
        if (!isFullScreen())
            requestWindowState(windowState() | Qt::WindowFullScreen);
        requestWindowState(windowState() & ~Qt::WindowFullScreen);
        if (face_.setZoom(windowedZoom_))
            loadZoom();
        const QSize windowed = QSize(lcd::kWindowWidth, lcd::kWindowHeight) * face_.zoom();
        setFixedSize(windowed);
        // A Wayland compositor places the window itself; a client cannot ask for a place.
        if (!WindowSystem::isWayland())
            setGeometry(QRect(windowedPos_, windowed));
    }
    placeFace();
    update();
}

void DeviceWindow::leaveFullScreenByMapping()
{
    // XWayland's window manager takes a client's place only from where its X window was
    // created, when it is first mapped: it refuses to move a mapped window, ignores the place
    // of a configure request, and puts a window that leaves full screen where it keeps its
    // frame, a shadow's width off every round. So the window is withdrawn, given its windowed
    // state, size and place while Qt alone holds them, and made anew there.
    ownStateChange_ = true;
    hide();
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (face_.setZoom(windowedZoom_))
        loadZoom();
    const QSize windowed = QSize(lcd::kWindowWidth, lcd::kWindowHeight) * face_.zoom();
    setFixedSize(windowed);
    setGeometry(QRect(windowedPos_, windowed));
    destroy();
    show();
    ownStateChange_ = false;
    raise();
    activateWindow();
}

void DeviceWindow::requestWindowState(Qt::WindowStates state)
{
    // The state changes Qt reports while this runs are our own request, not the window system's.
    ownStateChange_ = true;
    setWindowState(state);
    setVisible(true);
    ownStateChange_ = false;
}

void DeviceWindow::setAlwaysOnTop(bool on)
{
    if (on != alwaysOnTop()) {
        // A changed flag hides a shown window; it comes back where it was, as it was.
        const bool shown = isVisible();
        const QRect placed = geometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) {
            setGeometry(placed);
            show();
            raise();
            activateWindow();
        }
    }
    WindowSystem::keepAboveOthers(this, on);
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
    if (e->type() != QEvent::WindowStateChange || ownStateChange_ || !fullScreen_)
        return;
    if (isFullScreen()) {
        // The window system has carried out our request: from now on a state without full
        // screen is the user's leaving it.
        fullScreenConfirmed_ = true;
        return;
    }
    if (windowState().testFlag(Qt::WindowMinimized))
        return;
    if (!fullScreenConfirmed_ && staleReports_++ < kStaleReportsTold) {
        // A report the window system sent before it took up our request (a window manager
        // tells of the state it mapped the window in first): not the user leaving. Qt now
        // believes the window normal; our request stands, so it is told again.
        requestWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    // Left by the window system's own means (its key, a window menu): back as it was, as F11 does.
    setFullScreen(false);
    if (fullScreenChanged_)
        fullScreenChanged_(false);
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
    face_.press(0, at.x(), at.y(), DeviceWindowInput::buttonOf(e->button()), DeviceWindowInput::heldOf(e->buttons()));
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = dragPoint(e);
    if (!face_.move(0, at.x(), at.y(), DeviceWindowInput::heldOf(e->buttons())))
        updateCursor(windowPoint(e));
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = windowPoint(e);
    menuAt_ = e->globalPosition().toPoint();
    face_.release(0, at.x(), at.y(), DeviceWindowInput::buttonOf(e->button()), DeviceWindowInput::heldOf(e->buttons()));
    updateCursor(at);
}

void DeviceWindow::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    const face::KeyCode key = DeviceWindowInput::keyOf(e->key());
    const int modifiers = DeviceWindowInput::modifiersOf(e->modifiers());
    const int before = face_.zoom();
    face_.keyDown(key, modifiers, e->isAutoRepeat());
    if (face_.zoom() == before && !fullScreen_)
        zoomKeyChangedNothing(key, modifiers);
}

void DeviceWindow::zoomKeyChangedNothing(face::KeyCode key, int modifiers)
{
    if (modifiers != face::kControl && modifiers != (face::kControl | face::kShift))
        return;
    if (key == face::KeyCode::Zero && modifiers == face::kControl) {
        // The device's own size chosen while it is shown at it (a larger remembered zoom that
        // this screen had no room for): the choice is remembered all the same, or the larger
        // zoom would come back on a larger screen.
        if (zoomChanged_)
            zoomChanged_(face_.zoom());
        return;
    }
    if (key == face::KeyCode::Plus || key == face::KeyCode::Equal)
        showNote(QStringLiteral("No larger size fits this screen."));
    else if (key == face::KeyCode::Minus)
        showNote(QStringLiteral("This is the device's own size, the smallest."));
}

void DeviceWindow::showNote(const QString& text)
{
    // A bell alone says nothing where there is none (Wayland), so the note says why.
    QApplication::beep();
    note_.show(this, text, mapToGlobal(onWindow(lcd::rectOf(Element::Im_Base)).center()), face_.zoom());
}

void DeviceWindow::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
    face_.keyUp(DeviceWindowInput::keyOf(e->key()), e->isAutoRepeat());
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
    const Qt::CursorShape shape = DeviceWindowInput::cursorShape(look ? look->cursor : face::Cursor::Arrow);
    if (shape == cursorShape_)
        return;
    cursorShape_ = shape;
    setCursor(shape);
}

}  // namespace quillfin::app
