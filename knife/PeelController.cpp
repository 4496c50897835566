/*
 * Turns a held pointer into touches, each of which casts a ray, erases texels of the texture it
 * hits and feeds a chain of pieces. Update calls OnTouch along the stroke; OnTouch takes the
 * amount of skin from PeelColorAtPoint and extends the chain, moves it over bare skin or drops it
 * through Clean. The controller holds the three newest pieces, which Extend shifts along and Clean
 * empties together. Start has to put the texture copy on the material before the first touch,
 * because erasing writes into whatever texture the material carries.
 */
#include "knife/PeelController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <glm/geometric.hpp>

#include <cmath>

PP_DEFINE_TYPE(PeelController)

namespace {
std::string Describe(engine::Vector3 v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }
} // namespace

void PeelController::Reflect(engine::TypeBuilder<PeelController>& t) {
    t.Field<&PeelController::cam>("cam")
        .Field<&PeelController::mat>("mat")
        .Field<&PeelController::tex0>("tex0")
        .Field<&PeelController::hitLayer>("hitLayer")
        .Field<&PeelController::peelPrefab>("peelPrefab")
        .Field<&PeelController::tex2>("tex2");
}

void PeelController::Start() {
    retouchPoints.reserve(100);
    if (!mat || !tex0) {
        engine::Log::Error("PeelController on {0}: no skin material or texture", name());
        return;
    }
    // Erasing works on a copy: the authored texture stays as it is for the next scene load.
    mat->SetMainTexture(std::make_shared<engine::Texture2D>(*tex0));
}

std::vector<engine::Vector3> PeelController::RetouchPoints(engine::Vector3 previous, engine::Vector3 current) {
    const engine::Vector3 d = current - previous;
    float length = glm::length(d);
    std::vector<engine::Vector3> points{current};
    if (length > 0.0f) {
        const engine::Vector3 back = -d / length * MIN_RETOUCH_DISTANCE;
        // Points are laid from the current one backwards, so the short remainder falls beside the
        // previous point, which was touched last frame. A move from x = 0 to x = 25 collects 25,
        // 15, 5 and returns 5, 15, 25. A pointer that held still gives just its own point.
        while (length > MIN_RETOUCH_DISTANCE) {
            points.push_back(points.back() + back);
            length -= MIN_RETOUCH_DISTANCE;
        }
    }
    // From the point nearest the previous position up to the current one.
    return {points.rbegin(), points.rend()};
}

void PeelController::Update() {
    using engine::Input;
    if (!Input::GetPointer()) {
        wasTouchedInLastFrame = false;
        // Repeated on each frame without a held pointer; with no chain left it changes nothing.
        Clean(std::nullopt);
        return;
    }
    const engine::Vector3 position(Input::pointerPosition(), 0.0f);
    if (wasTouchedInLastFrame) {
        retouchPoints = RetouchPoints(lastMousePosition, position);
        for (const engine::Vector3& p : retouchPoints) OnTouch(p);
    }
    OnTouch(position);
    wasTouchedInLastFrame = true;
    lastMousePosition = position;
}

void PeelController::OnTouch(engine::Vector3 touchPoint) {
    engine::Camera* camera = cam.get();
    // The default hitLayer of -1 becomes a mask with all 32 bits set, so the ray then tests every
    // layer.
    engine::RaycastHit hit;
    if (!camera ||
        !engine::Physics::Raycast(camera->ScreenPointToRay(touchPoint), hit, 100.0f, std::uint32_t(hitLayer))) {
        Clean(std::nullopt);
        deadMovementCounter = 0;
        return;
    }
    engine::Color color;
    const float v = PeelColorAtPoint(hit, 200, color);
    if (v > 0.1f) {
        Extend(hit, color);
    } else if (currentPeel) {
        currentPeel->Update(hit, false, nullptr);
        // Only a touch that finds no skin at all, with the piece already past its length, is
        // counted. The early return skips the reset at the end, so the count survives from touch
        // to touch: the first six return, the seventh drops the chain and sets the count back to
        // 0. A touch that fails this test starts the count again.
        if (v == 0.0f && currentPeel->Travel() > PeelUnit::MAX_PEEL_LENGTH) {
            ++deadMovementCounter;
            engine::Log::Info("{0} to {1}________{2}", Describe(lastMousePosition), Describe(touchPoint), deadMovementCounter);
            if (deadMovementCounter < 7) return;
            Clean(std::string("cleaned!"));
        }
    }
    deadMovementCounter = 0;
}

