/*
 * Forwards debug lines and the on/off switch to the RenderSystem service of the current world,
 * looked up on each call, so nothing is stored here.
 */
#include "engine/render/Debug.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest) {
    World::Current().GetService<RenderSystem>().AddDebugLine(start, end, color, duration, depthTest);
}

void Debug::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration,
                    bool depthTest) {
    // The direction is not normalised: from (1,0,0) a direction of (0,2,0) ends at (1,2,0).
    DrawLine(start, start + direction, color, duration, depthTest);
}

bool Debug::drawingEnabled() { return World::Current().GetService<RenderSystem>().debugLinesEnabled(); }

void Debug::SetDrawingEnabled(bool enabled) {
    World::Current().GetService<RenderSystem>().SetDebugLinesEnabled(enabled);
}

} // namespace engine
