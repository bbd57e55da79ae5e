// LinkLabel: a label that shows a link and reports a click on it.
#pragma once

#include <QLabel>
#include <QUrl>

namespace quillfin::dialogs {

// A label that shows a link target as its own text and reports a left click on it, the way
// a web page's link does: press and release over the label. Reached with Tab, it is framed
// and Return or Space opens it.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QUrl& target, QWidget* parent);

    QUrl target() const { return target_; }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl target_;
    bool pressed_ = false;
};

}  // namespace quillfin::dialogs
