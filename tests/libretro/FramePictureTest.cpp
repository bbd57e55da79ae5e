// The core's picture: drawn again only where the LCD changed, yet always the whole picture a
// fresh drawing makes; one-bit segments blown up pixel by pixel, the face drawn at the zoom.
#include "CoreDriver.h"

#include "face/DrawList.h"
#include "libretro/ArtPack.h"
#include "libretro/FrameRenderer.h"
#include "libretro/RetroCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillfin::libretro {
namespace {

std::vector<std::uint32_t> pixelsOf(const RetroCore& core)
{
    return {core.pixels(), core.pixels() + static_cast<std::size_t>(core.width()) * core.height()};
}

std::vector<std::uint32_t> freshDrawing(const lcd::Lcd& lcd, int zoom)
{
    FrameRenderer r(ArtPack::embedded());
    r.setZoom(zoom);
    r.render(lcd);
    return {r.pixels(), r.pixels() + static_cast<std::size_t>(r.width()) * r.height()};
}

class FramePicture : public ::testing::TestWithParam<int> {};

TEST_P(FramePicture, EachFrameIsTheWholeDrawingOfItsLcd)
{
    const int zoom = GetParam();
    const testing::PadScript pad = testing::gameA(1500);
    RetroCore core;
    core.startTimeAt(testing::msOfDay(7, 45));
    core.setZoom(zoom);
    std::string last;
    int compared = 0;
    for (std::uint64_t f = 0; f < 1560; ++f) {
        core.runFrame(pad.at(f));
        ASSERT_EQ(core.width(), lcd::kWindowWidth * zoom);
        ASSERT_EQ(core.height(), lcd::kWindowHeight * zoom);
        // Only frames whose LCD changed can go wrong; they are all compared.
        if (core.lcd().describeLit() == last)
            continue;
        last = core.lcd().describeLit();
        ASSERT_TRUE(pixelsOf(core) == freshDrawing(core.lcd(), zoom)) << "frame " << f << ": " << last;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(Zooms, FramePicture, ::testing::Values(1, 2, 3, 4));

TEST(FramePictureZoom, SegmentsAreSquaresOfTheirPixelsAndTheFaceIsDrawnAtTheZoom)
{
    const ArtPack& art = ArtPack::embedded();
    ASSERT_TRUE(FrameRenderer::complete(art));
    RetroCore core;
    core.runFrame({});  // the all-segments screen
    for (int zoom = 1; zoom <= 4; ++zoom) {
        core.setZoom(zoom);
        core.runFrame({});
        const std::vector<std::uint32_t> px = pixelsOf(core);
        const int w = core.width();
        int inked = 0;
        face::forEachDraw(core.lcd(), [&](const face::Draw& d) {
            if (!d.seeThroughWhite)
                return;
            const ArtPack::Item* p = art.find(lcd::kCatalogue[static_cast<std::size_t>(lcd::index(d.picture))].name);
            ASSERT_NE(p, nullptr);
            for (int y = 0; y < p->height; ++y) {
                for (int x = 0; x < p->width; ++x) {
                    if (!p->bytes[static_cast<std::size_t>(y * p->width + x)])
                        continue;
                    ++inked;
                    for (int dy = 0; dy < zoom; ++dy) {
                        for (int dx = 0; dx < zoom; ++dx) {
                            const int X = (d.at.left + x) * zoom + dx, Y = (d.at.top + y) * zoom + dy;
                            ASSERT_EQ(px[static_cast<std::size_t>(Y * w + X)], 0u) << "at " << X << "," << Y;
                        }
                    }
                }
            }
        });
        EXPECT_GT(inked, 1000);
        // Where nothing lies over the face, the picture is the face drawn at this zoom.
        const ArtPack::Item* face = art.atZoom("Im_Base", zoom);
        ASSERT_NE(face, nullptr);
        const std::vector<std::uint32_t> facePixels = ArtPack::xrgb(*face);
        ASSERT_EQ(facePixels.size(), px.size());
        for (const auto& [x, y] :
             {std::pair{3, 3}, std::pair{600 * zoom, 300 * zoom}, std::pair{30 * zoom, 160 * zoom}})
            EXPECT_EQ(px[static_cast<std::size_t>(y * w + x)], facePixels[static_cast<std::size_t>(y * w + x)]);
    }
}

TEST(FramePictureArt, ACutOrBentPackIsRefused)
{
    // The embedded pack as a block again: every cut of it, and a size that lies, are refused.
    const ArtPack& art = ArtPack::embedded();
    ASSERT_FALSE(art.items().empty());
    std::vector<std::uint8_t> block{'Q', 'F', 'A', 'R', 'T', '1', 0, 0, 1, 0, 0, 0};
    const std::string name = "Im_Note";
    block.push_back(static_cast<std::uint8_t>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
    block.insert(block.end(), {1, 9, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 1});
    const std::optional<ArtPack> whole = ArtPack::parse(block);
    ASSERT_TRUE(whole);
    ASSERT_NE(whole->find("Im_Note"), nullptr);
    EXPECT_EQ(whole->find("Im_Note")->width, 2);
    for (std::size_t cut = 0; cut < block.size(); ++cut)
        EXPECT_FALSE(ArtPack::parse(std::span<const std::uint8_t>(block.data(), cut))) << "cut at " << cut;
    std::vector<std::uint8_t> lying = block;
    lying[8 + 4 + 1 + name.size() + 1 + 8] = 3;  // width 3: six pixels claimed, four bytes held
    EXPECT_FALSE(ArtPack::parse(lying));
    block.push_back(0);
    EXPECT_FALSE(ArtPack::parse(block)) << "bytes after the last item";

    // A colour picture's runs must cover it exactly: 2 x 2 as runs of 3 and 1 pixels.
    std::vector<std::uint8_t> runs{'Q', 'F', 'A', 'R', 'T', '1', 0, 0, 1, 0, 0, 0, 1, 'F', 0};
    runs.insert(runs.end(), {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 2, 1, 2, 3, 0, 9, 8, 7});
    const std::optional<ArtPack> colour = ArtPack::parse(runs);
    ASSERT_TRUE(colour);
    EXPECT_EQ(ArtPack::xrgb(*colour->find("F")), (std::vector<std::uint32_t>{0x010203, 0x010203, 0x010203, 0x090807}));
    runs[runs.size() - 8] = 3;  // four pixels in the first run: five in all
    EXPECT_FALSE(ArtPack::parse(runs));
}

}  // namespace
}  // namespace quillfin::libretro
