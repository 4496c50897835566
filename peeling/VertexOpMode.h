// VertexOpMode: how the knife touched the fruit, which picks the brush shape of the skin
// deformation. The numbers are authored in content and must not change.
#pragma once

enum class VertexOpMode {
    SPHERE = 0, // the knife ray hit the fruit: the brush is a ball around the hit point
    TUNNEL = 1, // only the fallback sphere sweep touched it: the brush is a cylinder around the ray
};
