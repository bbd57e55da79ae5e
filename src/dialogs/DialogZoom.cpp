#include "dialogs/DialogZoom.h"

#include <QEvent>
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

DialogZoom::DialogZoom(QWidget* window) : window_(window)
{
    window_->installEventFilter(this);
}

bool DialogZoom::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show && picturesZoom_ != zoom_)
        showPictures();
    return false;
}

void DialogZoom::takeParts()
{
    taken_ = true;
    size_ = window_->size();
    windowFontPixels_ = window_->font().pixelSize();
    for (QWidget* child : window_->findChildren<QWidget*>()) {
        if (child->isWindow())
            continue;  // a menu or another window that merely belongs to it
        parts_.push_back(
            {child, child->geometry(), child->font().pixelSize(), child->property(kPictureProperty).toString()});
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
        part.widget->update();
    }
    if (window_->isVisible())
        showPictures();
}

void DialogZoom::showPictures()
{
    picturesZoom_ = zoom_;
    for (const Part& part : parts_) {
        auto* label = qobject_cast<QLabel*>(part.widget.data());
        if (!label || part.picture.isEmpty())
            continue;
        QPixmap pixmap(pictureAt(part.picture, zoom_));
        // Qt reads "@<n>x" in a file name as a picture for a screen n times as dense and
        // would draw it at a third of its size; here the window itself is n times as large.
        pixmap.setDevicePixelRatio(1.0);
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
    }
}

}  // namespace quillfin::dialogs
