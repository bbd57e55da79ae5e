#include "FakeOpener.h"

#include "dialogs/AboutForm.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/Placement.h"
#include "dialogs/ProgramMenu.h"
#include "dialogs/SplashForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using quillfin::dialogs::AboutForm;
using quillfin::dialogs::centredOrigin;
using quillfin::dialogs::LinkLabel;
using quillfin::dialogs::SplashForm;

namespace {

// The program's three windows as start-up leaves them: a frameless stand-in for the device
// window parked off the screen, the hidden about window, and the splash shown on top.
class SplashFixture : public ::testing::Test {
protected:
    SplashFixture()
    {
        device.setWindowFlags(Qt::FramelessWindowHint);
        device.setFixedSize(611, 319);
        device.move(-650, -400);
        device.show();
        splash.show();
    }
    ~SplashFixture() override { QApplication::processEvents(); }

    QAction* item(const char* name) const { return splash.popupMenu()->findChild<QAction*>(QString::fromLatin1(name)); }

    QWidget device;
    AboutForm about;
    FakeOpener opener;
    int resets = 0;
    SplashForm splash{&device, &about, [this] { ++resets; }, &opener};
};

bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// --- PLAY -------------------------------------------------------------------------------

TEST_F(SplashFixture, SplashOpensCentredOnItsScreen)
{
    const QRect screen = splash.screen()->geometry();
    EXPECT_EQ(splash.frameGeometry().topLeft(),
              screen.topLeft() + centredOrigin(screen.size(), splash.frameGeometry().size()));
    EXPECT_EQ(splash.size(), QSize(269, 293));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("About Quillfin..."));
}

TEST_F(SplashFixture, PlayCentresTheDeviceOnceAndRetiresTheSplashForGood)
{
    auto* play = splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"));
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);

    const QRect screen = device.screen()->geometry();
    EXPECT_EQ(device.pos(), screen.topLeft() + centredOrigin(screen.size(), {611, 319}));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.isRetired());

    // Nothing brings it back: not the device window's activation, not a plain show.
    splash.bringUp();
    splash.show();
    EXPECT_FALSE(splash.isVisible());

    // A later drag of the device stays where the user put it.
    device.move(12, 34);
    QApplication::processEvents();
    EXPECT_EQ(device.pos(), QPoint(12, 34));
    // The menu lives on for the device window.
    EXPECT_NE(splash.popupMenu(), nullptr);
}

// Where the window system would not keep the device off the screen, it waits unshown: PLAY
// brings it up, centred where the program may place it.
TEST(SplashPlay, BringsUpADeviceWindowThatWaitedUnshown)
{
    QWidget device(nullptr, Qt::FramelessWindowHint);
    device.setFixedSize(611, 319);
    AboutForm about;
    SplashForm splash(&device, &about, [] {});
    splash.show();
    ASSERT_FALSE(device.isVisible());
    splash.Puls_PlayClick();
    EXPECT_TRUE(device.isVisible());
    const QRect screen = device.screen()->geometry();
    EXPECT_EQ(device.pos(), screen.topLeft() + centredOrigin(screen.size(), {611, 319}));
    EXPECT_FALSE(splash.isVisible());
}

