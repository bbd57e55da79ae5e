/*
 * Builds one label on first use and reuses it for later notes, with a single-shot timer to hide
 * it.
 */
#include "app/DeviceWindowNote.h"

#include <QApplication>

namespace quillfin::app {

void DeviceWindowNote::show(QWidget* owner, const QString& text, QPoint centre, int zoom)
{
    // Also true once the owner has deleted its child label: the QPointer is null again.
    if (!label_) {
        label_ = new QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint);
        label_->setObjectName(QStringLiteral("DeviceNote"));
        label_->setStyleSheet(QStringLiteral("QLabel { background: #ffffdc; color: black; border: 1px solid black; "
                                             "padding: 4px; }"));
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, label_, &QWidget::hide);
    }
    // Read beside the device: at its zoom, the text grows with it, as the menu's does.
    QFont font = QApplication::font();
    // Qt gives -1 for the size unit not in use, so the one in use is scaled: 9 pt at zoom 2
    // becomes 18 pt.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * zoom);
    else
        font.setPointSizeF(font.pointSizeF() * zoom);
    label_->setFont(font);
    label_->setText(text);
    label_->adjustSize();
    label_->move(centre - QPoint(label_->width() / 2, label_->height() / 2));
    label_->show();
    label_->raise();
    // Restarts a running timer, so a replacing note gets its full time.
    timer_.start(kShownMs);
}

}  // namespace quillfin::app
