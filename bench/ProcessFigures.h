#pragma once

#include <sys/types.h>

namespace quillfin::bench {

// What the start-up benchmark and its baseline both report of their own process, read the
// same way so that the two stand side by side.
class ProcessFigures {
public:
    // Wall-clock now, in nanoseconds since the epoch: a script that noted its launch moment
    // can subtract.
    static long long epochNs();
    // Processor time so far of this process (pid 0) or of another one, every thread it ever
    // ran (user and system), in ms to the nanosecond; -1 where it cannot be read.
    static double cpuMs(pid_t pid = 0);
    // Peak resident memory so far of this process (pid 0) or of another one, in KiB, as the
    // kernel counts it (VmHWM); -1 where it cannot be read.
    static long peakKiB(pid_t pid = 0);
};

}  // namespace quillfin::bench
