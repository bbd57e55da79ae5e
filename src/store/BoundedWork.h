// BoundedWork: file work run on a thread of its own while the caller waits for it at most a
// given time (milliseconds, wall clock). A file on a network mount that stops answering holds
// the thread that touches it for ever; with this, only the work's own thread is held.
// The work may outlive its caller and the object that asked for it: it must own everything it
// touches (capture by value or through shared_ptr, never a reference to the caller's values).
// Its thread is detached, so neither the caller nor the program's exit waits for it, and its
// result, kept in state the thread shares, is dropped when nobody waits any more.
// Standard C++ only: the Linux program, the Windows program and the libretro core share it.
// Any thread; one call per work.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace quillfin::store {

class BoundedWork {
public:
    // The work's result when it finished within bound; nothing when it did not (it then goes
    // on unseen until the system lets it end).
    template <class Result>
    static std::optional<Result> run(std::chrono::milliseconds bound, std::function<Result()> work)
    {
#ifdef __EMSCRIPTEN__
        // The page's builds have no threads, and their files are the browser's memory.
        (void)bound;
        return work();
#else
        struct Shared {
            std::mutex mutex;
            std::condition_variable finished;
            std::optional<Result> result;
        };
        const auto shared = std::make_shared<Shared>();
        try {
            std::thread([shared, work = std::move(work)] {
                Result result = work();
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->result = std::move(result);
                shared->finished.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had (the process is at its limit): nothing is read, as when the
            // file does not answer, rather than risk the caller's own thread on it.
            return std::nullopt;
        }
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->finished.wait_for(lock, bound, [&] { return shared->result.has_value(); });
        return std::move(shared->result);
#endif
    }
};

}  // namespace quillfin::store
