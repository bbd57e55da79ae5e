// SramStore: the best scores in the core's save memory, the block the frontend keeps on disk
// (RetroArch's <core>.srm) and hands back at the next start. The block has a fixed size in
// bytes and holds the text of a best-score INI file, NUL-padded; the rules of reading,
// writing and raising are the store's own (store::HiScoreStore, store::IniText), so damaged
// memory reads as a damaged file does. One thread: the frontend's.
#pragma once

#include "store/HiScoreStore.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillfin::libretro {

class SramStore final : public store::HiScoreStore {
public:
    // Room for both best scores with any 32-bit value, and for hand edits beside them.
    static constexpr std::size_t kBytes = 256;

    SramStore() { memory_.fill(0); }

    // The block the frontend reads and fills (retro_get_memory_data).
    std::uint8_t* data() { return memory_.data(); }
    const std::uint8_t* data() const { return memory_.data(); }

    void Create(const std::string&) override {}

private:
    std::optional<std::string> readText(const std::string& section, const std::string& ident) const override;
    std::optional<std::string> updateText(const std::string& section, const std::string& ident,
                                          const Change& change) override;
    std::string text() const;

    std::array<std::uint8_t, kBytes> memory_;
};

}  // namespace quillfin::libretro
