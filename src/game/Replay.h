// Replay: plays a script of inputs into a device in virtual time and records what the LCD shows.
// Script times are milliseconds of device time; the trace lists each change at its millisecond.
#pragma once

#include <iosfwd>
#include <string>

namespace quillfin::game {

// Script lines (blank lines and '#' comments ignored):
//   time HH:MM[:SS[.mmm]]      the time of day at this moment (draws are seeded from it)
//   press left|right|time|acl  key down, or left-button press on the TIME/ACL key
//   release left|right|time|acl
//   wait MS                    let MS milliseconds of device time pass
//   sounds                     also record sound-player calls in the trace
// The trace has one line per millisecond in which something changed:
//   "<ms> +Im_Fish0 -Im_Fish11 Im_NumPos4=7 play:1@0"
class Replay {
public:
    // Runs the script; on a malformed line returns false with the reason in error.
    static bool Run(std::istream& script, std::ostream& trace, std::string* error = nullptr);
};

}  // namespace quillfin::game
