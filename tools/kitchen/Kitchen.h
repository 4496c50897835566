// The kitchen's content: the board produce cut into parts (and the plate produce of equal
// slices), the cucumber groups, the tomato rose, the board, the plate with its zone rings,
// the chef's knife, the coin, the produce icons and a preview scene. Each recipe writes its
// own files (see tools/README.md for the list and the numbers scenes are authored from).
#pragma once

#include "tools/Baker.h"
#include "tools/kitchen/CutProduce.h"
#include "tools/kitchen/KitchenJson.h"

namespace bake {

// The five board produce.
ProduceShape CarrotShape();
ProduceShape TomatoShape();
ProduceShape CucumberShape();
ProduceShape KiwiShape();
ProduceShape StrawberryShape();
std::vector<ProduceShape> BoardProduceShapes();

// meshes/kitchen/<name>.glb ("part<i>", "plate<i>"), its two textures and two (three)
// materials, templates/kitchen/<name>.json and <name>_plate.json.
void BakeCutProduce(const ProduceShape& shape, BakeSink& sink);
// templates/kitchen/cucumber_half.json and cucumber_flower.json with their meshes.
void BakeCucumberGroups(BakeSink& sink);
// The groups' objects with their pieces moved `apart` (0 in the templates): the halves along
// +-Z, the wedges out from the axis. The meshes are appended to `meshes`.
kit::Json CucumberHalfObjects(float apart, std::vector<engine::Mesh>& meshes);
kit::Json CucumberFlowerObjects(float apart, std::vector<engine::Mesh>& meshes);
// templates/kitchen/tomato_flower.json, tomato_flower_roll.json, the petals and the roll's
// animation clip and controller.
void BakeTomatoFlower(BakeSink& sink);
// The roll's objects: its petals lying flat (the template, progress 0) or rolled (progress 1).
kit::Json TomatoRollObjects(bool rolled);
// Board, plate (with its collider), the zone rings and their two materials, the coin.
void BakeKitchenProps(BakeSink& sink);
void BakeChefKnife(BakeSink& sink);
void BakeProduceIcons(BakeSink& sink);
void BakeKitchenPreview(BakeSink& sink);

} // namespace bake
