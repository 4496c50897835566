// PeelController: the free-drag peel. The finger erases a skin texture directly under the
// touch (a disc of the texture around the hit's texture coordinate, on a copy of `tex0` made
// at start and set on `mat`) and builds a chain of flat PeelUnit pieces along the stroke; the
// chain drops backwards with a physics impulse when the finger lifts, when the ray misses, or
// after seven touches on bare skin while the chain keeps moving ("cleaned!"). A fast stroke is
// touched every MIN_RETOUCH_DISTANCE pixels. It shares nothing with the main peeler.
//
// Dropped chains are destroyed DROPPED_LIFETIME seconds after they fall, so that a long
// session does not pile up pieces below the screen.
#pragma once

#include "knife/PeelUnit.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Texture2D;
} // namespace engine

class PeelController final : public engine::Component {
    PP_COMPONENT(PeelController, engine::Component)

    static constexpr float MIN_RETOUCH_DISTANCE = 10.0f; // pixels
    static constexpr float DROPPED_LIFETIME = 4.0f;       // seconds

    engine::Ref<engine::Camera> cam;
    std::shared_ptr<engine::Material> mat;
    std::shared_ptr<engine::Texture2D> tex0;
    std::int32_t hitLayer = -1; // layer mask of the ray
    engine::Ref<engine::GameObject> peelPrefab;
    std::optional<PeelUnit> currentPeel;
    std::optional<PeelUnit> oldPeel;
    std::optional<PeelUnit> olderPeel;
    bool wasTouchedInLastFrame = false;
    engine::Vector3 lastMousePosition{0.0f};
    std::vector<engine::Vector3> retouchPoints;
    std::int32_t deadMovementCounter = 0;
    std::shared_ptr<engine::Texture2D> tex2;

    static void Reflect(engine::TypeBuilder<PeelController>& t);

    void Start() override;
    void Update() override;

    // One touch at a screen point (pixels).
    void OnTouch(engine::Vector3 touchPoint);
    // The share of skin under a disc of the hit's texture, with the erased texels' mean colour;
    // erases them. 0 and transparent black without a textured renderer and a mesh collider.
    static float PeelColorAtPoint(const engine::RaycastHit& hit, int brushRadius, engine::Color& prevColorKeep);
    // Drops the chain (logging `log` when given) and forgets its pieces.
    void Clean(const std::optional<std::string>& log);

    // The points touched for a held pointer that moved from `previous` to `current`, in the
    // order they are touched (the current point is touched once more by the frame itself).
    static std::vector<engine::Vector3> RetouchPoints(engine::Vector3 previous, engine::Vector3 current);

    // Pieces made so far and chains dropped, for the scene's readout.
    int piecesMade = 0;
    int chainsDropped = 0;

private:
    void Extend(const engine::RaycastHit& hit, engine::Color color);
};
