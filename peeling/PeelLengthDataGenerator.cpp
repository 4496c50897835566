// The peel length readout: "+1" markers while cutting and the flight of a new best length.
#include "peeling/PeelLengthDataGenerator.h"

#include "drav/Pool.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelFloatTextController.h"

#include <fmt/format.h>

#include <cmath>

PP_DEFINE_TYPE(PeelLengthDataGenerator)

namespace {

// Where a pooled readout object appears or goes: the transform's world position, or the
// generator's own when the authored one is missing.
engine::Vector3 PlaceOf(const engine::Transform* authored, const engine::Component& fallback) {
    return authored ? authored->position() : fallback.transform()->position();
}

// One decimal, truncated (12.96 reads 12.9): a strip a player sees growing reads as growing,
// not as 0 until it passes a whole unit. The small allowance keeps 12.9 from reading 12.8.
int Tenths(float length) {
    return static_cast<int>(std::floor(length * 10.0f + 1e-3f));
}

std::string LengthText(int tenths) {
    return fmt::format("{0}.{1} In.", tenths / 10, tenths % 10);
}

} // namespace

void PeelLengthDataGenerator::Reflect(engine::TypeBuilder<PeelLengthDataGenerator>& t) {
    t.Field<&PeelLengthDataGenerator::plus1Prefab>("plus1Prefab")
        .Field<&PeelLengthDataGenerator::generationRate>("generationRate")
        .Field<&PeelLengthDataGenerator::positioningTrans>("positioningTrans")
        .Field<&PeelLengthDataGenerator::finalValueObject>("finalValueObject")
        .Field<&PeelLengthDataGenerator::target>("target")
        .Field<&PeelLengthDataGenerator::targetText>("targetText");
}

void PeelLengthDataGenerator::Awake() {
    instance = this;
}

void PeelLengthDataGenerator::Update() {
    const MeshPeeler* peeler = MeshPeeler::instance;
    if (!peeler || !peeler->peelBuilder) return;
    touchTime += engine::Time::deltaTime();
    if (touchTime < 1.0f / generationRate) return;
    // Restart at 0, not at the remainder: slightly fewer markers than the rate.
    touchTime = 0.0f;
    ReleaseMarker();
}

void PeelLengthDataGenerator::ReleaseMarker() {
    engine::GameObject* marker = DRAV::Pool::Instantiate(plus1Prefab.get(), transform());
    if (!marker) return;
    auto* floatText = marker->GetComponent<PeelFloatTextController>();
    if (floatText) floatText->Init();
    marker->transform()->SetPosition(PlaceOf(positioningTrans, *this));
    // Each marker carries a bit of the length to the best-length display.
    if (floatText && target) floatText->FlyTo(target->transform());
}

void PeelLengthDataGenerator::OnPeelCompleted(float previousLenth, float freshLength) {
    if (previousLenth < freshLength) StartRoutine(Flier(1.0f, previousLenth, freshLength));
}

engine::Routine PeelLengthDataGenerator::Flier(float tSpan, float previousLenth,
                                               float freshLength) {
    const int tenths = Tenths(freshLength);
    if (tenths <= 0) co_return;

    engine::Ref<engine::GameObject> flying =
        DRAV::Pool::Instantiate(finalValueObject.get(), transform());
    if (!flying) co_return;
    engine::Ref<PeelFloatTextController> floatText =
        flying->GetComponent<PeelFloatTextController>();
    if (floatText) {
        floatText->Init();
        if (floatText->text) floatText->text->text = LengthText(tenths);
    }

    const engine::Vector3 from = PlaceOf(positioningTrans, *this);
    flying->transform()->SetPosition(from);
    const float start = engine::Time::time();
    while (engine::Time::time() < start + tSpan) {
        if (!flying) break; // taken away meanwhile; the new best is shown all the same
        const float fraction = engine::Clamp01((engine::Time::time() - start) / tSpan);
        const engine::Vector3 to = PlaceOf(target ? target->transform() : nullptr, *this);
        flying->transform()->SetPosition(engine::Lerp(from, to, fraction));
        co_await engine::NextFrame();
    }

    if (freshLength > previousLenth && targetText) targetText->text = LengthText(tenths);
    if (floatText)
        floatText->DestroyNow();
    else if (flying)
        DRAV::Pool::Destroy(flying.get(), false);
}
