// The program's icon offers every size a desktop asks for, each the picture drawn at that size.
#include "app/ProgramIcon.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quillfin::app {
namespace {

TEST(ProgramIcon, OffersEverySizeADesktopAsksForDrawnAtThatSize)
{
    const QIcon icon = ProgramIcon::icon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> offered = icon.availableSizes();
    for (const QSize& size : offered)
        EXPECT_EQ(size.width(), size.height()) << "an icon picture that is not square";

    // Title bars and menus, task bars, docks and launchers' large views.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(offered.contains(QSize(size, size)));
        const QImage drawn(QStringLiteral(":/assets/icon-%1.png").arg(size));
        ASSERT_EQ(drawn.size(), QSize(size, size));
        // The picture drawn for the size, not a neighbour scaled to it.
        const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(drawn.format());
        EXPECT_EQ(shown, drawn);
    }
}

}  // namespace
}  // namespace quillfin::app
