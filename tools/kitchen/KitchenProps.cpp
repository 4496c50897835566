// The kitchen's props, all in vertex colours under white materials except the board's top:
//   board   3.2 x 1.6 (X x Z), 0.12 thick, rounded corners, a juice groove round the top; warm
//           wood #C88A4B with darker grain (a 512 x 256 painting); origin at the bottom centre,
//           top face at y = 0.12
//   plate   white ceramic #FAFAF7, radius 1.3, a flat well (top at y = 0.06) out to r = 1.08,
//           then a raised rim with a faint blue ring #9CC3E6; origin at the bottom centre;
//           "collider": the top surface alone, for the landing rays
//   zones   thin dashed rings, 0.025 wide, flat at y = 0.004 facing +Y, radii 0.3 .. 1.05
//   coin    gold #F5C542, radius 0.09, 0.02 thick, faces +-Y, an embossed rim and star
#include "tools/kitchen/Kitchen.h"

#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Noise.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"
#include "tools/kitchen/KitMesh.h"
#include "tools/kitchen/KitchenJson.h"

#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float PI = std::numbers::pi_v<float>;
const Noise WOOD_NOISE(1201);

// --- Board ---

constexpr float BOARD_HALF_X = 1.6f;
constexpr float BOARD_HALF_Z = 0.8f;
constexpr float BOARD_TOP = 0.12f;
constexpr float BOARD_CORNER = 0.16f;
constexpr float EDGE_ROUND = 0.025f;
constexpr float GROOVE_INSET = 0.11f;
constexpr float GROOVE_HALF_WIDTH = 0.028f;
constexpr float GROOVE_DEPTH = 0.018f;
constexpr int CORNER_POINTS = 8;
constexpr int SIDE_POINTS = 24; // along each long side; the short sides get half

// The board's outline shrunk by `inset`: a rounded rectangle, walked once round from +X.
std::vector<Vector2> Outline(float inset) {
    const float hx = BOARD_HALF_X - BOARD_CORNER, hz = BOARD_HALF_Z - BOARD_CORNER;
    const float r = std::max(BOARD_CORNER - inset, 0.0f);
    const float extra = std::max(inset - BOARD_CORNER, 0.0f); // past the corners: a smaller rectangle
    const float cx = std::max(hx - extra, 0.0f), cz = std::max(hz - extra, 0.0f);
    const Vector2 corners[4] = {{cx, cz}, {-cx, cz}, {-cx, -cz}, {cx, -cz}};
    std::vector<Vector2> points;
    for (int c = 0; c < 4; ++c) {
        const Vector2 from = corners[c], to = corners[(c + 1) % 4];
        const int side = (c % 2 == 0) ? SIDE_POINTS : SIDE_POINTS / 2;
        for (int k = 0; k < CORNER_POINTS; ++k) {
            const float a = PI * 0.5f * (float(c) + float(k) / float(CORNER_POINTS));
            points.push_back(from + r * Vector2(std::cos(a), std::sin(a)));
        }
        const float a = PI * 0.5f * float(c + 1);
        const Vector2 normal(std::cos(a), std::sin(a));
        for (int k = 0; k < side; ++k) points.push_back(from + (to - from) * (float(k) / float(side)) + r * normal);
    }
    return points;
}

