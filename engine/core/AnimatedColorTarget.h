// The interface through which colour tracks of animation clips reach a component: the
// renderer's mesh renderer (material colours) and the interface toolkit's image implement it.
// The animator finds it with a cross-cast over the components of the animated object.
#pragma once

#include "engine/math/Types.h"

#include <string_view>

namespace engine {

class AnimatedColorTarget {
public:
    virtual ~AnimatedColorTarget() = default;

    // The current value of the named colour ("_Color", "color"): the animator keeps the
    // channels a clip does not animate at this value. Unknown names give white.
    virtual Color GetAnimatedColor(std::string_view property) const = 0;
    // Called once per frame and track while a clip animates the named colour.
    virtual void SetAnimatedColor(std::string_view property, const Color& color) = 0;
};

} // namespace engine
