/*
 * Embeds the packed block in the binary and turns it into a list of items that point into it.
 * parse() walks the block once through a bounds-checked cursor: magic, item count, then each
 * item's header and bytes, numbers little-endian. It checks the sizes before storing an item, and
 * xrgb() relies on that without checking again. Names and bytes are views, not copies, so the
 * block given to parse() must outlive the pack; the embedded one does, being static data.
 */
#include "libretro/ArtPack.h"

#include <algorithm>
#include <string>

// The packed block, put into the core's read-only data by the assembler: no compiler has to
// parse megabytes of array text. QUILLFIN_ART_PACK is the block's path at build time.
#define QUILLFIN_STR2(x) #x
// The extra step lets the argument expand first; a direct # would quote the macro's name instead
// of the path.
#define QUILLFIN_STR(x) QUILLFIN_STR2(x)
#ifdef _WIN32
#define QUILLFIN_RODATA ".section .rdata,\"dr\"\n"
#define QUILLFIN_HIDE(sym)
#else
#define QUILLFIN_RODATA ".section .rodata\n"
#define QUILLFIN_HIDE(sym) ".hidden " sym "\n"
#endif
// The end label directly follows the included bytes, so the distance between the two labels is the
// block's length. The closing .text returns the assembler to the code section for whatever is
// emitted next.
__asm__(QUILLFIN_RODATA
        ".balign 16\n"
        ".globl quillfin_art_pack\n" QUILLFIN_HIDE(
            "quillfin_art_pack") "quillfin_art_pack:\n"
                                 ".incbin \"" QUILLFIN_STR(
                                     QUILLFIN_ART_PACK) "\"\n"
                                                        ".globl quillfin_art_pack_end\n" QUILLFIN_HIDE(
                                                            "quillfin_art_pack_end") "quillfin_art_pack_end:\n"
                                                                                     ".byte 0\n"
                                                                                     ".text\n");

extern "C" const std::uint8_t quillfin_art_pack[];
extern "C" const std::uint8_t quillfin_art_pack_end[];

namespace quillfin::libretro {

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    bool take(std::size_t n, std::span<const std::uint8_t>& out)
    {
        // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + n could. A
        // failed take moves nothing.
        if (b_.size() - at_ < n)
            return false;
        out = b_.subspan(at_, n);
        at_ += n;
        return true;
    }
    bool u8(std::uint32_t& v)
    {
        std::span<const std::uint8_t> s;
        if (!take(1, s))
            return false;
        v = s[0];
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::span<const std::uint8_t> s;
        if (!take(4, s))
            return false;
        // The top byte is widened to unsigned before its shift, which would otherwise reach an
        // int's sign bit. Bytes 16, 1, 0, 0 give 272.
        v = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<std::uint32_t>(s[3]) << 24);
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

private:
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<ArtPack> ArtPack::parse(std::span<const std::uint8_t> block)
{
    static constexpr std::uint8_t kMagic[8] = {'Q', 'F', 'A', 'R', 'T', '1', 0, 0};
    Reader r(block);
    std::span<const std::uint8_t> magic;
    std::uint32_t count = 0;
    if (!r.take(8, magic) || !std::equal(magic.begin(), magic.end(), kMagic) || !r.u32(count))
        return std::nullopt;
    ArtPack pack;
    // The count only bounds the loop and reserves nothing, so a huge count in a short block ends
    // at the first failed read.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, kind = 0, left = 0, top = 0, width = 0, height = 0, size = 0;
        std::span<const std::uint8_t> name, bytes;
        // left and top are read to move the cursor past them and are not kept.
        if (!r.u8(nameLength) || !r.take(nameLength, name) || !r.u8(kind) || kind > 2 || !r.u32(left) || !r.u32(top)
            || !r.u32(width) || !r.u32(height) || !r.u32(size) || !r.take(size, bytes))
            return std::nullopt;
        // The pictures' sizes must say what their bytes hold, so a draw never reads past them.
        const std::uint64_t pixels = std::uint64_t{width} * height;
        if ((kind == 1 && pixels != size) || width > 65535 || height > 65535)
            return std::nullopt;
        if (kind == 0) {
            // A run's count byte is one less than its pixels: 300 pixels can be two runs with
            // counts 255 and 43, 256 + 44. The loop ignores a trailing partial run, which the size
            // % 4 test then rejects.
            std::uint64_t runPixels = 0;
            for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
                runPixels += bytes[at] + 1u;
            if (size % 4 != 0 || runPixels != pixels)
                return std::nullopt;
        }
        pack.items_.push_back(Item{std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                                   static_cast<Kind>(kind), static_cast<int>(width), static_cast<int>(height), bytes});
    }
    if (!r.atEnd())
        return std::nullopt;
    return pack;
}

const ArtPack& ArtPack::embedded()
{
    static const ArtPack pack = [] {
        const std::span<const std::uint8_t> block(quillfin_art_pack,
                                                  static_cast<std::size_t>(quillfin_art_pack_end - quillfin_art_pack));
        std::optional<ArtPack> p = parse(block);
        // The block is made by the same build; a damaged one is a broken build, not input.
        return p ? std::move(*p) : ArtPack{};
    }();
    return pack;
}

const ArtPack::Item* ArtPack::find(std::string_view name) const
{
    for (const Item& item : items_) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

std::vector<std::uint32_t> ArtPack::xrgb(const Item& picture)
{
    std::vector<std::uint32_t> out;
    if (picture.kind != Kind::Rgb)
        return out;
    out.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    // parse() has held the runs to the picture's size.
    for (std::size_t at = 0; at + 4 <= picture.bytes.size(); at += 4) {
        const std::uint8_t* run = picture.bytes.data() + at;
        // Run 2, 0x10, 0x20, 0x30 appends three pixels of 0x00102030.
        out.insert(out.end(), run[0] + 1u, (std::uint32_t{run[1]} << 16) | (std::uint32_t{run[2]} << 8) | run[3]);
    }
    return out;
}

// Zoom 1 looks up the bare name; zoom 3 looks up the name followed by "@3x".
const ArtPack::Item* ArtPack::atZoom(std::string_view name, int zoom) const
{
    if (zoom == 1)
        return find(name);
    std::string zoomed(name);
    zoomed += '@';
    zoomed += std::to_string(zoom);
    zoomed += 'x';
    return find(zoomed);
}

}  // namespace quillfin::libretro
