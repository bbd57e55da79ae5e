// DeviceWindow: the device's window (Form1): owns the device, draws it, routes mouse and keys
// to it. Window pixels at zoom 1, times the zoom on the screen; device time in ms.
#pragma once

#include "app/ElementPictures.h"
#include "app/SchedulerDriver.h"
#include "face/DeviceFace.h"
#include "face/Frontend.h"
#include "game/Device.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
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
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* popupMenu() const { return menu_; }

    // Called once, at the window's first activation.
    void setFirstActivationHandler(std::function<void()> handler) { firstActivation_ = std::move(handler); }

    // Called for Ctrl+M: sound off or on.
    void setMuteToggleHandler(std::function<void()> handler) { muteToggle_ = std::move(handler); }

    // A left or right press or release from another input (a game controller), taken exactly
    // as the keyboard's arrow keys.
    void controllerKey(game::Key key, bool pressed);

    // The window's size in multiples of the device's own (face::Placement's range): pictures,
    // hit-testing, hints and the drag all follow it. A change resizes the window.
    int zoom() const { return face_.zoom(); }
    void setZoom(int zoom);
    // Called with the new zoom when Ctrl+Plus, Ctrl+Minus or Ctrl+0 changed it.
    void setZoomChangeHandler(std::function<void(int)> handler) { zoomChanged_ = std::move(handler); }

    // An area of the device (device pixels) in window pixels at the present zoom.
    QRect onWindow(const lcd::Rect& deviceRect) const;

    // The topmost shown element at a window point (the face when nothing else is there).
    std::optional<lcd::Element> elementAt(QPoint windowPos) const;

    const face::DeviceFace& face() const { return face_; }

    bool FirstActivation = true;
    // The pressed point of the face, in window pixels (the face's own).
    const int& DragX = face_.DragX;
    const int& DragY = face_.DragY;

    // The window's handlers, under the device's names.
    void FormActivate();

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

private:
    // What the face asks of the window.
    void moveWindowBy(int dx, int dy) override;
    bool windowSystemDrags() const override;
    bool startSystemMove() override;
    void openMenu(bool atPointer) override;
    void runMenuCommand(face::MenuCommand command) override;
    void zoomChanged(int zoom) override;
    void toggleMute() override;

    void applyZoom();
    QPoint windowPoint(const QMouseEvent* event) const;
    QPoint dragPoint(const QMouseEvent* event) const;
    void showHint(QHelpEvent* event);
    void updateCursor(QPoint windowPos);
    bool whollyOffScreen() const;

    ElementPictures pictures_;
    game::Device device_;
    face::DeviceFace face_{device_, *this};
    SchedulerDriver driver_;
    game::Host& host_;
    QMenu* menu_ = nullptr;
    std::function<void()> firstActivation_;
    std::function<void()> muteToggle_;
    std::function<void(int)> zoomChanged_;
    QString picturePrefix_;
    QPoint menuAt_;
    Qt::CursorShape cursorShape_ = Qt::ArrowCursor;
    // Paints asked for while the window waited wholly off every screen, owed once it comes on.
    bool paintOwed_ = false;
};

}  // namespace quillfin::app
