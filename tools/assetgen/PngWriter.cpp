/*
 * Writes a picture through libpng with settings chosen for quick reading. The image becomes
 * ARGB32, is scanned for transparency, and is unpacked into byte rows with three or four channels;
 * libpng then gets pointers to those rows. Every failure fills in the error text and returns
 * false, with the file closed.
 */
#include "PngWriter.h"

#include <QFile>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace quillfin::assetgen {

namespace {

// Whether every pixel of an ARGB32 picture is fully opaque.
bool opaque(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // One pixel below 255 settles it, and the whole picture then keeps its alpha channel.
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Rows of bytes in PNG order, R G B (A), of an ARGB32 picture (not premultiplied).
std::vector<std::vector<png_byte>> rowsOf(const QImage& argb, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        auto& row = rows[static_cast<std::size_t>(y)];
        row.resize(static_cast<std::size_t>(argb.width() * channels));
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            png_byte* out = &row[static_cast<std::size_t>(x * channels)];
            // QRgb packs the channels into one integer, so they are taken out by value; copying
            // the memory would give an order that depends on the machine.
            out[0] = static_cast<png_byte>(qRed(line[x]));
            out[1] = static_cast<png_byte>(qGreen(line[x]));
            out[2] = static_cast<png_byte>(qBlue(line[x]));
            if (alpha)
                out[3] = static_cast<png_byte>(qAlpha(line[x]));
        }
    }
    return rows;
}

}  // namespace

bool PngWriter::write(const QImage& image, const QString& path, QString* error)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const bool alpha = !opaque(argb);
    // The pointers below lead into these rows, so rows must stay alive and unresized until
    // png_write_image is done.
    auto rows = rowsOf(argb, alpha);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());

    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        *error = path + ": cannot write";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back here, which makes setjmp return nonzero and runs the
    // cleanup. The null tests come first because png_jmpbuf needs a valid struct. The file, png
    // and info variables keep their values from here until writing ends, so the cleanup can rely
    // on them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        *error = path + ": the PNG library refused the picture";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The encoder may choose among these three filters row by row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show up as a failed
    // close.
    if (std::fclose(file) != 0) {
        *error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace quillfin::assetgen
