// The SDK layer's cleaner over its own setting registries.
#include "tobrinsdk/HardDataCleaner.h"

#include "tobrinsdk/HardData.h"

namespace TobrinSDK {

void HardDataCleaner::Clean() { engine::CleanSettings<HardDataRegistry>(); }

} // namespace TobrinSDK
