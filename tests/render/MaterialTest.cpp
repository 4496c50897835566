// Materials: files that load (shader, colours with HDR values, floats, textures by path),
// the errors that name the file and key, and what unset properties read as.
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        // The process id and test name keep test programs running at the same time out of each
        // other's files.
        content = fs::temp_directory_path() /
                  ("pp-material-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Names of parameterised tests contain a slash, which adds a directory level to the path;
        // create_directories makes the missing parents too.
        fs::create_directories(content / "materials");
        fs::create_directories(content / "textures");
        Application::SetContentPath(content);
        Assets::Reset();
    }
    void TearDown() override {
        Assets::Reset();
        Application::Reset();
        fs::remove_all(content);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(content / path) << text; }
    std::shared_ptr<Material> Load(const std::string& text, std::string& error) {
        Write("materials/m.json", text);
        // Every call reuses the same path, so assets loaded earlier are dropped first; otherwise
        // an earlier material could be returned in place of the new text.
        Assets::Reset();
        return Assets::Load<Material>("materials/m.json", error);
    }

    fs::path content;
};

TEST_F(MaterialTest, LoadsTheShaderAndEveryKindOfProperty) {
    Texture2D pixels(2, 2);
    // Only one of the four pixels is set to red, off the diagonal, so a picture flipped or
    // mirrored on its way through the PNG file would fail the pixel check below.
    pixels.SetPixel(1, 0, Color(1, 0, 0, 1));
    std::string error;
    ASSERT_TRUE(pixels.SavePNG(content / "textures" / "skin.png", error)) << error;
    const auto m = Load(R"({ "shader": "Kandrel/VertexColorControl/AlphaBasedOpaque",
        "colors": { "_Color": "#C8202A", "_FleshColor": [0.9, 0.8, 0.6], "_EmissionColor": [2.5, 1.0, 0.0, 1.0] },
        "floats": { "_Glossiness": 0.8 },
        "textures": { "_MainTex": "textures/skin.png" },
        "renderQueue": 2100 })",
                        error);
    ASSERT_TRUE(m) << error;
    // The name is the file's name without directory or extension.
    EXPECT_EQ(m->name, "m");
    EXPECT_EQ(m->shader().name, "Kandrel/VertexColorControl/AlphaBasedOpaque");
    // The hex pairs C8, 20 and 2A are 200, 32 and 42; with no fourth pair, alpha reads as 1.
    EXPECT_EQ(m->color(), Color(200 / 255.0f, 32 / 255.0f, 42 / 255.0f, 1));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(2.5f, 1.0f, 0.0f, 1.0f)) << "HDR values are kept";
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->GetPixel(1, 0), Color(1, 0, 0, 1));
    // This compares pointers, not pixels: the material must hold the same object that loading the
    // path directly returns.
    EXPECT_EQ(m->mainTexture(), Assets::Load<Texture2D>("textures/skin.png", error)) << "textures are shared assets";
    EXPECT_EQ(m->renderQueue(), 2100);
    // Unset properties read as the shader's defaults.
    EXPECT_FLOAT_EQ(m->GetFloat("_FleshGlossiness"), 0.3f);
    EXPECT_EQ(m->GetTexture("_FleshTex"), nullptr);
}

// No file is involved here: the material is built straight from a shader, so everything it reads
// before a set call is that shader's default.
TEST_F(MaterialTest, DefaultsComeFromTheShaderAndRunTimeValuesAreKeptForAnyName) {
    Material m(*Shader::Find("Standard"));
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.renderQueue(), RenderQueue::GEOMETRY);
    // A name the shader does not declare is unknown until a value is set for it, and from then on
    // it counts as a property. Files are stricter: there an undeclared name is an error.
    EXPECT_FALSE(m.HasProperty("_Rim"));
    m.SetFloat("_Rim", 2.0f);
    EXPECT_TRUE(m.HasProperty("_Rim"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rim"), 2.0f);
    m.SetShader(*Shader::Find("Kandrel/VertexColorControl/AlphaBasedTransparent"));
    // No queue was set on this material, so it follows the new shader's queue; a file's
    // "renderQueue" takes precedence, as the 2100 in the test above shows.
    EXPECT_EQ(m.renderQueue(), RenderQueue::TRANSPARENT);
    EXPECT_TRUE(m.shader().transparent());
}

// One broken file: `what` becomes the test's name, `text` is the file's content and `message` is
// the part of the error that is specific to the case.
struct BadMaterial {
    const char* what;
    const char* text;
    const char* message;
};

class MaterialErrors : public MaterialTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(MaterialErrors, NameTheFileAndTheKey) {
    std::string error;
    EXPECT_FALSE(Load(GetParam().text, error));
    // Every failure carries this outer message with the asset's path, whether the JSON, a key or a
    // referenced texture is at fault; the specific cause is checked separately.
    EXPECT_THAT(error, HasSubstr("asset \"materials/m.json\" failed to load"));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// The cases go from text that does not parse, through a wrong top level and a missing or unknown
// shader, to single keys. A nested key is reported with its group, as in "colors._Colour", and a
// property that exists but sits in the wrong group gets a different message from one that does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialErrors,
    ::testing::Values(
        BadMaterial{"not json", R"({ "shader": )", "m.json: not valid JSON"},
        BadMaterial{"not an object", R"([1, 2])", "expected an object"},
        BadMaterial{"no shader", R"({ "colors": {} })", "no \"shader\" given"},
        BadMaterial{"unknown shader", R"({ "shader": "Standart" })", "field \"shader\": unknown shader \"Standart\""},
        BadMaterial{"unknown property", R"({ "shader": "Standard", "colors": { "_Colour": "#FFFFFF" } })",
                    "field \"colors._Colour\": not a property of shader \"Standard\""},
        BadMaterial{"wrong kind", R"({ "shader": "Standard", "floats": { "_Color": 1 } })",
                    "field \"floats._Color\": shader \"Standard\" declares it as a colour, not a float"},
        BadMaterial{"bad colour", R"({ "shader": "Standard", "colors": { "_Color": "red" } })",
                    "field \"colors._Color\": expected a colour"},
        BadMaterial{"bad float", R"({ "shader": "Standard", "floats": { "_Glossiness": "shiny" } })",
                    "field \"floats._Glossiness\""},
        BadMaterial{"missing texture", R"({ "shader": "Standard", "textures": { "_MainTex": "textures/none.png" } })",
                    "field \"textures._MainTex\": missing asset \"textures/none.png\""},
        BadMaterial{"unknown key", R"({ "shader": "Standard", "color": "#FFFFFF" })",
                    "field \"color\": unknown key"}),
    [](const auto& testCase) {
        std::string name = testCase.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "no shader"
        // becomes "no_shader". The results must stay unique within the suite.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

} // namespace
