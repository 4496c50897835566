// The game's cleaner over its own setting registries.
#include "drav/HardDataCleaner.h"

#include "drav/HardData.h"

namespace DRAV {

void HardDataCleaner::Clean() { engine::CleanSettings<HardDataRegistry>(); }

} // namespace DRAV
