/*
 * Answers each time query straight from Emscripten, keeping no state.
 */
#include "web/WebClock.h"

#include <emscripten/emscripten.h>

namespace quillfin::web {

timing::TimeMs WebClock::now() const
{
    // emscripten_get_now() returns a double, hence the cast.
    return static_cast<timing::TimeMs>(emscripten_get_now());
}

}  // namespace quillfin::web