Color PaintBoard(const Vector2& uv) {
    const Vector2 p((uv.x - 0.5f) * 2.0f * BOARD_HALF_X, (uv.y - 0.5f) * 2.0f * BOARD_HALF_Z);
    // Grain runs along X: rings of a log seen from the side, warped by noise.
    const float warp = 0.35f * WOOD_NOISE.Fractal(Vector3(p.x * 0.5f, p.y * 1.2f, 0.0f), 3);
    const float ring = p.y * 9.0f + warp * 6.0f + 0.3f * std::sin(p.x * 1.3f);
    const float line = std::pow(std::abs(std::sin(ring * PI)), 8.0f);
    Color c = Shade(Hex("#C88A4B"), 1.0f + 0.06f * WOOD_NOISE.Fractal(Vector3(p.x * 2.0f, p.y * 14.0f, 3.0f), 3));
    c = Mix(c, Hex("#A96B33"), 0.55f * line);
    const float fine = WOOD_NOISE.Fractal(Vector3(p.x * 3.0f, p.y * 60.0f, 7.0f), 2);
    c = Mix(c, Hex("#B97A3E"), 0.3f * SmoothStep(0.2f, 0.5f, fine));
    // A couple of knots.
    for (const Vector2 knot : {Vector2(-0.9f, 0.35f), Vector2(1.1f, -0.4f)}) {
        const float d = glm::length((p - knot) * Vector2(1.0f, 2.2f));
        c = Mix(c, Hex("#8E5727"), 0.6f * SmoothStep(0.09f, 0.03f, d));
        c = Mix(c, Hex("#A96B33"), 0.4f * std::pow(std::abs(std::sin(d * 60.0f)), 6.0f) * SmoothStep(0.25f, 0.08f, d));
    }
    return c;
}

// The board's cross-section from the bottom's middle out, up the side and in over the top:
// (inset from the outline, height).
std::vector<Vector2> BoardProfile() {
    std::vector<Vector2> profile{{BOARD_HALF_Z, 0.0f}, {0.0f, 0.0f}, {0.0f, BOARD_TOP - EDGE_ROUND}};
    for (int k = 1; k <= 4; ++k) {
        const float a = PI * 0.5f * float(k) / 4.0f;
        profile.push_back({EDGE_ROUND * (1.0f - std::cos(a)), BOARD_TOP - EDGE_ROUND + EDGE_ROUND * std::sin(a)});
    }
    for (int k = 0; k <= 8; ++k) {
        const float s = float(k) / 8.0f; // across the groove, a rounded channel
        profile.push_back({GROOVE_INSET - GROOVE_HALF_WIDTH + 2.0f * GROOVE_HALF_WIDTH * s,
                           BOARD_TOP - GROOVE_DEPTH * std::sin(PI * s)});
    }
    for (const float inset : {0.2f, 0.3f, 0.45f, 0.6f, 0.72f, BOARD_HALF_Z}) profile.push_back({inset, BOARD_TOP});
    return profile;
}

engine::Mesh Board() {
    KitMesh m;
    std::vector<std::vector<std::uint32_t>> rows;
    for (const Vector2& step : BoardProfile()) {
        std::vector<Vector2> ring = Outline(step.x);
        ring.push_back(ring.front());
        std::vector<std::uint32_t> row;
        for (const Vector2& q : ring) {
            const Vector2 uv(q.x / (2.0f * BOARD_HALF_X) + 0.5f, q.y / (2.0f * BOARD_HALF_Z) + 0.5f);
            const float shade = step.y < BOARD_TOP - EDGE_ROUND ? 0.85f : 1.0f; // sides a little darker
            row.push_back(m.AddVertex(Vector3(q.x, step.y, q.y), Shade(Color::White(), shade), uv));
        }
        rows.push_back(std::move(row));
    }
    m.AddGrid(rows, [](const Vector3& p) {
        if (p.y < 0.001f) return Vector3(0, -1, 0);
        if (p.y < BOARD_TOP - EDGE_ROUND) return Vector3(p.x, 0.0f, p.z);
        return Vector3(0, 1, 0);
    });
    return m.Build("board", true, true);
}

// --- Plate ---

constexpr float PLATE_TOP = 0.06f;
constexpr float WELL_RADIUS = 1.08f;
constexpr int PLATE_SEGMENTS = 96;

std::vector<ProfilePoint> PlateTopProfile() {
    // Inward over the rim's top and down into the well.
    return {{1.272f, 0.168f}, {1.24f, 0.162f}, {1.2f, 0.142f}, {1.15f, 0.108f}, {1.11f, 0.078f},
            {WELL_RADIUS, PLATE_TOP + 0.003f}, {1.0f, PLATE_TOP}, {0.6f, PLATE_TOP}, {0.0f, PLATE_TOP}};
}

