// The PNG writer of the screen pictures: what it encodes decodes (with stb_image, as the game's
// textures are read) to the very bytes it was given, for odd sizes and every kind of content,
// in both row orders; and a file that cannot be written says where and why, leaving nothing
// half written behind.
#include "engine/platform/PngEncoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// CaseName indexes its table of names with these values, so both lists must keep the same order.
enum class Content { Noise, NoiseWithAlpha, Flat, Gradient, OneSeeThroughPixel };

struct Case {
    int width, height;
    Content content;
};

// Builds the picture as RGBA bytes, four to a pixel, top row first. The same case gives the same
// bytes on every run, so a failure can be repeated.
std::vector<std::uint8_t> Make(const Case& c) {
    std::vector<std::uint8_t> rgba(std::size_t(c.width) * std::size_t(c.height) * 4);
    // The seed comes from the size alone: 1081 x 7 gives 1081 * 7919 + 7 = 8560446.
    std::mt19937 random(std::uint32_t(c.width * 7919 + c.height));
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const std::size_t pixel = i / 4, channel = i % 4;
        const std::size_t x = pixel % std::size_t(c.width), y = pixel / std::size_t(c.width);
        switch (c.content) {
        case Content::Noise: rgba[i] = channel == 3 ? 255 : std::uint8_t(random()); break;
        case Content::NoiseWithAlpha: rgba[i] = std::uint8_t(random()); break;
        // The colour is (40, 100, 160) everywhere.
        case Content::Flat: rgba[i] = channel == 3 ? 255 : std::uint8_t(40 + 60 * channel); break;
        // The sum wraps at 256: red at x = 100, y = 0 is 300, stored as 44. The ramp therefore has
        // sharp jumps in wide or tall pictures.
        case Content::Gradient: rgba[i] = channel == 3 ? 255 : std::uint8_t(x * 3 + y * 5 + channel * 80); break;
        case Content::OneSeeThroughPixel: rgba[i] = channel == 3 && pixel == 5 % (rgba.size() / 4) ? 17 : 200; break;
        }
    }
    return rgba;
}

// Rows bottom first, as GL reads them.
std::vector<std::uint8_t> Flipped(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Row y lands at height - 1 - y: of five rows, row 0 becomes row 4 and row 2 stays. Flipping
    // twice gives the first picture back.
    std::vector<std::uint8_t> out(rgba.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + std::ptrdiff_t(row * std::size_t(y)), row,
                    out.begin() + std::ptrdiff_t(row * std::size_t(height - 1 - y)));
    return out;
}

std::vector<std::uint8_t> Decode(std::span<const std::uint8_t> png, int& width, int& height) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so an RGB file comes back
    // with alpha 255 and can be compared with the RGBA bytes of Make. `channels` receives the
    // file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4);
    // An empty result cannot equal a test picture, as each has at least one pixel, so callers need
    // no separate check for failure.
    if (!data) return {};
    // Copied out because the buffer belongs to stb_image and is freed on the next line.
    std::vector<std::uint8_t> out(data, data + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(data);
    return out;
}

// Counted from zero: 8 + 8 + 4 + 4 + 1 = 25.
constexpr std::size_t COLOR_TYPE_AT = 25; // signature 8, IHDR length and type 8, width, height, depth
// The PNG colour types for truecolour without and with alpha.
constexpr std::uint8_t RGB = 2, RGBA = 6;

class PngEncoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PngEncoderTest, DecodesToTheSameBytesInEitherRowOrder) {
    const Case c = GetParam();
    const std::vector<std::uint8_t> image = Make(c);
    const bool opaque = c.content != Content::NoiseWithAlpha && c.content != Content::OneSeeThroughPixel;
    // One encoder serves both row orders, so the second round also runs on an encoder that has
    // been used before.
    PngEncoder encoder;
    for (const RowOrder order : {RowOrder::TopFirst, RowOrder::BottomFirst}) {
        // Both rounds describe the same picture: flipped bytes announced as bottom first must
        // decode to the unflipped `image`.
        const std::vector<std::uint8_t> given = order == RowOrder::TopFirst ? image : Flipped(image, c.width, c.height);
        // The span does not own its bytes, so everything is read from it before the next round
        // encodes again.
        const std::span<const std::uint8_t> png = encoder.Encode(given.data(), c.width, c.height, order);
        // Must stop the test on failure, since the next line indexes that byte.
        ASSERT_GT(png.size(), COLOR_TYPE_AT);
        EXPECT_EQ(png[COLOR_TYPE_AT], opaque ? RGB : RGBA) << "alpha is stored only when some pixel is see-through";
        // Zero is a size no case has, so a decode that sets nothing fails the width check below,
        // which prints the reason stb_image gives.
        int w = 0, h = 0;
        const std::vector<std::uint8_t> decoded = Decode(png, w, h);
        ASSERT_EQ(w, c.width) << stbi_failure_reason();
        ASSERT_EQ(h, c.height);
        // Comparing inside EXPECT_TRUE keeps pixel bytes out of the failure message; the largest
        // case has 540 * 960 * 4 = 2073600 of them.
        EXPECT_TRUE(decoded == image) << "pixels differ, rows given " << (order == RowOrder::TopFirst ? "top" : "bottom")
                                      << " first";
    }
}

