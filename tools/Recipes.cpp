// The baker's recipe list: every content file it owns, in bake order.
#include "tools/Baker.h"
#include "tools/SceneAuthoring.h"
#include "tools/kitchen/Kitchen.h"
#include "tools/produce/Produce.h"
#include "tools/props/Props.h"
#include "tools/sounds/Sounds.h"

#include "app/GameTypes.h"
#include "peeling/PeelableController.h"

namespace bake {
namespace {

// The peelable's authoring step on every fruit of a scene file. The file's types are the
// game's, registered here so that the baker needs no set-up of its own.
Recipe PeelableGrid(std::string file) {
    app::RegisterGameTypes();
    return AuthoringRecipe("peelable grid " + file,
                           {std::move(file), "PeelableController",
                            [](engine::Component& c) { static_cast<PeelableController&>(c).EditorInit(true); }});
}

} // namespace

std::vector<Recipe> AllRecipes() {
    return {
        {"apple", [](BakeSink& s) { BakeProduce(AppleRecipe(), s); }},
        {"orange", [](BakeSink& s) { BakeProduce(OrangeRecipe(), s); }},
        {"kiwi", [](BakeSink& s) { BakeProduce(KiwiRecipe(), s); }},
        {"potato", [](BakeSink& s) { BakeProduce(PotatoRecipe(), s); }},
        {"mango", [](BakeSink& s) { BakeProduce(MangoRecipe(), s); }},
        {"knife", BakeKnife},
        {"bin", BakeBin},
        {"kitchen", BakeKitchen},
        {"markers", BakeMarkers},
        {"carrot slices", [](BakeSink& s) { BakeCutProduce(CarrotShape(), s); }},
        {"tomato slices", [](BakeSink& s) { BakeCutProduce(TomatoShape(), s); }},
        {"cucumber slices", [](BakeSink& s) { BakeCutProduce(CucumberShape(), s); }},
        {"kiwi slices", [](BakeSink& s) { BakeCutProduce(KiwiShape(), s); }},
        {"strawberry slices", [](BakeSink& s) { BakeCutProduce(StrawberryShape(), s); }},
        {"kitchen props", BakeKitchenProps},
        {"chef knife", BakeChefKnife},
        {"cucumber groups", BakeCucumberGroups},
        {"tomato flower", BakeTomatoFlower},
        {"produce icons", BakeProduceIcons},
        {"kitchen preview", BakeKitchenPreview},
        {"sounds", BakeSounds},
        // After the meshes: the grid is built from the baked skins.
        PeelableGrid("scenes/peel_sandbox.json"),
        PeelableGrid("scenes/level1.json"),
        PeelableGrid("scenes/level2.json"),
        PeelableGrid("scenes/level3.json"),
        PeelableGrid("scenes/level4.json"),
        PeelableGrid("scenes/level5.json"),
    };
}

} // namespace bake
