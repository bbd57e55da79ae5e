#pragma once

namespace quillfin::bench {

// What the start-up benchmark and its baseline both report of their own process, read the
// same way so that the two stand side by side.
class ProcessFigures {
public:
    // Wall-clock now, in nanoseconds since the epoch: a script that noted its launch moment
    // can subtract.
    static long long epochNs();
    // Processor time of the whole process so far (every thread, user and system), in ms.
    static double cpuMs();
    // Peak resident memory so far, in KiB, as the kernel counts it; -1 where it cannot be read.
    static long peakKiB();
};

}  // namespace quillfin::bench
