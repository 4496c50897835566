#include "engine/render/RenderTypes.h"

#include "engine/content/Assets.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSphere.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"

namespace engine {

void RegisterRenderTypes() {
    Camera::StaticType();
    Light::StaticType();
    MeshFilter::StaticType();
    Renderer::StaticType();
    MeshRenderer::StaticType();
    BillboardRenderer::StaticType();
    SceneLighting::StaticType();
    ProceduralSphere::StaticType();

    Assets::RegisterLoader(typeid(Material), [](const std::filesystem::path& file, const std::string&,
                                                std::string& error) -> std::shared_ptr<void> {
        return Material::LoadFile(file, error);
    });
    Assets::RegisterLoader(typeid(Texture2D), [](const std::filesystem::path& file, const std::string&,
                                                 std::string& error) -> std::shared_ptr<void> {
        return Texture2D::LoadPNG(file, error);
    }, Assets::Threads::Any);
    // A texture still being decoded by the loader thread gets its pixels on first use.
    Assets::RegisterStandIn(typeid(Texture2D), [](const std::filesystem::path& file,
                                                  std::function<std::shared_ptr<void>()> finish) -> std::shared_ptr<void> {
        std::string error;
        return Texture2D::Deferred(file, [finish] { return std::static_pointer_cast<Texture2D>(finish()); }, error);
    });
    // Every material file is checked by --check-content, used by a scene or not,
    Assets::RegisterCheckedKind("materials", ".json", typeid(Material));
    // and every texture: a file that is not PNG or too large must not wait for a scene to use it.
    Assets::RegisterCheckedKind("textures", ".png", typeid(Texture2D));
}

} // namespace engine
