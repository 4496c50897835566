/*
 * Defines the reflection type of MeshEffect; derived effects supply ModifyMesh.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(MeshEffect)

} // namespace engine
