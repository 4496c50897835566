// Reflection of the SDK layer's scheduler, registered under its library's name.
#include "tobrinsdk/Centralizer.h"

#include "engine/core/FieldCodec.h"

namespace TobrinSDK {

PP_DEFINE_TYPE_NAMED(Centralizer, "TobrinSDK.Centralizer")

} // namespace TobrinSDK
