// The kitchen around the peel: the countertop (a plane 8 x 8 at y = 0, facing up, textured
// #E8D3B5 with a faint grain), the backdrop (a wall 16 wide and 8 tall standing on y = 0,
// facing -Z toward the camera, a vertical gradient #FCE9D2 at the top to #F6C99A at the
// bottom in its vertex colours, for an unlit material), two unit quads for decals and
// billboards, and the soft contact shadow drawn on the "flat" quad under stand and bin.
#include "tools/props/Props.h"

#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Noise.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"

#include "engine/render/Texture2D.h"

#include <cmath>

namespace bake {
namespace {

using engine::Vector3;

const Noise COUNTER_NOISE(401);

engine::Color White(const engine::Vector2&) { return engine::Color::White(); }

engine::Mesh Countertop() {
    MeshBuilder b;
    // Seen from above (looking down, +Z up the screen) +X is to the right: it faces up.
    Quad(b, Vector3(0.0f), Vector3(4, 0, 0), Vector3(0, 0, 4), 8, White);
    return b.Build("countertop", true, true);
}

engine::Mesh Backdrop() {
    MeshBuilder b;
    Quad(b, Vector3(0, 4, 0), Vector3(8, 0, 0), Vector3(0, 4, 0), 24, [](const engine::Vector2& uv) {
        const engine::Color wall = Mix(Hex("#F6C99A"), Hex("#FCE9D2"), SmoothStep(0.0f, 1.0f, uv.y));
        // A soft glow behind the hero object, a little above the middle.
        const float dx = (uv.x - 0.5f) * 2.0f, dy = (uv.y - 0.22f) * 2.5f;
        return Mix(wall, Hex("#FDF1E2"), 0.35f * std::exp(-(dx * dx + dy * dy) * 2.0f));
    });
    return b.Build("backdrop", true, true);
}

engine::Mesh UnitQuad(const char* name, const Vector3& right, const Vector3& up) {
    MeshBuilder b;
    Quad(b, Vector3(0.0f), right * 0.5f, up * 0.5f, 1, White);
    return b.Build(name, true, true);
}

engine::Color PaintCountertop(const engine::Vector2& uv) {
    const Vector3 p(uv.x * 8.0f, 0.0f, uv.y * 8.0f);
    const float grain = COUNTER_NOISE.Fractal(Vector3(p.x * 0.6f, 0.0f, p.z * 9.0f), 3);
    const float mottle = COUNTER_NOISE.Fractal(p * 1.3f + Vector3(11.0f), 4);
    const float speck = SmoothStep(0.12f, 0.04f, COUNTER_NOISE.Cellular(p * 22.0f).distance);
    engine::Color c = Shade(Hex("#E8D3B5"), 1.0f + 0.035f * grain + 0.04f * mottle);
    return Mix(c, Hex("#D8BF9C"), 0.35f * speck);
}

engine::Color PaintContactShadow(const engine::Vector2& uv) {
    const float dx = uv.x * 2.0f - 1.0f, dy = uv.y * 2.0f - 1.0f;
    const float r2 = dx * dx + dy * dy;
    return {0.0f, 0.0f, 0.0f, 0.55f * std::exp(-3.0f * r2) * SmoothStep(1.0f, 0.8f, std::sqrt(r2))};
}

} // namespace

void BakeKitchen(BakeSink& sink) {
    sink.WriteMeshes("meshes/kitchen.glb", {Countertop(), Backdrop()});
    sink.WriteMeshes("meshes/quads.glb",
                     {UnitQuad("flat", Vector3(1, 0, 0), Vector3(0, 0, 1)), UnitQuad("facing", Vector3(1, 0, 0), Vector3(0, 1, 0))});
    sink.WriteTexture("textures/countertop.png", *PaintTexture(1024, 1024, PaintCountertop));
    sink.WriteTexture("textures/contact_shadow.png", *PaintTexture(128, 128, PaintContactShadow));
}

} // namespace bake
