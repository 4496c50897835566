// PeelFiberStruct: the plain copy of one peel fiber that the strip mesh workers read. The main
// thread fills an array of them before a rebuild starts, so the workers never see the strip's
// own, still changing, fibers. All vectors are in the strip root's local space.
//
// It holds only what the layer build reads of every fiber (not the fiber's base point, width,
// root offset, length or shifted point; the caps' two centres are copied beside the array):
// the copy is most of the main thread's share of a long strip's rebuild, and it costs by the
// byte (88 bytes a fiber instead of 132).
#pragma once

#include "engine/math/Types.h"

struct PeelFiberStruct {
    engine::Vector3 normal{0.0f};
    engine::Vector2 uv_U{0.0f};
    engine::Vector2 uv_D{0.0f};
    engine::Vector3 upOffset{0.0f};
    engine::Vector3 UpPosFront{0.0f};
    engine::Vector3 DownPosFront{0.0f};
    engine::Vector3 UpPosBack{0.0f};
    engine::Vector3 DownPosBack{0.0f};
};
