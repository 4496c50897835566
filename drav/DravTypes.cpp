// The list of DRAV's component types.
#include "drav/DravTypes.h"

#include "drav/Centralizer.h"
#include "drav/PooledItem.h"

namespace DRAV {

void RegisterTypes() {
    Centralizer::StaticType();
    PooledItem::StaticType();
}

} // namespace DRAV
