// Previews: the generated pictures put together as the device window draws them.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace quillfin::assetgen {

// Puts the generated pictures together the way the device window draws them, so the art can be
// judged as a whole screen: face, button pictures, then lit segments with white see-through.
class Previews {
public:
    Previews(QImage face, QHash<QString, QImage> pictures);

    // `digits` holds one glyph number per digit place, or -1 for an empty place.
    QImage compose(const QStringList& lit, const std::array<int, 4>& digits) const;

    static QStringList allSegmentsScreen();
    static QStringList gameScreen();
    static QStringList catchScreen();
    static QStringList biteScreen();

private:
    void stamp(QImage& target, const QString& name, const QString& at) const;

    QImage face_;
    QHash<QString, QImage> pictures_;
};

}  // namespace quillfin::assetgen
