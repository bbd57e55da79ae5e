/*
 * Registers a recorder as Qt's handler for three URL schemes, passes four URLs to the desktop
 * opener and compares what arrives with the expected three, in order. Handlers are process-wide,
 * so the recorder must exist before the first open call.
 */
#include "dialogs/ShellOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quillfin::dialogs::ShellOpener;

namespace {

// Stands in for the desktop's handlers of a few schemes for the length of a test.
class Recorder : public QObject {
    Q_OBJECT
public:
    Recorder()
    {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "take");
    }
    ~Recorder() override
    {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> taken;

public slots:
    // QDesktopServices finds this slot by the string "take", so the name here and in the
    // constructor must change together.
    void take(const QUrl& url) { taken.append(url); }
};

TEST(DesktopShellOpener, HandsLinksAndPresentFilesToTheDesktopAndKeepsMissingFilesBack)
{
    Recorder desktop;
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("readme.txt"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Left empty: the test needs the file to exist, not to hold anything.
    file.close();
    const QUrl link(QStringLiteral("https://quillfin.example.org/"));
    const QUrl mail(QStringLiteral("mailto:team@quillfin.example.org"));

    ShellOpener& opener = ShellOpener::desktop();
    opener.open(link);
    opener.open(mail);
    opener.open(QUrl::fromLocalFile(present));
    // Never created in the fresh directory, so the list below leaves it out.
    opener.open(QUrl::fromLocalFile(dir.filePath(QStringLiteral("whatsnew.txt"))));

    EXPECT_EQ(desktop.taken, (QList<QUrl>{link, mail, QUrl::fromLocalFile(present)}));
}

}  // namespace

#include "DesktopShellOpenerTest.moc"
