// The props the peel needs besides the fruit. Each recipe writes its files:
//   BakeKnife:   meshes/knife.glb (meshes "blade", "handle", "rivets")
//   BakeBin:     meshes/bin.glb ("bowl", "collider")
//   BakeKitchen: meshes/kitchen.glb ("countertop", "backdrop"), meshes/quads.glb ("flat",
//                "facing"), textures/countertop.png, textures/contact_shadow.png
//   BakeMarkers: meshes/marker.glb ("star", "plus_one"), textures/marker_plus_one.png,
//                textures/star_icon.png, coin_icon.png, shimmer.png, hand_icon.png, confetti.png
// Props carry their art-direction colours as vertex colours: a white material draws them as
// intended, and a material colour still tints them.
#pragma once

#include "tools/Baker.h"

namespace bake {

void BakeKnife(BakeSink& sink);
void BakeBin(BakeSink& sink);
void BakeKitchen(BakeSink& sink);
void BakeMarkers(BakeSink& sink);

} // namespace bake
