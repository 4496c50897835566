// The list of DRAV's component types and asset kinds.
#include "drav/DravTypes.h"

#include "drav/CaptureScreenShot.h"
#include "drav/CSVDownloadBox.h"
#include "drav/CSVReader.h"
#include "drav/Centralizer.h"
#include "drav/ChanceKeeper.h"
#include "drav/PooledItem.h"

namespace DRAV {

void RegisterTypes() {
    Centralizer::StaticType();
    PooledItem::StaticType();
    CSVReader::StaticType();
    ChanceKeeper::StaticType();
    CaptureScreenShot::StaticType();
    CSVDownloadBox::RegisterAssetKind();
}

} // namespace DRAV
