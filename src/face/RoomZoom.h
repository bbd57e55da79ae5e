// RoomZoom: the zoom the device is shown at where any zoom can be had (the web page), from the
// room it has on the screen, and the whole zoom whose pictures suit it. Rooms are screen pixels
// (a browser's CSS pixels times its screen density); a zoom is screen pixels per device pixel.
#pragma once

#include "face/Placement.h"

namespace quillfin::face {

class RoomZoom {
public:
    struct Room {
        double width = 0;
        double height = 0;
    };

    // A whole zoom keeps every device pixel on whole screen pixels, so it is taken whenever it
    // fills at least this share of the room.
    static constexpr double kWholeZoomShare = 0.75;

    // The device's own size (its face), in device pixels.
    static Size deviceSize();

    // The zoom the device is shown at in room: the largest whole zoom when it fills most of the
    // room; else (on a dense phone screen the next whole zoom down may be little more than half
    // the room) the zoom that fills it, kept on whole screen pixels of width.
    static double shown(Room room);

    // The whole zoom whose pictures suit a shown zoom: the nearest, within the offered zooms.
    static int pictures(double shownZoom);

    // The least room in which the pictures of pictureZoom (above the smallest zoom) are taken:
    // a room at least this wide and at least this high. A page that has not loaded the rule yet
    // can pick its pictures from these figures alone.
    static Room leastRoomFor(int pictureZoom);
};

}  // namespace quillfin::face
