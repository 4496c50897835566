/*
 * Defines the RectMask type, which reflects no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(RectMask)

void RectMask::Reflect(TypeBuilder<RectMask>&) {}

} // namespace engine
