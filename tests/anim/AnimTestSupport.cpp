/*
 * Gives each animation test its own content folder and a component that records the colours
 * written to it. SetUp registers the types, makes an empty folder and points the application at it
 * before a test writes files and loads them through Assets. TearDown resets the assets and the
 * application, then deletes the folder. The content path and the assets are shared by the process,
 * so both ends reset them.
 */
#include "tests/anim/AnimTestSupport.h"

#include "engine/anim/AnimTypes.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace animtest {

PP_DEFINE_TYPE(ColorProbe)

Color ColorProbe::GetAnimatedColor(std::string_view property) const {
    for (const Entry& e : colors)
        if (e.property == property) return e.color;
    // An unknown property reads as white, and the read adds no entry.
    return Color::White();
}

void ColorProbe::SetAnimatedColor(std::string_view property, const Color& color) {
    ++sets;
    for (Entry& e : colors) {
        if (e.property == property) {
            e.color = color;
            return;
        }
    }
    colors.push_back({std::string(property), color});
}

void AnimContentTest::SetUp() {
    RegisterAnimTypes();
    ColorProbe::StaticType();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_'); // parameterised tests are "Name/0"
    // The process id keeps test processes running side by side out of each other's folders.
    root = std::filesystem::temp_directory_path() /
           ("pp-anim-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Application::SetContentPath(root);
    Assets::Reset();
}

void AnimContentTest::TearDown() {
    Assets::Reset();
    Application::Reset();
    std::filesystem::remove_all(root);
}

void AnimContentTest::Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) {
    std::string error;
    std::shared_ptr<void> asset = Assets::Load(type, path, error);
    // EXPECT does not stop the test, so callers still have to check for null.
    EXPECT_TRUE(asset) << error;
    return asset;
}

} // namespace animtest
