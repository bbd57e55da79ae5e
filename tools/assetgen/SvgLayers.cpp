/*
 * Parses an SVG into a DOM and rasterises it, whole or with chosen top-level groups, onto a white
 * canvas. load() has to succeed first, since it fills both the document and the size the pictures
 * are made from. The two public renders turn a DOM back into bytes and pass them to render(),
 * which builds a new QSvgRenderer per call.
 */
#include "SvgLayers.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quillfin::assetgen {

bool SvgLayers::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QString message;
    int line = 0;
    if (!doc_.setContent(&file, false, &message, &line)) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
        return false;
    }
    // Well-formed XML need not be SVG, so the serialised bytes, the form the renders use, are
    // tried once here.
    QSvgRenderer probe(doc_.toByteArray());
    if (!probe.isValid()) {
        *error = path + ": not a valid SVG document";
        return false;
    }
    size_ = probe.defaultSize();
    return true;
}

bool SvgLayers::hasGroup(const QString& id) const
{
    for (QDomElement g = doc_.documentElement().firstChildElement(QStringLiteral("g")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("g"))) {
        if (g.attribute(QStringLiteral("id")) == id)
            return true;
    }
    return false;
}

QImage SvgLayers::renderAll(int scale) const
{
    return render(doc_.toByteArray(), scale);
}

QImage SvgLayers::renderOnly(const QStringList& ids) const
{
    // QSvgRenderer::render(painter, id, bounds) would rescale the element to the bounds;
    // hiding the other groups in a copy keeps the picture where it was drawn.
    QDomDocument copy = doc_.cloneNode(true).toDocument();
    for (QDomElement g = copy.documentElement().firstChildElement(QStringLiteral("g")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("g"))) {
        // A group without an id has an empty one and is hidden too; shapes directly under the root
        // are not groups and stay visible.
        if (!ids.contains(g.attribute(QStringLiteral("id"))))
            g.setAttribute(QStringLiteral("display"), QStringLiteral("none"));
    }
    return render(copy.toByteArray());
}

QImage SvgLayers::render(const QByteArray& svg, int scale) const
{
    QImage image(size_ * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size_ * scale)));
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace quillfin::assetgen
