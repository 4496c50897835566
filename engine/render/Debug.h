// Debug drawing: lines and rays in world space with a colour and a duration, drawn over the
// scene by every camera while debug drawing is enabled for the world (off by default; the
// player turns it on with --debug-lines). Lines given while it is off are dropped.
#pragma once

#include "engine/math/Types.h"

namespace engine {

class Debug {
public:
    // Shown for `duration` seconds of game time; 0 shows it in the next rendered frame only.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::White(),
                         float duration = 0.0f, bool depthTest = true);
    // A line from `start` to `start + direction`.
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
                        float duration = 0.0f, bool depthTest = true);

    static bool drawingEnabled();
    static void SetDrawingEnabled(bool enabled);
};

} // namespace engine
