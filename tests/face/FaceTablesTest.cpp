// The face's tables: what is drawn and how, the looks, the menu model, placement and texts.
#include "../core/DeviceFixture.h"

#include "face/DrawList.h"
#include "face/Looks.h"
#include "face/Menu.h"
#include "face/Placement.h"
#include "face/Texts.h"

#include <algorithm>

using namespace quillfin;
using namespace quillfin::testing;
using E = lcd::Element;

namespace {

// Checks the picture list built from a running device's LCD, then the tables for cursors and
// hints, the menu, window placement and fixed texts. The draw-list tests share this fixture: they
// change the LCD first, by lighting segments or starting a game, and then call list(), whose
// result describes the LCD at the moment of the call. The other tests need no device and call the
// face functions directly, mostly by running a table of cases through one loop.
class DrawListTest : public DeviceTest {
protected:
    std::vector<face::Draw> list() const { return face::drawList(device.lcd()); }
    static bool has(const std::vector<face::Draw>& l, E e)
    {
        return std::any_of(l.begin(), l.end(), [&](const face::Draw& d) { return d.picture == e; });
    }
};

TEST_F(DrawListTest, TheFaceFirstThenLitPicturesInStackingOrder)
{
    light(E::Im_Man2);
    light(E::Im_Fish35);
    light(E::Im_Fish11, false);
    const auto l = list();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.front().picture, E::Im_Base);
    EXPECT_FALSE(l.front().seeThroughWhite) << "the face is opaque";
    EXPECT_TRUE(has(l, E::Im_Man2));
    EXPECT_TRUE(has(l, E::Im_Fish35));
    EXPECT_FALSE(has(l, E::Im_Fish11)) << "a dark segment is not drawn";
    EXPECT_FALSE(has(l, E::Im_SchermoTop)) << "the overlay paints nothing";
    EXPECT_FALSE(has(l, E::Puls_Alarm)) << "the alarm area has no picture";
    std::vector<int> order;
    for (const face::Draw& d : l) {
        // Glyphs stay out of the order check: a digit place lists the glyph it shows, such as
        // Im_Num0 at the rectangle of Im_NumPos4, so the index found there is the glyph's and not
        // the place's.
        if (lcd::kCatalogue[static_cast<std::size_t>(lcd::index(d.picture))].kind != lcd::Kind::Glyph)
            order.push_back(lcd::index(d.picture));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "stacking order, bottom first";
    const auto man = std::find_if(l.begin(), l.end(), [](const face::Draw& d) { return d.picture == E::Im_Man2; });
    EXPECT_TRUE(man->seeThroughWhite) << "a segment's white is see-through";
    EXPECT_EQ(man->at, lcd::rectOf(E::Im_Man2));
    const auto time = std::find_if(l.begin(), l.end(), [](const face::Draw& d) { return d.picture == E::Puls_Time; });
    // The test body never lights Puls_Time, yet it must be listed. Fatal, since the next line
    // dereferences the iterator.
    ASSERT_NE(time, l.end());
    EXPECT_FALSE(time->seeThroughWhite) << "a button's picture is opaque";
}

TEST_F(DrawListTest, ADigitPlaceDrawsTheGlyphItShowsAtItsOwnPlace)
{
    startGame(game::Key::Left);
    // One character per place: the leading blank belongs to Im_NumPos1 and the last zero to
    // Im_NumPos4. Both checks below rest on this, so a different number stops the test.
    ASSERT_EQ(number(), " 000");
    const auto l = list();
    const lcd::Rect place4 = lcd::rectOf(E::Im_NumPos4);
    // Searched by rectangle, because three places show the same Im_Num0 and only the position
    // tells them apart.
    const auto at4 = std::find_if(l.begin(), l.end(), [&](const face::Draw& d) { return d.at == place4; });
    ASSERT_NE(at4, l.end());
    EXPECT_EQ(at4->picture, E::Im_Num0);
    EXPECT_TRUE(at4->seeThroughWhite);
    const lcd::Rect place1 = lcd::rectOf(E::Im_NumPos1);
    EXPECT_TRUE(std::none_of(l.begin(), l.end(), [&](const face::Draw& d) { return d.at == place1; }))
        << "a blank place draws nothing";
}

TEST(FaceLooks, ButtonsShowAHandOrAQuestionAndAHint)
{
    const struct {
        E element;
        std::optional<face::Cursor> cursor;
    } cases[] = {
        {E::Puls_Time, face::Cursor::Hand},  {E::Puls_ACL, face::Cursor::Hand},   {E::Puls_Left, face::Cursor::Help},
        {E::Puls_Right, face::Cursor::Help}, {E::Puls_Alarm, face::Cursor::Help}, {E::Im_Base, std::nullopt},
        {E::Im_SchermoTop, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<face::Look> look = face::lookOf(c.element);
        // Folds "no look" and the look's cursor into one optional, so a look missing from a button
        // fails just as one appearing on Im_Base does.
        EXPECT_EQ(look ? std::optional(look->cursor) : std::nullopt, c.cursor)
            << lcd::kCatalogue[static_cast<std::size_t>(lcd::index(c.element))].name;
        if (look) {
            EXPECT_FALSE(look->hint.empty());
        }
    }
    // Puls_Alarm is absent from the draw list but still has a cursor and a hint.
    EXPECT_EQ(face::lookOf(E::Puls_Alarm)->hint, "Button disabled");
}

TEST(FaceMenu, ShortcutsFindTheirItemsAndEveryCommandHasOne)
{
    const struct {
        face::KeyCode key;
        int modifiers;
        const char* item;  // nullptr: none
    } cases[] = {
        {face::KeyCode::F1, 0, "PM_1About"},     {face::KeyCode::F2, 0, "PM_3Readme"},
        {face::KeyCode::F3, 0, "PM_4Whatsnew"},  {face::KeyCode::F4, 0, "PM_6Instruct"},
        {face::KeyCode::Escape, 0, "PM_10Exit"}, {face::KeyCode::F1, face::kControl, nullptr},
        {face::KeyCode::Left, 0, nullptr},       {face::KeyCode::Other, 0, nullptr},
    };
    for (const auto& c : cases) {
        const face::MenuItem* item = face::Menu::itemForKey(c.key, c.modifiers);
        // A null on either side becomes "none", since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(item ? std::string(item->name) : std::string("none"), c.item ? c.item : "none");
    }
    // ResetHiScores is reached by none of the keys above, so its item is checked only through this
    // lookup by command.
    for (const auto command : {face::MenuCommand::About, face::MenuCommand::Readme, face::MenuCommand::Whatsnew,
                               face::MenuCommand::Manual, face::MenuCommand::ResetHiScores, face::MenuCommand::Exit}) {
        const face::MenuItem* item = face::Menu::itemFor(command);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->command, command);
        EXPECT_FALSE(item->caption.empty());
    }
    // A disabled item is still found by its command, so callers have to look at enabled
    // themselves.
    EXPECT_FALSE(face::Menu::itemFor(face::MenuCommand::Manual)->enabled) << "there is no manual program";
    EXPECT_EQ(face::Menu::shortcutText(face::KeyCode::Escape), "Esc");
}

TEST(FacePlacement, CentredWithTheSpareRoomRoundedDownAndNeverOffTheCorner)
{
    // Each axis is half the spare room, rounded down, and at least 0. For 1024 x 768 and 611 x
    // 319, 413 / 2 gives 206 and 449 / 2 gives 224. For 600 x 480 the width falls 11 short and
    // gives 0, while the height still centres at 161 / 2 = 80.
    const struct {
        face::Size area;
        face::Size window;
        face::Point expected;
    } cases[] = {
        // The device window on the usual screens.
        {{1024, 768}, {611, 319}, {206, 224}},
        {{800, 600}, {611, 319}, {94, 140}},
        {{1025, 769}, {611, 319}, {207, 225}},
        // Narrower or lower than the window: pinned to the area's edge, axis by axis.
        {{600, 480}, {611, 319}, {0, 80}},
        {{610, 300}, {611, 319}, {0, 0}},
        {{800, 600}, {1222, 638}, {0, 0}},
        {{611, 319}, {611, 319}, {0, 0}},
        // The splash window.
        {{1024, 768}, {269, 293}, {377, 237}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(face::Placement::centredOrigin(c.area, c.window), c.expected);

    face::Placement::AboutPlace about;
    // The object remembers that it has been shown: the same argument gives the corner on the first
    // call and the point itself on the second, so these two lines cannot be swapped.
    EXPECT_EQ(about.showAt({300, 200}), (face::Point{0, 0})) << "first at the corner";
    EXPECT_EQ(about.showAt({300, 200}), (face::Point{300, 200})) << "then where it was left";
    // The inputs must stay outside the limits to test anything: 9 has to lie above kMaxZoom and 0
    // below kMinZoom.
    EXPECT_EQ(face::Placement::clampZoom(9), face::Placement::kMaxZoom);
    EXPECT_EQ(face::Placement::clampZoom(0), face::Placement::kMinZoom);
}

// The words are used exactly as written, and the version is the one the project declares, as
// the build hands it to this test by a road of its own.
TEST(FaceTexts, TheTitleAndBoxesAreWordForWordAndTheVersionIsTheProjects)
{
    EXPECT_EQ(face::Texts::title(), "Quillfin (Horvik) Simulator");
    EXPECT_EQ(face::Texts::soundFailureCaption(), "Error");
    EXPECT_EQ(face::Texts::soundFailure(), "Sound folder is not properly installed. Read instructions then reinstall.");
    EXPECT_EQ(face::Texts::version(), QUILLFIN_PROJECT_VERSION);
    // Adjacent literals are joined at compile time, so the macro must expand to a quoted string.
    EXPECT_EQ(face::Texts::versionLine(), "Version " QUILLFIN_PROJECT_VERSION);
}

}  // namespace
