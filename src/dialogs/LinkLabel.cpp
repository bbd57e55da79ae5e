#include "dialogs/LinkLabel.h"

#include <QMouseEvent>

namespace quillfin::dialogs {

LinkLabel::LinkLabel(const QUrl& target, QWidget* parent) : QLabel(target.toString(), parent), target_(target)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setContextMenuPolicy(Qt::NoContextMenu);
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
