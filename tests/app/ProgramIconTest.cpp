// The program's icon carries every size, each drawn at that size.
#include "app/ProgramIcon.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quillfin::app {
namespace {

TEST(ProgramIcon, CarriesEverySizeDrawnAtThatSize)
{
    const QIcon icon = ProgramIcon::icon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_EQ(sizes.size(), static_cast<qsizetype>(ProgramIcon::kSizes.size()));
    for (const int size : ProgramIcon::kSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage own(ProgramIcon::resourcePath(size));
        ASSERT_EQ(own.size(), QSize(size, size));
        // The icon hands out the picture drawn for the size, not another one scaled to it.
        const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(own.format());
        EXPECT_EQ(shown, own);
    }
}

}  // namespace
}  // namespace quillfin::app
