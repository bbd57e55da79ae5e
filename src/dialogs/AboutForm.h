#pragma once

#include "dialogs/DialogZoom.h"

#include <QWidget>

namespace quillfin::dialogs {

// The "About the author..." window: the maker's banner and five lines about the people behind
// the program. It lives for the whole run; its close button only hides it, and the next
// showAbout() brings it back where the user left it.
class AboutForm final : public QWidget {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);

    static constexpr int kClientWidth = 275;
    static constexpr int kClientHeight = 224;

    // Shown at a whole multiple of its size, as the device window is (1 to 4).
    void setZoom(int zoom) { zoom_.apply(zoom); }
    int zoom() const { return zoom_.zoom(); }

public slots:
    // Shows the window (at the screen's top-left corner the first time), raises it and gives
    // it the keyboard. Not modal: the device keeps running behind it.
    void showAbout();

private:
    bool placed_ = false;
    DialogZoom zoom_{this};  // last: it takes the parts as built
};

} // namespace quillfin::dialogs
