// The render test scene (content/scenes/render_test.json) drawn offscreen at 1080 x 1920 and
// written as a PNG; probes of the file: the clear colour in the corners, skin above and flesh
// below on the opaque skin sphere, and on the transparent skin sphere the flesh sphere
// showing through where the skin's alpha is 0; the interface's half-filled bar and title text.
#include "GlTestSupport.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
#include <filesystem>

using namespace rendertest;

namespace {

Color Hex(unsigned rgb) { return {float(rgb >> 16 & 255) / 255.0f, float(rgb >> 8 & 255) / 255.0f, float(rgb & 255) / 255.0f}; }

class RenderTestSceneTest : public GlTest {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        RegisterUiTypes();
        Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        Assets::Reset();
    }
    void TearDown() override {
        Assets::Reset();
        Application::Reset();
        Screen::Reset();
        ResetUiCaches();
    }

    // The pixel of the point on the sphere named `name` facing the camera at height `h` (-1..1
    // of its radius), row 0 at the bottom like the texture's.
    Vector2Int Probe(World& world, const char* name, float radius, float h) {
        const GameObject* sphere = world.Find(name);
        EXPECT_TRUE(sphere) << name;
        if (!sphere) return {0, 0};
        const Vector3 centre = sphere->transform()->position();
        const Vector3 eye = Camera::main()->transform()->position();
        const Vector3 toEye = glm::normalize(Vector3(eye.x - centre.x, 0.0f, eye.z - centre.z));
        const Vector3 point = centre + Vector3(0, h * radius, 0) + toEye * (std::sqrt(1 - h * h) * radius);
        const Vector3 screen = Camera::main()->WorldToScreenPoint(point);
        return {int(std::lround(screen.x)), int(std::lround(screen.y))};
    }
};

TEST_F(RenderTestSceneTest, SkinAboveFleshBelowAndTheFleshShowsThroughTheTransparentSkin) {
    World world;
    std::string error;
    ASSERT_TRUE(BuildSettings::Apply(world, error)) << error;
    FrameLoop loop(world);
    loop.SetVideo(&video());
    ASSERT_TRUE(world.LoadSceneNow(world.BuildIndexOf("render_test"), error)) << error;
    loop.RunHeadless(5);

    const std::filesystem::path png = std::filesystem::path(PP_TEST_OUTPUT_DIR) / "render_test.png";
    ASSERT_TRUE(ScreenCapture::WriteLastFrame(world, png, error)) << error;
    const auto picture = Texture2D::LoadPNG(png, error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width(), 1080);
    ASSERT_EQ(picture->height(), 1920);

    const Color background = Hex(0xF8DDBA);
    for (const Vector2Int corner : {Vector2Int(2, 2), Vector2Int(1077, 1917), Vector2Int(2, 1917)})
        EXPECT_TRUE(ColorNear(Mean(*picture, corner.x, corner.y, 1), background, 1.5f / 255.0f));

    const auto at = [&](const char* name, float h) {
        const Vector2Int p = Probe(world, name, 0.27f, h);
        return Mean(*picture, p.x, p.y);
    };
    EXPECT_TRUE(LooksLike(at("Opaque Skin Sphere", 0.6f), Hex(0xC8202A))) << "apple skin where the alpha is 1";
    EXPECT_TRUE(LooksLike(at("Opaque Skin Sphere", -0.6f), Hex(0xF4EAC8))) << "cream flesh where the alpha is 0";
    EXPECT_TRUE(LooksLike(at("Transparent Skin Sphere", 0.6f), Hex(0x7A5A36))) << "kiwi skin where the alpha is 1";
    EXPECT_TRUE(LooksLike(at("Transparent Skin Sphere", -0.6f), Hex(0x8DC63F))) << "the flesh sphere under alpha 0";

    // The interface: a 640 x 36 bar centred 400 px below the top, filled to half from the left,
    // and a title text 220 px below the top (the canvas is 1080 x 1920 at scale 1 here).
    const Color filled = Mean(*picture, 540 - 160, 1920 - 400);
    const Color empty = Mean(*picture, 540 + 160, 1920 - 400);
    EXPECT_TRUE(ColorNear(filled, Hex(0x7ED957), 6.0f / 255.0f)) << "the bar's filled half";
    EXPECT_TRUE(ColorNear(empty, background * Color(0.8f, 0.8f, 0.8f, 1.0f), 6.0f / 255.0f)) << "the empty half: 20 % black over the backdrop";
    int textPixels = 0;
    for (int y = 1920 - 280; y < 1920 - 160; ++y)
        for (int x = 90; x < 990; ++x) {
            const Color c = picture->GetPixel(x, y);
            textPixels += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
        }
    EXPECT_GT(textPixels, 2000) << "white title text is drawn";
}

} // namespace
