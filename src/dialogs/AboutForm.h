// AboutForm: the "About the author..." window, made once and hidden, never destroyed, between
// showings. Client area in pixels at zoom 1.
#pragma once

#include "dialogs/DialogZoom.h"
#include "face/Placement.h"

#include <QWidget>

namespace quillfin::dialogs {

// The "About the author..." window: the maker's banner and five lines about the people behind
// the program. It lives for the whole run; its close button only hides it, and the next
// showAbout() brings it back where the user left it. Esc and Alt+F4 close it too.
class AboutForm final : public QWidget {
    Q_OBJECT
public:
    // When the banner and the lines are made: at once, or by build(), which the first
    // showAbout() calls if nobody did before. The program makes the window at start-up and its
    // contents once the start window is on the screen, which so need not wait for their fonts.
    enum class Contents { Now, Later };
    explicit AboutForm(QWidget* parent = nullptr, Contents contents = Contents::Now);

    // Makes the banner and the lines, once.
    void build();
    bool built() const { return built_; }

    static constexpr int kClientWidth = face::Placement::kAboutClient.width;
    static constexpr int kClientHeight = face::Placement::kAboutClient.height;

    // Shown at a whole multiple of its size, as the device window is (1 to 4); taken up by
    // build() when it comes before.
    void setZoom(int zoom);
    int zoom() const { return built_ ? zoom_.zoom() : pendingZoom_; }

    // The window that gets the keyboard back when this one is closed (the device window, whose
    // keys a player expects to work again at once).
    void setKeyboardReturn(QWidget* window) { keyboardReturn_ = window; }

public slots:
    // Shows the window (at the screen's top-left corner the first time), raises it and gives
    // it the keyboard. Not modal: the device keeps running behind it.
    void showAbout();

protected:
    // Esc and Alt+F4 close it on every desktop, also where no window manager offers a close.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    face::Placement::AboutPlace place_;
    QWidget* keyboardReturn_ = nullptr;
    bool built_ = false;
    int pendingZoom_ = 1;
    DialogZoom zoom_{this};  // last: it takes the parts as built
};

}  // namespace quillfin::dialogs
