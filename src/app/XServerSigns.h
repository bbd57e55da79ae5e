// XServerSigns: what an X server tells of itself that marks it as run by a Wayland compositor
// (XWayland). Plain data, read from the server by WindowSystem.
#pragma once

#include <string>
#include <vector>

namespace quillfin::app {

struct XServerSigns {
    // The server offers the XWAYLAND extension (newer servers only).
    bool xwaylandExtension = false;
    // The RandR names of its outputs: an XWayland server names every one XWAYLAND<n>.
    std::vector<std::string> outputNames;

    // Read from the server alone: a session's environment (WAYLAND_DISPLAY) may be missing or
    // belong to another server.
    bool isXWayland() const;
};

}  // namespace quillfin::app
