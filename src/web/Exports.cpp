// The page's calls into the device, named and typed (embind): the module the page's script
// creates (createQuillfinCore) carries them as its own functions, and the enums by name
// (core.Cursor.Hand, core.Kind.Segment). Points are canvas pixels (device pixels at zoom 1),
// rectangles {left, top, width, height}, times milliseconds. The DOM's own numbers pass unchanged where
// the DOM defines them: a pointer's id, its `button` (0 left, 1 middle, 2 right) and `buttons`
// (bits 1 left, 2 right, 4 middle). Everything runs on the page's one thread.
#include "face/DrawList.h"
#include "face/Looks.h"
#include "face/Menu.h"
#include "face/Placement.h"
#include "face/RoomZoom.h"
#include "face/Texts.h"
#include "face/TouchAreas.h"
#include "lcd/Catalogue.h"
#include "web/WebPage.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillfin;
using emscripten::val;

// The modifier keys held with a key, as KeyboardEvent has them.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;
};

// The look under a free pointer.
struct PointerLook {
    face::Cursor cursor = face::Cursor::Arrow;
    std::string hint;
};

// The page lives as long as its document; its device is made once.
std::unique_ptr<web::WebPage> page;

// The keys' touch areas last placed, kept until the zoom changes. They depend on no device, so
// they are there before start() (the page's tests place them in a module of their own).
std::vector<face::TouchAreas::Area> touchAreas;

std::string text(std::string_view s)
{
    return std::string(s);
}

face::Button buttonOf(int domButton)
{
    return domButton == 0   ? face::Button::Left
           : domButton == 1 ? face::Button::Middle
           : domButton == 2 ? face::Button::Right
                            : face::Button::None;
}

// The DOM's `buttons` bits are the face's own numbering.
int heldOf(int domButtons)
{
    return domButtons & (face::kHeldLeft | face::kHeldRight | face::kHeldMiddle);
}

face::PointerKind kindOf(bool touch)
{
    return touch ? face::PointerKind::Touch : face::PointerKind::Mouse;
}

// DOM key names (KeyboardEvent.key) as the face knows them.
face::KeyCode keyOf(std::string_view key)
{
    struct Named {
        std::string_view name;
        face::KeyCode code;
    };
    static constexpr Named kKeys[] = {
        {"ArrowLeft", face::KeyCode::Left},
        {"ArrowRight", face::KeyCode::Right},
        {"F1", face::KeyCode::F1},
        {"F2", face::KeyCode::F2},
        {"F3", face::KeyCode::F3},
        {"F4", face::KeyCode::F4},
        {"F10", face::KeyCode::F10},
        {"Escape", face::KeyCode::Escape},
        {"ContextMenu", face::KeyCode::MenuKey},
        {"m", face::KeyCode::M},
        {"M", face::KeyCode::M},
        {"t", face::KeyCode::T},
        {"T", face::KeyCode::T},
        {"a", face::KeyCode::A},
        {"A", face::KeyCode::A},
        {"p", face::KeyCode::P},
        {"P", face::KeyCode::P},
        {"ArrowUp", face::KeyCode::Up},
        {"ArrowDown", face::KeyCode::Down},
        {"+", face::KeyCode::Plus},
        {"=", face::KeyCode::Equal},
        {"-", face::KeyCode::Minus},
        {"0", face::KeyCode::Zero},
    };
    for (const Named& k : kKeys) {
        if (k.name == key)
            return k.code;
    }
    return face::KeyCode::Other;
}

int modifiersOf(const KeyModifiers& m)
{
    return (m.shift ? face::kShift : 0) | (m.control ? face::kControl : 0) | (m.alt ? face::kAlt : 0)
           | (m.meta ? face::kMeta : 0);
}

// --- the device ------------------------------------------------------------------------------

void start(val webHost)
{
    if (!page)
        page = std::make_unique<web::WebPage>(webHost);
}

bool takeChanged()
{
    return page->takeChanged();
}

// By the face's one key rule: key is KeyboardEvent.key, repeat its repeat flag.
void keyDown(const std::string& key, const KeyModifiers& modifiers, bool repeat)
{
    page->face().keyDown(keyOf(key), modifiersOf(modifiers), repeat);
}
void keyUp(const std::string& key, bool repeat)
{
    page->face().keyUp(keyOf(key), repeat);
}
// The page lost the keyboard: the keys still down come up.
void focusLost()
{
    page->face().focusLost();
}

