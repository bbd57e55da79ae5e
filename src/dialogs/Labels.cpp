#include "dialogs/Labels.h"

#include "dialogs/DialogZoom.h"
#include "dialogs/Fonts.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPixmap>

namespace quillfin::dialogs {

void setUpBlackWindow(QWidget* window, const QString& name, const QString& caption, int width, int height)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setFixedSize(width, height);
    window->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
}

namespace {

// The boxes were measured for the Windows faces; a stand-in face may run a few pixels wider.
// Rather than clip a text, its box grows away from the edge the text is aligned to, so a
// left-aligned text keeps its start, a right-aligned one its end and a centred one its middle.
QRect fitted(QRect box, int textWidth, Qt::Alignment alignment)
{
    const int extra = textWidth - box.width();
    if (extra <= 0)
        return box;
    if (alignment & Qt::AlignRight)
        box.setLeft(box.left() - extra);
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-(extra + 1) / 2, 0, extra / 2, 0);
    else
        box.setRight(box.right() + extra);
    return box;
}

}  // namespace

void styleLabel(QLabel* label, const QString& name, const QRect& box, const QFont& font, const QColor& colour,
                Qt::Alignment alignment)
{
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(fitted(box, QFontMetrics(font).horizontalAdvance(label->text()), alignment));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setMargin(0);
    label->setIndent(0);
    label->setAutoFillBackground(false);
}

QLabel* placeLabel(QWidget* parent, const QString& name, const QRect& box, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    styleLabel(label, name, box, font, colour, alignment);
    return label;
}

QLabel* placePicture(QWidget* parent, const QString& name, const QRect& box, const QString& resource)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(box);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setProperty(DialogZoom::kPictureProperty, resource);
    const QPixmap pixmap(resource);
    if (!pixmap.isNull())
        picture->setPixmap(pixmap);
    return picture;
}

}  // namespace quillfin::dialogs
