// TouchAreas: where a finger reaches a key. A key's picture can be a few screen millimetres
// wide on a phone, so each key answers a touch in an area of at least a least size (device
// pixels) around its picture. The areas stay inside the face and never cover another key's
// picture nor each other; where there is no room for the least size, they share what there is.
#pragma once

#include "lcd/Catalogue.h"

#include <optional>
#include <vector>

namespace quillfin::face {

class TouchAreas {
public:
    struct Area {
        lcd::Element key;
        lcd::Rect rect;
        bool operator==(const Area&) const = default;
    };

    // The areas of the given pictures inside bounds, each at least minSize each way (rounded
    // up) where there is room, in the pictures' order.
    static std::vector<lcd::Rect> place(const std::vector<lcd::Rect>& pictures, lcd::Rect bounds, double minSize);

    // The device's keys (its pictured buttons), each with its area on the face.
    static std::vector<Area> ofDevice(double minSize);

    // The key whose area holds a device point.
    static std::optional<lcd::Element> keyAt(const std::vector<Area>& areas, int x, int y);
};

}  // namespace quillfin::face
