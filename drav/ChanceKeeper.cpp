/*
 * Turns the authored element and weight pairs into the pseudo-random picker, then draws templates
 * from it; Init has to run first, since Roll otherwise logs an error and returns null.
 */
#include "drav/ChanceKeeper.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace DRAV {

PP_DEFINE_TYPE(ChanceKeeper)

void ElementChance::Reflect(engine::TypeBuilder<ElementChance>& t) {
    t.Field<&ElementChance::element>("element").Field<&ElementChance::chance>("chance");
}

void ChanceKeeper::Reflect(engine::TypeBuilder<ChanceKeeper>& t) {
    t.Field<&ChanceKeeper::pseudoSize>("pseudoSize")
        .Field<&ChanceKeeper::pseudoStrength>("pseudoStrength")
        .Field<&ChanceKeeper::options>("options");
}

void ChanceKeeper::Init() {
    clist.Refresh(pseudoSize, pseudoStrength);
    for (const ElementChance& option : options) clist.Add(option.element, option.chance);
    clist.Normalize();
    // Later edits to `options` do not reach `clist` until Init runs again.
    initialised = true;
}

engine::Ref<engine::GameObject> ChanceKeeper::Roll() {
    if (!initialised) {
        engine::Log::Error("Chance Manager not initialized...");
        return nullptr;
    }
    return clist.Roll();
}

} // namespace DRAV