// The title bar's buttons as each window has them: none on the splash (PLAY is its only way
// out), close and the system menu on the about window, never minimise or maximise. Window
// managers and Wayland decorations take these flags from the native window.
TEST(DialogTitleBars, OnlyTheButtonsEachWindowHas)
{
    QWidget device;
    AboutForm about;
    SplashForm splash(&device, &about, [] {});
    splash.show();
    about.showAbout();
    const Qt::WindowFlags unwanted = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint;
    ASSERT_NE(splash.windowHandle(), nullptr);
    ASSERT_NE(about.windowHandle(), nullptr);
    const Qt::WindowFlags splashFlags = splash.windowHandle()->flags();
    const Qt::WindowFlags aboutFlags = about.windowHandle()->flags();
    EXPECT_EQ(splashFlags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(splashFlags & Qt::WindowTitleHint);
    EXPECT_FALSE(splashFlags & (unwanted | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_EQ(aboutFlags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(aboutFlags & Qt::WindowTitleHint);
    EXPECT_TRUE(aboutFlags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(aboutFlags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(aboutFlags & unwanted);
}

TEST_F(SplashFixture, PlayIsTheOnlyWayToCloseTheSplash)
{
    ASSERT_TRUE(activate(splash));
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::keyClick(&splash, Qt::Key_Tab);
    QTest::keyClick(&splash, Qt::Key_P);
    QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(splash.isVisible());

    // The window manager's close request (Alt+F4 and the like) arrives as a spontaneous
    // close event on the native window.
    ASSERT_NE(splash.windowHandle(), nullptr);
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    QCoreApplication::sendEvent(splash.windowHandle(), &request);
    QApplication::processEvents();
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.isRetired());
}

// A keyboard user gets past the splash with the keys of a default button.
TEST_F(SplashFixture, ReturnEnterAndSpacePressPlay)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QWidget target;
        target.setFixedSize(611, 319);
        target.move(-650, -400);
        AboutForm aboutForm;
        SplashForm form(
            &target, &aboutForm, [] {}, &opener);
        ASSERT_TRUE(activate(form));
        QTest::keyClick(&form, key);
        EXPECT_TRUE(form.isRetired());
        EXPECT_FALSE(form.isVisible());
        const QRect screen = target.screen()->geometry();
        EXPECT_EQ(target.pos(), screen.topLeft() + centredOrigin(screen.size(), {611, 319}));
    }
}

// A keyboard user reaches the links with Tab and opens them with Return or Space; with no
// link chosen, Return is still PLAY.
TEST_F(SplashFixture, LinksAreReachedWithTabAndOpenedWithReturnOrSpace)
{
    ASSERT_TRUE(activate(splash));
    EXPECT_EQ(QApplication::focusWidget(), &splash) << "a link holds the keyboard before Tab, so Return is no PLAY";
    // A link lays its text out through a text document only once it has the focus: on the
    // screen it costs the start-up as much as all the other labels' texts together.
    for (const QLabel* link : splash.findChildren<LinkLabel*>())
        EXPECT_EQ(link->findChild<QTextDocument*>(), nullptr) << link->objectName().toStdString();
    const struct {
        const char* name;
        Qt::Key key;
        QUrl target;
    } cases[] = {{"La_Http", Qt::Key_Return, SplashForm::homePage()},
                 {"La_Email", Qt::Key_Space, SplashForm::mailAddress()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &splash, Qt::Key_Tab);
        QWidget* link = QApplication::focusWidget();
        ASSERT_NE(link, nullptr) << "Tab reached nothing";
        EXPECT_EQ(link->objectName(), QString::fromLatin1(c.name));
        opener.opened.clear();
        QTest::keyClick(link, c.key);
        EXPECT_EQ(opener.opened, QList<QUrl>{c.target});
    }
    EXPECT_FALSE(splash.isRetired()) << "a link's key pressed PLAY";
}

// The keyboard is never caught in the links: Tab and Shift+Tab go round the window and both
// links, and Esc from a link gives the keyboard back to the window; from there Return is PLAY.
TEST_F(SplashFixture, TabAndEscAlwaysLeadBackToPlay)
{
    const struct {
        const char* name;
        QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString focusAfter;
    } cases[] = {
        {"Tab, Tab, Tab", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}}, QStringLiteral("SplashForm")},
        {"Shift+Tab", {{Qt::Key_Backtab, Qt::ShiftModifier}}, QStringLiteral("La_Email")},
        {"Tab, Shift+Tab", {{Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier}}, QStringLiteral("SplashForm")},
        {"Tab, Esc", {{Qt::Key_Tab, {}}, {Qt::Key_Escape, {}}}, QStringLiteral("SplashForm")},
        {"Shift+Tab, Esc", {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Escape, {}}}, QStringLiteral("SplashForm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget target;
        target.setFixedSize(611, 319);
        target.move(-650, -400);
        AboutForm aboutForm;
        SplashForm form(
            &target, &aboutForm, [] {}, &opener);
        ASSERT_TRUE(activate(form));
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key, modifiers);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focusAfter.toStdString());
        opener.opened.clear();
        if (c.focusAfter == QLatin1String("SplashForm")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(form.isRetired()) << "Return is not PLAY";
            EXPECT_TRUE(opener.opened.isEmpty());
        }
    }
}

