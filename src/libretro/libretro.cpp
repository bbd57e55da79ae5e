// The libretro entry points: the frontend (RetroArch, or any other libretro host) drives the
// core through these C functions, one thread, one frame per retro_run. Everything the device
// does lives in RetroCore; this file only translates between its calls and the API's.
#include "libretro/RetroCore.h"

#include <libretro.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using quillfin::libretro::FrameAudio;
using quillfin::libretro::RetroCore;

// The frontend's callbacks, kept by the retro_set_ functions below and null until then. They stay
// set when a game is unloaded, so that the next load can use them.
retro_environment_t environ_cb = nullptr;
retro_video_refresh_t video_cb = nullptr;
retro_audio_sample_batch_t audio_batch_cb = nullptr;
retro_input_poll_t input_poll_cb = nullptr;
retro_input_state_t input_state_cb = nullptr;
retro_log_printf_t log_cb = nullptr;

// Lives from retro_load_game to retro_unload_game or retro_deinit, and is empty outside that span.
std::unique_ptr<RetroCore> core;
// The core's "system memory" for tools that read a core's memory (RetroArch's READ_CORE_RAM,
// cheat finders): the number of retro_run calls since the core was loaded, 64 bits little
// endian. It is no part of the device or of a saved state, so that a host stepping frames one
// by one can tell each frame it asked for was run.
std::uint64_t frameCount = 0;
std::array<std::uint8_t, 8> framesRun{};
// Kept between frames so that its storage is reused rather than allocated 60 times a second.
std::vector<std::int16_t> stereo;

// Names the option both where it is declared and where its value is asked for; the two must agree.
constexpr const char* kZoomKey = "quillfin_zoom";

// The text goes in as an argument, never as the format, so a percent sign in a file name is
// printed as it stands.
void log(retro_log_level level, const std::string& text)
{
    if (log_cb)
        log_cb(level, "[Quillfin] %s\n", text.c_str());
    else
        std::fprintf(stderr, "[Quillfin] %s\n", text.c_str());
}

// The zoom the player chose among the core's options, 1 when none.
int chosenZoom()
{
    retro_variable var{kZoomKey, nullptr};
    if (environ_cb && environ_cb(RETRO_ENVIRONMENT_GET_VARIABLE, &var) && var.value) {
        // atoi gives 0 for text that is no number, which falls through to zoom 1. The upper bound
        // goes with the option's list and with the factor 4 in the largest geometry.
        const int z = std::atoi(var.value);
        if (z >= 1 && z <= 4)
            return z;
    }
    return 1;
}

// QUILLFIN_TIME_OF_DAY=HH:MM[:SS[.mmm]]: the clock starts there and moves with the game's own
// time only, so that a recorded run plays the same again on any day.
std::optional<std::int64_t> fixedTimeOfDay()
{
    const char* text = std::getenv("QUILLFIN_TIME_OF_DAY");
    if (!text || !*text)
        return std::nullopt;
    int h = 0, m = 0, s = 0, ms = 0;
    char tail = 0;
    // "07:30" fills two fields and leaves seconds and milliseconds at 0. The last %c matches only
    // when something follows the milliseconds, making n 5, which the test below refuses.
    const int n = std::sscanf(text, "%2d:%2d:%2d.%3d%c", &h, &m, &s, &ms, &tail);
    if (n < 2 || n > 4 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) {
        log(RETRO_LOG_WARN,
            std::string("QUILLFIN_TIME_OF_DAY='") + text + "' is not HH:MM[:SS[.mmm]]; the machine's clock is used");
        return std::nullopt;
    }
    // 07:30 gives (7 * 60 + 30) * 60 * 1000 = 27000000 ms since midnight.
    return ((static_cast<std::int64_t>(h) * 60 + m) * 60 + s) * 1000 + ms;
}

// Announces the picture's size after a zoom change; needs a loaded core. The largest size must
// stay the one given in retro_get_system_av_info, because this call cannot raise it. The aspect
// ratio is the same at every zoom.
void tellGeometry()
{
    retro_game_geometry g{};
    g.base_width = static_cast<unsigned>(core->width());
    g.base_height = static_cast<unsigned>(core->height());
    g.max_width = quillfin::lcd::kWindowWidth * 4;
    g.max_height = quillfin::lcd::kWindowHeight * 4;
    g.aspect_ratio = static_cast<float>(quillfin::lcd::kWindowWidth) / quillfin::lcd::kWindowHeight;
    environ_cb(RETRO_ENVIRONMENT_SET_GEOMETRY, &g);
}

