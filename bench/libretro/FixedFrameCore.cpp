// The least a libretro core can do: hand over one fixed 611 x 319 XRGB8888 frame and a
// frame's silence every retro_run. The floor the Quillfin core's figures are measured beside
// (the cost of a retro_run, start-up to the first frame in RetroArch); never shipped.
#include <libretro.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kWidth = 611, kHeight = 319;
retro_environment_t environ_cb;
retro_video_refresh_t video_cb;
retro_audio_sample_batch_t audio_cb;
retro_input_poll_t poll_cb;
retro_input_state_t input_cb;
std::vector<std::uint32_t> picture;
std::vector<std::int16_t> silence(800 * 2, 0);

}  // namespace

RETRO_API void retro_set_environment(retro_environment_t cb)
{
    environ_cb = cb;
    bool yes = true;
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &yes);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb)
{
    video_cb = cb;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb)
{
    audio_cb = cb;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t cb)
{
    poll_cb = cb;
}
RETRO_API void retro_set_input_state(retro_input_state_t cb)
{
    input_cb = cb;
}
RETRO_API void retro_init(void)
{
    // A picture that is not one colour, so that nothing downstream can treat it as blank.
    picture.resize(kWidth * kHeight);
    for (unsigned i = 0; i < picture.size(); ++i)
        picture[i] = (i * 2654435761u) & 0xffffff;
}
RETRO_API void retro_deinit(void) {}
RETRO_API unsigned retro_api_version(void)
{
    return RETRO_API_VERSION;
}
RETRO_API void retro_get_system_info(retro_system_info* info)
{
    std::memset(info, 0, sizeof *info);
    info->library_name = "FixedFrame";
    info->library_version = "1";
    info->valid_extensions = "";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info)
{
    std::memset(info, 0, sizeof *info);
    info->geometry = {kWidth, kHeight, kWidth, kHeight, static_cast<float>(kWidth) / kHeight};
    info->timing = {60.0, 48000.0};
}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}
RETRO_API void retro_reset(void) {}
RETRO_API void retro_run(void)
{
    // What every core does each frame: poll the pad, read it, hand over picture and sound.
    poll_cb();
    input_cb(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT);
    video_cb(picture.data(), kWidth, kHeight, kWidth * 4);
    audio_cb(silence.data(), 800);
}
RETRO_API size_t retro_serialize_size(void)
{
    return 0;
}
RETRO_API bool retro_serialize(void*, size_t)
{
    return false;
}
RETRO_API bool retro_unserialize(const void*, size_t)
{
    return false;
}
RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API bool retro_load_game(const retro_game_info*)
{
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    return environ_cb(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
}
RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t)
{
    return false;
}
RETRO_API void retro_unload_game(void) {}
RETRO_API unsigned retro_get_region(void)
{
    return RETRO_REGION_NTSC;
}
RETRO_API void* retro_get_memory_data(unsigned)
{
    return nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned)
{
    return 0;
}
