// TitleBar: the title bar the dialogs draw themselves where the window system's would offer
// the wrong buttons (Wayland). Heights in pixels.
#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace quillfin::dialogs {

// A title bar the dialogs draw themselves where the window system's own would offer the wrong
// buttons or none: Qt's client-side decoration on Wayland always draws minimise, maximise and
// close, whatever the window asks for; X window managers such as openbox ignore the hints for
// fewer buttons; an X server alone draws no title bar at all. The window is made frameless and this bar sits above its client
// area, which keeps its size and its controls' places: only the window grows by the bar.
class TitleBar final : public QWidget {
    Q_OBJECT
public:
    enum class Buttons { None, Close };

    // Whether the dialogs draw their own title bars: on Wayland and X11, unless told otherwise.
    static bool inUse();
    // Forces the choice either way; std::nullopt goes back to asking the platform.
    static void setInUse(std::optional<bool> use);

    // Moves the window's controls into a client area of the same size below a new title bar
    // that shows the window's caption and, with Buttons::Close, a close button and a window
    // menu holding Close. Call once, after the controls are made and before the window shows.
    static TitleBar* install(QWidget* window, Buttons buttons);

    // The client area of a window install() was called on; null for any other window.
    static QWidget* clientArea(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TitleBar(QWidget* window, Buttons buttons);

    QLabel* caption_ = nullptr;
    QToolButton* close_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    // Where the window system cannot drag the window itself, the bar moves it by hand.
    std::optional<QPoint> dragOffset_;
};

}  // namespace quillfin::dialogs
