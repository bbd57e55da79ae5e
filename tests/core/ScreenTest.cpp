// The three screen patterns, the miss markers and the shared entry cell.
#include "lcd/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace quillfin::lcd;

namespace {

// Same stands for whatever state the element had before the pattern ran. Because the patterns are
// tried from an all-dark and an all-lit start, Same passes only if the pattern leaves the element
// alone in both runs.
enum class Want { Lit, Dark, Same };

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { tables.Fill(); }

    // Every segment and digit place lit or dark, every place showing glyph 8.
    void setEverything(bool lit)
    {
        // Elements of other kinds are left as they are, and the pattern check skips the same
        // kinds.
        for (const auto& e : kCatalogue) {
            if (e.kind == Kind::Segment || e.kind == Kind::DigitPlace)
                lcd.setLit(e.id, lit);
            // Glyph 8 is the known starting picture. No pattern in the table expects 8 as its own
            // result, so a place that still shows 8 was not given a new picture.
            if (e.kind == Kind::DigitPlace)
                lcd.setPicture(e.id, 8);
        }
    }

    Lcd lcd;
    SegmentTables tables;
    // Takes lcd and tables, so it has to be declared after both. The constructor body fills the
    // tables only once all three members exist.
    Screen screen{lcd, tables};
};

using Pattern = void (Screen::*)();

struct PatternCase {
    const char* name;
    Pattern apply;
    // Index 0 belongs to NumPos1, while tables.NumPos is indexed from 1.
    std::vector<int> pictures;            // NumPos1..4; -2 = unchanged
    // Keys are compared with the catalogue's names as plain text. A key that matches no name is
    // never looked up, and the element it was meant for is silently held to `rest`.
    std::map<std::string, Want> differs;  // every other segment: `rest`
    Want rest;
};

const std::vector<PatternCase>& cases()
{
    static const std::vector<PatternCase> all = {
        {"RiempiSchermo",
         &Screen::RiempiSchermo,
         {1, 2, 0, 0},
         {{"Im_NumPos1", Want::Same},
          {"Im_TimePM", Want::Dark},
          {"Im_GameA", Want::Dark},
          {"Im_GameB", Want::Dark},
          {"Im_Fish32", Want::Dark},
          {"Im_Fish32A", Want::Dark},
          {"Im_Fish1Got", Want::Dark},
          {"Im_Fish2Got", Want::Dark},
          {"Im_Fish3Got", Want::Dark}},
         Want::Lit},
        {"SvuotaSchermo",
         &Screen::SvuotaSchermo,
         {-1, -1, -1, -1},
         {{"Im_NumPos1", Want::Same},
          {"Im_NumPos2", Want::Same},
          {"Im_NumPos3", Want::Same},
          {"Im_NumPos4", Want::Same}},
         Want::Dark},
        {"PreparaSchermo",
         &Screen::PreparaSchermo,
         {-2, -2, -2, -2},
         {{"Im_NumPos1", Want::Same},
          {"Im_NumPos2", Want::Lit},
          {"Im_NumPos3", Want::Lit},
          {"Im_NumPos4", Want::Lit},
          {"Im_TimeAM", Want::Same},
          {"Im_TimePM", Want::Same},
          {"Im_TimePP", Want::Lit},
          {"Im_Note", Want::Lit},
          {"Im_Stick1", Want::Lit},
          {"Im_Stick2", Want::Lit},
          {"Im_Stick3", Want::Lit}},
         Want::Dark},
    };
    return all;
}

