#include "MeteredProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfin::meter {

namespace {
const int startNiceness = getpriority(PRIO_PROCESS, 0);
}  // namespace

int MeteredProcess::normalNiceness()
{
    return startNiceness;
}

void MeteredProcess::watchAheadOfOthers()
{
    // Only root may raise its priority; elsewhere the meter runs as it is.
    if (setpriority(PRIO_PROCESS, 0, startNiceness - 10) != 0)
        errno = 0;
}

MeteredProcess::MeteredProcess(const std::vector<std::string>& command, const std::string& folder,
                               const Environment& extra)
{
    // Everything the child needs is made before the fork: it only sets, changes folder and execs.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int niceness = normalNiceness();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        setpriority(PRIO_PROCESS, 0, niceness);
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

MeteredProcess::~MeteredProcess()
{
    if (reaped_)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool MeteredProcess::alive()
{
    if (reaped_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

void MeteredProcess::stop()
{
    kill(pid_, SIGSTOP);
}

void MeteredProcess::resume()
{
    kill(pid_, SIGCONT);
}

double MeteredProcess::cpuMs() const
{
    // The process's own processor clock: nanosecond resolution, and it keeps the time of
    // threads that have ended, where a sum over /proc/PID/task would lose them.
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long MeteredProcess::peakKiB() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

}  // namespace quillfin::meter
