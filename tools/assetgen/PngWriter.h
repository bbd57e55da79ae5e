// PngWriter: the program's full-colour pictures as PNGs that read quickly.
#pragma once

#include <QImage>
#include <QString>

namespace quillfin::assetgen {

// Writes the full-colour pictures for the program to read quickly: only the row filters that
// undo in a pass of additions (none, sub, up) are used. The usual writer also picks Paeth, whose
// undoing byte by byte was most of the time the program spent reading its larger pictures.
// An opaque picture is written without an alpha channel, which the program then draws as read.
class PngWriter {
public:
    static bool write(const QImage& image, const QString& path, QString* error);
};

}  // namespace quillfin::assetgen
