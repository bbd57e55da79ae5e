// RegistryText: a registry text value read through the registry's two-call size protocol, with
// the calls themselves handed in, so that the reading runs (and is tested) on any platform.
// Sizes are bytes; the text is UTF-16 as the registry keeps it. Any thread; no state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillfin::store {

class RegistryText {
public:
    // What one query answered: the data (or only its size, when no buffer was given), a buffer
    // too small for the data (its size is then in bytes), or no such value.
    enum class Status { Ok, MoreData, Missing };
    enum class Type { Text, Other };

    // One query of the value: data may be null to ask for the size alone; bytes holds the
    // buffer's size going in and the data's size coming out.
    using Query = std::function<Status(Type& type, std::uint8_t* data, std::uint32_t& bytes)>;

    // A best score's text is a few bytes. A value beyond this is damage, read as no number,
    // rather than a reason to allocate what its size says.
    static constexpr std::uint32_t kMaxBytes = 64 * 1024;
    // Another program may rewrite the value between the size and the data; past this many
    // rounds it is read as missing rather than chased for ever.
    static constexpr int kMaxQueries = 8;

    // The value's text (narrowed: characters outside ASCII become '?', which keeps a number
    // invalid), nothing when it is missing, not text, too large, or never held still.
    static std::optional<std::string> read(const Query& query);
};

}  // namespace quillfin::store
