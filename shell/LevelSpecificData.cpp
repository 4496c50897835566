// A level's theme number.
#include "shell/LevelSpecificData.h"

#include "engine/core/FieldCodec.h"

PP_DEFINE_TYPE(LevelSpecificData)

void LevelSpecificData::Reflect(engine::TypeBuilder<LevelSpecificData>& t) {
    // The quoted name is the authored key; changing it would orphan existing values.
    t.Field<&LevelSpecificData::themeID>("themeID");
}
