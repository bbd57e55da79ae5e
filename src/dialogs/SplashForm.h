// SplashForm: the start window with PLAY, and the program's one menu. Client area in pixels
// at zoom 1.
#pragma once

#include "dialogs/DialogZoom.h"
#include "face/Placement.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QAction;

namespace quillfin::dialogs {

class AboutForm;
class ShellOpener;

// The first window the user sees: title, version, the boxed handheld, two links and PLAY,
// which brings the device onto the screen and retires this window for the rest of the run.
// It also owns the program's one menu, which the device window borrows as its pop-up menu.
class SplashForm final : public QWidget {
    Q_OBJECT
public:
    // deviceWindow: the window PLAY centres on its screen and shows, if it is not shown yet. about: the window "About..." shows.
    // resetHiScores: what "Reset Hi-Scores" does to the device. opener: where documents and
    // links go; the desktop's handlers when null. None of them is owned.
    SplashForm(QWidget* deviceWindow, AboutForm* about, std::function<void()> resetHiScores,
               ShellOpener* opener = nullptr, QWidget* parent = nullptr);
    ~SplashForm() override;

    static constexpr int kClientWidth = face::Placement::kSplashClient.width;
    static constexpr int kClientHeight = face::Placement::kSplashClient.height;

    static QUrl homePage();
    static QUrl mailAddress();

    // The menu with the About, document, reset and Exit items. Its shortcuts are bound to
    // the menu itself, never application-wide: the window that pops it up dispatches them.
    QMenu* popupMenu() const;

    // The first activation of the device window calls this to bring the splash above it.
    // Does nothing once PLAY has been pressed.
    void bringUp();

    // True once PLAY has been pressed: from then on the window never shows again.
    bool isRetired() const { return retired_; }

    void setVisible(bool visible) override;

    // Shown at a whole multiple of its size, as the device window is (1 to 4).
    void setZoom(int zoom) { zoom_.apply(zoom); }
    int zoom() const { return zoom_.zoom(); }

public slots:
    void Puls_PlayClick();
    void La_HttpClick();
    void La_EmailClick();
    void PM_1AboutClick();
    void PM_3ReadmeClick();
    void PM_4WhatsnewClick();
    void PM_6InstructClick();
    void PM_8HiscoreClick();
    void PM_10ExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void buildMenu();
    void openDocument(const QString& relativePath);

    QPointer<QWidget> deviceWindow_;
    QPointer<AboutForm> about_;
    std::function<void()> resetHiScores_;
    ShellOpener* opener_;
    std::unique_ptr<QMenu> menu_;
    bool centred_ = false;
    bool retired_ = false;
    DialogZoom zoom_{this};  // last: it takes the parts as built
};

}  // namespace quillfin::dialogs
