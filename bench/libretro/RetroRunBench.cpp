// libretro_run_bench CORE FLOOR_CORE [FRAMES]: the cost of one retro_run of CORE beside
// FLOOR_CORE (a core that only hands over a fixed frame), both loaded into this host and run
// in turns of 500 frames, so that both see the same machine: once with the host copying the
// picture and the sound out as a frontend does, once with a host that copies nothing (the
// core's own work alone); then the input latency of CORE
// in frames: two copies of the same run, one pressed LEFT on frame N, and the first frame
// whose picture differs. CORE runs a scripted game A on a fixed clock (QUILLFIN_TIME_OF_DAY).
#include <libretro.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Core {
    void* lib = nullptr;
    void (*run)() = nullptr;
    bool (*serialize)(void*, size_t) = nullptr;
    bool (*unserialize)(const void*, size_t) = nullptr;
    size_t (*serialize_size)() = nullptr;
};

std::uint64_t frame = 0;
std::uint64_t pictureHash = 0;
long long pressAt = -1;  // the frame LEFT goes down for one frame, or -1
// Whether the host copies each frame's picture and sound, as a frontend that shows and plays
// them does (into its texture and its audio buffer), or takes them and does nothing.
bool copying = false;
std::vector<unsigned char> texture(2444 * 1276 * 4);
std::vector<std::int16_t> audioBuffer(4096 * 2);

