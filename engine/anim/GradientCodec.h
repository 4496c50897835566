// How a Gradient field is read, written and copied (see engine/core/FieldCodec.h). Gradient
// has no Reflect of its own, so a type with a Gradient field does not compile without this.
#pragma once

#include "engine/anim/Gradient.h"
#include "engine/core/FieldCodec.h"

namespace engine {

template <> struct FieldCodec<Gradient> : PlainCopy<Gradient> {
    // {"keys": [[time, colour], ...]} or the bare list; times increase.
    static void Read(const Json& j, Gradient& v, ReadContext& ctx);
    static void Write(const Gradient& v, Json& j, WriteContext& ctx);
};

} // namespace engine
