// Gradient: a colour over normalised time [0, 1], blended linearly between colour keys. The
// particles' colour over life. Authored as {"keys": [[time, colour], ...]} (colours as in
// engine/core/FieldCodec.h); a field of this type needs engine/anim/GradientCodec.h in the
// .cpp that defines its owner's type.
#pragma once

#include "engine/math/Types.h"

#include <vector>

namespace engine {

struct GradientKey {
    float time = 0.0f;
    Color color;

    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

class Gradient {
public:
    // Sorted by time; Evaluate relies on it (the constructor sorts).
    std::vector<GradientKey> keys;

    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> colorKeys);

    // White without keys; the first (last) key's colour before (after) the keys; otherwise
    // the linear blend of the two keys around t.
    Color Evaluate(float t) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

} // namespace engine
