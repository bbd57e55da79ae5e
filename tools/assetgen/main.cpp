// assetgen SOURCE_DIR OUTPUT_DIR [--page PAGE_DIR]
// Renders the SVG artwork of SOURCE_DIR into OUTPUT_DIR/images/<Name>.png, writes the resource
// list OUTPUT_DIR/quillfin_assets.qrc and the previews OUTPUT_DIR/preview-*.png; with --page,
// also the web page's picture sheets and catalogue.json into PAGE_DIR (PageSheets.h).
#include "MonoPicture.h"
#include "PageSheets.h"
#include "PngWriter.h"
#include "Previews.h"
#include "SvgLayers.h"

#include "app/ToQRect.h"
#include "face/Placement.h"
#include "lcd/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <cstring>

using namespace quillfin;
using quillfin::assetgen::MonoPicture;
using quillfin::assetgen::Previews;
using quillfin::assetgen::SvgLayers;

namespace {

// The largest window size the program offers, in multiples of the device's own size.
constexpr int kMaxZoom = face::Placement::kMaxZoom;

QString nameOf(const lcd::ElementInfo& e)
{
    return QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
}

// Being noreturn lets callers go straight on after a failed check, with no return value to invent.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    std::exit(1);
}

// The catalogue's rectangles are used as pixel positions on this canvas, so a drawing of another
// size would be cropped in the wrong places; such a drawing ends the run.
SvgLayers loadLayers(const QString& path)
{
    SvgLayers layers;
    QString error;
    if (!layers.load(path, &error))
        fail(error);
    if (layers.canvasSize() != QSize(lcd::kWindowWidth, lcd::kWindowHeight))
        fail(path + ": canvas is not the window size");
    return layers;
}

// A free-standing picture (icon, box, banner) at the given size, keeping its own transparency.
QImage renderPicture(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        fail(path + ": not a valid SVG document");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Without bounds the drawing fills the whole image, so the size asked for should have the
    // drawing's proportions or the picture is stretched.
    renderer.render(&painter);
    painter.end();
    // Painting wants premultiplied alpha, while PNG stores colour and alpha separately.
    return image.convertToFormat(QImage::Format_ARGB32);
}

class Output {
public:
    explicit Output(const QString& dir) : dir_(dir)
    {
        if (!QDir().mkpath(dir_ + "/images"))
            fail(dir_ + ": cannot create");
    }

    void colour(const QString& name, const QImage& image)
    {
        QString error;
        if (!assetgen::PngWriter::write(image, imagePath(name), &error))
            fail(error);
        // Reached only when the write succeeded, as fail() does not return, so a listed name has
        // its file.
        names_ << name;
    }

    // A picture only the web page takes (not embedded in the program).
    void pageOnly(const QString& name, const QImage& image)
    {
        QString error;
        if (!assetgen::PngWriter::write(image, imagePath(name), &error))
            fail(error);
    }

    void mono(const QString& name, const QImage& image)
    {
        QString error;
        if (!MonoPicture::save(image, imagePath(name), &error))
            fail(error);
        names_ << name;
    }

    void preview(const QString& file, const QImage& image)
    {
        if (!image.save(dir_ + "/" + file, "PNG"))
            fail(dir_ + "/" + file + ": cannot write");
    }

    void writeQrc() const
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // run leaves an earlier list whole.
        QSaveFile file(dir_ + "/quillfin_assets.qrc");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            fail(file.fileName() + ": cannot write");
        QTextStream out(&file);
        out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n";
        // The alias drops the images folder: Im_Base is read from images/Im_Base.png but found in
        // the program as :/assets/Im_Base.png.
        for (const QString& name : names_)
            out << "  <file alias=\"" << name << ".png\">images/" << name << ".png</file>\n";
        out << "</qresource>\n</RCC>\n";
        // The stream keeps text in its own buffer; without this flush, commit() could close the
        // file before the last of it arrives.
        out.flush();
        if (!file.commit())
            fail(file.fileName() + ": cannot write");
    }