// Takes the whole catalogue as the reference, so a pattern that touches an element nobody listed
// fails as well.
TEST_F(ScreenTest, PatternsGiveTheirResultingStatesFromAnyStart)
{
    for (const PatternCase& c : cases()) {
        for (bool start : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (start ? " from all lit" : " from all dark"));
            setEverything(start);
            (screen.*c.apply)();
            for (const auto& e : kCatalogue) {
                if (e.kind != Kind::Segment && e.kind != Kind::DigitPlace)
                    continue;
                const auto it = c.differs.find(std::string(e.name));
                const Want want = it == c.differs.end() ? c.rest : it->second;
                // SvuotaSchermo from all lit, for example: Im_NumPos2 is listed as Same and must
                // stay lit, while Im_Fish0 is not listed, takes `rest` and must be dark.
                const bool expected = want == Want::Same ? start : want == Want::Lit;
                EXPECT_EQ(lcd.lit(e.id), expected) << e.name;
            }
            for (int i = 1; i <= 4; ++i) {
                // For PreparaSchermo the -2 becomes 8, the glyph setEverything put there.
                const int want = c.pictures[i - 1] == -2 ? 8 : c.pictures[i - 1];
                EXPECT_EQ(lcd.picture(tables.NumPos[i]), want) << "NumPos" << i;
            }
        }
    }
}

TEST_F(ScreenTest, MostraMissLightsExactlyTheFirstMissCountMarkers)
{
    for (int n = 0; n <= 3; ++n) {
        // Both starts are needed. With n = 1 the dark start shows that marker 1 is switched on,
        // the lit start that markers 2 and 3 are switched off.
        for (bool start : {false, true}) {
            for (int i = 1; i <= 3; ++i)
                lcd.setLit(tables.MissSeg[i], start);
            screen.MostraMiss(n);
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(lcd.lit(tables.MissSeg[i]), i <= n) << "MissCount " << n << " marker " << i;
        }
    }
}

// Column 0 of the three lanes names one shared element, so a change made through one lane is seen
// through the others.
TEST(SegmentTables, EntryCellIsOneElementInEveryLane)
{
    Lcd lcd;
    SegmentTables t;
    t.Fill();
    lcd.setLit(t.FishSeg[1][0], true);
    lcd.setLit(t.FishSeg[2][0], false);
    // Lit through lane 1 and then darkened through lane 2: with a separate element per lane, this
    // one would still be lit.
    EXPECT_FALSE(lcd.lit(t.FishSeg[1][0]));
    EXPECT_FALSE(lcd.lit(t.FishSeg[3][0]));
    // The top cell of lane l is column l + 2.
    EXPECT_EQ(t.FishSeg[1][3], Element::Im_Fish13);
    EXPECT_EQ(t.FishSeg[2][4], Element::Im_Fish24);
    EXPECT_EQ(t.FishSeg[3][5], Element::Im_Fish35);
}

// The listener gets the changed element's rectangle, once per real change and in the order of the
// changes. Five calls here give two reports, since the second 7 repeats the glyph already shown.
TEST(Lcd, OnlyRealChangesAreReported)
{
    Lcd lcd;
    std::vector<Rect> reported;
    lcd.setChangeListener([&](const Rect& r) { reported.push_back(r); });
    lcd.setLit(Element::Im_Fish0, false);                // already dark
    lcd.setPicture(Element::Im_NumPos2, Lcd::kNoGlyph);  // already empty
    EXPECT_TRUE(reported.empty());
    lcd.setLit(Element::Im_Fish0, true);
    lcd.setPicture(Element::Im_NumPos2, 7);
    lcd.setPicture(Element::Im_NumPos2, 7);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], rectOf(Element::Im_Fish0));
    EXPECT_EQ(reported[1], rectOf(Element::Im_NumPos2));
}

TEST(Lcd, StartsWithSegmentsDarkPlacesShownAndEmptyGlyphsHidden)
{
    Lcd lcd;
    for (const auto& e : kCatalogue) {
        // Digit places count as lit from the start although they hold no glyph; their emptiness
        // shows only in picture().
        const bool shown = e.kind != Kind::Segment && e.kind != Kind::Glyph;
        EXPECT_EQ(lcd.lit(e.id), shown) << e.name;
        if (e.kind == Kind::DigitPlace) {
            EXPECT_EQ(lcd.picture(e.id), Lcd::kNoGlyph) << e.name;
        }
    }
}

}  // namespace
