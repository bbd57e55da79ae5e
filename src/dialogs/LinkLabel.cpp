#include "dialogs/LinkLabel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace quillfin::dialogs {

LinkLabel::LinkLabel(const QUrl& target, QWidget* parent) : QLabel(target.toString(), parent), target_(target)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Reached with Tab only, from its polish on (see event()).
    setFocusPolicy(Qt::NoFocus);
}

bool LinkLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // A label that can take the focus lays its text out through a text document from its
    // polish on, which draws the same pixels at a tenth of the start-up's cost for the two
    // links; made focusable only once polished, it makes that document when it first takes the
    // focus. Tab only: a click opens the link at once, and must not leave a frame behind.
    if (event->type() == QEvent::Polish)
        setFocusPolicy(Qt::TabFocus);
    return handled;
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    default: QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A dotted frame in the link's own colour around its text, as a web page marks the link
    // the keyboard is on.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    QRect box = contentsRect();
    if (textWidth + 2 < box.width())
        box = QRect(box.left() + (box.width() - textWidth) / 2 - 1, box.top(), textWidth + 2, box.height());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: its release is no new click, or a double click would
    // open the target twice.
    pressed_ = false;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

}  // namespace quillfin::dialogs
