#include "face/RoomZoom.h"

#include "lcd/Catalogue.h"

#include <algorithm>
#include <cmath>

namespace quillfin::face {

Size RoomZoom::deviceSize()
{
    return {lcd::kWindowWidth, lcd::kWindowHeight};
}

double RoomZoom::shown(Room room)
{
    const Size device = deviceSize();
    const double fits = std::min(room.width / device.width, room.height / device.height);
    const double whole = std::floor(fits);
    if (whole >= 1 && whole >= fits * kWholeZoomShare)
        return whole;
    return std::max(1.0, std::floor(device.width * fits)) / device.width;
}

int RoomZoom::pictures(double shownZoom)
{
    if (!(shownZoom >= Placement::kMinZoom))
        return Placement::kMinZoom;
    return static_cast<int>(std::min<double>(std::round(shownZoom), Placement::kMaxZoom));
}

RoomZoom::Room RoomZoom::leastRoomFor(int pictureZoom)
{
    // The pictures' zoom only grows with the room, so the least room is found by halving the
    // gap between a room too small and one large enough, down to the last representable step:
    // the figures follow the rule above whatever it is, with no second statement of it.
    const Size device = deviceSize();
    const auto picturesAt = [&](double scale) {
        return pictures(shown({scale * device.width, scale * device.height}));
    };
    const int wanted = Placement::clampZoom(pictureZoom);
    double tooSmall = 0;
    double enough = wanted;
    for (;;) {
        const double mid = tooSmall + (enough - tooSmall) / 2;
        if (mid <= tooSmall || mid >= enough)
            break;
        (picturesAt(mid) >= wanted ? enough : tooSmall) = mid;
    }
    return {enough * device.width, enough * device.height};
}

}  // namespace quillfin::face
