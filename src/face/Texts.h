// Texts: every word the program shows outside the device's own boxes, written once for every
// frontend: captions, title and version, the about lines, the addresses.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillfin::face {

struct Texts {
    // The program's title, as the splash and the device's boxes name it.
    static std::string_view title();
    // The device window's caption (task bars, window lists).
    static constexpr std::string_view kWindowCaption = "Quillfin Simulator";
    static constexpr std::string_view kSplashCaption = "About Quillfin...";
    static constexpr std::string_view kAboutCaption = "About the author...";
    static constexpr std::string_view kPlay = "- PLAY -";
    // The program's version, the build's own ("1.01"), and the splash's line for it.
    static std::string_view version();
    static std::string versionLine();

    static constexpr std::string_view kHomePage = "https://quillfin.example.org/";
    static constexpr std::string_view kMailAddress = "mailto:team@quillfin.example.org";

    // The about window's lines: what is asked, and the answer.
    struct AboutLine {
        std::string_view question;
        std::string_view answer;
    };
    static constexpr std::array<AboutLine, 5> kAboutLines{{
        {"My real name:", "The Quillfin team"},
        {"My birthplace:", "Brenlow workshop"},
        {"My birth date:", "2026"},
        {"My current occupation:", "Simulator makers"},
        {"My hobby:", "Pocket LCD games"},
    }};

    // The box of a start whose sounds cannot be played: its caption and its words.
    static std::string_view soundFailureCaption();
    static std::string_view soundFailure();
};

}  // namespace quillfin::face
