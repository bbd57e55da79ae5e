#pragma once

#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace quillfin::meter {

// One program started by the meter: forked and executed in a folder of its choosing with extra
// environment, stopped and read from outside (processor time of every thread it ever ran, in
// ms; peak resident memory, in KiB), killed with this object.
class MeteredProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Throws std::runtime_error when the fork fails; a command that cannot be executed ends the
    // child at once with status 127 (alive() then turns false).
    MeteredProcess(const std::vector<std::string>& command, const std::string& folder, const Environment& extra);
    ~MeteredProcess();
    MeteredProcess(const MeteredProcess&) = delete;
    MeteredProcess& operator=(const MeteredProcess&) = delete;

    // The meter must see a window before its program can draw in it, also beside busy loops:
    // it raises its own priority (where it may), and what it starts runs at the priority the
    // meter was started with.
    static void watchAheadOfOthers();
    static int normalNiceness();

    pid_t pid() const { return pid_; }
    bool alive();
    void stop();
    void resume();
    // Whole process, every thread including those that already ended; -1 when it cannot be read.
    double cpuMs() const;
    long peakKiB() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace quillfin::meter
