/*
 * Keeps a waveOut stream going by refilling a few blocks in turn from the mixer. open prepares the
 * blocks, submits them once itself and only then starts the feeder thread, which mixes and
 * resubmits those the device has marked done. close stops that thread before it takes the device
 * down, and a null device_ marks the stream as closed.
 */
#include "win/WaveOutAudio.h"

namespace quillfin::win {

WaveOutAudio::~WaveOutAudio()
{
    // Also joins the feeder; destroying a std::thread that is still joinable would end the
    // program.
    close();
}

namespace {

WAVEFORMATEX streamFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = WaveOutAudio::kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = WaveOutAudio::kRate * 2;
    return format;
}

std::string failure(MMRESULT r)
{
    wchar_t text[MAXERRORLENGTH] = {};
    waveOutGetErrorTextW(r, text, MAXERRORLENGTH);
    std::string reason;
    for (const wchar_t* c = text; *c; ++c)
        reason += *c < 128 ? static_cast<char>(*c) : '?';
    return "Cannot open the wave-audio device (error " + std::to_string(r) + "): " + reason;
}

}  // namespace

bool WaveOutAudio::query(std::string* error)
{
    WAVEFORMATEX format = streamFormat();
    const MMRESULT r = waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY);
    if (r != MMSYSERR_NOERROR && error)
        *error = failure(r);
    return r == MMSYSERR_NOERROR;
}

bool WaveOutAudio::open(std::string* error)
{
    if (device_)
        return true;
    WAVEFORMATEX format = streamFormat();
    blockDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!blockDone_) {
        if (error)
            *error = "Cannot open the wave-audio device: no event for it";
        return false;
    }
    const MMRESULT r =
        waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(blockDone_), 0, CALLBACK_EVENT);
    if (r != MMSYSERR_NOERROR) {
        device_ = nullptr;
        CloseHandle(blockDone_);
        blockDone_ = nullptr;
        if (error)
            *error = failure(r);
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        blocks_[static_cast<std::size_t>(i)].assign(kBlockFrames, 0);
        WAVEHDR& h = headers_[static_cast<std::size_t>(i)];
        h = WAVEHDR{};
        // The header keeps a bare pointer into the vector, which must not be resized while the
        // stream is open.
        h.lpData = reinterpret_cast<LPSTR>(blocks_[static_cast<std::size_t>(i)].data());
        h.dwBufferLength = kBlockFrames * 2;
        waveOutPrepareHeader(device_, &h, sizeof h);
    }
    // Set before the thread starts, or feed could find it false and leave at once.
    running_ = true;
    // The first blocks go out at once, so the stream is running before the first play.
    for (WAVEHDR& h : headers_)
        submit(h);
    feeder_ = std::thread([this] { feed(); });
    return true;
}

void WaveOutAudio::submit(WAVEHDR& h)
{
    mixer_.mix(reinterpret_cast<std::int16_t*>(h.lpData), kBlockFrames);
    h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(device_, &h, sizeof h);
    blocksWritten_.fetch_add(1);
}

void WaveOutAudio::feed()
{
    // The audio thread comes first: a late block is a click the player hears.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    while (running_) {
        WaitForSingleObject(blockDone_, 100);
        if (!running_)
            break;
        // Several blocks may have finished behind one signal of the auto-reset event, so each
        // header is looked at.
        for (WAVEHDR& h : headers_) {
            if (h.dwFlags & WHDR_DONE)
                submit(h);
        }
    }
}

void WaveOutAudio::close()
{
    if (!device_)
        return;
    running_ = false;
    // Wakes the feeder now rather than at the end of its 100 ms wait.
    SetEvent(blockDone_);
    if (feeder_.joinable())
        feeder_.join();
    // Hands back the blocks still queued; a header cannot be unprepared, nor the device closed,
    // while they are in the queue. With the feeder joined, nothing queues more.
    waveOutReset(device_);
    for (WAVEHDR& h : headers_)
        waveOutUnprepareHeader(device_, &h, sizeof h);
    waveOutClose(device_);
    device_ = nullptr;
    CloseHandle(blockDone_);
    blockDone_ = nullptr;
    mixer_.reset();
}

}  // namespace quillfin::win
