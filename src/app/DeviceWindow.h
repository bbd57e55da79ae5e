// DeviceWindow: the device's window (Form1): owns the device, draws it, routes mouse and keys
// to it. Window pixels at zoom 1, times the zoom on the screen; device time in ms.
#pragma once

#include "app/DeviceWindowNote.h"
#include "app/ElementPictures.h"
#include "app/SchedulerDriver.h"
#include "face/DeviceFace.h"
#include "face/Frontend.h"
#include "game/Device.h"
#include "policy/PlayControl.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QHelpEvent;
class QCloseEvent;

namespace quillfin::app {

// The main window, Form1: the borderless picture of the handheld, the Qt side of the shared
// face (face::DeviceFace). It owns the device, draws the face's draw list, hands Qt's mouse and
// key events to the face in its plain terms, carries out what the face asks of the window, and
// lets the event loop run the device's timers.
class DeviceWindow : public QWidget, private face::Frontend {
    Q_OBJECT

public:
    static constexpr const char* kDefaultPictures = ":/assets/";

    // Builds everything, then runs the device's creation (FormCreate). The references must
    // outlive the window; pictures are read from picturePrefix + "<ElementName>.png".
    DeviceWindow(timing::Scheduler& scheduler, const timing::TimeOfDay& timeOfDay, timing::Random& random,
                 game::Host& host, const QString& picturePrefix = QString::fromLatin1(kDefaultPictures),
                 QWidget* parent = nullptr);
    ~DeviceWindow() override;

    game::Device& device() { return device_; }
    const ElementPictures& pictures() const { return pictures_; }
    const SchedulerDriver& schedulerDriver() const { return driver_; }

    // The pop-up menu of the right button and of the key shortcuts; owned elsewhere.
    // Its text follows the window's zoom, as the hints' does.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return menu_; }

    // Called once, at the window's first activation (the face's FormActivate).
    void setFirstActivationHandler(std::function<void()> handler)
    {
        face_.setFirstActivationHandler(std::move(handler));
    }

    // Called for Ctrl+M: sound off or on.
    void setMuteToggleHandler(std::function<void()> handler) { muteToggle_ = std::move(handler); }

    // Pause (P, the menu) and the volume (Ctrl+Up, Ctrl+Down, the menu): the shared rule.
    policy::PlayControl& playControl() { return play_; }
    const policy::PlayControl& playControl() const { return play_; }
    // Called with the new volume step when it changed.
    void setVolumeChangeHandler(std::function<void(int)> handler) { volumeChanged_ = std::move(handler); }

    // The pop-up menu at the middle of the device, as the Menu key opens it.
    void openMenu();

    // A left or right press or release from another input (a game controller), taken exactly
    // as the keyboard's arrow keys.
    void controllerKey(game::Key key, bool pressed);
    // TIME or ACL pressed or released from another input, taken as their keys.
    void controllerButton(face::FaceButton button, bool pressed);

    // The window's size in multiples of the device's own (face::Placement's range): pictures,
    // hit-testing, hints and the drag all follow it. A change resizes the window.
    int zoom() const { return face_.zoom(); }
    void setZoom(int zoom);
    // The largest zoom at which the window fits the available area of its screen (at least 1).
    // Ctrl+Plus stops there; the window, once on the screen, keeps its centre through a change.
    int largestFittingZoom() const;
    // Where the window must fit: its screen's available area unless set otherwise.
    void setScreenArea(std::function<QRect()> area) { screenArea_ = std::move(area); }
    QRect screenArea() const;
    // Full screen (F11): the device at the largest whole zoom that fits the screen, centred on
    // black; the drag does nothing and the zoom keys wait. Leaving it brings back the window's
    // place and zoom. Asked for while the window waits off the screen, it comes once the
    // window is on the screen.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // Above every other window (the window manager's stays-on-top state, or where there is
    // none, raised again whenever covered), or not.
    void setAlwaysOnTop(bool on);
    bool alwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    // Called when F11 or the window system entered or left full screen.
    void setFullScreenChangeHandler(std::function<void(bool)> handler) { fullScreenChanged_ = std::move(handler); }
    // Where the face's top-left corner is drawn in the window (not 0, 0 only in full screen).
    QPoint faceOrigin() const { return faceOrigin_; }
    // Called with the new zoom when Ctrl+Plus, Ctrl+Minus or Ctrl+0 changed it.
    void setZoomChangeHandler(std::function<void(int)> handler) { zoomChanged_ = std::move(handler); }

