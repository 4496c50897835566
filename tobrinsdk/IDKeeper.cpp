// The authored form of an identifier pair.
#include "tobrinsdk/IDKeeper.h"

#include "engine/core/FieldCodec.h"

namespace TobrinSDK {

void IDKeeper::Reflect(engine::TypeBuilder<IDKeeper>& t) {
    t.Field<&IDKeeper::androidID>("androidID").Field<&IDKeeper::iosID>("iosID");
}

} // namespace TobrinSDK
