// Any registry as the reading meets it: the input plays a value that may change type, size and
// bytes between every two queries. Reading always ends after a bounded number of queries, never
// reads past what a query answered, and yields text only from a text value's own bytes.
#include "store/RegistryText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Splits the input into the states the value takes, one per query: a header byte (bit 0: text,
// bit 1: missing) and a length byte, then that many bytes of data.
struct Script {
    struct State {
        bool text;
        bool missing;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<State> states;

    Script(const std::uint8_t* data, std::size_t size)
    {
        std::size_t i = 0;
        while (i + 2 <= size) {
            const std::uint8_t flags = data[i];
            std::size_t length = data[i + 1];
            // A large length now and then, to reach the size limit.
            if ((flags & 4) != 0)
                length *= 1024;
            i += 2;
            State s{(flags & 1) != 0, (flags & 2) != 0, {}};
            for (std::size_t k = 0; k < length; ++k)
                s.bytes.push_back(i + k % 64 < size ? data[i + k % 64] : 0);
            i += std::min<std::size_t>(length, 64);
            states.push_back(std::move(s));
        }
        if (states.empty())
            states.push_back({true, false, {}});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quillfin::store::RegistryText;
    const Script script(data, size);
    int queries = 0;
    std::size_t largestText = 0;
    const auto result = RegistryText::read([&](RegistryText::Type& type, std::uint8_t* out, std::uint32_t& bytes) {
        const Script::State& s = script.states[std::min<std::size_t>(queries, script.states.size() - 1)];
        ++queries;
        check(queries <= RegistryText::kMaxQueries + 1, "reading ends after a bounded number of queries");
        if (s.missing)
            return RegistryText::Status::Missing;
        type = s.text ? RegistryText::Type::Text : RegistryText::Type::Other;
        const auto need = static_cast<std::uint32_t>(s.bytes.size());
        if (out == nullptr || bytes < need) {
            const bool sizeOnly = out == nullptr;
            bytes = need;
            return sizeOnly ? RegistryText::Status::Ok : RegistryText::Status::MoreData;
        }
        if (need != 0)
            std::memcpy(out, s.bytes.data(), need);
        bytes = need;
        if (s.text)
            largestText = std::max<std::size_t>(largestText, need);
        return RegistryText::Status::Ok;
    });
    if (result) {
        check(result->size() <= largestText / 2, "text comes only from a text value's own bytes");
        check(result->find('\0') == std::string::npos, "the text ends at its first NUL");
    }
    return 0;
}
