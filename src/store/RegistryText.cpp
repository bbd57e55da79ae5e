#include "store/RegistryText.h"

#include <vector>

namespace quillfin::store {

namespace {

// UTF-16LE to ASCII: only digits, blanks and signs matter to the number; anything else just has
// to stay invalid. An odd last byte is half a character and is dropped; the terminating NULs
// that registry text carries (or not) are not part of it.
std::string narrowed(const std::vector<std::uint8_t>& data, std::uint32_t bytes)
{
    std::string out;
    out.reserve(bytes / 2);
    for (std::uint32_t i = 0; i + 1 < bytes; i += 2) {
        const unsigned c = data[i] | (static_cast<unsigned>(data[i + 1]) << 8);
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    const std::size_t nul = out.find('\0');
    return nul == std::string::npos ? out : out.substr(0, nul);
}

}  // namespace

std::optional<std::string> RegistryText::read(const Query& query)
{
    Type type = Type::Other;
    std::uint32_t bytes = 0;
    Status status = query(type, nullptr, bytes);
    std::vector<std::uint8_t> data;
    for (int round = 0; round < kMaxQueries; ++round) {
        if (status == Status::Missing || type != Type::Text || bytes > kMaxBytes)
            return std::nullopt;
        // Room for every byte the value said it has, odd or even: asking for less than that
        // only earns "more data" again.
        data.assign(bytes, 0);
        std::uint32_t got = bytes;
        status = query(type, data.empty() ? nullptr : data.data(), got);
        if (status == Status::Ok) {
            if (type != Type::Text || got > data.size())
                return std::nullopt;
            return narrowed(data, got);
        }
        // The value changed between the two calls: try again at its new size.
        bytes = got;
    }
    return std::nullopt;
}

}  // namespace quillfin::store