TEST_F(SplashFixture, PlayTakesNoKeyboardFocus)
{
    auto* play = splash.findChild<QPushButton*>(QStringLiteral("Puls_Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(play->cursor().shape(), Qt::PointingHandCursor);
}

// --- The menu ---------------------------------------------------------------------------

TEST_F(SplashFixture, GreyedManualItemDoesNothingByClickKeyOrTrigger)
{
    QMenu* menu = splash.popupMenu();
    QAction* manual = item("PM_6Instruct");

    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(manual).center());
    QTest::keyClick(menu, Qt::Key_F4);
    menu->hide();
    manual->trigger();

    // A host that dispatches the menu's keys, as the device window does, gets nothing either.
    QWidget host;
    host.addActions(menu->actions());
    host.setFocusPolicy(Qt::StrongFocus);
    ASSERT_TRUE(activate(host));
    host.setFocus();
    QTest::keyClick(&host, Qt::Key_F4);

    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(manual->isEnabled());
}

TEST_F(SplashFixture, ShortcutsAreDeadWhileADialogIsActive)
{
    // The device window may hold the menu's actions itself; even so its keys stay its own.
    device.addActions(splash.popupMenu()->actions());
    ASSERT_TRUE(activate(splash));
    QTest::keyClick(&splash, Qt::Key_F1);
    QTest::keyClick(&splash, Qt::Key_F2);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(opener.opened.isEmpty());

    about.showAbout();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_F3);
    EXPECT_TRUE(about.isVisible());
    // Esc is the about window's own close key there, not the menu's Exit.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(splash.isVisible());
}

// --- Documents and links ----------------------------------------------------------------

// Runs a test in a fresh working directory and puts the old one back afterwards.
class WorkingDirectory {
public:
    WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void create(const QString& name) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text\n");
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(SplashFixture, DocumentItemsOpenFilesOfTheWorkingDirectory)
{
    const struct {
        const char* item;
        const char* file;
    } cases[] = {{"PM_3Readme", "readme.txt"}, {"PM_4Whatsnew", "whatsnew.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        WorkingDirectory cwd;
        cwd.create(QString::fromLatin1(c.file));
        opener.opened.clear();
        item(c.item)->trigger();
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened.front(), QUrl::fromLocalFile(cwd.file(QString::fromLatin1(c.file))));
        EXPECT_TRUE(QFile::exists(opener.opened.front().toLocalFile()));
    }
}

// Each item found as the user finds it, by the key shown beside it or by its caption, does what
// it says; the keys act only through the window that holds the menu.
TEST_F(SplashFixture, MenuItemsDoWhatTheirKeysAndCaptionsSay)
{
    WorkingDirectory cwd;
    const QList<QAction*> actions = splash.popupMenu()->actions();
    const auto byKey = [&](Qt::Key key) -> QAction* {
        for (QAction* a : actions) {
            if (a->shortcut() == QKeySequence(key))
                return a;
        }
        return nullptr;
    };
    const auto byCaption = [&](const QString& caption) -> QAction* {
        for (QAction* a : actions) {
            if (a->text() == caption)
                return a;
        }
        return nullptr;
    };

    const struct {
        Qt::Key key;
        const char* opens;  // nullptr: the about window
    } cases[] = {{Qt::Key_F1, nullptr}, {Qt::Key_F2, "readme.txt"}, {Qt::Key_F3, "whatsnew.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        QAction* action = byKey(c.key);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut) << "never application-wide";
        opener.opened.clear();
        action->trigger();
        if (c.opens) {
            EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(cwd.file(QString::fromLatin1(c.opens)))});
        } else {
            EXPECT_TRUE(about.isVisible());
            EXPECT_EQ(splash.popupMenu()->defaultAction(), action) << "About is the default item";
            EXPECT_TRUE(action->font().bold());
            about.hide();
        }
    }

