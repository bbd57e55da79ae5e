// SvgLayers: an SVG document's top-level groups, each rendered alone on the full canvas.
#pragma once

#include <QDomDocument>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quillfin::assetgen {

// One SVG document whose top-level groups can be rendered alone, at 1:1 on the full canvas,
// so that every picture keeps its true window position.
class SvgLayers {
public:
    bool load(const QString& path, QString* error);

    QSize canvasSize() const { return size_; }
    bool hasGroup(const QString& id) const;

    // The whole document on a white background, scale canvas pixels for each of the canvas's.
    QImage renderAll(int scale = 1) const;
    // Only the listed top-level groups, on a white background; every other group is hidden.
    QImage renderOnly(const QStringList& ids) const;

private:
    QImage render(const QByteArray& svg, int scale = 1) const;

    QDomDocument doc_;
    QSize size_;
};

}  // namespace quillfin::assetgen
