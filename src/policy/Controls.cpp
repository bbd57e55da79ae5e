/*
 * Holds two constant tables, one of options and one of keys, and turns their rows into help,
 * Markdown, roff and plain text. The text makers share one path: walk a table in order, skip rows
 * whose offer bits lack the frontend, fill the placeholders through expand, then lay the row out
 * for the format. The same bits decide which options the command line accepts, so a row changed
 * here changes both the parsing and the texts. Nothing is kept between calls.
 */
#include "policy/Controls.h"

#include "face/Placement.h"

#include <array>

namespace quillfin::policy {

namespace {

// Row order is the order in the help, the Markdown table, the manual page and the readme. A ", "
// in the label separates spellings of one option, and the Markdown and roff makers split there.
// CommandLine::parse matches its own literals, so a new row also needs a branch there before the
// option is accepted.
constexpr std::array kOptions{
    OptionRow{OptionId::Mute, "--mute", "play without sound and keep it so (Ctrl+M turns sound back on)",
              "no sound, and remembered for later runs (Ctrl+M turns sound back on). While muted the audio device "
              "is never opened, so a machine without any sound device can play in silence; the sound files are "
              "still checked at start-up.",
              kDesktops},
    OptionRow{OptionId::Zoom, "--zoom N", "the device window N times its size, N = {zoom}, and keep it so",
              "the device window (and the start and about windows) N times its size, N = {zoom}, remembered for "
              "later runs; shown smaller where the screen is too small for it",
              kDesktops},
    OptionRow{OptionId::Help, "-h, --help", "show this help and exit",
              "lists the options and keys, then exits (needs no display)", kDesktops},
    OptionRow{OptionId::Version, "--version", "show the version and exit",
              "prints the version, then exits (needs no display)", kDesktops},
};

// A frontend lists only the rows it offers: a key it does not handle is not in its help.
constexpr std::array kKeys{
    KeyRow{"Left, Right", Place::Device, "start game A or B; move the fisherman",
           "start game A or B; move the fisherman one place per press", kEvery},
    KeyRow{"T", Place::Device, "TIME (held: the alarm time)",
           "TIME, held as long as the key is (the alarm time while held, then the clock)", kEvery},
    KeyRow{"A", Place::Device, "ACL (held: blank screen; released: all segments)",
           "ACL, held as long as the key is (blank screen while held, then all segments)", kEvery},
    KeyRow{"Ctrl+Plus, Ctrl+Minus, Ctrl+0", Place::Device, "larger (as the screen allows), smaller, own size",
           "larger, up to {max} times the size (as far as the screen allows), and back; own size; remembered "
           "(value `Zoom`)",
           kDesktops},
    KeyRow{"F11", Place::Device, "full screen and back (remembered)",
           "full screen: the device at the largest whole size that fits, centred on black; F11 again brings the "
           "window back; remembered (value `FullScreen`)",
           kWindowed},
    KeyRow{"Ctrl+M", Place::Device, "sound off and on (remembered)",
           "sound off and on, remembered in the settings file (value `Mute` beside the best scores); where no "
           "sound device opens, the sound stays off and a note says so",
           kWindowed},
    KeyRow{"P", Place::Device, "pause a game, and go on (the clock never pauses)",
           "pauses a game in progress and goes on with it exactly where it was; the face is dimmed meanwhile. "
           "A game also pauses when its window is minimized (its page hidden), and waits for P. The clock "
           "between games never pauses",
           kWindowed},
    KeyRow{"Ctrl+Up, Ctrl+Down", Place::Device, "louder, quieter (five steps; remembered)",
           "the volume, in five steps from silent to full; remembered (value `Volume`)", kWindowed},
    KeyRow{"F1, F2, F3, Esc", Place::Device, "About..., View 'Readme.txt', View 'Whatsnew.txt', Exit",
           "About..., View 'Readme.txt', View 'Whatsnew.txt', Exit", kDesktops},
    KeyRow{"Menu, Shift+F10", Place::Device, "the menu, at the middle of the device",
           "the pop-up menu, at the middle of the device", kWindowed},
    KeyRow{"Return, Space", Place::Splash, "PLAY", "PLAY", kWindowed},
    KeyRow{"Tab, then Return or Space", Place::Splash, "the next link, opened", "the next link, opened", kWindowed},
    KeyRow{"Esc, Alt+F4", Place::About, "closes it", "closes it; the device window gets the keyboard back", kDesktops},
    // A game controller, by policy::PadRule: on the device only while its window has the
    // keyboard, never behind the splash.
    KeyRow{"d-pad, left stick", Place::Controller, "as Left and Right", "as Left and Right", kWindowed},
    KeyRow{"X, Y", Place::Controller, "TIME and ACL (held as long as the button is)",
           "TIME and ACL, held as long as the button is", kQt | kPage},
    KeyRow{"A", Place::Controller, "PLAY; in the menu, chooses", "PLAY; in the menu, chooses the item", kQt | kPage},
    KeyRow{"Start", Place::Controller, "the menu (left and right move in it, Start closes it)",
           "the menu, in which left and right move and Start closes it", kQt | kPage},
};

bool offered(unsigned offeredBy, Frontend frontend)
{
    // offerBit shifts by the enumerator's position, so Frontend and the Offer bits have to keep
    // the same order: Page is 2, and 1 << 2 is kPage.
    return (offeredBy & offerBit(frontend)) != 0;
}

std::string_view placeName(Place place)
{
    switch (place) {
    case Place::Device: return "device";
    case Place::Splash: return "start window";
    case Place::About: return "about window";
    case Place::Controller: return "controller";
    }
    // Reached only by a value outside the enum; a new Place needs a case here, in placeHeading and
    // in manPlace, and an entry in helpText's list of places.
    return "";
}

std::string_view placeHeading(Place place)
{
    switch (place) {
    case Place::Device: return "Keys on the device window:";
    case Place::Splash: return "Keys on the start window:";
    case Place::About: return "Keys on the about window:";
    case Place::Controller: return "A game controller's buttons:";
    }
    return "";
}

// Two columns: the label padded to width, or on a line of its own where it is longer.
void column(std::string& out, std::string_view label, const std::string& text, std::size_t width)
{
    out += "  ";
    out += label;
    // The label needs at least one space after it. With width 19, "Ctrl+Up, Ctrl+Down" (18) just
    // fits with one space, while "Ctrl+Plus, Ctrl+Minus, Ctrl+0" (29) stands alone and its text
    // starts on the next line, in the same column as the others.
    if (label.size() + 1 > width) {
        out += "\n  ";
        out += std::string(width, ' ');
    } else {
        out += std::string(width - label.size(), ' ');
    }
    out += text;
    out += '\n';
}

// Words of text wrapped to lines of at most columns, each after indent spaces but the first.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t columns)
{
    std::string out;
    // The caller has already written the label up to indent, so the first line counts as that long
    // without any spaces being added here.
    std::size_t lineLength = indent;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view word(text.data() + start, end - start);
        // lineLength > indent means that the line already holds a word. The 1 is the space before
        // the next one; a word too long for a line is put on its own line uncut, since a fresh
        // line never breaks before its first word.
        if (lineLength > indent && lineLength + 1 + word.size() > columns) {
            out += '\n';
            out += std::string(indent, ' ');
            lineLength = indent;
        } else if (lineLength > indent) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // Steps over the space; after the last word this passes text.size() and ends the loop.
        start = end + 1;
    }
    return out;
}

// roff takes a leading '-' of an option as a hyphen: written \-.
std::string roffDashes(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// ".BR Left \", \" Right" for a label of several keys, ".B T" for one; a label with a key
// written in words ("Tab, then Return or Space") is set in bold whole.
std::string roffKeys(std::string_view keys, bool options)
{
    // Only option labels have their dashes escaped; a key label such as "d-pad, left stick" keeps
    // its plain hyphen.
    const std::string text = options ? roffDashes(keys) : std::string(keys);
    std::string parts;
    std::size_t count = 0;
    // After the last part start becomes text.size() + 2, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        // The whole label is returned, dropping the parts gathered so far: "Tab" passes, then
        // "then Return or Space" has a space. Options are exempt because "--zoom N" has a space
        // and is still a single label.
        if (part.find(' ') != std::string::npos && !options)
            return ".B \"" + text + "\"\n";
        // .BR sets its arguments in bold and roman by turns, so the separator has to be an
        // argument of its own, quoted to keep its space. "-h, --help" becomes .BR \-h ", "
        // \-\-help, with the comma in roman.
        parts += (count > 0 ? " \", \" " : "") + part;
        ++count;
        start = end + 2;
    }
    return (count > 1 ? ".BR " : ".B ") + parts + "\n";
}

// How the manual page says where a key works; the device window's keys need no saying.
std::string_view manPlace(Place place)
{
    switch (place) {
    case Place::Device: return "";
    case Place::Splash: return "In the start window: ";
    case Place::About: return "In the about window: ";
    case Place::Controller: return "On a game controller: ";
    }
    return "";
}

std::string sentence(std::string text)
{
    // Lets a brief without a full stop and a detail that ends in one share the same path:
    // "(remembered)" gains a stop, "at start-up." is left alone, and empty text stays empty.
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

std::string capitalised(std::string text)
{
    // Changes ASCII small letters only, so "play without sound" becomes "Play without sound" and
    // "TIME" stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

std::span<const OptionRow> Controls::options()
{
    return kOptions;
}

std::span<const KeyRow> Controls::keys()
{
    return kKeys;
}

bool Controls::offers(Frontend frontend, OptionId option)
{
    // The first row with the id decides, so an id should have one row; an id without a row is
    // offered nowhere.
    for (const OptionRow& row : kOptions) {
        if (row.id == option)
            return offered(row.offeredBy, frontend);
    }
    return false;
}

std::string Controls::zoomRange()
{
    return std::to_string(face::Placement::kMinZoom) + " to " + std::to_string(face::Placement::kMaxZoom);
}

std::string Controls::zoomChoices()
{
    std::string out;
    // For a range of 1 to 4 the pieces are "1", ", 2", ", 3" and " or 4". A range of a single
    // value gives that number alone, since the separator is written only above kMinZoom.
    for (int zoom = face::Placement::kMinZoom; zoom <= face::Placement::kMaxZoom; ++zoom) {
        if (zoom > face::Placement::kMinZoom)
            out += zoom == face::Placement::kMaxZoom ? " or " : ", ";
        out += std::to_string(zoom);
    }
    return out;
}

std::string Controls::expand(std::string_view text)
{
    // The closing brace is part of the name, so "{zoom}" does not match inside "{zooms}" and the
    // order of the fields does not matter here.
    const struct {
        std::string_view name;
        std::string value;
    } fields[] = {
        {"{zoom}", zoomRange()},
        {"{zooms}", zoomChoices()},
        {"{max}", std::to_string(face::Placement::kMaxZoom)},
    };
    std::string out(text);
    for (const auto& field : fields) {
        // The search goes on behind the inserted value, so a replacement is not scanned again for
        // its own name and the loop ends. Text in braces that is not in fields stays as written.
        for (std::size_t at = out.find(field.name); at != std::string::npos;
             at = out.find(field.name, at + field.value.size()))
            out.replace(at, field.name.size(), field.value);
    }
    return out;
}

std::string Controls::helpText(const std::string& programName, Frontend frontend)
{
    std::string out = "Usage: " + programName
                      + " [OPTION]\n"
                        "A pocket LCD fishing game with a built-in clock.\n"
                        "\n"
                        "Options:\n";
    // The 13 columns leave room for the longest label, "-h, --help" (10), and its gap; a label of
    // 13 or more would push its text to the next line.
    for (const OptionRow& row : kOptions) {
        if (offered(row.offeredBy, frontend))
            column(out, row.shown, expand(row.brief), 13);
    }
    // The key table is walked once for each place, so the help is grouped in this order wherever a
    // row stands in the table.
    for (const Place place : {Place::Device, Place::Splash, Place::About, Place::Controller}) {
        bool headed = false;
        for (const KeyRow& row : kKeys) {
            if (row.place != place || !offered(row.offeredBy, frontend))
                continue;
            // The heading waits for the first offered row, so a place without any is left out
            // whole. Libretro, offered only the three kEvery rows, gets the device heading and no
            // other.
            if (!headed) {
                out += '\n';
                out += placeHeading(place);
                out += '\n';
                headed = true;
            }
            column(out, row.keys, expand(row.brief), 19);
        }
    }
    out += "\nStart the program from its own folder: it reads SOUND/ and the documents there.\n";
    return out;
}

std::string Controls::markdownOptions(Frontend frontend)
{
    std::string out = "| option | what it does |\n|---|---|\n";
    for (const OptionRow& row : kOptions) {
        if (!offered(row.offeredBy, frontend))
            continue;
        std::string shown;
        // Gives each spelling its own code span: "-h, --help" becomes `-h`, `--help`, while
        // "--zoom N" stays one span.
        for (std::string_view rest = row.shown; !rest.empty();) {
            const std::size_t comma = rest.find(", ");
            shown += (shown.empty() ? "`" : ", `") + std::string(rest.substr(0, comma)) + "`";
            // Without a comma the substr above has taken all that was left, and the empty view
            // ends the loop. The test is needed because npos + 2 would wrap round to 1.
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
        }
        out += "| " + shown + " | " + expand(row.detail) + " |\n";
    }
    return out;
}

std::string Controls::markdownKeys(Frontend frontend)
{
    std::string out = "| key | where | what it does |\n|---|---|---|\n";
    // Label and detail go into the cells unescaped, so a '|' in a row's text would split its cell;
    // backticks pass through and set code.
    for (const KeyRow& row : kKeys) {
        if (offered(row.offeredBy, frontend))
            out += "| " + std::string(row.keys) + " | " + std::string(placeName(row.place)) + " | " + expand(row.detail)
                   + " |\n";
    }
    return out;
}

std::string Controls::manOptions(Frontend frontend)
{
    std::string out;
    for (const OptionRow& row : kOptions) {
        if (!offered(row.offeredBy, frontend))
            continue;
        // .TP takes the next line as the tag and what follows as the indented text, so roffKeys
        // has to end its line. The brief is not escaped: one starting with '.' or an apostrophe
        // would be read by roff as a request.
        out += ".TP\n" + roffKeys(row.shown, true) + sentence(capitalised(expand(row.brief))) + "\n";
    }
    return out;
}

std::string Controls::manKeys(Frontend frontend)
{
    std::string out;
    // Unlike helpText, this follows the table's order and writes no headings, so the rows of one
    // place stay together only as long as they do in kKeys.
    for (const KeyRow& row : kKeys) {
        if (!offered(row.offeredBy, frontend))
            continue;
        const std::string_view where = manPlace(row.place);
        const std::string text = expand(row.brief);
        // The text gets a capital only where it opens the sentence: "Full screen and back
        // (remembered)." for the device, but "In the about window: closes it." after a place.
        out += ".TP\n" + roffKeys(row.keys, false) + std::string(where)
               + sentence(where.empty() ? capitalised(text) : text) + "\n";
    }
    return out;
}

std::string Controls::textOptions(Frontend frontend)
{
    std::string out;
    for (const OptionRow& row : kOptions) {
        if (!offered(row.offeredBy, frontend))
            continue;
        std::string label = "  " + std::string(row.shown);
        // The label column is 16 wide with its two leading spaces: "  --zoom N" is 10 long and
        // gets 6 more. From 16 on, the text moves to the next line. This width and the indent
        // given to wrapped have to stay equal, or the first line and the following ones no longer
        // line up.
        label += label.size() < 16 ? std::string(16 - label.size(), ' ') : "\n" + std::string(16, ' ');
        out += label + wrapped(sentence(capitalised(expand(row.detail))), 16, 78) + "\n";
    }
    return out;
}

}  // namespace quillfin::policy
