// PNG files: a written texture reads back; a file that is not PNG, declares more than 4096
// pixels a side, or has a chunk reaching past its end is refused before decoding, naming the
// file; a named pipe does not block.
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Appends v with its most significant byte first, the order PNG uses for lengths and sizes: 13
// becomes 00 00 00 0d.
void Put32(std::string& bytes, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xff));
}

// Signature and IHDR of a w x h RGBA image, then `rest`.
std::string Png(std::uint32_t w, std::uint32_t h, const std::string& rest = {}) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    Put32(bytes, 13);
    bytes += "IHDR";
    Put32(bytes, w);
    Put32(bytes, h);
    // Bit depth 8, colour type 6 (RGBA), then zero for compression, filter and interlace. The
    // explicit length keeps those zeros, which would end a plain C string.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(bytes, 0);
    return bytes + rest;
}

class TextureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("pp-texture-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    fs::path folder;
};

TEST_F(TextureFileTest, AWrittenTextureReadsBack) {
    Texture2D t(3, 2);
    // One red pixel in the last column of the last row of a non-square image, so mixed-up axes
    // show in the comparison.
    t.SetPixel(2, 1, Color(1, 0, 0, 1));
    std::string error;
    ASSERT_TRUE(t.SavePNG(folder / "t.png", error)) << error;
    const auto read = Texture2D::LoadPNG(folder / "t.png", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width(), 3);
    EXPECT_EQ(read->pixels(), t.pixels());
}

TEST_F(TextureFileTest, RefusesWhatItShouldNotDecode) {
    std::string idatClaiming2Gb;
    Put32(idatClaiming2Gb, 0x7fffffff);
    idatClaiming2Gb += "IDAT" + std::string(40, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // 4097 is one past the limit. The bad chunk starts at byte 33: signature 8, then IHDR's length
    // 4, type 4, data 13 and CRC 4.
    const Case cases[] = {
        {"jpeg.png", "\xff\xd8\xff\xe0 JFIF", "jpeg.png: not a PNG file"},
        {"empty.png", "", "empty.png: not a PNG file"},
        {"wide.png", Png(63774, 864, std::string(13 * 1024, '\0')),
         "wide.png: 63774x864 pixels; images may be at most 4096 pixels a side"},
        {"tall.png", Png(8, 4097), "tall.png: 8x4097 pixels"},
        {"chunk.png", Png(8, 8, idatClaiming2Gb), "chunk.png: a chunk at byte 33 reaches past the end of the file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Texture2D::LoadPNG(Write(c.name, c.bytes), error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
    }
    // A plain open of a pipe for reading waits until a writer appears, and none ever does here, so
    // the refusal has to come without such a wait.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(Texture2D::LoadPNG(folder / "pipe.png", error));
    EXPECT_THAT(error, HasSubstr("pipe.png: not a regular file"));
}

} // namespace
} // namespace engine