    QAction* manual = byKey(Qt::Key_F4);
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->isEnabled()) << "there is no manual program";

    QAction* reset = byCaption(QStringLiteral("Reset Hi-Scores"));
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->shortcut().isEmpty());
    reset->trigger();
    EXPECT_EQ(resets, 1);

    QAction* exit = byKey(Qt::Key_Escape);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit")) << "X is its access key";
}

TEST_F(SplashFixture, MissingReadmeChangesNothing)
{
    WorkingDirectory cwd;
    const auto visibleWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    const int before = visibleWindows();
    item("PM_3Readme")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(cwd.file(QStringLiteral("readme.txt")))});
    EXPECT_EQ(visibleWindows(), before);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(about.isVisible());
}

TEST_F(SplashFixture, EachLinkShowsExactlyWhatItsClickOpens)
{
    const struct {
        const char* label;
        QUrl target;
    } cases[] = {{"La_Http", SplashForm::homePage()}, {"La_Email", SplashForm::mailAddress()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* label = splash.findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        opener.opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened.front(), c.target);
        EXPECT_EQ(label->text(), c.target.toString());
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        // A right click is no click.
        QTest::mouseClick(label, Qt::RightButton);
        EXPECT_EQ(opener.opened.size(), 1);
        // A double click, as the platform delivers it, opens the target once.
        opener.opened.clear();
        const QPointF at = QPointF(label->rect().center());
        for (const auto& [type, buttons] :
             {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
              std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
              std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent e(type, at, label->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(label, &e);
        }
        EXPECT_EQ(opener.opened.size(), 1) << "a double click opened the target " << opener.opened.size() << " times";
    }
    EXPECT_EQ(SplashForm::mailAddress().scheme(), QStringLiteral("mailto"));
}

// --- Reset, About, Exit ------------------------------------------------------------------

TEST_F(SplashFixture, ResetItemResetsTheScoresOncePerChoice)
{
    item("PM_8Hiscore")->trigger();
    EXPECT_EQ(resets, 1);
    // Also after PLAY: the menu keeps serving the device window.
    splash.Puls_PlayClick();
    item("PM_8Hiscore")->trigger();
    EXPECT_EQ(resets, 2);
}

TEST_F(SplashFixture, AboutItemShowsTheOneAboutWindowAndOnlyRaisesItWhenOpen)
{
    item("PM_1About")->trigger();
    ASSERT_TRUE(about.isVisible());
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(0, 0));

    about.move(40, 50);
    QApplication::processEvents();
    item("PM_1About")->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.pos(), QPoint(40, 50));

    int abouts = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        abouts += qobject_cast<AboutForm*>(w) ? 1 : 0;
    EXPECT_EQ(abouts, 1);
}

TEST_F(SplashFixture, ExitEndsTheLoopEvenWithTheSplashUp)
{
    item("PM_10Exit")->trigger();
    // The request is queued: nothing has ended yet.
    EXPECT_TRUE(splash.isVisible());
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(42); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace

namespace {

// The desktop's own item sits between the reset and Exit, each behind a separator, checked as
// asked, and reports each toggle.
TEST_F(SplashFixture, AlwaysOnTopSitsAboveExitAndReportsItsToggles)
{
    std::vector<bool> told;
    QAction* onTop =
        quillfin::dialogs::ProgramMenu::addAlwaysOnTop(*splash.popupMenu(), true, [&](bool on) { told.push_back(on); });
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop->isCheckable());
    EXPECT_TRUE(onTop->isChecked());
    QStringList order;
    for (const QAction* a : splash.popupMenu()->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->text());
    const qsizetype at = order.indexOf(QStringLiteral("Always on Top"));
    ASSERT_GE(at, 2) << order.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(order.mid(at - 2, 5),
              (QStringList{QStringLiteral("Reset Hi-Scores"), QStringLiteral("-"), QStringLiteral("Always on Top"),
                           QStringLiteral("-"), QStringLiteral("E&xit")}))
        << order.join(QLatin1Char('|')).toStdString();
    onTop->trigger();
    onTop->trigger();
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
