#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    Screen::Insets insets;
};

// Insets of one axis that fit a screen `extent` pixels long, leaving it at least a pixel.
void FitAxis(int& low, int& high, int extent) {
    low = std::clamp(low, 0, extent - 1);
    high = std::clamp(high, 0, extent - 1 - low);
}
ScreenState& State() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

void Screen::Set(int width, int height, float dpi) {
    ScreenState& s = State();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.dpi = dpi > 0.0f ? dpi : 160.0f;
}

// Fitted on read, so that insets set before a resize still fit the new size.
Screen::Insets Screen::safeInsets() {
    const ScreenState& s = State();
    Insets fitted = s.insets;
    FitAxis(fitted.left, fitted.right, s.width);
    FitAxis(fitted.bottom, fitted.top, s.height);
    return fitted;
}

void Screen::SetSafeInsets(const Insets& insets) { State().insets = insets; }

void Screen::Reset() { State() = ScreenState{}; }

} // namespace engine
