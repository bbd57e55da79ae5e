#include "dialogs/BevelFrame.h"

#include "dialogs/DialogZoom.h"

#include <QPainter>

#include <algorithm>

namespace quillfin::dialogs {

namespace {
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
}  // namespace

BevelFrame::BevelFrame(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BevelFrame::paintEvent(QPaintEvent*)
{
    // Two rings make the frame read as a ridge standing out of the window: the outer one lit
    // on top and left, the inner one repeating the light one pixel in, each with its shaded
    // side opposite.
    QPainter painter(this);
    // Zoomed, each pixel of the ridge is a square of pixels.
    const int zoom = std::max(1, property(DialogZoom::kZoomProperty).toInt());
    painter.scale(zoom, zoom);
    const int right = width() / zoom - 1;
    const int bottom = height() / zoom - 1;
    auto ring = [&painter](int left, int top, int r, int b, const QColor& lit, const QColor& shaded) {
        painter.setPen(lit);
        painter.drawLine(left, b, left, top);
        painter.drawLine(left, top, r, top);
        painter.setPen(shaded);
        painter.drawLine(r, top, r, b);
        painter.drawLine(r, b, left, b);
    };
    ring(0, 0, right, bottom, kHighlight, kShadow);
    ring(1, 1, right - 1, bottom - 1, kShadow, kHighlight);
}

}  // namespace quillfin::dialogs