engine::Mesh Plate() {
    std::vector<ProfilePoint> profile{{0.0f, 0.012f}, {0.72f, 0.012f}, {0.75f, 0.0f}, {0.8f, 0.0f},  {0.83f, 0.014f},
                                      {1.05f, 0.05f}, {1.2f, 0.1f},    {1.28f, 0.14f}, {1.3f, 0.155f}, {1.295f, 0.165f}};
    const std::size_t rimTop = profile.size();
    for (const ProfilePoint& p : PlateTopProfile()) profile.push_back(p);
    MeshBuilder b;
    const Color white = Hex("#FAFAF7"), blue = Hex("#9CC3E6");
    Lathe(b, profile, PLATE_SEGMENTS, [&](std::size_t i) {
        if (i < 5) return Shade(white, 0.93f);          // the unglazed foot
        if (i == rimTop + 1) return Mix(white, blue, 0.85f); // the blue ring on the rim
        if (i == rimTop + 2) return Mix(white, blue, 0.55f);
        return white;
    });
    return b.Build("plate", false, true);
}

engine::Mesh PlateCollider() {
    MeshBuilder b;
    Lathe(b, PlateTopProfile(), 40, [](std::size_t) { return Color::White(); });
    return b.Build("collider", false, false);
}

// --- Zone rings ---

constexpr float RING_WIDTH = 0.025f;
constexpr float RING_HEIGHT = 0.004f;
constexpr float DASH_PERIOD = 0.1f;
constexpr float DASH_SHARE = 0.62f;

engine::Mesh Ring(float radius) {
    KitMesh m;
    const int dashes = std::max(6, int(std::round(2.0f * PI * radius / DASH_PERIOD)));
    const float period = 2.0f * PI / float(dashes);
    for (int d = 0; d < dashes; ++d) {
        std::vector<std::vector<std::uint32_t>> rows(2);
        for (int k = 0; k <= 4; ++k) {
            const float a = period * (float(d) + DASH_SHARE * float(k) / 4.0f);
            for (int side = 0; side < 2; ++side) {
                const float r = radius + (side == 0 ? -0.5f : 0.5f) * RING_WIDTH;
                rows[std::size_t(side)].push_back(m.AddVertex(Vector3(r * std::sin(a), RING_HEIGHT, r * std::cos(a)),
                                                              Color::White(), Vector2(float(k) / 4.0f, float(side))));
            }
        }
        m.AddGrid(rows, [](const Vector3&) { return Vector3(0, 1, 0); });
    }
    return m.Build(fmt::format("ring_{}", int(std::round(radius * 100.0f))), true, true);
}

// --- Coin ---

constexpr float COIN_HALF = 0.01f;

engine::Mesh Coin() {
    // Up the edge, over the raised rim and down into the face, on both sides.
    const std::vector<ProfilePoint> top{{0.09f, 0.0f}, {0.09f, 0.0075f}, {0.0875f, COIN_HALF}, {0.0755f, COIN_HALF},
                                        {0.072f, 0.0068f}, {0.04f, 0.0064f}, {0.0f, 0.0064f}};
    std::vector<ProfilePoint> profile;
    for (auto it = top.rbegin(); it != top.rend(); ++it) profile.push_back({it->r, -it->y});
    profile.pop_back(); // the edge's middle point appears once
    for (const ProfilePoint& p : top) profile.push_back(p);
    MeshBuilder b;
    const Color gold = Hex("#F5C542"), rim = Hex("#FFDB6E"), face = Hex("#E9B535");
    Lathe(b, profile, 40, [&](std::size_t i) {
        const std::size_t fromEdge = i < top.size() ? top.size() - 1 - i : i - (top.size() - 1);
        if (fromEdge <= 1) return gold;
        if (fromEdge <= 3) return rim;
        return face;
    });
    // An embossed star on each face.
    for (const float side : {1.0f, -1.0f}) {
        const std::uint32_t centre = b.AddVertex(Vector3(0.0f, side * (COIN_HALF - 0.0008f), 0.0f), rim);
        std::vector<std::uint32_t> points;
        for (int k = 0; k < 10; ++k) {
            const float a = PI * 0.5f + PI * float(k) / 5.0f;
            const float r = k % 2 == 0 ? 0.052f : 0.022f;
            points.push_back(b.AddVertex(Vector3(r * std::cos(a), side * 0.0066f, r * std::sin(a)), gold));
        }
        for (int k = 0; k < 10; ++k) {
            const std::uint32_t p = points[std::size_t(k)], q = points[std::size_t((k + 1) % 10)];
            side > 0 ? b.AddTriangle(centre, q, p) : b.AddTriangle(centre, p, q);
        }
    }
    return b.Build("coin", false, true);
}

