#include "SoundTakeApart.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quillfin::e2e {

std::vector<Heard> takeApart(const Samples& out, const std::array<Samples, 3>& sounds, std::vector<Dropout>& dropouts)
{
    constexpr int kNoise = 8;  // the server passes our samples through; this allows rounding
    const std::size_t window = kRate / 50;
    std::vector<std::int32_t> model(out.size(), 0);
    std::vector<Heard> heard;
    std::array<std::size_t, 3> endOf{};  // where each sound last placed ends (0: none)
    std::size_t fishCutAt = 0;           // the fish sound's own position where a catch cut it
    const auto residual = [&](std::size_t i) {
        return static_cast<std::int32_t>(out[i]) - std::clamp(model[i], -32768, 32767);
    };
    const auto place = [&](int sound, std::size_t at, std::size_t from, int sign) {
        const Samples& s = sounds[static_cast<std::size_t>(sound)];
        for (std::size_t k = from; k < s.size() && at + k - from < out.size(); ++k)
            model[at + k - from] += sign * s[k];
    };
    for (std::size_t i = 0; i + window < out.size();) {
        if (std::abs(residual(i)) <= kNoise) {
            ++i;
            continue;
        }
        Heard best{-1, i};
        int bestWorst = kNoise + 1;
        for (int sound = 0; sound < 3; ++sound) {
            const Samples& s = sounds[static_cast<std::size_t>(sound)];
            std::vector<std::size_t> froms{0};
            if (sound == 1 && fishCutAt > 0)
                froms.push_back(fishCutAt);
            for (const std::size_t from : froms) {
                std::size_t lead = from;
                while (lead < s.size() && std::abs(s[lead]) <= kNoise)
                    ++lead;
                lead -= from;
                if (from + window > s.size() || lead > i)
                    continue;
                for (int shift = -4; shift <= 4; ++shift) {
                    const long long at = static_cast<long long>(i - lead) + shift;
                    if (at < 0 || static_cast<std::size_t>(at) + window > out.size())
                        continue;
                    // What is heard must be what was placed plus this sound, clipped as the
                    // mixer clips, to a rounding.
                    // A catch stops the fish sound in the same block: without its rest.
                    const bool cutsFish = sound == 2 && endOf[1] > static_cast<std::size_t>(at);
                    const std::size_t fishBegin = cutsFish ? endOf[1] - sounds[1].size() : 0;
                    int worst = 0;
                    for (std::size_t k = 0; k < window && worst <= kNoise; ++k) {
                        const std::size_t t = static_cast<std::size_t>(at) + k;
                        const std::int32_t fishRest = cutsFish && t < endOf[1] ? sounds[1][t - fishBegin] : 0;
                        worst =
                            std::max(worst, std::abs(static_cast<std::int32_t>(out[t])
                                                     - std::clamp(model[t] - fishRest + s[from + k], -32768, 32767)));
                    }
                    if (worst <= kNoise && worst < bestWorst) {
                        bestWorst = worst;
                        best = {sound, static_cast<std::size_t>(at), from};
                    }
                }
            }
        }
        if (best.sound < 0) {
            // A gap the server filled with silence when the program's output came late (a
            // loaded machine): the same sounds go on after it, shifted. Either the server waited
            // for them (they go on later by up to the gap's length) or it went on without them
            // (what came late is lost, and they go on from where the server's clock then was,
            // which may lie past the gap's end). Where the sound was near silence itself around
            // the gap, the difference shows only inside it and the silence heard is longer than
            // the gap: the shift is the one after which what was placed goes on exactly.
            std::size_t start = i;
            while (start > 0 && i - start < kRate / 20 && std::abs(out[start - 1]) <= kNoise)
                --start;
            std::size_t silent = 0;
            while (start + silent < out.size() && std::abs(out[start + silent]) <= kNoise && silent < kRate / 10)
                ++silent;
            const auto resumesAfter = [&](long long shift) {
                const std::size_t after = start + silent;
                if (static_cast<long long>(after) - shift < 0
                    || static_cast<long long>(after) - shift + static_cast<long long>(window)
                           > static_cast<long long>(out.size()))
                    return false;
                for (std::size_t k = 0; k < window; ++k) {
                    const std::int32_t heardNow = out[after + k];
                    const std::int32_t placed = std::clamp(
                        model[static_cast<std::size_t>(static_cast<long long>(after + k) - shift)], -32768, 32767);
                    // A loaded server leaves gaps a few ms apart: a departure into silence after
                    // enough of an exact match is the next gap, taken apart in its turn.
                    if (std::abs(heardNow - placed) > kNoise)
                        return k >= kRate / 500 && std::abs(heardNow) <= kNoise;
                }
                return true;
            };
            std::optional<long long> shift;
            if (start + silent > i && start + silent + window < out.size()) {
                // The longest wait first: a server that waited loses nothing.
                for (long long d = static_cast<long long>(silent); d >= -kMostSkipped && !shift; --d)
                    if (resumesAfter(d))
                        shift = d;
            }
            if (shift) {
                const long long d = *shift;
                if (d > 0) {
                    const std::size_t at = start + silent - static_cast<std::size_t>(d);
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(d), 0);
                    model.resize(out.size());
                    for (std::size_t& end : endOf)
                        if (end > at)
                            end += static_cast<std::size_t>(d);
                } else if (d < 0) {
                    const std::size_t skipped = static_cast<std::size_t>(-d);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(start),
                                model.begin() + static_cast<std::ptrdiff_t>(start + skipped));
                    model.resize(out.size());
                    for (std::size_t& end : endOf)
                        if (end > start)
                            end = std::max(start, end - skipped);
                }
                dropouts.push_back({start, silent, d});
                i = start + silent;
                continue;
            }
            // Not a start: a sound that stops here (the start tune at a miss, a stop at a
            // catch) leaves what is heard below what was placed. The one whose rest, taken
            // away, explains what follows is cut here.
            int cut = -1;
            for (int sound = 0; sound < 3 && cut < 0; ++sound) {
                const std::size_t end = endOf[static_cast<std::size_t>(sound)];
                if (end <= i)
                    continue;
                const Samples& s = sounds[static_cast<std::size_t>(sound)];
                const std::size_t begin = end - s.size();  // where its whole file would have begun
                bool explains = true;
                for (std::size_t k = i; k < std::min(end, i + window) && explains; ++k)
                    explains =
                        std::abs(static_cast<std::int32_t>(out[k]) - std::clamp(model[k] - s[k - begin], -32768, 32767))
                        <= kNoise;
                if (explains)
                    cut = sound;
            }
            if (cut >= 0) {
                const std::size_t end = endOf[static_cast<std::size_t>(cut)];
                const Samples& s = sounds[static_cast<std::size_t>(cut)];
                const std::size_t begin = end - s.size();
                for (std::size_t k = i; k < end; ++k)
                    model[k] -= s[k - begin];
                endOf[static_cast<std::size_t>(cut)] = i;
                if (cut == 1)
                    fishCutAt = i - begin;
                continue;
            }
            heard.push_back(best);
            i += kRate / 100;
            continue;
        }
        if (best.sound == 2 && endOf[1] > best.at) {
            const Samples& fish = sounds[1];
            const std::size_t fishBegin = endOf[1] - fish.size();
            for (std::size_t k = best.at; k < endOf[1]; ++k)
                model[k] -= fish[k - fishBegin];
            fishCutAt = best.at - fishBegin;
            endOf[1] = best.at;
        } else if (best.sound == 1) {
            fishCutAt = 0;  // played on to its end, or whole: the next play is whole
        }
        place(best.sound, best.at, best.from, 1);
        endOf[static_cast<std::size_t>(best.sound)] =
            best.at + sounds[static_cast<std::size_t>(best.sound)].size() - best.from;
        heard.push_back(best);
        i = best.at;
    }
    return heard;
}

}  // namespace quillfin::e2e