private:
    QString imagePath(const QString& name) const { return dir_ + "/images/" + name + ".png"; }

    QString dir_;
    QStringList names_;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--page") == 0))
        fail("usage: assetgen SOURCE_DIR OUTPUT_DIR [--page PAGE_DIR]");
    const QString source = QString::fromLocal8Bit(argv[1]);
    Output output(QString::fromLocal8Bit(argv[2]));
    // Every picture the page's sheets take, by the name it is written under.
    QHash<QString, QImage> pagePictures;

    // Segments and glyphs: each group alone on the full canvas, cropped to its rectangle.
    const SvgLayers lcdArt = loadLayers(source + "/lcd.svg");
    QHash<QString, QImage> pictures;
    QStringList problems;  // all of them at once, so one run shows every stray drawing
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind != lcd::Kind::Segment && e.kind != lcd::Kind::Glyph)
            continue;
        const QString name = nameOf(e);
        if (!lcdArt.hasGroup(name))
            fail("lcd.svg has no group " + name);
        const QImage render = lcdArt.renderOnly({name});
        const QRect rect = app::toQRect(e.rect);
        if (const int stray = MonoPicture::inkOutside(render, rect); stray > 0)
            problems << QStringLiteral("%1 draws %2 pixels outside its rectangle").arg(name).arg(stray);
        const QImage mono = MonoPicture::threshold(render, rect);
        if (MonoPicture::inkCount(mono) == 0)
            problems << name + " draws nothing";
        output.mono(name, mono);
        pictures.insert(name, mono);
        pagePictures.insert(name, mono);
    }
    if (!problems.isEmpty())
        fail(problems.join(QStringLiteral("\nassetgen: ")));

    const SvgLayers faceArt = loadLayers(source + "/face.svg");
    const SvgLayers buttonArt = loadLayers(source + "/buttons.svg");
    const QImage face = faceArt.renderAll();
    output.colour(QStringLiteral("Im_Base"), face);
    pagePictures.insert(QStringLiteral("Im_Base"), face);

    const QImage buttons = buttonArt.renderAll();
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind != lcd::Kind::Button)
            continue;
        const QImage picture = buttons.copy(app::toQRect(e.rect));
        output.colour(nameOf(e), picture);
        pictures.insert(nameOf(e), picture);
        pagePictures.insert(nameOf(e), picture);
    }

    // The face and buttons of the larger window sizes, each drawn at its size from the drawing
    // rather than blown up from the small one; "<name>@<zoom>x".
    for (int zoom = 2; zoom <= kMaxZoom; ++zoom) {
        const QString suffix = QStringLiteral("@%1x").arg(zoom);
        const QImage zoomedFace = faceArt.renderAll(zoom);
        output.colour(QStringLiteral("Im_Base") + suffix, zoomedFace);
        pagePictures.insert(QStringLiteral("Im_Base") + suffix, zoomedFace);
        const QImage zoomed = buttonArt.renderAll(zoom);
        for (const lcd::ElementInfo& e : lcd::kCatalogue) {
            if (e.kind != lcd::Kind::Button)
                continue;
            const QRect r = app::toQRect(e.rect);
            const QImage picture = zoomed.copy(QRect(r.topLeft() * zoom, r.size() * zoom));
            output.colour(nameOf(e) + suffix, picture);
            pagePictures.insert(nameOf(e) + suffix, picture);
        }
    }

    // Every size a desktop asks for, each drawn at that size rather than scaled from another.
    for (const int size : {QUILLFIN_ICON_SIZES})
        output.colour(QStringLiteral("icon-%1").arg(size), renderPicture(source + "/icon.svg", QSize(size, size)));
    // The sizes a phone asks of an installed page, and one a launcher may crop to any shape: the
    // icon at 70 % on its own dark blue, so that all of it lies in the middle circle of 80 %.
    for (const int size : {192, 512})
        output.pageOnly(QStringLiteral("icon-%1").arg(size), renderPicture(source + "/icon.svg", QSize(size, size)));
    {
        constexpr int size = 512;
        constexpr int inner = size * 70 / 100;
        QImage maskable(size, size, QImage::Format_ARGB32);
        maskable.fill(QColor(0x1d, 0x2f, 0x6e));
        QPainter painter(&maskable);
        const int at = (size - inner) / 2;
        painter.drawImage(QPoint(at, at), renderPicture(source + "/icon.svg", QSize(inner, inner)));
        painter.end();
        output.pageOnly(QStringLiteral("icon-maskable-512"), maskable);
    }
    // The splash's and the about window's pictures, at every zoom.
    for (int zoom = 1; zoom <= kMaxZoom; ++zoom) {
        const QString suffix = zoom == 1 ? QString() : QStringLiteral("@%1x").arg(zoom);
        output.colour(QStringLiteral("Im_Piccina") + suffix,
                      renderPicture(source + "/box.svg", QSize(200, 119) * zoom));
        output.colour(QStringLiteral("Im_Foto") + suffix, renderPicture(source + "/banner.svg", QSize(252, 84) * zoom));
    }
    output.writeQrc();
    if (argc == 5) {
        QString error;
        if (!assetgen::PageSheets(pagePictures).write(QString::fromLocal8Bit(argv[4]), kMaxZoom, &error))
            fail(error);
    }

    const Previews previews(face, pictures);
    output.preview(QStringLiteral("preview-all.png"), previews.compose(Previews::allSegmentsScreen(), {1, 2, 0, 0}));
    output.preview(QStringLiteral("preview-game.png"), previews.compose(Previews::gameScreen(), {-1, 0, 1, 2}));
    output.preview(QStringLiteral("preview-catch.png"), previews.compose(Previews::catchScreen(), {-1, 0, 3, 4}));
    output.preview(QStringLiteral("preview-bite.png"), previews.compose(Previews::biteScreen(), {5, 6, 7, 8}));
    return 0;
}