void WriteMaterials(BakeSink& sink) {
    kit::WriteJson(sink, "materials/kitchen/board.json", kit::StandardMaterial(0.22f, "textures/kitchen/board.png"));
    kit::WriteJson(sink, "materials/kitchen/ceramic.json", kit::StandardMaterial(0.7f));
    kit::WriteJson(sink, "materials/kitchen/gold.json", kit::StandardMaterial(0.8f));
    kit::WriteJson(sink, "materials/kitchen/leaf.json", kit::StandardMaterial(0.3f));
    kit::Json idle;
    idle["shader"] = "Unlit/Color";
    idle["colors"]["_Color"] = "#9DB0C8";
    kit::WriteJson(sink, "materials/kitchen/zone_idle.json", idle);
    kit::Json glow;
    glow["shader"] = "Unlit/Color";
    glow["colors"]["_Color"] = "#FFD54A";
    kit::WriteJson(sink, "materials/kitchen/zone_glow.json", glow);
}

void WriteTemplates(BakeSink& sink) {
    kit::Json board;
    board["objects"] = kit::Json::array(
        {kit::WithMesh(kit::Object("board", "Chopping Board"), "meshes/kitchen/board.glb#board", {"materials/kitchen/board.json"})});
    kit::WriteJson(sink, "templates/kitchen/board.json", board);

    kit::Json plate;
    plate["objects"] = kit::Json::array(
        {kit::WithMesh(kit::Object("plate", "Plate"), "meshes/kitchen/plate.glb#plate", {"materials/kitchen/ceramic.json"})});
    kit::Json collider = kit::Object("collider", "Collider", "plate");
    collider["components"] = kit::Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", "meshes/kitchen/plate.glb#collider"}}}}});
    plate["objects"].push_back(collider);
    kit::WriteJson(sink, "templates/kitchen/plate.json", plate);

    kit::Json coin;
    coin["objects"] = kit::Json::array(
        {kit::WithMesh(kit::Object("coin", "Coin"), "meshes/kitchen/coin.glb#coin", {"materials/kitchen/gold.json"})});
    kit::WriteJson(sink, "templates/kitchen/coin.json", coin);
}

} // namespace

void BakeKitchenProps(BakeSink& sink) {
    sink.WriteMeshes("meshes/kitchen/board.glb", {Board()});
    sink.WriteTexture("textures/kitchen/board.png", *PaintTexture(512, 256, PaintBoard));
    sink.WriteMeshes("meshes/kitchen/plate.glb", {Plate(), PlateCollider()});
    std::vector<engine::Mesh> rings;
    for (const float r : {0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.05f}) rings.push_back(Ring(r));
    sink.WriteMeshes("meshes/kitchen/zones.glb", rings);
    sink.WriteMeshes("meshes/kitchen/coin.glb", {Coin()});
    WriteMaterials(sink);
    WriteTemplates(sink);
}

} // namespace bake
