/*
 * Maps layer names to indices and bit masks, and records which pairs of layers do not collide. The
 * state is two process-wide tables, each built on first use inside its accessor function. Nothing
 * here takes a lock, so callers must not change a table while another thread uses it.
 */
#include "engine/core/Layers.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::LAYER_COUNT> BuiltIn() {
    // Slots that are not assigned below, such as 3, stay empty and count as unnamed.
    std::array<std::string, LayerMask::LAYER_COUNT> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = BuiltIn();
    return names;
}

// Bit b of entry a: layers a and b pass through each other.
std::array<std::uint32_t, LayerMask::LAYER_COUNT>& IgnoredPairs() {
    static std::array<std::uint32_t, LayerMask::LAYER_COUNT> ignored{};
    return ignored;
}

bool InRange(int layer) { return layer >= 0 && layer < LayerMask::LAYER_COUNT; }

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot, which is 3 in the built-in
    // table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[std::size_t(i)] == name) return i;
    return -1;
}

// The result refers to the live table entry, so a later SetNames or Reset changes the text behind
// it.
const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) return none;
    return Names()[std::size_t(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // With the built-in names, "Default" and "UI" give 1 | 32 = 33. Repeating a name changes
    // nothing.
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << unsigned(layer);
    return mask;
}

void LayerMask::SetNames(const std::array<std::string, LAYER_COUNT>& names) { Names() = names; }

void LayerMask::Reset() {
    Names() = BuiltIn();
    ClearIgnoredCollisions();
}

void LayerMask::ClearIgnoredCollisions() { IgnoredPairs().fill(0); }

void LayerMask::IgnoreCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) return;
    auto& ignored = IgnoredPairs();
    // Each pair is stored twice so that the query can read a single row: ignoring 4 and 5 sets bit
    // 5 of row 4 and bit 4 of row 5. For a layer paired with itself both calls set the same bit.
    const auto set = [&](int row, int column) {
        const std::uint32_t bit = 1u << unsigned(column);
        ignored[std::size_t(row)] = ignore ? ignored[std::size_t(row)] | bit : ignored[std::size_t(row)] & ~bit;
    };
    set(a, b);
    set(b, a);
}

bool LayerMask::CollisionIgnored(int a, int b) {
    if (!InRange(a) || !InRange(b)) return false;
    return (IgnoredPairs()[std::size_t(a)] >> unsigned(b)) & 1u;
}

} // namespace engine
