// OwnTitleBars: the dialogs draw their own title bars (as on Wayland), or not, for as long as
// an object of it lives.
#pragma once

#include "dialogs/TitleBar.h"

class OwnTitleBars {
public:
    explicit OwnTitleBars(bool use) { quillfin::dialogs::TitleBar::setInUse(use); }
    ~OwnTitleBars() { quillfin::dialogs::TitleBar::setInUse(std::nullopt); }
    OwnTitleBars(const OwnTitleBars&) = delete;
    OwnTitleBars& operator=(const OwnTitleBars&) = delete;
};
