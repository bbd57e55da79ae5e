// SDL on demand: the SDL functions this program calls, each handing over to the real library,
// which is opened at the first call. Linked directly, SDL and the thirty-odd libraries it
// needs (sound servers, codecs, display back ends) would be loaded before main() at every
// start, though the program needs SDL only once the first window is up; opened here, they
// cost nothing until then. The declarations come from SDL's own header, so a signature that
// drifts from the library's does not compile.
#include <SDL.h>

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

const char* const kLibrary = "libSDL2-2.0.so.0";

void* library()
{
    static void* handle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

std::string& loadError()
{
    static std::string text;
    return text;
}

void* symbol(const char* name)
{
    void* lib = library();
    if (!lib) {
        const char* why = ::dlerror();
        if (loadError().empty())
            loadError() = std::string("SDL cannot be loaded (") + kLibrary + "): " + (why ? why : "not found");
        return nullptr;
    }
    return ::dlsym(lib, name);
}

template <typename F> F* real(const char* name)
{
    return reinterpret_cast<F*>(symbol(name));
}

}  // namespace

// Each pointer is looked up once; a missing library makes every call fail the way SDL's own
// calls report failure, with the reason in SDL_GetError().
#define QF_REAL(name) static const auto fn = real<decltype(name)>(#name)

extern "C" {

const char* SDL_GetError(void)
{
    QF_REAL(SDL_GetError);
    return fn ? fn() : loadError().c_str();
}

SDL_bool SDL_SetHint(const char* name, const char* value)
{
    QF_REAL(SDL_SetHint);
    return fn ? fn(name, value) : SDL_FALSE;
}

int SDL_InitSubSystem(Uint32 flags)
{
    QF_REAL(SDL_InitSubSystem);
    return fn ? fn(flags) : -1;
}

const char* SDL_GetCurrentAudioDriver(void)
{
    QF_REAL(SDL_GetCurrentAudioDriver);
    return fn ? fn() : nullptr;
}

void SDL_QuitSubSystem(Uint32 flags)
{
    QF_REAL(SDL_QuitSubSystem);
    if (fn)
        fn(flags);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes)
{
    QF_REAL(SDL_OpenAudioDevice);
    return fn ? fn(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    QF_REAL(SDL_CloseAudioDevice);
    if (fn)
        fn(dev);
}

void SDL_TLSCleanup(void)
{
    QF_REAL(SDL_TLSCleanup);
    if (fn)
        fn();
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    QF_REAL(SDL_PauseAudioDevice);
    if (fn)
        fn(dev, pause_on);
}

void SDL_LockAudioDevice(SDL_AudioDeviceID dev)
{
    QF_REAL(SDL_LockAudioDevice);
    if (fn)
        fn(dev);
}

void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev)
{
    QF_REAL(SDL_UnlockAudioDevice);
    if (fn)
        fn(dev);
}

SDL_RWops* SDL_RWFromConstMem(const void* mem, int size)
{
    QF_REAL(SDL_RWFromConstMem);
    return fn ? fn(mem, size) : nullptr;
}

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf, Uint32* audio_len)
{
    QF_REAL(SDL_LoadWAV_RW);
    return fn ? fn(src, freesrc, format, audio_buf, audio_len) : nullptr;
}

void SDL_FreeWAV(Uint8* audio_buf)
{
    QF_REAL(SDL_FreeWAV);
    if (fn)
        fn(audio_buf);
}

int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                      SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate)
{
    QF_REAL(SDL_BuildAudioCVT);
    return fn ? fn(cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate) : -1;
}

int SDL_ConvertAudio(SDL_AudioCVT* cvt)
{
    QF_REAL(SDL_ConvertAudio);
    return fn ? fn(cvt) : -1;
}

int SDL_PollEvent(SDL_Event* event)
{
    QF_REAL(SDL_PollEvent);
    return fn ? fn(event) : 0;
}

SDL_GameController* SDL_GameControllerOpen(int joystick_index)
{
    QF_REAL(SDL_GameControllerOpen);
    return fn ? fn(joystick_index) : nullptr;
}

void SDL_GameControllerClose(SDL_GameController* gamecontroller)
{
    QF_REAL(SDL_GameControllerClose);
    if (fn)
        fn(gamecontroller);
}

Sint16 SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis)
{
    QF_REAL(SDL_GameControllerGetAxis);
    return fn ? fn(gamecontroller, axis) : 0;
}

Uint8 SDL_GameControllerGetButton(SDL_GameController* gamecontroller, SDL_GameControllerButton button)
{
    QF_REAL(SDL_GameControllerGetButton);
    return fn ? fn(gamecontroller, button) : 0;
}

SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller)
{
    QF_REAL(SDL_GameControllerGetJoystick);
    return fn ? fn(gamecontroller) : nullptr;
}

const char* SDL_GameControllerPath(SDL_GameController* gamecontroller)
{
    QF_REAL(SDL_GameControllerPath);
    return fn ? fn(gamecontroller) : nullptr;
}

SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick)
{
    QF_REAL(SDL_JoystickInstanceID);
    return fn ? fn(joystick) : -1;
}

}  // extern "C"
