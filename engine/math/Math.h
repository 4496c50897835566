// Everything of engine/math in one include: the value types, scalar, vector, rotation and
// matrix helpers with the engine's conventions, and the keyframe curve.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Types.h"
#include "engine/math/VectorOps.h"
