/*
 * Turns a 24-hour time into four digit pictures and the A.M./P.M. marks; 13:05 becomes hour 1 with
 * P.M. lit, and the places read blank, 1, 0, 5.
 */
#include "lcd/NumberDisplay.h"

namespace quillfin::lcd {

void NumberDisplay::ShowTime(int hour, int minute)
{
    if (hour <= 11) {
        lcd_.setLit(Element::Im_TimeAM, true);
        lcd_.setLit(Element::Im_TimePM, false);
    } else {
        hour -= 12;
        lcd_.setLit(Element::Im_TimePM, true);
        lcd_.setLit(Element::Im_TimeAM, false);
    }

    if (hour == 0) {  // midnight and noon hours read 12
        ShowDigit(1, 1);
        ShowDigit(2, 2);
    } else if (hour <= 9) {
        // Without blanking, the 1 of 12:59 would remain at 1:00.
        BlankPlace(1);
        ShowDigit(2, hour);
    } else {
        ShowDigit(1, 1);
        ShowDigit(2, hour - 10);
    }

    if (minute <= 9) {
        ShowDigit(3, 0);
        ShowDigit(4, minute);
    } else {
        ShowDigit(3, minute / 10);
        ShowDigit(4, minute % 10);
    }
}

}  // namespace quillfin::lcd
