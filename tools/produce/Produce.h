// A peelable produce: its surfaces (skin, flesh under it, the knife's lighter collider), its
// two paintings and any small extra meshes, and the shared bake that turns a recipe into
//   meshes/<name>.glb       meshes "skin", "flesh", "collider", then the extras
//   textures/<name>_skin.png, textures/<name>_flesh.png
// All three surfaces share one origin and axes (the fruit's centre, +Y through the stem), so
// the collider's hits and the skin's vertices are in the same local space. Both textures use
// the ring sphere's texture coordinates: the skin shaders sample the flesh texture with the
// skin's own coordinates.
#pragma once

#include "tools/Baker.h"
#include "tools/bake/Paint.h"
#include "tools/bake/RingSphere.h"

#include "engine/core/Mesh.h"

#include <string>
#include <vector>

namespace bake {

struct ProduceRecipe {
    std::string name;
    RadiusFunction skin;
    RadiusFunction flesh;    // everywhere inside the skin
    RadiusFunction collider; // the skin without detail finer than the collider can carry
    TexelPainter paintSkin;
    TexelPainter paintFlesh;
    std::vector<engine::Mesh> extras;
};

inline constexpr int SKIN_RINGS = 128;     // about 21,000 vertices
inline constexpr int FLESH_RINGS = 64;     // about 5,300 vertices: never deformed
inline constexpr int COLLIDER_RINGS = 28;  // about 2,000 triangles for the knife's ray and sweep
inline constexpr int TEXTURE_WIDTH = 1024; // around the fruit
inline constexpr int TEXTURE_HEIGHT = 512; // pole to pole

void BakeProduce(const ProduceRecipe& recipe, BakeSink& sink);

ProduceRecipe AppleRecipe();
ProduceRecipe OrangeRecipe();
ProduceRecipe KiwiRecipe();
ProduceRecipe PotatoRecipe();
ProduceRecipe MangoRecipe();

} // namespace bake
