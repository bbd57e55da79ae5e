/*
 * Builds each dialog twice, once with the own title bar switched off and once with it on, and
 * compares the two. The table gives the expected client size, caption and buttons, so both tests
 * run the same checks over each dialog. With the bar, the window must grow by the bar's height
 * alone while the controls keep their places. Without it, the window must be just the client area.
 */
#include "FakeOpener.h"
#include "OwnTitleBars.h"

#include "dialogs/AboutForm.h"
#include "dialogs/SplashForm.h"
#include "dialogs/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using quillfin::dialogs::AboutForm;
using quillfin::dialogs::SplashForm;
using quillfin::dialogs::TitleBar;

namespace {

struct Dialog {
    const char* name;
    // Called anew for each build, as the title bar setting in force at that moment decides what
    // the dialog gets.
    std::function<std::unique_ptr<QWidget>(FakeOpener&)> make;
    QSize client;
    QString caption;
    QStringList buttons;
};

const Dialog kDialogs[] = {
    {"Splash",
     [](FakeOpener& opener) { return std::make_unique<SplashForm>(nullptr, nullptr, nullptr, &opener); },
     {SplashForm::kClientWidth, SplashForm::kClientHeight},
     QStringLiteral("About Quillfin..."),
     {}},
    {"About",
     [](FakeOpener&) { return std::make_unique<AboutForm>(); },
     {AboutForm::kClientWidth, AboutForm::kClientHeight},
     QStringLiteral("About the author..."),
     {QStringLiteral("CloseButton")}},
};

// Every named control's place, relative to the widget that holds it.
std::map<QString, QRect> controlPlaces(const QWidget& holder)
{
    std::map<QString, QRect> places;
    for (const QWidget* control : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own, such as a menu, has its geometry in screen
        // coordinates, which would not compare.
        if (!control->objectName().isEmpty() && !control->isWindow())
            places[control->objectName()] = control->geometry();
    }
    return places;
}

TEST(TitleBar, DialogsCarryOnlyTheirOwnButtonsAboveAnUnchangedClientArea)
{
    for (const Dialog& dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        FakeOpener opener;
        std::unique_ptr<QWidget> plain;
        {
            // The inner block ends this setting before the opposite one starts; the plain dialog
            // outlives it, to be measured at the end.
            const OwnTitleBars off(false);
            plain = dialog.make(opener);
        }
        const OwnTitleBars on(true);
        std::unique_ptr<QWidget> window = dialog.make(opener);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        auto* bar = window->findChild<TitleBar*>();
        ASSERT_NE(bar, nullptr);
        QWidget* client = TitleBar::clientArea(window.get());
        ASSERT_NE(client, nullptr);

        EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("Caption"))->text(), dialog.caption);
        QStringList buttons;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Buttons count when they sit in the bar or one widget deeper; those of the client
            // area have other parents and drop out.
            if (button->parentWidget() == bar || button->parentWidget()->parentWidget() == bar)
                buttons << button->objectName();
        }
        EXPECT_EQ(buttons, dialog.buttons);
        // The window menu comes with the close button, as the close command is all it holds.
        EXPECT_EQ(bar->findChild<QMenu*>() != nullptr, !dialog.buttons.isEmpty());

        EXPECT_EQ(bar->geometry(), QRect(0, 0, dialog.client.width(), bar->height()));
        EXPECT_GE(bar->height(), 18);
        EXPECT_EQ(client->geometry(), QRect(QPoint(0, bar->height()), dialog.client));
        // With a bar 20 high, the client starts at y 20 and the window is 20 taller than the
        // client.
        EXPECT_EQ(window->size(), QSize(dialog.client.width(), dialog.client.height() + bar->height()));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_TRUE(client->isVisible());

        const auto places = controlPlaces(*client);
        // Places are relative to their holder, so the bar's height does not enter into the
        // comparison.
        EXPECT_EQ(places, controlPlaces(*plain));
        // Two empty maps would be equal as well, so a minimum count keeps the comparison
        // meaningful.
        EXPECT_GE(places.size(), 5u);
        for (const auto& [name, place] : places)
            EXPECT_TRUE(client->findChild<QWidget*>(name)->isVisible()) << name.toStdString();
    }
}

TEST(TitleBar, WithoutItTheDialogsKeepTheWindowSystemsFrame)
{
    const OwnTitleBars off(false);
    for (const Dialog& dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        FakeOpener opener;
        std::unique_ptr<QWidget> window = dialog.make(opener);
        EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window->findChild<TitleBar*>(), nullptr);
        EXPECT_EQ(TitleBar::clientArea(window.get()), nullptr);
        EXPECT_EQ(window->size(), dialog.client);
    }
}

}  // namespace
