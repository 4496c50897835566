// Textures made before their pixels (the loader thread still decoding): the size is there at
// once, the pixels arrive on their first use of any kind and only then, once; a failed or
// mismatched decode leaves white pixels; a header that is not a PNG's is refused. Through the
// asset cache: a texture a scene's preload prepares has the file's pixels whether the load
// finds it ready or still in the making, and a finished preparation needs no file.
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class TexturePreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        // The process id and the test's name together give each test its own folder, also when
        // several test programs run at once.
        content = fs::temp_directory_path() / ("pp-texpreload-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(content);
        fs::create_directories(content / "textures");
        fs::create_directories(content / "scenes");
        Application::SetContentPath(content);
        Assets::Reset();
        // The two coloured pixels sit in opposite corners, so the tests can tell the file's pixels
        // from the white ones a failed decode leaves.
        Texture2D t(4, 2);
        t.SetPixel(0, 0, Color(1, 0, 0, 1));
        t.SetPixel(3, 1, Color(0, 0, 1, 0.5f));
        std::string error;
        ASSERT_TRUE(t.SavePNG(File(), error)) << error;
    }
    void TearDown() override {
        // The cache and the content path are shared by the whole process, so they are cleared here
        // and do not reach the next test.
        Assets::Reset();
        Application::Reset();
        fs::remove_all(content);
    }
    fs::path File() const { return content / "textures/t.png"; }
    // Reads the file anew at each call. It serves both as the decode behind a deferred texture and
    // as the expected result to compare with.
    std::shared_ptr<Texture2D> Decoded() const {
        std::string error;
        return Texture2D::LoadPNG(File(), error);
    }
    // A deferred texture of the file whose decode is counted.
    std::shared_ptr<Texture2D> Deferred(int& finishes) const {
        std::string error;
        // The function keeps a reference to the caller's counter and to this fixture, so both must
        // still exist when the pixels are first used. The callers declare the counter before the
        // texture for that reason.
        auto t = Texture2D::Deferred(File(), [this, &finishes] {
            ++finishes;
            return Decoded();
        }, error);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and works only in void
        // functions.
        EXPECT_TRUE(t) << error;
        return t;
    }

    fs::path content;
};

TEST_F(TexturePreloadTest, ADeferredTextureHasItsSizeAtOnceAndItsPixelsOnFirstUse) {
    int finishes = 0;
    const auto t = Deferred(finishes);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->name, "t");
    // Asked after the size and the name, so it also shows that reading those does not start the
    // decode.
    EXPECT_FALSE(t->pixelsArrived());
    EXPECT_EQ(finishes, 0) << "nothing asked for the pixels yet";
    // This is the first use. The Decoded() call on the right reads the file directly and does not
    // touch the counter.
    EXPECT_EQ(t->pixels(), Decoded()->pixels());
    EXPECT_TRUE(t->pixelsArrived());
    t->GetPixel(0, 0);
    EXPECT_EQ(finishes, 1) << "fetched once";
}

TEST_F(TexturePreloadTest, EveryKindOfUseFetchesThePixelsFirst) {
    const Color red(1, 0, 0, 1);
    // `use` is the first access to a fresh deferred texture. `check`, where there is one, then
    // looks at pixels the use did not write: a write that went ahead of the decode would lose them
    // or be overwritten.
    struct Use {
        const char* name;
        std::function<void(Texture2D&)> use;
        std::function<void(const Texture2D&)> check;
    };
    const fs::path saved = content / "saved.png";
    // The bilinear sample is taken at the centre of pixel (0, 0), 0.5/4 = 0.125 across and 0.5/2 =
    // 0.25 down, so no neighbour is mixed into the red.
    const Use uses[] = {
        {"GetPixel", [&](Texture2D& t) { EXPECT_EQ(t.GetPixel(0, 0), red); }, nullptr},
        {"GetPixelBilinear", [&](Texture2D& t) { EXPECT_EQ(t.GetPixelBilinear(0.125f, 0.25f), red); }, nullptr},
        {"SetPixel", [](Texture2D& t) { t.SetPixel(1, 0, Color(0, 1, 0, 1)); },
         [&](const Texture2D& t) { EXPECT_EQ(t.GetPixel(0, 0), red) << "the other pixels came first"; }},
        {"EditPixels", [](Texture2D& t) { t.EditPixels()[0] = 7; },
         [&](const Texture2D& t) { EXPECT_EQ(t.GetPixel(3, 1).b, 1.0f); }},
        {"copy", [&](Texture2D& t) { EXPECT_EQ(Texture2D(t).GetPixel(0, 0), red); }, nullptr},
        {"SavePNG",
         [&](Texture2D& t) {
             std::string error;
             ASSERT_TRUE(t.SavePNG(saved, error)) << error;
             EXPECT_EQ(Texture2D::LoadPNG(saved, error)->pixels(), Decoded()->pixels());
         },
         nullptr},
    };
    for (const Use& u : uses) {
        int finishes = 0;
        const auto t = Deferred(finishes);
        u.use(*t);
        // Counted before and after the check: the use itself must have fetched the pixels, and
        // reading them again must not fetch twice.
        EXPECT_EQ(finishes, 1) << u.name;
        if (u.check) u.check(*t);
        EXPECT_EQ(finishes, 1) << u.name;
    }
}

