// ArtPack: the pictures and sounds the core carries inside itself, read in place from the
// packed block the build embeds (quillfin-artpack writes it). Sizes are pixels and bytes; the
// block is read-only and lives as long as the core, so everything here may be read from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillfin::libretro {

class ArtPack {
public:
    enum class Kind : std::uint8_t { Rgb = 0, Mono = 1, File = 2 };
    struct Item {
        std::string_view name;
        Kind kind = Kind::File;
        int width = 0;
        int height = 0;
        // Rgb: runs (u8 n, r, g, b: n + 1 pixels of that colour, row after row); Mono: one
        // byte a pixel, 1 for ink; File: the file.
        std::span<const std::uint8_t> bytes;
    };

    // The block built into the core. (Each item also says where on the face it lies, for
    // readers of the core's pictures outside it; the core draws by the catalogue.)
    static const ArtPack& embedded();
    // A block of that layout; nothing when it is damaged (tests feed it cut blocks).
    static std::optional<ArtPack> parse(std::span<const std::uint8_t> block);

    // The item of that name, or null.
    const Item* find(std::string_view name) const;
    // The same, for the colour pictures that come in one size per zoom ("<name>@<zoom>x").
    const Item* atZoom(std::string_view name, int zoom) const;
    const std::vector<Item>& items() const { return items_; }
    // An Rgb picture's pixels as XRGB8888, rows top first.
    static std::vector<std::uint32_t> xrgb(const Item& picture);

private:
    std::vector<Item> items_;
};

}  // namespace quillfin::libretro
