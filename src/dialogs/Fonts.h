// Fonts: the dialogs' font stand-ins and pixel-sized fonts (heights in pixels).
#pragma once

#include <QFont>
#include <QString>

namespace quillfin::dialogs {

// The dialogs were laid out for two Windows faces; these map them onto installed fonts of the
// same metrics so the fixed label boxes still hold their texts. Call once, after the
// QApplication exists and before any dialog is built.
void installFontSubstitutions();

// A font by family and character height in pixels: the layout is in pixels, not points.
QFont pixelFont(const QString& family, int pixelHeight, bool bold = false, bool underline = false);

}  // namespace quillfin::dialogs
