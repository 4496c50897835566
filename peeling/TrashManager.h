// TrashManager: the peel bin. Every strip that the peeler breaks off is thrown with a small
// impulse, put under the bin's transform (which turns with the fruit), shrunk while it falls,
// made still two seconds after the throw, sunk slowly out of sight and disposed of once its
// root has dropped below the discard point. Strips still in the bin when it is destroyed are
// disposed of with it. One bin per scene, reached through `instance`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "peeling/PeelBuilder.h"

#include <memory>
#include <vector>

class TrashManager : public engine::Component {
    PP_COMPONENT(TrashManager, engine::Component)

    static inline engine::Ref<TrashManager> instance;

    // The pictures of a bin holding several strips: this many have landed, and this long ago.
    static constexpr int PILE_STRIPS = 3;
    static constexpr float PILE_SECONDS = 0.5f;

    // -- Authored ----------------------------------------------------------------------------
    bool dontEjectWithPhysics = false; // throw strips without a physics body
    float ejectForce = 0.75f;          // impulse given to a thrown strip
    // Degrees per second taken off the fruit's turning speed when the bin turns.
    engine::Vector3 targetRelativeSpeed{0.0f};
    engine::Ref<engine::Transform> floor;             // floor level for the shrinking
    engine::Ref<engine::Transform> trashDiscardPoint; // strips below its height are disposed of
    // Air drag (1/s) of a thrown strip's body, along and about its axes. A light strip drifts
    // down instead of dropping like a stone: at a stone's speed its thin colliders would pass
    // through the bin's floor between two physics steps.
    float ejectDrag = 0.0f;

    // -- Run time ----------------------------------------------------------------------------
    std::vector<std::shared_ptr<PeelBuilder>> oldPeels; // thrown strips still here, oldest first
    int thrownCount = 0; // strips thrown into this bin since it was made (readouts, summaries)
    int landedCount = 0; // of those, strips that have landed and come to rest here (its pictures)

    // Throws the strip (EjectPeel with this bin's settings), parents its root under the bin
    // keeping its world pose, and keeps it until it is disposed of.
    void AddPeelToTrash(std::shared_ptr<PeelBuilder> peelBuilder);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<TrashManager>& t);

private:
    // Never ends: one pass over oldPeels per frame (shrink, rest, still and sink).
    engine::Routine SuckIn();
    void SuckInStep(PeelBuilder& peel, float now);
    void SoundLanding(PeelBuilder& peel, const engine::Transform& root, float now) const;
    void CountSettled(PeelBuilder& peel, const engine::Transform& root);
};