// Reads the first port only; with no input callback set, every button counts as up.
bool pressed(unsigned id)
{
    return input_state_cb && input_state_cb(0, RETRO_DEVICE_JOYPAD, 0, id) != 0;
}

}  // namespace

RETRO_API void retro_set_environment(retro_environment_t cb)
{
    environ_cb = cb;
    bool noGame = true;
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
    // Static, so the strings and the list outlive this call. In the text, the values follow the
    // semicolon and the first is the default; the null pair ends the list.
    static const retro_variable vars[] = {
        {kZoomKey, "Picture zoom (drawn sharp at each size); 1|2|3|4"},
        {nullptr, nullptr},
    };
    cb(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(vars));
    retro_log_callback logging{};
    // Without a log interface log_cb stays null, and log writes to stderr.
    if (cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging))
        log_cb = logging.log;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb)
{
    video_cb = cb;
}
// Single samples are not used: retro_run hands over each frame's sound in batches.
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb)
{
    audio_batch_cb = cb;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t cb)
{
    input_poll_cb = cb;
}
RETRO_API void retro_set_input_state(retro_input_state_t cb)
{
    input_state_cb = cb;
}

// Nothing to set up yet; the core is made when a game is loaded.
RETRO_API void retro_init(void) {}
RETRO_API void retro_deinit(void)
{
    // Does nothing after an unload, and frees the core for a frontend that skipped it.
    core.reset();
}

RETRO_API unsigned retro_api_version(void)
{
    return RETRO_API_VERSION;
}