    // A short note over the middle of the device, with the bell: a key that could do nothing,
    // the best scores reset where there is no bell (DeviceWindowNote).
    void showNote(const QString& text);
    // The note's window once a note was shown (null before the first).
    const QLabel* note() const { return note_.label(); }

    // An area of the device (device pixels) in window pixels at the present zoom.
    QRect onWindow(const lcd::Rect& deviceRect) const;

    // The topmost shown element at a window point (the face when nothing else is there).
    std::optional<lcd::Element> elementAt(QPoint windowPos) const;

    const face::DeviceFace& face() const { return face_; }

    // The pressed point of the face, in window pixels (the face's own).
    const int& DragX = face_.DragX;
    const int& DragY = face_.DragY;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the face asks of the window.
    void moveWindowBy(int dx, int dy) override;
    bool windowSystemDrags() const override;
    bool startSystemMove() override;
    void openMenu(bool atPointer) override;
    void runMenuCommand(face::MenuCommand command) override;
    void zoomChanged(int zoom) override;
    void toggleMute() override;
    int zoomLimit() const override { return largestFittingZoom(); }
    bool zoomFixed() const override { return fullScreen_; }
    bool fullScreenOffered() const override { return true; }
    void toggleFullScreen() override;
    bool pauseOffered() const override { return true; }
    void togglePause() override { play_.togglePause(); }
    bool volumeOffered() const override { return true; }
    void stepVolume(int delta) override { play_.stepVolume(delta); }
    bool deviceHeld() const override { return play_.deviceHeld(); }
    // The paused look: the face dimmed, and a label below the LCD (never on it).
    void paintPaused(QPainter& p);
    // The menu's own items for pause and volume, kept up to date as it opens.
    void addPlayItems();
    void updatePlayItems();

    // Takes up the face's zoom: the pictures, the menu's and the hints' text (loadZoom), and the
    // window's size, its centre kept on the screen (applyZoom).
    void loadZoom();
    void applyZoom();
    QPoint windowPoint(const QMouseEvent* event) const;
    QPoint dragPoint(const QMouseEvent* event) const;
    void showHint(QHelpEvent* event);
    void updateCursor(QPoint windowPos);
    bool whollyOffScreen() const;
    void placeFace();
    void zoomMenuAndHints();
    bool whollyOffScreenAt(const QRect& placed) const;
    void requestWindowState(Qt::WindowStates state);
    // Out of full screen on XWayland: withdrawn and mapped again at the windowed place.
    void leaveFullScreenByMapping();
    // What a screen reader is told of the device: the window's accessible description, brought
    // up to date once the handler that changed the LCD has finished.
    void announceSoon();
    void announce();
    // A zoom key that left the size as it was: remembered (Ctrl+0) or a sign why not.
    void zoomKeyChangedNothing(face::KeyCode key, int modifiers);

    ElementPictures pictures_;
    game::Device device_;
    face::DeviceFace face_{device_, *this};
    SchedulerDriver driver_;
    game::Host& host_;
    policy::PlayControl play_{device_, host_, driver_.wakeUp()};
    std::function<void(int)> volumeChanged_;
    int toldVolume_ = policy::PlayControl::kMaxVolume;  // the mix's gain until told otherwise
    QPointer<QAction> pauseItem_;
    QPointer<QMenu> volumeMenu_;
    // Owned by the splash, which may go first (in the tests, say).
    QPointer<QMenu> menu_;
    std::function<void()> muteToggle_;
    std::function<void(int)> zoomChanged_;
    std::function<QRect()> screenArea_;
    std::function<void(bool)> fullScreenChanged_;
    bool fullScreen_ = false;
    bool fullScreenPending_ = false;
    // The window system has reported the window full screen since we last asked for it.
    bool fullScreenConfirmed_ = false;
    // Inside our own setWindowState: the state changes are ours, not the window system's.
    bool ownStateChange_ = false;
    // Reports of a normal window before the first of full screen, each answered by asking
    // again; a window system that never grants full screen is not asked for ever.
    static constexpr int kStaleReportsTold = 3;
    int staleReports_ = 0;
    QPoint windowedPos_;
    int windowedZoom_ = 1;
    QPoint faceOrigin_;
    QString picturePrefix_;
    QPoint menuAt_;
    Qt::CursorShape cursorShape_ = Qt::ArrowCursor;
    // Paints asked for while the window waited wholly off every screen, owed once it comes on.
    bool paintOwed_ = false;
    bool announcePending_ = false;
    DeviceWindowNote note_;
};

}  // namespace quillfin::app
