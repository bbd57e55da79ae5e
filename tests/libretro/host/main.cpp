// quillfin-retro-host CORE FRAMES ZOOM: a small libretro host of our own. It loads a core
// (a .so with dlopen, a .dll with LoadLibrary: the same source on Linux and under wine), runs
// FRAMES frames of a scripted game on a fixed clock (QUILLFIN_TIME_OF_DAY as the caller sets
// it), and prints one line per frame: the frame number, then FNV-1a hashes of its picture and
// of its samples. The native core and the Windows one must print the same lines. It then
// saves a state, runs on, loads it and runs the same frames again, printing a "rerun" line,
// and resets the core, printing whether its next frame is its first one again.
#include <libretro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

struct Core {
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*init)();
    void (*deinit)();
    bool (*load_game)(const retro_game_info*);
    void (*unload_game)();
    void (*run)();
    size_t (*serialize_size)();
    bool (*serialize)(void*, size_t);
    bool (*unserialize)(const void*, size_t);
    void (*get_system_av_info)(retro_system_av_info*);
    void (*reset)();
};

std::string zoom = "1";
std::uint64_t frame = 0;
std::uint64_t pictureHash = 0;
std::uint64_t soundHash = 0;
unsigned lastWidth = 0, lastHeight = 0;
std::uint64_t firstPicture = 0;

std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

bool environment(unsigned cmd, void* data)
{
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return *static_cast<const retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* var = static_cast<retro_variable*>(data);
        if (std::strcmp(var->key, "quillfin_zoom") != 0)
            return false;
        var->value = zoom.c_str();
        return true;
    }
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_GEOMETRY: return true;
    default: return false;
    }
}

void video(const void* data, unsigned width, unsigned height, size_t pitch)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned y = 0; y < height; ++y)
        h = fnv(h, static_cast<const unsigned char*>(data) + y * pitch, width * 4u);
    pictureHash = h;
    lastWidth = width;
    lastHeight = height;
}

size_t audio(const int16_t* data, size_t frames)
{
    soundHash = fnv(soundHash, data, frames * 4);
    return frames;
}

void poll() {}

// The script: game A from frame 5, the fisherman walked about, TIME held in play, ACL late on,
// then game B.
int16_t state(unsigned port, unsigned device, unsigned, unsigned id)
{
    if (port != 0 || device != RETRO_DEVICE_JOYPAD)
        return 0;
    const std::uint64_t f = frame;
    switch (id) {
    case RETRO_DEVICE_ID_JOYPAD_LEFT: return (f >= 5 && f < 8) || (f >= 60 && f < 1400 && f % 97 < 3);
    case RETRO_DEVICE_ID_JOYPAD_RIGHT: return (f >= 60 && f < 1400 && f % 71 < 2) || (f >= 1560 && f < 1563);
    case RETRO_DEVICE_ID_JOYPAD_Y: return f >= 400 && f < 430;
    case RETRO_DEVICE_ID_JOYPAD_X: return f >= 1500 && f < 1530;
    default: return 0;
    }
}

template <typename T> void symbol(void* lib, const char* name, T& out)
{
#ifdef _WIN32
    out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name)));
#else
    out = reinterpret_cast<T>(dlsym(lib, name));
#endif
    if (!out) {
        std::fprintf(stderr, "quillfin-retro-host: the core has no %s\n", name);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillfin-retro-host CORE FRAMES ZOOM\n");
        return 2;
    }
    const std::uint64_t frames = std::strtoull(argv[2], nullptr, 10);
    zoom = argv[3];
#ifdef _WIN32
    void* lib = LoadLibraryA(argv[1]);
#else
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
#endif
    if (!lib) {
        std::fprintf(stderr, "quillfin-retro-host: cannot load %s\n", argv[1]);
        return 1;
    }
    Core c{};
    symbol(lib, "retro_set_environment", c.set_environment);
    symbol(lib, "retro_set_video_refresh", c.set_video_refresh);
    symbol(lib, "retro_set_audio_sample", c.set_audio_sample);
    symbol(lib, "retro_set_audio_sample_batch", c.set_audio_sample_batch);
    symbol(lib, "retro_set_input_poll", c.set_input_poll);
    symbol(lib, "retro_set_input_state", c.set_input_state);
    symbol(lib, "retro_init", c.init);
    symbol(lib, "retro_deinit", c.deinit);
    symbol(lib, "retro_load_game", c.load_game);
    symbol(lib, "retro_unload_game", c.unload_game);
    symbol(lib, "retro_run", c.run);
    symbol(lib, "retro_serialize_size", c.serialize_size);
    symbol(lib, "retro_serialize", c.serialize);
    symbol(lib, "retro_unserialize", c.unserialize);
    symbol(lib, "retro_get_system_av_info", c.get_system_av_info);
    symbol(lib, "retro_reset", c.reset);

    c.set_environment(environment);
    c.set_video_refresh(video);
    c.set_audio_sample_batch(audio);
    c.set_input_poll(poll);
    c.set_input_state(state);
    c.init();
    if (!c.load_game(nullptr)) {
        std::fprintf(stderr, "quillfin-retro-host: the core refused to start without content\n");
        return 1;
    }
    retro_system_av_info av{};
    c.get_system_av_info(&av);
    std::printf("av %ux%u max %ux%u %.3f fps %.0f Hz\n", av.geometry.base_width, av.geometry.base_height,
                av.geometry.max_width, av.geometry.max_height, av.timing.fps, av.timing.sample_rate);

    const std::uint64_t saveAt = frames / 2;
    std::vector<unsigned char> saved(c.serialize_size());
    std::vector<std::uint64_t> first;
    for (frame = 0; frame < frames; ++frame) {
        if (frame == saveAt && !c.serialize(saved.data(), saved.size())) {
            std::fprintf(stderr, "quillfin-retro-host: no state at frame %llu\n",
                         static_cast<unsigned long long>(frame));
            return 1;
        }
        soundHash = 1469598103934665603ull;
        c.run();
        std::printf("%llu %ux%u %016llx %016llx\n", static_cast<unsigned long long>(frame), lastWidth, lastHeight,
                    static_cast<unsigned long long>(pictureHash), static_cast<unsigned long long>(soundHash));
        first.push_back(pictureHash ^ soundHash);
        if (frame == 0)
            firstPicture = pictureHash;
    }
    if (!c.unserialize(saved.data(), saved.size())) {
        std::fprintf(stderr, "quillfin-retro-host: the core refused its own state\n");
        return 1;
    }
    for (frame = saveAt; frame < frames; ++frame) {
        soundHash = 1469598103934665603ull;
        c.run();
        if ((pictureHash ^ soundHash) != first[frame]) {
            // Printed, not ended on: the caller compares the whole output with another core's.
            std::printf("rerun %llu differs\n", static_cast<unsigned long long>(frame));
            return 0;
        }
    }
    std::printf("rerun %llu frames from the state: the same\n", static_cast<unsigned long long>(frames - saveAt));
    // A reset is the device switched off and on: its first frame again, with no input.
    c.reset();
    frame = 2;  // a frame of the script with nothing pressed
    c.run();
    std::printf("reset: %s\n", (pictureHash ^ firstPicture) == 0 ? "the first frame again" : "another frame");
    c.unload_game();
    c.deinit();
    return 0;
}