// Gives names such as 3x5Noise. GoogleTest accepts only letters, digits and underscores here, and
// needs each name to be unique.
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    static constexpr const char* NAMES[] = {"Noise", "NoiseWithAlpha", "Flat", "Gradient", "OneSeeThroughPixel"};
    return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) +
           NAMES[int(param.param.content)];
}

// Size and content together make the name, so no pair may appear twice: 1 x 1 is listed with two
// different contents.
INSTANTIATE_TEST_SUITE_P(Images, PngEncoderTest,
                         ::testing::Values(Case{1, 1, Content::Noise}, Case{1, 1, Content::NoiseWithAlpha},
                                           Case{3, 5, Content::Noise}, Case{17, 2, Content::NoiseWithAlpha},
                                           Case{255, 3, Content::Gradient}, Case{2, 257, Content::Flat},
                                           Case{1081, 7, Content::Noise}, Case{97, 61, Content::OneSeeThroughPixel},
                                           Case{540, 960, Content::Gradient}),
                         CaseName);

TEST(PngEncoderReuse, ALargerThenASmallerImageLeaveNothingOfTheFirstInTheSecond) {
    PngEncoder encoder;
    const std::vector<std::uint8_t> big = Make({64, 64, Content::Noise}), small = Make({5, 3, Content::Gradient});
    // The result is dropped; the call only fills the encoder with 64 * 64 * 4 = 16384 bytes of
    // picture before the second one of 5 * 3 * 4 = 60.
    encoder.Encode(big.data(), 64, 64, RowOrder::TopFirst);
    const std::span<const std::uint8_t> png = encoder.Encode(small.data(), 5, 3, RowOrder::TopFirst);
    int w = 0, h = 0;
    EXPECT_TRUE(Decode(png, w, h) == small);
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pp-png-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Lists folders as well as files, at every depth, by last name only. Sorted because directory
    // order is unspecified, while ElementsAre compares in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
    const std::vector<std::uint8_t> image = Make({9, 4, Content::Noise});
};

TEST_F(PngFileTest, WritesIntoANewFolderAndReplacesAnOlderPictureWhole) {
    PngEncoder encoder;
    // "shots" does not exist yet, so Write has to create it.
    const fs::path file = folder / "shots" / "x.png";
    std::string error;
    // Differs from `image` in size and in having alpha, so an old file left in place could not
    // pass for the new one.
    const std::vector<std::uint8_t> first = Make({30, 30, Content::NoiseWithAlpha});
    ASSERT_TRUE(encoder.Write(file, first.data(), 30, 30, RowOrder::TopFirst, error)) << error;
    ASSERT_TRUE(encoder.Write(file, image.data(), 9, 4, RowOrder::TopFirst, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, whereas istream_iterator would skip
    // those that look like white space.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int w = 0, h = 0;
    EXPECT_TRUE(Decode(bytes, w, h) == image);
    EXPECT_THAT(Names(), ::testing::ElementsAre("shots", "x.png")) << "no temporary file is left";
}

TEST_F(PngFileTest, AFileThatCannotBeWrittenNamesThePathAndLeavesNothing) {
    // A regular file where a folder should be: unwritable even for root.
    std::ofstream(folder / "blocker") << "x";
    // A folder under the picture's own name: the parent exists, so this case gets past creating
    // folders and fails at the replacing.
    fs::create_directories(folder / "taken.png");
    struct Bad {
        fs::path file;
        // For a folder that cannot be made this is the parent of `file`; for a target that cannot
        // be replaced it is `file` itself.
        fs::path named; // the path the error must name
        const char* reason;
    };
    for (const Bad& bad : {Bad{folder / "blocker" / "x.png", folder / "blocker", "cannot create the folder"},
                           Bad{folder / "blocker" / "deeper" / "x.png", folder / "blocker" / "deeper",
                               "cannot create the folder"},
                           Bad{folder / "taken.png", folder / "taken.png", "cannot be replaced"}}) {
        // A new encoder and an empty error for each case, so no message from an earlier one can
        // satisfy the check.
        PngEncoder encoder;
        std::string error;
        EXPECT_FALSE(encoder.Write(bad.file, image.data(), 9, 4, RowOrder::TopFirst, error)) << bad.file;
        EXPECT_THAT(error, HasSubstr(bad.named.string() + ": " + bad.reason));
    }
    // Exactly the two entries set up above: neither a temporary file nor a partly made folder may
    // remain.
    EXPECT_THAT(Names(), ::testing::ElementsAre("blocker", "taken.png")) << "no temporary file is left";
    std::string error;
    // ReplaceFile is also called directly, without an encoder and with no content, and must report
    // the same obstacle.
    EXPECT_FALSE(ReplaceFile(folder / "blocker" / "y.png", {}, error));
    EXPECT_THAT(error, HasSubstr((folder / "blocker").string()));
}

} // namespace
