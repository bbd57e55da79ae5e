// Replay: plays a script of inputs into a device in virtual time and records what the LCD shows.
// Script times are milliseconds of device time; the trace lists each change at its millisecond.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quillfin::replay {

// Script lines (blank lines and lines starting with '#' are skipped):
//   time HH:MM[:SS[.mmm]]      the time of day at this moment (draws are seeded from it)
//   press left|right|time|acl  key down, or left-button press on the TIME/ACL key
//   release left|right|time|acl
//   wait MS                    let MS (whole, non-negative) milliseconds of device time pass
//   sounds                     also record sound-player calls in the trace
// The trace has one line per millisecond in which something changed:
//   "<ms> +Im_Fish0 -Im_Fish11 Im_NumPos4=7 play:1@0"
class Replay {
public:
    struct Options {
        // When above 0: at every multiple of this many ms of device time the device is saved,
        // a fresh one (its own clock, time of day, generator and host, the same stored best
        // scores) is restored from the block, and the run goes on in it. The trace must come
        // out as it does uninterrupted.
        std::int64_t cutEveryMs = 0;
    };

    // Runs the script; on a line it cannot read exactly returns false, with "line N: why" in
    // error, after tracing what the lines before it did. A refused restore fails the same way.
    static bool Run(std::istream& script, std::ostream& trace, std::string* error = nullptr);
    static bool Run(std::istream& script, std::ostream& trace, std::string* error, const Options& options);
};

}  // namespace quillfin::replay
