/*
 * Forks and execs one program, then signals and measures it by pid until the destructor kills and
 * reaps it. Both alive() and the destructor may collect the child, so reaped_ records when alive()
 * already has.
 */
#include "MeteredProcess.h"

#include "ProcessFigures.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfin::meter {

namespace {
// Initialised before main() runs, so it holds the niceness from before watchAheadOfOthers() lowers
// it.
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
        // The child inherits the meter's raised priority; going back to the starting niceness
        // needs no privilege.
        setpriority(PRIO_PROCESS, 0, niceness);
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
}

MeteredProcess::~MeteredProcess()
{
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (reaped_)
        return;
    // SIGKILL also ends a child that stop() left suspended.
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
    // Without WUNTRACED a stopped child yields 0 here and still counts as alive.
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
    return bench::ProcessFigures::cpuMs(pid_);
}

long MeteredProcess::peakKiB() const
{
    return bench::ProcessFigures::peakKiB(pid_);
}

}  // namespace quillfin::meter
