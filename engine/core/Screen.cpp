#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

void Screen::Set(int width, int height, float dpi) {
    State() = {std::max(width, 1), std::max(height, 1), dpi > 0.0f ? dpi : 160.0f};
}

void Screen::Reset() { State() = ScreenState{}; }

} // namespace engine
