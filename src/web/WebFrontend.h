// WebFrontend: what the shared face asks of the page's window (moveBy(dx, dy), openMenu(atPointer),
// menuCommand(name), toggleMute() of the page's webHost). Points are canvas pixels; the page's
// one thread.
#pragma once

#include "face/Frontend.h"

#include <emscripten/val.h>

namespace quillfin::web {

// The page has no window-system drag and sizes the canvas to fit by itself.
class WebFrontend final : public face::Frontend {
public:
    explicit WebFrontend(emscripten::val page) : page_(std::move(page)) {}

    void moveWindowBy(int dx, int dy) override;
    void openMenu(bool atPointer) override;
    void runMenuCommand(face::MenuCommand command) override;
    void zoomChanged(int) override {}
    void toggleMute() override;

private:
    emscripten::val page_;
};

}  // namespace quillfin::web
