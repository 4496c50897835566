// TimeString: seconds as the minutes-and-seconds text of a timer ("1:05").
#pragma once

#include <string>

namespace DRAV {

class TimeString {
public:
    TimeString() = delete;
    // Clamps to [0, largest float], rounds to the nearest whole second (halves to even) and
    // writes "{minutes}:{seconds, two digits}". NaN reads as 0.
    static std::string FromSeconds_0toMAX(float seconds);
};

} // namespace DRAV
