// The one table of options and keys: each frontend's help lists what it offers and nothing else,
// and the README, the manual page and the readme say what the table says. With
// QUILLFIN_UPDATE_DOCS=1 in the environment the documents' blocks are rewritten from the table.
#include "policy/Controls.h"

#include "face/Placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace quillfin::policy {
namespace {

// Compares the texts that Controls generates from its table with the documents on disk, with the
// zoom range of Placement and with the width of a terminal. The document test cuts a block out of
// a file between two markers and either compares it or writes the generated text in its place; the
// others search the help built for a frontend. Files are read in binary, so line ends count byte
// for byte. A file that cannot be opened reads as empty text, which then shows up as a missing
// block.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One block of a document: the text from the first line starting with begin up to (not
// including) the first following line starting with end.
struct Block {
    const char* what;
    const char* file;  // under the source tree
    std::string begin;
    std::string end;
    std::string expected;
};

TEST(Controls, TheDocumentsSayWhatTheTableSays)
{
    const Block blocks[] = {
        {"README options", "README.md", "| option |", "\n\n", Controls::markdownOptions(Frontend::Qt)},
        {"README keys", "README.md", "| key |", "\n\n", Controls::markdownKeys(Frontend::Qt)},
        {"manual options", "packaging/quillfin.6", ".TP\n.B \\-\\-mute", ".SH KEYS",
         Controls::manOptions(Frontend::Qt)},
        {"manual keys", "packaging/quillfin.6", ".TP\n.BR Left", ".SH FILES", Controls::manKeys(Frontend::Qt)},
        {"readme options", "docs/readme.txt", "  --mute", "\n\n", Controls::textOptions(Frontend::Qt)},
    };
    // Being set is enough: the value is not looked at, so QUILLFIN_UPDATE_DOCS=0 rewrites too.
    const bool update = std::getenv("QUILLFIN_UPDATE_DOCS") != nullptr;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.what);
        const std::string path = std::string(QUILLFIN_SOURCE_DIR) + "/" + b.file;
        // Read anew for each block, because README.md and the manual page hold two blocks each.
        // Text kept from before the first rewrite would undo that rewrite when the second is
        // written.
        std::string text = readFile(path);
        const std::size_t start = text.find(b.begin);
        // A missing marker ends the whole test, since the lengths below make no sense without it;
        // the blocks after it are then neither compared nor rewritten.
        ASSERT_NE(start, std::string::npos) << b.file << " has no block starting " << b.begin;
        // The search starts after the begin marker's own text, so the end cannot be found inside
        // it. For a block ended by a blank line, one of the two newlines belongs to the block:
        // start 100 and stop 180 give 81 bytes.
        const std::size_t stop = text.find(b.end, start + b.begin.size());
        ASSERT_NE(stop, std::string::npos) << b.file << " has no end " << b.end << " after its block";
        // A block ended by a blank line keeps the line's end before it.
        const std::size_t length = (b.end == "\n\n" ? stop + 1 : stop) - start;
        if (update && text.compare(start, length, b.expected) != 0) {
            text.replace(start, length, b.expected);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the next block reads it.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            continue;
        }
        EXPECT_EQ(text.substr(start, length), b.expected)
            << "rewrite it with QUILLFIN_UPDATE_DOCS=1 policy_tests --gtest_filter=Controls.*";
    }
}

TEST(Controls, EachFrontendsHelpListsWhatItOffersAndNothingElse)
{
    const struct {
        Frontend frontend;
        // The space after the letter in "P " and "T " keeps a capital that merely begins a longer
        // word from counting as the key.
        std::vector<const char*> listed;
        std::vector<const char*> absent;
    } cases[] = {
        {Frontend::Qt, {"--mute", "--zoom N", "--version", "Ctrl+M", "F11", "Shift+F10", "Return", "X, Y"}, {}},
        {Frontend::Windows,
         {"--mute", "--zoom N", "Ctrl+M", "Ctrl+Plus", "F11", "P ", "Ctrl+Up", "Esc, Alt+F4", "d-pad"},
         {"X, Y"}},
        {Frontend::Page, {"Ctrl+M", "F11", "Menu, Shift+F10"}, {"--mute", "--zoom", "Ctrl+Plus", "Alt+F4"}},
        {Frontend::Libretro, {"Left, Right", "T "}, {"--mute", "Ctrl+M", "F11", "Menu", "Return"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.frontend));
        const std::string help = Controls::helpText("quillfin", c.frontend);
        for (const char* text : c.listed)
            EXPECT_NE(help.find(text), std::string::npos) << text << " missing from:\n" << help;
        for (const char* text : c.absent)
            EXPECT_EQ(help.find(text), std::string::npos) << text << " in:\n" << help;
    }
}

TEST(Controls, TheTextsWriteTheZoomRangeOfThePlacement)
{
    const std::string choices = Controls::zoomChoices();
    for (int zoom = face::Placement::kMinZoom; zoom <= face::Placement::kMaxZoom; ++zoom)
        EXPECT_NE(choices.find(std::to_string(zoom)), std::string::npos) << choices;
    // The sizes are searched as digits anywhere in the text: with a maximum of 4 no 5 may appear,
    // not even inside a larger number such as 15.
    EXPECT_EQ(choices.find(std::to_string(face::Placement::kMaxZoom + 1)), std::string::npos) << choices;
    EXPECT_EQ(Controls::expand("N = {zoom}"),
              "N = " + std::to_string(face::Placement::kMinZoom) + " to " + std::to_string(face::Placement::kMaxZoom));
    // A brace left after expansion means that a row uses a placeholder expand does not know, which
    // would reach the reader as it stands.
    for (const KeyRow& row : Controls::keys())
        EXPECT_EQ(Controls::expand(row.detail).find('{'), std::string::npos) << row.keys;
    for (const OptionRow& row : Controls::options())
        EXPECT_EQ(Controls::expand(row.detail).find('{'), std::string::npos) << row.shown;
}

TEST(Controls, ALongLabelTakesALineOfItsOwnAndEveryLineFitsATerminal)
{
    const std::string help = Controls::helpText("quillfin", Frontend::Qt);
    // Two spaces and the 29 characters of this label run past the column where the descriptions
    // begin, so the description has to start on the next line, indented to that column.
    EXPECT_NE(help.find("  Ctrl+Plus, Ctrl+Minus, Ctrl+0\n                     larger"), std::string::npos) << help;
    for (const Frontend frontend : {Frontend::Qt, Frontend::Windows, Frontend::Page, Frontend::Libretro}) {
        std::istringstream lines(Controls::helpText("quillfin", frontend) + Controls::textOptions(frontend));
        // 79 keeps the last column of an 80-column terminal free. size() counts bytes, not
        // characters.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << line;
    }
}

}  // namespace
}  // namespace quillfin::policy
