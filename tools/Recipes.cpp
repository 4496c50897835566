// The baker's recipe list: every content file it owns, in bake order.
#include "tools/Baker.h"
#include "tools/produce/Produce.h"
#include "tools/props/Props.h"

namespace bake {

std::vector<Recipe> AllRecipes() {
    return {
        {"apple", [](BakeSink& s) { BakeProduce(AppleRecipe(), s); }},
        {"orange", [](BakeSink& s) { BakeProduce(OrangeRecipe(), s); }},
        {"kiwi", [](BakeSink& s) { BakeProduce(KiwiRecipe(), s); }},
        {"knife", BakeKnife},
        {"bin", BakeBin},
        {"kitchen", BakeKitchen},
        {"markers", BakeMarkers},
    };
}

} // namespace bake
