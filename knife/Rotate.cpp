// A fixed-rate spin about the object's own axes.
#include "knife/Rotate.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

PP_DEFINE_TYPE(Rotate)

void Rotate::Reflect(engine::TypeBuilder<Rotate>& t) {
    t.Field<&Rotate::angles>("angles");
}

void Rotate::Update() {
    transform()->Rotate(angles * engine::Time::deltaTime(), engine::Space::Self);
}
