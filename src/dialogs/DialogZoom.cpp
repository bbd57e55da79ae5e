#include "dialogs/DialogZoom.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace quillfin::dialogs {

namespace {

QString pictureAt(const QString& resource, int zoom)
{
    if (zoom == 1 || !resource.endsWith(QStringLiteral(".png")))
        return resource;
    return resource.chopped(4) + QStringLiteral("@%1x.png").arg(zoom);
}

}  // namespace

void DialogZoom::takeParts()
{
    taken_ = true;
    size_ = window_->size();
    windowFontPixels_ = window_->font().pixelSize();
    for (QWidget* child : window_->findChildren<QWidget*>()) {
        if (child->isWindow())
            continue;  // a menu or another window that merely belongs to it
        parts_.push_back({child, child->geometry(), child->font().pixelSize(),
                          child->property(kPictureProperty).toString()});
    }
}

void DialogZoom::apply(int zoom)
{
    if (zoom == zoom_)
        return;
    if (!taken_)
        takeParts();
    zoom_ = zoom;
    window_->setFixedSize(size_ * zoom);
    if (windowFontPixels_ > 0) {
        QFont f = window_->font();
        f.setPixelSize(windowFontPixels_ * zoom);
        window_->setFont(f);
    }
    for (const Part& part : parts_) {
        if (!part.widget)
            continue;
        part.widget->setGeometry(QRect(part.geometry.topLeft() * zoom, part.geometry.size() * zoom));
        if (part.fontPixels > 0) {
            QFont f = part.widget->font();
            f.setPixelSize(part.fontPixels * zoom);
            part.widget->setFont(f);
        }
        part.widget->setProperty(kZoomProperty, zoom);
        if (auto* label = qobject_cast<QLabel*>(part.widget.data()); label && !part.picture.isEmpty()) {
            QPixmap pixmap(pictureAt(part.picture, zoom));
            // Qt reads "@<n>x" in a file name as a picture for a screen n times as dense and
            // would draw it at a third of its size; here the window itself is n times as large.
            pixmap.setDevicePixelRatio(1.0);
            if (!pixmap.isNull())
                label->setPixmap(pixmap);
        }
        part.widget->update();
    }
}

}  // namespace quillfin::dialogs
