// The window finds every picture of the embedded art under its element's name.
#include "app/DeviceWindow.h"

#include <gtest/gtest.h>

namespace quillfin::app {
namespace {

using lcd::Kind;

TEST(ElementPictures, EmbeddedArtHasEveryPictureAtItsElementSize)
{
    const ElementPictures pictures(QString::fromLatin1(DeviceWindow::kDefaultPictures));
    EXPECT_TRUE(pictures.missing().isEmpty()) << pictures.missing().join(' ').toStdString();
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        const QImage& img = pictures.picture(e.id);
        if (img.isNull())
            continue;
        EXPECT_EQ(img.size(), QSize(e.rect.width, e.rect.height)) << e.name;
        // Two-colour pictures must have come out as black on see-through, nothing else.
        if (e.kind == Kind::Segment || e.kind == Kind::Glyph) {
            bool onlyBlackOrClear = true;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    onlyBlackOrClear &= p == 0u || p == qRgb(0, 0, 0);
                }
            }
            EXPECT_TRUE(onlyBlackOrClear) << e.name;
        }
    }
}

}  // namespace
}  // namespace quillfin::app
