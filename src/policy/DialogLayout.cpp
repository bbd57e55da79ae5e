#include "policy/DialogLayout.h"

#include "face/Placement.h"

#include <array>

namespace quillfin::policy {

namespace {

using Window = DialogLayout::Window;

constexpr std::array kBoxes{
#define QUILLFIN_BOX(window, name, left, top, width, height) \
    DialogLayout::Box{Window::window, #name, left, top, width, height},
#include "policy/DialogBoxes.inc"
#undef QUILLFIN_BOX
};

}  // namespace

std::span<const DialogLayout::Box> DialogLayout::boxes()
{
    return kBoxes;
}

std::optional<DialogLayout::Box> DialogLayout::box(std::string_view name, int zoom)
{
    // The windows grow with the device, every length a whole multiple of its own.
    const int z = face::Placement::clampZoom(zoom);
    for (const Box& b : kBoxes) {
        if (b.name == name)
            return Box{b.window, b.name, b.left * z, b.top * z, b.width * z, b.height * z};
    }
    return std::nullopt;
}

}  // namespace quillfin::policy
