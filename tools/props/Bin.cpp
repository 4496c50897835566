// The bin: a shallow round bowl (#7FB8A4, lighter rim, darker toward the inside floor) that
// catches the thrown strips below the fruit. 1.44 across, 0.21 tall, its foot at y = 0. The
// "collider" is the inner surface alone, coarser, for the strips to land on.
#include "tools/props/Props.h"

#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"

#include <cmath>
#include <numbers>

namespace bake {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float RIM_RADIUS = 0.72f;
constexpr float HEIGHT = 0.2f;
constexpr float RIM_ROUND = 0.0125f;
constexpr int WALL_POINTS = 10;

// The wall as a quarter curve: leaving the foot outward, arriving at the rim upward.
void AddWall(std::vector<ProfilePoint>& profile, float footR, float footY, float topR, float topY, bool down) {
    for (int i = 0; i <= WALL_POINTS; ++i) {
        const float s = float(down ? WALL_POINTS - i : i) / float(WALL_POINTS) * PI * 0.5f;
        profile.push_back({footR + (topR - footR) * std::sin(s), footY + (topY - footY) * (1.0f - std::cos(s))});
    }
}

std::vector<ProfilePoint> InnerProfile() {
    std::vector<ProfilePoint> profile;
    AddWall(profile, 0.42f, 0.035f, RIM_RADIUS - 2.0f * RIM_ROUND, HEIGHT, true);
    profile.push_back({0.0f, 0.035f});
    return profile;
}

engine::Mesh Bowl() {
    std::vector<ProfilePoint> profile{{0.0f, 0.0f}, {0.4f, 0.0f}};
    AddWall(profile, 0.44f, 0.012f, RIM_RADIUS, HEIGHT, false);
    const std::size_t rimStart = profile.size();
    for (int i = 1; i < 6; ++i) {
        const float a = PI * float(i) / 6.0f;
        profile.push_back({RIM_RADIUS - RIM_ROUND + RIM_ROUND * std::cos(a), HEIGHT + RIM_ROUND * std::sin(a)});
    }
    const std::size_t innerStart = profile.size();
    for (const ProfilePoint& p : InnerProfile()) profile.push_back(p);
    const std::size_t count = profile.size();

    MeshBuilder b;
    Lathe(b, profile, 72, [&](std::size_t i) {
        if (i < rimStart) return Hex("#7FB8A4");
        if (i < innerStart) return Hex("#9CCAB9");
        return Mix(Hex("#78B09C"), Hex("#66998A"), float(i - innerStart) / float(count - 1 - innerStart));
    });
    return b.Build("bowl", false, true);
}

engine::Mesh Collider() {
    MeshBuilder b;
    Lathe(b, InnerProfile(), 32, [](std::size_t) { return engine::Color::White(); });
    return b.Build("collider", false, false);
}

} // namespace

void BakeBin(BakeSink& sink) { sink.WriteMeshes("meshes/bin.glb", {Bowl(), Collider()}); }

} // namespace bake
