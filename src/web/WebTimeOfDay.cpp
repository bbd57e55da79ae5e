#include "web/WebTimeOfDay.h"

#include <emscripten/val.h>

namespace quillfin::web {

timing::LocalTime WebTimeOfDay::now() const
{
    // One Date, so that the fields belong to the same moment.
    const emscripten::val date = emscripten::val::global("Date").new_();
    timing::LocalTime t;
    t.hour = date.call<int>("getHours");
    t.minute = date.call<int>("getMinutes");
    t.second = date.call<int>("getSeconds");
    t.millisecond = date.call<int>("getMilliseconds");
    return t;
}

}  // namespace quillfin::web