RETRO_API void retro_get_system_info(retro_system_info* info)
{
    std::memset(info, 0, sizeof *info);
    info->library_name = "Quillfin";
    info->library_version = QUILLFIN_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info)
{
    std::memset(info, 0, sizeof *info);
    // Without a core the size at zoom 1 is given; after a load it is the chosen zoom's.
    const int zoom = core ? core->zoom() : 1;
    info->geometry.base_width = static_cast<unsigned>(quillfin::lcd::kWindowWidth * zoom);
    info->geometry.base_height = static_cast<unsigned>(quillfin::lcd::kWindowHeight * zoom);
    info->geometry.max_width = quillfin::lcd::kWindowWidth * 4;
    info->geometry.max_height = quillfin::lcd::kWindowHeight * 4;
    info->geometry.aspect_ratio = static_cast<float>(quillfin::lcd::kWindowWidth) / quillfin::lcd::kWindowHeight;
    info->timing.fps = RetroCore::kFramesPerSecond;
    info->timing.sample_rate = FrameAudio::kRate;
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_reset(void)
{
    // A reset is the device switched off and on: a fresh device over the same save memory.
    if (!core)
        return;
    // Copied out first, because unloading destroys the core and its save memory with it.
    std::vector<std::uint8_t> memory(core->saveMemory(), core->saveMemory() + RetroCore::saveMemoryBytes());
    const int zoom = core->zoom();
    retro_unload_game();
    retro_load_game(nullptr);
    // Must happen before the next frame: the device is created in the first runFrame and reads its
    // best scores then.
    std::memcpy(core->saveMemory(), memory.data(), memory.size());
    // The load took the zoom from the options, which may have changed since the last frame. Going
    // back to the old one keeps the size the frontend knows, and retro_run then applies the change
    // along with the new geometry.
    core->setZoom(zoom);
}

RETRO_API bool retro_load_game(const retro_game_info*)
{
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    // The renderer makes pictures in this one format, so a refusal ends the load before a core is
    // made.
    if (!environ_cb(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        log(RETRO_LOG_ERROR, "the frontend cannot show XRGB8888 pictures");
        return false;
    }
    // Labels for the frontend's input menu, ended by the entry without a text. The ids must match
    // those retro_run reads.
    static const retro_input_descriptor descriptors[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Left: GAME A, fisherman left"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Right: GAME B, fisherman right"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_Y, "TIME (held)"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_X, "ACL (held)"},
        {0, 0, 0, 0, nullptr},
    };
    environ_cb(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor*>(descriptors));

    core = std::make_unique<RetroCore>();
    frameCount = 0;
    framesRun = {};
    const char* system = nullptr;
    if (environ_cb(RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY, &system) && system && *system)
        core->setSoundFolder(std::string(system) + "/quillfin");
    // The sound folder and the starting time have to be set before the first frame, which creates
    // the device.
    if (const std::optional<std::int64_t> start = fixedTimeOfDay())
        core->startTimeAt(*start);
    core->onMessage([](const std::string& text) {
        log(RETRO_LOG_ERROR, text);
        // The message carries only a pointer to the text; the static copy keeps it valid after
        // this call returns. The 600 is a length in frames, 10 s at 60 a second.
        static std::string shown;
        shown = text;
        retro_message message{shown.c_str(), 600};
        environ_cb(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
    });
    // Only asks the frontend to shut down; the core stays until it is unloaded.
    core->onQuit([] { environ_cb(RETRO_ENVIRONMENT_SHUTDOWN, nullptr); });
    core->setZoom(chosenZoom());
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t)
{
    return false;
}

RETRO_API void retro_unload_game(void)
{
    core.reset();
}

RETRO_API unsigned retro_get_region(void)
{
    return RETRO_REGION_NTSC;
}

// Runs one frame: option changes, input, the device, then picture and sound. The frontend must
// have loaded a game and set the callbacks first.
RETRO_API void retro_run(void)
{
    bool updated = false;
    if (environ_cb(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) {
        const int zoom = chosenZoom();
        if (zoom != core->zoom()) {
            core->setZoom(zoom);
            // The new size is announced before video_cb delivers the first picture that has it.
            tellGeometry();
        }
    }
    // Polling comes before the reads, which report the state taken by the latest poll.
    input_poll_cb();
    RetroCore::Input input;
    input.left = pressed(RETRO_DEVICE_ID_JOYPAD_LEFT);
    input.right = pressed(RETRO_DEVICE_ID_JOYPAD_RIGHT);
    input.time = pressed(RETRO_DEVICE_ID_JOYPAD_Y);
    input.acl = pressed(RETRO_DEVICE_ID_JOYPAD_X);
    core->runFrame(input);
    ++frameCount;
    // Written byte by byte, so the order is little endian on any machine: 258 gives 2, 1 and then
    // zeros.
    for (std::size_t i = 0; i < framesRun.size(); ++i)
        framesRun[i] = static_cast<std::uint8_t>(frameCount >> (8 * i));

    video_cb(core->pixels(), static_cast<unsigned>(core->width()), static_cast<unsigned>(core->height()),
             core->pitchBytes());

    const std::vector<std::int16_t>& mono = core->samples();
    stereo.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    std::size_t sent = 0;
    while (audio_batch_cb && sent < mono.size()) {
        // The callback counts stereo frames, not single values, and may take fewer than offered;
        // the offset is therefore twice the frames sent so far.
        const std::size_t n = audio_batch_cb(stereo.data() + 2 * sent, mono.size() - sent);
        // A frontend that takes nothing would keep this loop going for ever, so the rest of the
        // frame's sound is dropped.
        if (n == 0)
            break;
        sent += n;
    }
}

RETRO_API size_t retro_serialize_size(void)
{
    // The size is the same at all times and needs no core, so a frontend can ask once and keep its
    // buffer.
    return RetroCore::stateBytes();
}

RETRO_API bool retro_serialize(void* data, size_t size)
{
    return core && core->saveState({static_cast<std::uint8_t*>(data), size});
}

RETRO_API bool retro_unserialize(const void* data, size_t size)
{
    return core && core->loadState({static_cast<const std::uint8_t*>(data), size});
}

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

RETRO_API void* retro_get_memory_data(unsigned id)
{
    if (id == RETRO_MEMORY_SYSTEM_RAM)
        return framesRun.data();
    // Save memory belongs to the core, so there is none to give before a load; the frame counter's
    // bytes are static and can be had at any time.
    return id == RETRO_MEMORY_SAVE_RAM && core ? core->saveMemory() : nullptr;
}

RETRO_API size_t retro_get_memory_size(unsigned id)
{
    if (id == RETRO_MEMORY_SYSTEM_RAM)
        return framesRun.size();
    return id == RETRO_MEMORY_SAVE_RAM ? RetroCore::saveMemoryBytes() : 0;
}
