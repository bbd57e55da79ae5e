/*
 * Gives the store tests a real INI file in a folder of their own, to fill, read back or block
 * around the store under test. The store and these helpers meet only in that file: nothing parsed
 * is kept here, so values() and content() show what is on disk at the moment of the call. The
 * constructor makes just the outer folder; setContent() adds the inner one when it first writes.
 */
#include "IniFileBackend.h"

#include "store/IniFileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillfin::testing {

namespace fs = std::filesystem;

std::unique_ptr<StoreBackend> StoreBackend::make()
{
    return std::make_unique<IniFileBackend>();
}

IniFileBackend::IniFileBackend(const std::string& base)
{
    std::string pattern =
        ((base.empty() ? fs::temp_directory_path() : fs::path(base)) / "quillfin-store-XXXXXX").string();
    // mkdtemp fills in the X's within the string itself, so pattern holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder";
    root_ = pattern;
}

IniFileBackend::~IniFileBackend()
{
    std::error_code ec;
    // Tests take permissions away; give them back so that everything can go.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
        // Links are passed over because changing permissions follows them and could reach outside
        // the folder. A folder gets its rights back before the iterator steps into it.
        if (entry.is_directory(ec) && !entry.is_symlink(ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
}

std::unique_ptr<store::HiScoreStore> IniFileBackend::open()
{
    return std::make_unique<store::IniFileStore>(file());
}

void IniFileBackend::putText(const std::string& name, const std::string& text)
{
    // Replaces the whole file, so earlier entries are gone.
    setContent("[General]\n" + name + "=" + text + "\n");
}

std::map<std::string, std::string> IniFileBackend::values()
{
    std::map<std::string, std::string> out;
    std::istringstream in(content());
    std::string line;
    bool general = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            general = line == "[General]";
            continue;
        }
        // Splits at the first '=', so a value may contain more of them; a repeated name keeps its
        // last value.
        const auto eq = line.find('=');
        if (general && eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// A plain file where the folder should be: no permission trick, so it holds for root too.
void IniFileBackend::blockKey()
{
    // Works only while the folder does not exist yet.
    std::ofstream(folder()).put('x');
}

void IniFileBackend::unblockKey()
{
    fs::remove(folder());
}

std::string IniFileBackend::content() const
{
    std::ifstream in(file(), std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void IniFileBackend::setContent(const std::string& bytes) const
{
    fs::create_directories(folder());
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good());
}

}  // namespace quillfin::testing
