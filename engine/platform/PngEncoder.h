// PngEncoder: a fast PNG writer for frames read back from the GPU (RGBA, 8 bits a channel).
// Every row gets the Sub filter (each byte less the one a pixel to its left) and the whole
// image one libdeflate stream at its fastest level: about a tenth of stb's time on a
// 1080 x 1920 frame, and smaller files than stb's. A frame whose alpha is 255 everywhere (every
// frame the renderer draws) is stored as RGB; decoders hand back alpha 255 for it, so the
// pixels read back are byte for byte those given.
//
// One encoder per thread: it keeps its compressor and buffers between pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace engine {

enum class RowOrder {
    TopFirst,    // as files store them
    BottomFirst, // as GL reads them and Texture2D keeps them
};

class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The PNG file of `rgba` (width * height * 4 bytes, rows in `order`); valid until the next
    // call. Sides must be positive.
    std::span<const std::uint8_t> Encode(const std::uint8_t* rgba, int width, int height, RowOrder order);

    // Encodes and writes `file`, creating its folder: written to a temporary file beside it and
    // renamed over it, so a reader never sees half a picture. False with `error` naming the path
    // and the reason.
    bool Write(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height, RowOrder order,
               std::string& error);

private:
    struct FreeCompressor {
        void operator()(libdeflate_compressor* c) const;
    };
    void FilterRows(const std::uint8_t* rgba, int width, int height, RowOrder order, int channels);

    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
    std::vector<std::uint8_t> filtered_; // a filter byte, then the row's filtered bytes, row by row
    // The compressor's output, made without being filled: the bound it needs is the size of the
    // raw image, of which a picture uses a tenth.
    std::unique_ptr<std::uint8_t[]> compressed_;
    std::size_t compressedCapacity_ = 0;
    std::vector<std::uint8_t> file_;
};

// Writes `bytes` to `file` through a temporary file renamed over it (no sync: a picture is not
// player data). False with `error` naming the path and the reason.
bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error);

} // namespace engine
