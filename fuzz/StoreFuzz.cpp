// Any bytes as the store file: reading never fails or hangs, and a write keeps its promises.
// Each input is written as the file, read, written once and read again; a broken promise aborts.
#include "store/IniFileStore.h"
#include "store/IniText.h"

#include "ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The saves' notes about damaged files would drown the fuzzer's own output.
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quillfin::store::IniFileStore;
    const std::string path = quillfin::fuzzing::freshStoreFile("quillfin-store-fuzz");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    IniFileStore store(path);
    store.Create("Software\\Brenlow\\Quillfin");
    const int a = store.ReadInteger("", "HiscoreA", -1);
    const int b = store.ReadInteger("", "HiscoreB", -1);
    const int other = store.ReadInteger("Other", "HiScoreA", -1);

    check(!store.WriteInteger("", "HiScoreB", 3), "a write to a regular file in our own folder succeeds");
    check(store.ReadInteger("", "HiscoreB", -1) == 3, "a written value reads back");
    check(store.ReadInteger("", "HiscoreA", -1) == a, "a write keeps the other value");
    check(store.ReadInteger("Other", "HiScoreA", -1) == other, "a write keeps other sections");

    // A raise writes only past the best as the device shows it: a stored 1112 shows as 112, so
    // 500 beats it; a stored 700 stays.
    // The file is in its canonical form since the write above, so it reads back whole.
    std::ifstream written(path, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(written), {}};
    const std::optional<std::string> textA = quillfin::store::IniText::parse(now, false).lookup("", "HiscoreA");
    const bool beats = quillfin::store::HiScoreStore::beats(500, textA);
    check(!store.RaiseInteger("", "HiScoreA", 500), "a raise succeeds");
    check(store.ReadInteger("", "HiscoreA", -1) == (beats ? 500 : a), "a raise writes exactly when it beats");
    check(store.ReadInteger("", "HiscoreB", -1) == 3, "a raise keeps the other value");
    (void)b;
    return 0;
}