TEST_F(TexturePreloadTest, AFailedOrMismatchedDecodeLeavesWhitePixels) {
    // The first decode yields nothing, the second a 2x2 texture for a file whose header says 4x2.
    const std::function<std::shared_ptr<Texture2D>()> finishes[] = {
        [] { return std::shared_ptr<Texture2D>(); },
        [] { return std::make_shared<Texture2D>(2, 2); },
    };
    for (const auto& finish : finishes) {
        std::string error;
        const auto t = Texture2D::Deferred(File(), finish, error);
        ASSERT_TRUE(t) << error;
        // 32 bytes, from the 4x2 size in the header; the mismatched 2x2 texture would have given
        // 16.
        EXPECT_EQ(t->pixels().size(), 4u * 2u * 4u);
        EXPECT_EQ(t->GetPixel(0, 0), Color(1, 1, 1, 1));
    }
}

TEST_F(TexturePreloadTest, ADeferredTextureRefusesAHeaderThatIsNotAPngs) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Just the 24 bytes up to the height: signature 8, length 4, type 4, width 4, height 4. 00 00
    // 20 00 is 8192 and 00 00 00 10 is 16. The length is given because the text contains zero
    // bytes.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\0\x10", 24);
    const Case cases[] = {
        {"text.png", "not an image at all, but long enough", "not a PNG file"},
        {"short.png", "\x89PNG", "not a PNG file"},
        {"huge.png", huge, "8192x16 pixels; images may be at most 4096 pixels a side"},
    };
    for (const Case& c : cases) {
        std::ofstream(content / c.name, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(Texture2D::Deferred(content / c.name, [] { return std::shared_ptr<Texture2D>(); }, error))
            << c.name;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.name;
    }
}

TEST_F(TexturePreloadTest, APreloadedTextureHasTheFilesPixelsReadyOrNot) {
    // The scene has no objects and names the texture only in a plain string, which is enough for
    // the preload to prepare it.
    std::ofstream(content / "scenes/s.json") << R"({"objects": [], "note": "textures/t.png"})";
    Assets::PreloadScene("scenes/s.json");
    std::string error;
    // At once: the preparation may be queued, running or done.
    const auto early = Assets::Load<Texture2D>("textures/t.png", error);
    ASSERT_TRUE(early) << error;
    EXPECT_EQ(early->width(), 4);
    EXPECT_EQ(early->pixels(), Decoded()->pixels());
}

TEST_F(TexturePreloadTest, AFinishedPreparationNeedsNoFile) {
    std::ofstream(content / "scenes/s.json") << R"({"objects": [], "note": "textures/t.png"})";
    Assets::PreloadScene("scenes/s.json");
    while (Assets::PreloadsPending() > 0) std::this_thread::yield();
    // Taken while the file is still intact, since Decoded() reads it from disk.
    const auto expected = Decoded()->pixels();
    // Spoilt now: what the load gets was decoded ahead.
    std::ofstream(File(), std::ios::trunc) << "spoilt";
    std::string error;
    const auto t = Assets::Load<Texture2D>("textures/t.png", error);
    ASSERT_TRUE(t) << error;
    // Must come before pixels(), which would itself fetch the pixels and hide a texture that was
    // not ready.
    EXPECT_TRUE(t->pixelsArrived());
    EXPECT_EQ(t->pixels(), expected);
}

} // namespace
