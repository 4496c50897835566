// Named layers (32 slots) and which of them collide, loaded from content/layers.json. Layer
// masks are bit sets of layer indices. Process-wide; Reset gives the built-in names only, every
// pair of layers colliding.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed slot.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Replaces the table (content loading). Names must be unique; "" leaves a slot unnamed.
    static void SetNames(const std::array<std::string, LAYER_COUNT>& names);
    // Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
    // every pair of layers collides again.
    static void Reset();

    // The layer collision matrix: colliders of two ignored layers pass through each other (the
    // pair is decided when their bounds first meet). Symmetric; out-of-range layers are ignored
    // by the setter and collide in the query.
    static void IgnoreCollision(int a, int b, bool ignore = true);
    static bool CollisionIgnored(int a, int b);
    // Every pair of layers collides again; the names stay.
    static void ClearIgnoredCollisions();
};

} // namespace engine
