// Stand-in registration of Sliceable for this branch's plate decoration, so that the plate's
// tests can make produce. The board's half of Sliceable replaces this file.
#include "engine/core/FieldCodec.h"
#include "kitchen/Sliceable.h"

PP_DEFINE_TYPE(Sliceable)

void Sliceable::Reflect(engine::TypeBuilder<Sliceable>& t) {
    t.Field<&Sliceable::parts>("parts")
        .Field<&Sliceable::sliceThickness>("sliceThickness")
        .Field<&Sliceable::sliceRadius>("sliceRadius")
        .Field<&Sliceable::dropInterval>("dropInterval")
        .Field<&Sliceable::g>("g")
        .Field<&Sliceable::plateLayer>("plateLayer")
        .Field<&Sliceable::platePointLocalEulers>("platePointLocalEulers")
        .Field<&Sliceable::inclineSliceAfterLand>("inclineSliceAfterLand");
}