bool environment(unsigned cmd, void* data)
{
    if (cmd == RETRO_ENVIRONMENT_SET_PIXEL_FORMAT)
        return *static_cast<const retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    return cmd == RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME || cmd == RETRO_ENVIRONMENT_SET_VARIABLES
           || cmd == RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS;
}
void video(const void* data, unsigned width, unsigned height, size_t pitch)
{
    // The host looks at the picture only when asked to (latency); a timed frame is handed over
    // as to a frontend that copies nothing.
    if (copying) {
        for (unsigned y = 0; y < height; ++y)
            std::memcpy(texture.data() + y * width * 4, static_cast<const unsigned char*>(data) + y * pitch, width * 4);
    }
    if (pressAt < 0)
        return;
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned y = 0; y < height; ++y) {
        const auto* p = static_cast<const unsigned char*>(data) + y * pitch;
        for (unsigned i = 0; i < width * 4; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    pictureHash = h;
}
size_t audio(const int16_t* data, size_t frames)
{
    if (copying)
        std::memcpy(audioBuffer.data(), data, std::min(frames, audioBuffer.size() / 2) * 4);
    return frames;
}
void poll() {}
int16_t state(unsigned port, unsigned device, unsigned, unsigned id)
{
    if (port != 0 || device != RETRO_DEVICE_JOYPAD)
        return 0;
    const std::uint64_t f = frame;
    if (id == RETRO_DEVICE_ID_JOYPAD_LEFT)
        return (f >= 5 && f < 8) || (f % 97 < 3 && f > 60) || static_cast<long long>(f) == pressAt;
    if (id == RETRO_DEVICE_ID_JOYPAD_RIGHT)
        return f % 71 < 2 && f > 60;
    return 0;
}

template <typename T> void symbol(void* lib, const char* name, T& out)
{
    out = reinterpret_cast<T>(dlsym(lib, name));
    if (!out) {
        std::fprintf(stderr, "libretro_run_bench: no %s\n", name);
        std::exit(1);
    }
}

Core load(const char* path)
{
    Core c;
    c.lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!c.lib) {
        std::fprintf(stderr, "libretro_run_bench: cannot load %s: %s\n", path, dlerror());
        std::exit(1);
    }
    void (*set_env)(retro_environment_t);
    void (*set_video)(retro_video_refresh_t);
    void (*set_audio)(retro_audio_sample_batch_t);
    void (*set_poll)(retro_input_poll_t);
    void (*set_state)(retro_input_state_t);
    void (*init)();
    bool (*load_game)(const retro_game_info*);
    symbol(c.lib, "retro_set_environment", set_env);
    symbol(c.lib, "retro_set_video_refresh", set_video);
    symbol(c.lib, "retro_set_audio_sample_batch", set_audio);
    symbol(c.lib, "retro_set_input_poll", set_poll);
    symbol(c.lib, "retro_set_input_state", set_state);
    symbol(c.lib, "retro_init", init);
    symbol(c.lib, "retro_load_game", load_game);
    symbol(c.lib, "retro_run", c.run);
    symbol(c.lib, "retro_serialize", c.serialize);
    symbol(c.lib, "retro_unserialize", c.unserialize);
    symbol(c.lib, "retro_serialize_size", c.serialize_size);
    set_env(environment);
    set_video(video);
    set_audio(audio);
    set_poll(poll);
    set_state(state);
    init();
    if (!load_game(nullptr)) {
        std::fprintf(stderr, "libretro_run_bench: %s refused to start\n", path);
        std::exit(1);
    }
    return c;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t rank = static_cast<std::size_t>(std::max(1.0, p / 100.0 * static_cast<double>(v.size()) + 0.5));
    return v[std::min(rank, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: libretro_run_bench CORE FLOOR_CORE [FRAMES]\n");
        return 2;
    }
    const std::uint64_t frames = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 12000;
    Core core = load(argv[1]);
    Core floor = load(argv[2]);
    std::uint64_t coreFrame = 0, floorFrame = 0;
    using clock = std::chrono::steady_clock;
    for (const bool copy : {true, false}) {
        copying = copy;
        std::vector<double> coreUs, floorUs;
        for (std::uint64_t done = 0; done < frames; done += 500) {
            for (int i = 0; i < 500; ++i) {
                frame = coreFrame++;
                const auto t0 = clock::now();
                core.run();
                coreUs.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
            }
            for (int i = 0; i < 500; ++i) {
                frame = floorFrame++;
                const auto t0 = clock::now();
                floor.run();
                floorUs.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
            }
        }
        const double cm = percentile(coreUs, 50), c99 = percentile(coreUs, 99);
        const double fm = percentile(floorUs, 50), f99 = percentile(floorUs, 99);
        std::printf("retro_run over %zu frames each, in microseconds, %s:\n", coreUs.size(),
                    copy ? "the host copying picture and sound as a frontend does" : "the host copying nothing");
        std::printf("  %-28s median %8.2f   p99 %8.2f   max %8.2f\n", "quillfin core", cm, c99,
                    *std::max_element(coreUs.begin(), coreUs.end()));
        std::printf("  %-28s median %8.2f   p99 %8.2f   max %8.2f\n", "fixed-frame core (floor)", fm, f99,
                    *std::max_element(floorUs.begin(), floorUs.end()));
        std::printf("  ratio to the floor: median %.2fx, p99 %.2fx\n", cm / fm, c99 / f99);
    }
    copying = false;

    // Latency: the run's state on frame N, taken twice, once with LEFT down on frame N.
    std::vector<unsigned char> at(core.serialize_size());
    std::vector<int> latencies;
    for (const std::uint64_t n : {1000ull, 1333ull, 1717ull, 2222ull, 2500ull}) {
        pressAt = 1;  // hashes on, no press yet
        while (coreFrame < n) {
            frame = coreFrame++;
            core.run();
        }
        core.serialize(at.data(), at.size());
        std::vector<std::uint64_t> plain;
        for (std::uint64_t f = n; f < n + 3; ++f) {
            frame = f;
            core.run();
            plain.push_back(pictureHash);
        }
        core.unserialize(at.data(), at.size());
        pressAt = static_cast<long long>(n);
        int latency = -1;
        for (std::uint64_t f = n; f < n + 3 && latency < 0; ++f) {
            frame = f;
            core.run();
            if (pictureHash != plain[f - n])
                latency = static_cast<int>(f - n);
        }
        latencies.push_back(latency);
        coreFrame = n + 3;
        core.unserialize(at.data(), at.size());
        coreFrame = n;
    }
    std::printf("input latency in frames (LEFT down on frame N, the first frame that differs):");
    for (int l : latencies)
        std::printf(" %d", l);
    std::printf("\n");
    return 0;
}
