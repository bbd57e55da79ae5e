// Labels: the dialogs' black windows and their fixed labels (boxes in client pixels).
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace quillfin::dialogs {

// Makes a window one of the dialogs' black windows: its name and caption, a fixed client size,
// no context menu, the dialogs' default font.
void setUpBlackWindow(QWidget* window, const QString& name, const QString& caption, int width, int height);

// A fixed label of the dialogs' black windows: its own box, one line of text, its own colour
// and no background of its own, so the window's black shows through. A text wider than its
// box widens the box instead of being cut.
QLabel* placeLabel(QWidget* parent, const QString& name, const QRect& box, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment alignment);

// Styles a label already made (a link label, say) the same way.
void styleLabel(QLabel* label, const QString& name, const QRect& box, const QFont& font, const QColor& colour,
                Qt::Alignment alignment);

// A fixed picture from the embedded resources; an empty box when the picture is not there.
QLabel* placePicture(QWidget* parent, const QString& name, const QRect& box, const QString& resource);

}  // namespace quillfin::dialogs
