// Lcd: the shown/hidden state of every catalogue element and the pictures of the digit places.
// The lit state of a segment is game state too: the game asks it where the fish are.
#pragma once

#include "lcd/Catalogue.h"

#include <array>
#include <functional>
#include <string>

namespace quillfin::lcd {

class Lcd {
public:
    static constexpr int kNoGlyph = -1;

    // Called with an element's rectangle whenever its look really changes.
    using ChangeListener = std::function<void(const Rect&)>;

    Lcd();

    bool lit(Element e) const { return shown_[static_cast<std::size_t>(e)]; }
    void setLit(Element e, bool lit);

    // The glyph (0..9) a digit place shows, or kNoGlyph when it is empty.
    int picture(Element place) const { return glyph_[static_cast<std::size_t>(place)]; }
    void setPicture(Element place, int glyph);

    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // The lit segments and digit places, by name in stacking order, with the digit shown
    // ("Im_NumPos2=7", "Im_NumPos2=_" for an empty lit place): a compact trace for tests.
    std::string describeLit() const;

private:
    void changed(Element e)
    {
        if (listener_)
            listener_(rectOf(e));
    }

    std::array<bool, kElementCount> shown_{};
    std::array<signed char, kElementCount> glyph_{};
    ChangeListener listener_;
};

}  // namespace quillfin::lcd
