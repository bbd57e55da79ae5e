// The dialogs' fonts name the face that is installed, so that Qt finds it without asking
// fontconfig for everything that might stand in for a missing one.
#include "dialogs/Fonts.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

using quillfin::dialogs::pixelFont;

TEST(PixelFont, NamesTheInstalledFaceOrItsFirstInstalledStandIn)
{
    const struct {
        const char* asked;
        const char* named;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
        // Nothing stands in for it: Qt is left to find a face as it would.
        {"No Such Face", "No Such Face"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const QFont font = pixelFont(QString::fromLatin1(c.asked), 11, true);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.named));
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_TRUE(font.bold());
    }
}

}  // namespace
