// The content loader: the input is a scene or template text, loaded into a world, woken and
// run for a few frames, as the game would with a scene file.
#include "fuzz/FuzzSupport.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Json document;
    try {
        document = engine::Json::parse(fuzz::Text(data, size), nullptr, true, true);
    } catch (const engine::Json::exception&) {
        return 0;
    }
    {
        engine::World world;
        engine::Assets::Reset();
        std::vector<engine::GameObject*> roots;
        std::string error;
        if (engine::ContentFile::LoadObjects(world, document, "fuzz.json", world.activeScene().handle, roots, error)) {
            for (engine::GameObject* root : roots)
                if (root->alive()) world.Activate(root);
            for (int frame = 0; frame < 3 && !world.quitRequested(); ++frame) world.Step(1.0 / 60.0);
        }
        engine::Assets::Reset();
    }
    return 0;
}
