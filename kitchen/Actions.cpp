// The level scripts' shared references.
#include "kitchen/Actions.h"

#include "engine/core/FieldCodec.h"

PP_DEFINE_TYPE(Actions)

void Actions::Reflect(engine::TypeBuilder<Actions>& t) {
    t.Field<&Actions::cuttingBoard>("cuttingBoard");
}
