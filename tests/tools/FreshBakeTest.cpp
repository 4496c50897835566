// The committed content is what a fresh bake makes, byte for byte; and the check itself
// notices a changed or a missing file.
#include "tools/Baker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bake {
namespace {

namespace fs = std::filesystem;

// The one recipe called `name`.
std::vector<Recipe> Only(const std::string& name) {
    std::vector<Recipe> list;
    for (Recipe& r : AllRecipes())
        if (r.name == name) list.push_back(std::move(r));
    return list;
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) text += "\n  " + p;
    return text;
}

TEST(FreshBake, ReproducesTheCommittedContent) {
    const CheckReport report = Check(AllRecipes(), PP_REPOSITORY_CONTENT_DIR);
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
    EXPECT_TRUE(report.differing.empty()) << "out of date (run ppbake --out content):" << Joined(report.differing);
    EXPECT_TRUE(report.missing.empty()) << "not committed (run ppbake --out content):" << Joined(report.missing);
    EXPECT_FALSE(report.matched.empty());
}

// A small recipe list baked into a folder of its own, to tamper with.
class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bakertest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        BakeSink sink(folder, folder);
        ASSERT_TRUE(Bake(recipes, sink));
        ASSERT_EQ(sink.written().size(), 7u);
    }
    void TearDown() override { fs::remove_all(folder); }

    const std::vector<Recipe> recipes = Only("markers");
    fs::path folder;
};

TEST_F(CheckTest, AnUntouchedFolderMatches) {
    const CheckReport report = Check(recipes, folder);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.matched.size(), 7u);
    EXPECT_TRUE(report.unbaked.empty());
}

TEST_F(CheckTest, AChangedByteIsReportedAsDiffering) {
    {
        std::fstream file(folder / "meshes/marker.glb", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-1, std::ios::end);
        file.put('\x7f');
    }
    const CheckReport report = Check(recipes, folder);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.differing, std::vector<std::string>{"meshes/marker.glb"});
    EXPECT_EQ(report.matched.size(), 6u);
    EXPECT_EQ(report.matched.front(), "textures/marker_plus_one.png");
}

TEST_F(CheckTest, AMissingFileIsReportedAndAnExtraOneOnlyListed) {
    fs::remove(folder / "textures/marker_plus_one.png");
    std::ofstream(folder / "textures/hand_made.png") << "not baked";
    const CheckReport report = Check(recipes, folder);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.missing, std::vector<std::string>{"textures/marker_plus_one.png"});
    EXPECT_EQ(report.unbaked, std::vector<std::string>{"textures/hand_made.png"});
}

TEST(BakeSink, AFileThatCannotBeWrittenIsAnErrorAndTheBakeGoesOn) {
    // The output folder is a plain file: nothing can be created below it.
    const fs::path blocker = fs::temp_directory_path() / fmt::format("bakertest-blocker-{}", ::getpid());
    std::ofstream(blocker) << "x";
    BakeSink sink(blocker, blocker);
    const bool ok = Bake(Only("markers"), sink);
    fs::remove(blocker);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(sink.written().empty());
    EXPECT_EQ(sink.errors().size(), 7u); // the mesh failed, and the textures were still tried
}

} // namespace
} // namespace bake