// (x, y) rounded down; touch for a finger or pen. Whether an element took the press.
bool pointerDown(int pointer, int x, int y, int button, int buttons, bool touch)
{
    return page->face().press(pointer, x, y, buttonOf(button), heldOf(buttons), kindOf(touch));
}
// Whether the move belonged to a press; else the page shows lookAt().
bool pointerMove(int pointer, int x, int y, int buttons)
{
    return page->face().move(pointer, x, y, heldOf(buttons));
}
void pointerUp(int pointer, int x, int y, int button, int buttons, bool touch, bool cancelled)
{
    page->face().release(pointer, x, y, buttonOf(button), heldOf(buttons), kindOf(touch), cancelled);
}
// A finger held still on the face opens the menu (the page times it).
bool longPressOpensMenu(int pointer)
{
    return page->face().longPressOpensMenu(pointer);
}
void longPressed(int pointer)
{
    page->face().longPressed(pointer);
}
PointerLook lookAt(int x, int y)
{
    const std::optional<face::Look> look = page->face().lookAt(x, y);
    return look ? PointerLook{look->cursor, text(look->hint)} : PointerLook{};
}

void resetHiScores()
{
    page->device().PM_8HiscoreClick();
}

// The page's timer went off, or the page is shown again after the browser held its timers
// back: runs what is due and arms again (webHost.armWake).
void wake()
{
    page->wakeUp().wake();
}
// The program has ended: the device's timers run no more.
void stopWakes()
{
    page->wakeUp().stop();
}

// What to draw, bottom first: [{element, rect, seeThroughWhite}], element the catalogue index
// of the picture drawn (a glyph, for a digit place).
val drawList()
{
    val list = val::array();
    for (const face::Draw& d : face::drawList(page->device().lcd())) {
        val draw = val::object();
        draw.set("element", lcd::index(d.picture));
        draw.set("rect", d.at);
        draw.set("seeThroughWhite", d.seeThroughWhite);
        list.call<void>("push", draw);
    }
    return list;
}
bool lit(int element)
{
    return page->device().lcd().lit(static_cast<lcd::Element>(element));
}
// The glyph a digit place shows (0 to 9), or -1.
int glyph(int element)
{
    return page->device().lcd().picture(static_cast<lcd::Element>(element));
}

// --- a game kept while the page is away ----------------------------------------------------

// The page goes out of sight: a game in progress pauses, and its state comes back as text to
// keep in the browser's storage; "" when no game is in progress (nothing to keep).
std::string pageHidden()
{
    const std::optional<game::SaveState::Block> block = page->hidden();
    if (!block)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : *block) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}
// A game kept by pageHidden() is played on, paused; false (and nothing changed) when the text
// is not such a state, e.g. one of another version of the program.
bool resumeSavedGame(const std::string& text)
{
    const auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (text.size() % 2 != 0)
        return false;
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        block.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return !page->resumeSaved(block);
}
bool paused()
{
    return page->playControl().paused();
}

// --- the catalogue, the menu, the texts and the placement rules, for every frontend alike ----

// [{name, kind, rect, hasPicture, seeThrough}] in stacking order, indexed as the elements are.
val catalogue()
{
    val list = val::array();
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        val element = val::object();
        element.set("name", text(e.name));
        element.set("kind", e.kind);
        element.set("rect", e.rect);
        element.set("hasPicture", face::hasPicture(e.kind));
        element.set("seeThrough", face::whiteIsSeeThrough(e.kind));
        list.call<void>("push", element);
    }
    return list;
}

// [{name, caption, shortcut, document, enabled, isDefault}]: caption empty for a separator,
// shortcut as written ("" none), document the one the item opens relative to the page ("" none).
val menuItems()
{
    val list = val::array();
    for (const face::MenuItem& item : face::Menu::kItems) {
        val entry = val::object();
        entry.set("name", text(item.name));
        entry.set("caption", text(item.caption));
        entry.set("shortcut", text(face::Menu::shortcutText(item.shortcut)));
        entry.set("document", text(face::Menu::documentOf(item.command).value_or(std::string_view())));
        entry.set("enabled", item.enabled);
        entry.set("isDefault", item.isDefault);
        list.call<void>("push", entry);
    }
    return list;
}

