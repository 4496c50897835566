// The list of TobrinSDK's component types.
#include "tobrinsdk/TobrinTypes.h"

#include "tobrinsdk/Centralizer.h"

namespace TobrinSDK {

void RegisterTypes() { Centralizer::StaticType(); }

} // namespace TobrinSDK
