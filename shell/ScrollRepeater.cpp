// The scrolling backdrop: constant velocity, wrapped by one repeat length.
#include "shell/ScrollRepeater.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/VectorOps.h"

PP_DEFINE_TYPE(ScrollRepeater)

void ScrollRepeater::Reflect(engine::TypeBuilder<ScrollRepeater>& t) {
    t.Field<&ScrollRepeater::scrollVelocity>("scrollVelocity")
        .Field<&ScrollRepeater::repeatLength>("repeatLength")
        .Field<&ScrollRepeater::scrollTarget>("scrollTarget");
}

void ScrollRepeater::Start() {
    if (scrollTarget) initialPosition = scrollTarget->position();
}

void ScrollRepeater::Update() {
    if (!scrollTarget) return;
    displacement += scrollVelocity * engine::Time::deltaTime();
    const float m = engine::Magnitude(displacement);
    // Back by one repeat length along the same direction, keeping what lies past it.
    if (m > repeatLength) displacement = displacement * (m - repeatLength) / m;
    scrollTarget->SetPosition(initialPosition + displacement);
}
