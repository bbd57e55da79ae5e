/*
 * Copies each draw that forEachDraw hands over into a vector, in call order.
 */
#include "face/DrawList.h"

namespace quillfin::face {

std::vector<Draw> drawList(const lcd::Lcd& lcd)
{
    std::vector<Draw> list;
    forEachDraw(lcd, [&](const Draw& d) { list.push_back(d); });
    return list;
}

}  // namespace quillfin::face
