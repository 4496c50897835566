/*
 * Update refreshes the readout and then advances the scripted finger, whose progress lives in
 * stroke_, x_ and doneAt_. Play adds at most one pointer event per call: a press, a run of moves,
 * then a release that moves on to the next stroke. Without a DemoFinger, a camera or the fruit it
 * does nothing, and the readout still works.
 */
#include "knife/FreePeelDemo.h"

#include "knife/PeelController.h"
#include "shell/DemoFinger.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

PP_DEFINE_TYPE(FreePeelDemo)

void FreePeelDemo::Reflect(engine::TypeBuilder<FreePeelDemo>& t) {
    t.Field<&FreePeelDemo::peeler>("peeler")
        .Field<&FreePeelDemo::readout>("readout")
        .Field<&FreePeelDemo::fruit>("fruit")
        .Field<&FreePeelDemo::fruitRadius>("fruitRadius")
        .Field<&FreePeelDemo::strokes>("strokes")
        .Field<&FreePeelDemo::strokeSpeed>("strokeSpeed")
        .Field<&FreePeelDemo::lingerSeconds>("lingerSeconds");
}

float FreePeelDemo::SkinLeft() const {
    const PeelController* p = peeler.get();
    const std::shared_ptr<engine::Texture2D> tex = p && p->mat ? p->mat->mainTexture() : nullptr;
    if (!tex || tex->pixels().empty()) return 0.0f;
    std::size_t left = 0;
    const auto& px = tex->pixels();
    // Four values make a pixel, and index 3 is its alpha; a pixel counts as skin while that is
    // above 25.
    for (std::size_t i = 3; i < px.size(); i += 4) left += px[i] > 25;
    return float(left) / float(px.size() / 4);
}

void FreePeelDemo::Update() {
    if (const PeelController* p = peeler.get(); p && readout)
        readout->text = fmt::format("PIECES {0}   DROPPED {1}   SKIN LEFT {2:.0f}%", p->piecesMade, p->chainsDropped,
                                    SkinLeft() * 100.0f);
    Play();
}

void FreePeelDemo::Play() {
    engine::ScriptedInput* finger = DemoFinger::Get();
    const engine::Camera* camera = peeler ? peeler->cam.get() : nullptr;
    if (!finger || !camera || !fruit) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (stroke_ >= strokes) {
        // A negative doneAt_ means the end has not been noted yet, so the linger is timed from the
        // first frame after the last stroke.
        if (doneAt_ < 0.0f) doneAt_ = engine::Time::time();
        if (engine::Time::time() - doneAt_ > lingerSeconds) engine::World::Current().RequestQuit(0);
        return;
    }
    // The fruit's outline on the screen, from its centre and a point on its rim.
    const engine::Vector3 centre = camera->WorldToScreenPoint(fruit->position());
    // The rim point is offset along world x, so r is the fruit's on-screen radius only while the
    // camera's right lies along that axis.
    const engine::Vector3 rim = camera->WorldToScreenPoint(fruit->position() + engine::Vector3(fruitRadius, 0, 0));
    const float r = std::abs(rim.x - centre.x);
    // With 9 strokes, row runs from -0.5 for stroke 0 through 0 for stroke 4 to 0.5 for stroke 8.
    // The inner max keeps a single stroke from dividing by zero.
    const float row = float(stroke_) / float(std::max(strokes - 1, 1)) - 0.5f; // top to bottom
    const float y = centre.y - row * 1.3f * r;
    // Strokes shorten away from the middle, roughly following a round outline: the half width is r
    // at row 0 and about 0.39 r at row 0.5, where the root is taken of 0.15.
    const float halfWidth = r * std::sqrt(std::max(0.05f, 1.0f - 4.0f * row * row * 0.85f));
    using engine::InputEvent;
    using engine::InputEventType;
    // An empty x_ means the finger is up, so this frame only presses at the left edge.
    if (!x_) {
        x_ = centre.x - halfWidth;
        finger->Add(InputEvent::Pointer(now, InputEventType::PointerDown, {*x_, y}));
        return;
    }
    *x_ += strokeSpeed;
    if (*x_ < centre.x + halfWidth) {
        finger->Add(InputEvent::Pointer(now, InputEventType::PointerMove, {*x_, y}));
        return;
    }
    finger->Add(InputEvent::Pointer(now, InputEventType::PointerUp, {*x_, y}));
    // Clearing x_ makes the next call press again, one row lower.
    x_.reset();
    ++stroke_;
}
