// The store's INI file stays one that Qt's own settings class reads and writes, so that Qt tools
// and earlier versions of the program keep understanding it.
#include "store/IniFileStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quillfin::store::IniFileStore;

namespace {

TEST(IniFileStoreQtTest, FilesAreReadableBothWays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brenlow/Quillfin.ini");
    {
        QSettings qs(path, QSettings::IniFormat);
        qs.setValue("HiScoreA", "17");
        qs.setValue("HiScoreB", " 9");  // quoted by QSettings for its outer blank
    }
    IniFileStore s(path.toStdString());
    EXPECT_EQ(s.ReadInteger("", "HiscoreA", 0), 17);
    EXPECT_EQ(s.ReadInteger("", "HiscoreB", 0), 9);

    ASSERT_EQ(s.WriteInteger("", "HISCOREA", 43), std::nullopt);
    ASSERT_EQ(s.WriteInteger("", "HiScoreC", -5), std::nullopt);
    const QSettings qs(path, QSettings::IniFormat);
    EXPECT_EQ(qs.childKeys(), QStringList({"HiScoreA", "HiScoreB", "HiScoreC"}));
    EXPECT_EQ(qs.value("HiScoreA").toString(), "43");
    EXPECT_EQ(qs.value("HiScoreC").toString(), "-5");
}

}  // namespace
