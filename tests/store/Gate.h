// Gate: a door that file work held by a test waits at until the test opens it, standing in for a
// file system that does not answer. Shared through shared_ptr: the held work may outlive the
// test's own values. Any thread.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace quillfin::testing {

class Gate {
public:
    static std::shared_ptr<Gate> make() { return std::make_shared<Gate>(); }

    // Blocks until open() and counts the callers that came.
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++arrived_;
        opened_.wait(lock, [&] { return open_; });
    }
    void open()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    int arrived()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return arrived_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int arrived_ = 0;
};

}  // namespace quillfin::testing