void PeelController::Extend(const engine::RaycastHit& hit, engine::Color color) {
    const engine::GameObject* prefab = peelPrefab.get();
    if (!currentPeel) {
        currentPeel.emplace(hit, prefab, color, nullptr);
        ++piecesMade;
        return;
    }
    // Read before the update, so the touch that carries a piece past its length still belongs to
    // that piece; the next touch starts a new one.
    const float travel = currentPeel->Travel();
    currentPeel->Update(hit, false, nullptr);
    if (travel <= PeelUnit::MAX_PEEL_LENGTH) return;
    // Shifted oldest first, so that no piece is overwritten before it has moved on. The new piece
    // is given the address of oldPeel's content, which by then is the piece just finished. When
    // the second piece is made olderPeel is still empty, so SetFollower first runs with the third.
    olderPeel = std::move(oldPeel);
    oldPeel = std::move(currentPeel);
    currentPeel.emplace(hit, prefab, color, &*oldPeel);
    ++piecesMade;
    if (olderPeel) oldPeel->SetFollower(*olderPeel);
}

float PeelController::PeelColorAtPoint(const engine::RaycastHit& hit, int brushRadius, engine::Color& prevColorKeep) {
    prevColorKeep = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    engine::Renderer* renderer = hit.collider ? hit.collider->GetComponent<engine::Renderer>() : nullptr;
    std::shared_ptr<engine::Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    std::shared_ptr<engine::Texture2D> texture = material ? material->mainTexture() : nullptr;
    if (!texture || !dynamic_cast<engine::MeshCollider*>(hit.collider)) return 0.0f;
    const int u = int(hit.textureCoord.x * float(texture->width()));
    const int v = int(hit.textureCoord.y * float(texture->height()));
    double alphaSum = 0.0, red = 0.0, green = 0.0, blue = 0.0;
    int scanned = 0, erased = 0;
    for (int x = u - brushRadius; x <= u + brushRadius; ++x) {
        for (int y = v - brushRadius; y <= v + brushRadius; ++y) {
            if ((x - u) * (x - u) + (y - v) * (y - v) > brushRadius) continue;
            // Texels beyond the edge are not there: reading them clamped would count the edge twice.
            if (x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) continue;
            const engine::Color c = texture->GetPixel(x, y);
            // Alpha is summed before the texel is erased, so the result is the skin this touch
            // found: half the texels at alpha 1 and half at 0 give 0.5, and a second touch at the
            // same place gives 0.
            alphaSum += c.a;
            ++scanned;
            if (c.a <= 0.1f) continue;
            red += c.r, green += c.g, blue += c.b;
            ++erased;
            texture->SetPixel(x, y, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    if (erased > 0) prevColorKeep = engine::Color(float(red / erased), float(green / erased), float(blue / erased), 1.0f);
    texture->Apply();
    return scanned > 0 ? float(alphaSum / scanned) : 0.0f;
}

void PeelController::Clean(const std::optional<std::string>& log) {
    if (log) engine::Log::Info(*log);
    if (currentPeel) {
        // Extend links a pair only when a further piece is made, so the two newest pieces are
        // still unlinked when the chain drops.
        if (oldPeel) currentPeel->SetFollower(*oldPeel);
        if (engine::Transform* main = currentPeel->mainTransform.get()) {
            engine::Rigidbody* body = main->gameObject()->AddComponent<engine::Rigidbody>();
            body->AddForce({0.0f, 0.0f, -1.0f}, engine::ForceMode::Impulse);
            engine::Destroy(main->gameObject(), DROPPED_LIFETIME);
            ++chainsDropped;
        }
    }
    currentPeel.reset();
    oldPeel.reset();
    olderPeel.reset();
}
