/*
 * Turns a produce recipe into one .glb of meshes, shaped by its radius functions, and two .png
 * textures from its paint functions.
 */
#include "tools/produce/Produce.h"

#include "engine/render/Texture2D.h"

namespace bake {

void BakeProduce(const ProduceRecipe& recipe, BakeSink& sink) {
    std::vector<engine::Mesh> meshes;
    meshes.push_back(MakeRingSphere("skin", recipe.skin, {SKIN_RINGS, true, true}));
    meshes.push_back(MakeRingSphere("flesh", recipe.flesh, {FLESH_RINGS, true, true}));
    // The collider has its own radius function, so the orange can leave out its pits here.
    meshes.push_back(MakeRingSphere("collider", recipe.collider, {COLLIDER_RINGS, false, false}));
    // Extras follow the three spheres, so the apple's stem lands at index 3.
    meshes.insert(meshes.end(), recipe.extras.begin(), recipe.extras.end());
    sink.WriteMeshes("meshes/" + recipe.name + ".glb", meshes);
    sink.WriteTexture("textures/" + recipe.name + "_skin.png", *PaintTexture(TEXTURE_WIDTH, TEXTURE_HEIGHT, recipe.paintSkin));
    sink.WriteTexture("textures/" + recipe.name + "_flesh.png", *PaintTexture(TEXTURE_WIDTH, TEXTURE_HEIGHT, recipe.paintFlesh));
}

} // namespace bake