val texts()
{
    val t = val::object();
    t.set("title", text(face::Texts::title()));
    t.set("windowCaption", text(face::Texts::kWindowCaption));
    t.set("splashCaption", text(face::Texts::kSplashCaption));
    t.set("aboutCaption", text(face::Texts::kAboutCaption));
    t.set("play", text(face::Texts::kPlay));
    t.set("homePage", text(face::Texts::kHomePage));
    t.set("mailAddress", text(face::Texts::kMailAddress));
    t.set("versionLine", face::Texts::versionLine());
    val lines = val::array();
    for (const face::Texts::AboutLine& line : face::Texts::kAboutLines) {
        val l = val::object();
        l.set("question", text(line.question));
        l.set("answer", text(line.answer));
        lines.call<void>("push", l);
    }
    t.set("aboutLines", lines);
    return t;
}

// The about window is shown again, last left at left: where it goes now.
face::Point aboutShown(const face::Point& left)
{
    return page->aboutShown(left);
}
// Where a box sits centred in an area.
face::Point centred(const face::Size& area, const face::Size& box)
{
    return face::Placement::centredOrigin(area, box);
}

// The zoom the device is shown at in a room of (width, height) screen pixels.
double shownZoom(double width, double height)
{
    return face::RoomZoom::shown({width, height});
}
// The whole zoom whose pictures the face and keys are drawn from at a shown zoom.
int pictureZoom(double shown)
{
    return face::RoomZoom::pictures(shown);
}
// Places the keys' touch areas, each at least leastSize device pixels each way:
// [{element, rect}], element the key's catalogue index.
val placeTouchAreas(double leastSize)
{
    touchAreas = face::TouchAreas::ofDevice(leastSize);
    val list = val::array();
    for (const face::TouchAreas::Area& a : touchAreas) {
        val area = val::object();
        area.set("element", lcd::index(a.key));
        area.set("rect", a.rect);
        list.call<void>("push", area);
    }
    return list;
}
// The key (its element) whose area holds the device point (x, y), or -1.
int touchKeyAt(int x, int y)
{
    const std::optional<lcd::Element> key = face::TouchAreas::keyAt(touchAreas, x, y);
    return key ? lcd::index(*key) : -1;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quillfin)
{
    using namespace emscripten;

    value_object<lcd::Rect>("Rect")
        .field("left", &lcd::Rect::left)
        .field("top", &lcd::Rect::top)
        .field("width", &lcd::Rect::width)
        .field("height", &lcd::Rect::height);
    value_object<face::Point>("Point").field("x", &face::Point::x).field("y", &face::Point::y);
    value_object<face::Size>("Size").field("width", &face::Size::width).field("height", &face::Size::height);
    value_object<KeyModifiers>("KeyModifiers")
        .field("shift", &KeyModifiers::shift)
        .field("control", &KeyModifiers::control)
        .field("alt", &KeyModifiers::alt)
        .field("meta", &KeyModifiers::meta);
    value_object<PointerLook>("PointerLook").field("cursor", &PointerLook::cursor).field("hint", &PointerLook::hint);

    enum_<face::Cursor>("Cursor")
        .value("Arrow", face::Cursor::Arrow)
        .value("Hand", face::Cursor::Hand)
        .value("Help", face::Cursor::Help);
    enum_<lcd::Kind>("Kind")
        .value("Face", lcd::Kind::Face)
        .value("Button", lcd::Kind::Button)
        .value("HintArea", lcd::Kind::HintArea)
        .value("Segment", lcd::Kind::Segment)
        .value("DigitPlace", lcd::Kind::DigitPlace)
        .value("Glyph", lcd::Kind::Glyph)
        .value("Overlay", lcd::Kind::Overlay);

    function("start", &start);
    function("takeChanged", &takeChanged);
    function("keyDown", &keyDown);
    function("keyUp", &keyUp);
    function("focusLost", &focusLost);
    function("pointerDown", &pointerDown);
    function("pointerMove", &pointerMove);
    function("pointerUp", &pointerUp);
    function("longPressOpensMenu", &longPressOpensMenu);
    function("longPressed", &longPressed);
    function("lookAt", &lookAt);
    function("resetHiScores", &resetHiScores);
    function("pageHidden", &pageHidden);
    function("resumeSavedGame", &resumeSavedGame);
    function("paused", &paused);
    function("wake", &wake);
    function("stopWakes", &stopWakes);
    function("drawList", &drawList);
    function("lit", &lit);
    function("glyph", &glyph);
    function("catalogue", &catalogue);
    function("menuItems", &menuItems);
    function("texts", &texts);
    function("aboutShown", &aboutShown);
    function("centred", &centred);
    function("shownZoom", &shownZoom);
    function("pictureZoom", &pictureZoom);
    function("placeTouchAreas", &placeTouchAreas);
    function("touchKeyAt", &touchKeyAt);
}
