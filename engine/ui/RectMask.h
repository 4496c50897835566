// RectMask: cuts everything drawn below its element to the element's rect on screen (the
// bounding box of its corners), the way a window frames what shows through it. Masks nest:
// below two masks only what lies inside both is drawn. The element's own graphic is not cut.
// The cut is made on the geometry, so it costs nothing in the renderer and works for any
// graphic; what it cuts away no longer answers the pointer either.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {
    PP_COMPONENT(RectMask, Component)

    static void Reflect(TypeBuilder<RectMask>& t);
};

} // namespace engine
