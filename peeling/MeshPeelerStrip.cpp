// The strip rules of the skin deformer: when a peel strip starts, grows, or breaks off, and
// how a broken-off strip is thrown into the bin while the longest continuous peel is kept.
#include "peeling/MeshPeeler.h"

#include "peeling/PeelLengthDataGenerator.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "shell/GameSound.h"

#include "engine/core/Log.h"
#include "engine/math/VectorOps.h"

using engine::Vector2;
using engine::Vector3;

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

// Runs one knife step in a fixed order: break tests, growth, length limit, mesh request. A break
// with terminate true closes the running peel length, while a break for fiber count or length
// alone lets the following strips add to it.
void MeshPeeler::StripStep(const engine::RaycastHit& hit, float dirtyShare, float halfPeelWidth,
                           const Vector3& rootOffset, const Vector2& uvU, const Vector2& uvD) {
    if (peelBuilder) {
        const bool angleBreak = IsAngleBreak(hit.point);
        const bool countBreak = static_cast<int>(peelBuilder->fibers.size()) >= fiberCountCutOffLimit;
        // Measured from the second-newest fiber, because the newest is moved to the knife on each
        // update and would show just the last small step. With JUMP_LIMIT at 0.5, a stretch of 0.6
        // breaks the strip before the spacing test could add a fiber there.
        const float stretch = peelBuilder->GetPotentialStrechDistance(hit.point);
        const bool jumpBreak = stretch > PeelBuilder::JUMP_LIMIT;
        const bool terminate = angleBreak || jumpBreak;

        if (countBreak || terminate) {
            Eject(fmt::format("Jump break {0}, angle Break {1}, fiber count Break {2}", BoolText(jumpBreak),
                              BoolText(angleBreak), BoolText(countBreak)),
                  terminate);
            // The cut goes on: the new strip starts here without the start threshold.
            StartStrip(hit, halfPeelWidth, rootOffset, uvU, uvD);
        } else if (stretch > peelBuilder->travelLimit) {
            if (!(dirtyShare > dirtyThreshold_old)) {
                Eject("Not enough vertices for new fiber", true);
                return;
            }
            peelBuilder->AddFiber(hit, halfPeelWidth, rootOffset, uvU, uvD);
            peelBuilder->UpdateLastFibers(hit, uvU, uvD);
        } else {
            peelBuilder->UpdateLastFibers(hit, uvU, uvD);
        }

        // A strip cut here is not replaced in the same step, so the next one must pass
        // dirtyThreshold_new to begin, and the mesh request below has to allow for a null strip.
        if (peelBuilder && peelBuilder->GetTotalFiberLength() > nextCutOffLength) Eject("Peel too long", false);
    } else if (dirtyShare > dirtyThreshold_new) {
        StartStrip(hit, halfPeelWidth, rootOffset, uvU, uvD);
    }

    if (peelBuilder) peelBuilder->UpdateFiberMesh();
}

// Compares the knife's direction from f1 with the two latest segments, in strip space. a1 catches
// a sharp turn since the last update, a2 a gradual one: with a limit of 40, three turns of 15 the
// same way each pass a1, but their sum of 45 fails a2. The caller must hold a strip.
bool MeshPeeler::IsAngleBreak(const Vector3& worldPoint) const {
    const engine::Transform* root = peelBuilder->root.get();
    if (peelBuilder->fibers.size() < 3 || !root) return false;
    const PeelFiber& f0 = *peelBuilder->lastFiber_0();
    const PeelFiber& f1 = *peelBuilder->lastFiber_1();
    const PeelFiber& f2 = *peelBuilder->lastFiber_2();
    const Vector3 d = f0.basePoint - f1.basePoint;
    if (engine::SqrMagnitude(d) == 0.0f) return false;
    const Vector3 toKnife = root->InverseTransformPoint(worldPoint) - f1.basePoint;
    const float a1 = engine::Angle(d, toKnife);
    const float a2 = engine::Angle(f1.basePoint - f2.basePoint, toKnife);
    return a1 > angleCutOffLimit || a2 > angleCutOffLimit;
}

void MeshPeeler::StartStrip(const engine::RaycastHit& hit, float halfPeelWidth, const Vector3& rootOffset,
                            const Vector2& uvU, const Vector2& uvD) {
    // A strip still held must go through Eject first: the destructor merely takes it off the
    // register, so overwriting the pointer could leave its "peel" object in the scene.
    peelBuilder = std::make_shared<PeelBuilder>(PeelableController::instance.get(), hit, rotationPerTravelUnit,
                                                rotationReductionMax, peelDivisionLength, arcVertices);
    // Set before the fibers go in, since AddFiber can already run Curl, which reads both.
    peelBuilder->curlAxisLean = curlAxisLean;
    peelBuilder->curlAxisPitch = curlAxisPitch;
    // Two coincident fibers: the older one stays, the newer one follows the knife.
    peelBuilder->AddFiber(hit, halfPeelWidth, rootOffset, uvU, uvD);
    peelBuilder->AddFiber(hit, halfPeelWidth, rootOffset, uvU, uvD);
}

void MeshPeeler::Eject(std::string_view ejectReason, bool terminate) {
    if (!peelBuilder) return;
    // Pieces of one continuous cut add up here: strips of 3 and 2 cut for length, then one of 4
    // ended by a jump, count as a peel of 9.
    residuePeelLength += peelBuilder->GetTotalFiberLength();
    if (terminate) {
        PeelLengthDataGenerator* readout = PeelLengthDataGenerator::instance.get();
        // Has to run before the record is raised, as the readout is given the old record as its
        // starting value.
        if (readout && _highestPeelLength < residuePeelLength)
            readout->StartRoutine(readout->Flier(1.0f, _highestPeelLength, residuePeelLength));
        if (residuePeelLength > _highestPeelLength) _highestPeelLength = residuePeelLength;
        residuePeelLength = 0.0f;
    }

    if (TrashManager* bin = TrashManager::instance.get()) {
        bin->AddPeelToTrash(peelBuilder);
    } else {
        // A scene without a bin is broken content; dispose of the strip so it does not hang
        // in the air.
        engine::Log::Error("MeshPeeler: no TrashManager in the scene to take the strip");
        peelBuilder->TrashItems();
    }
    peelBuilder = nullptr;
    GameSound::StripBreak();
    DecideNextCutOffLength();
    if (ShowEjectLog()) engine::Log::Info("Ejected: {0}", ejectReason);
}

Vector3 MeshPeeler::GetTravelDirectionFromPeelBuilder() const {
    const engine::Transform* root = peelBuilder ? peelBuilder->root.get() : nullptr;
    // Uses the segment behind the newest one, which no longer moves with the knife; that takes
    // three fibers.
    if (!root || peelBuilder->fibers.size() <= 2) return engine::vec3::down;
    return engine::Normalized(root->TransformDirection(peelBuilder->GetTravelVec_1()));
}
