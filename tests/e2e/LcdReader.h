#pragma once

#include "lcd/Catalogue.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

namespace quillfin::e2e {

// One screenshot of the desktop with the device window's top-left corner on it and the moments
// (ms on the test's steady clock) the shot was asked for and received: the X server took it
// somewhere in between.
struct Shot {
    QImage image;
    QPoint origin;
    qint64 startedMs = 0;
    qint64 endedMs = 0;
};

// Reads the LCD off a screenshot by the program's own pictures. A segment is lit when the black
// pixels of its picture are black on the screen; it is dark when the pixels that only it can
// blacken (no other element's picture and no dark spot of the face share them) are not black.
// Between the two a segment is neither: the screen shows something the device never draws.
// A digit place shows the glyph whose bars match the black pixels of the place, or nothing.
class LcdReader {
public:
    static constexpr int kBlank = -1;
    static constexpr int kUnreadable = -2;

    // The pictures are loaded once, from the embedded :/assets/ of the program itself.
    static const LcdReader& instance();

    // Share of the element's black pixels that are black on the screen (0 to 1).
    double blackShare(const Shot& shot, lcd::Element e) const;
    bool lit(const Shot& shot, lcd::Element e) const;
    bool dark(const Shot& shot, lcd::Element e) const;
    // Digit place 1..4: 0..9, kBlank or kUnreadable.
    int digit(const Shot& shot, int place) const;
    // The four places as text: a digit, ' ' for blank, '?' for unreadable.
    QString number(const Shot& shot) const;
    // The three-digit score on places 2..4, or -1 when they show none.
    int score(const Shot& shot) const;
    // Every lit segment and the number, for failure messages.
    QString describe(const Shot& shot) const;

    // What a player watches. The fisherman's place 1..3, or 0 when not exactly one place shows
    // him; how many miss marks show; the line a fish is about to bite at, 1..3 (a fish at a
    // hook first, else one a move below it; the lowest line of those), or 0.
    int fishermanPlace(const Shot& shot) const;
    int missesShown(const Shot& shot) const;
    int lineAboutToBite(const Shot& shot) const;

private:
    LcdReader();

    struct Mask {
        std::vector<QPoint> black;      // window coordinates
        std::vector<QPoint> exclusive;  // the subset only this element blackens
    };
    struct PlaceMask {
        std::vector<QPoint> pixels;                    // window coordinates of the bars this place can show
        std::array<std::vector<bool>, 10> glyphBlack;  // per glyph, per entry of pixels
    };

    static bool screenBlack(const Shot& shot, QPoint windowPos);
    double share(const Shot& shot, const std::vector<QPoint>& pixels) const;

    std::array<Mask, lcd::kElementCount> masks_;
    std::array<PlaceMask, 4> places_;
};

}  // namespace quillfin::e2e
