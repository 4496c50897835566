// Reflection of the game's scheduler, registered under its library's name.
#include "drav/Centralizer.h"

#include "engine/core/FieldCodec.h"

namespace DRAV {

PP_DEFINE_TYPE_NAMED(Centralizer, "DRAV.Centralizer")

} // namespace DRAV
