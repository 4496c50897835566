/*
 * Turns RGBA pixels into a complete PNG in memory and puts files in place by renaming. Encode
 * picks three or four channels from the alpha values, filters the rows into one buffer, compresses
 * that as a single stream and assembles the chunks around it. The three buffers are kept between
 * calls, so the returned bytes are overwritten by the next Encode. ReplaceFile uses no encoder
 * state and can be called on its own.
 */
#include "engine/platform/PngEncoder.h"

#include <libdeflate.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// libdeflate's fastest level: a full-size frame in about 25 ms, already smaller than stb's file.
constexpr int COMPRESSION_LEVEL = 1;
constexpr std::uint8_t FILTER_SUB = 1;
constexpr std::uint8_t COLOR_RGB = 2, COLOR_RGBA = 6;

// Most significant byte first, as PNG requires: 1920 (0x780) becomes 00 00 07 80. Returns the
// position after the four bytes, so calls can be nested.
std::uint8_t* Put32(std::uint8_t* out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = std::uint8_t(v >> shift);
    return out;
}

// Length, type, data, and the checksum of type and data; returns the end.
std::uint8_t* PutChunk(std::uint8_t* out, const char (&type)[5], std::span<const std::uint8_t> data) {
    // The length covers the data alone, while the checksum starts at the type; hence `typeAt` is
    // noted after the length.
    out = Put32(out, std::uint32_t(data.size()));
    std::uint8_t* const typeAt = out;
    out = std::copy_n(type, 4, out);
    out = std::copy(data.begin(), data.end(), out);
    return Put32(out, std::uint32_t(libdeflate_crc32(0, typeAt, std::size_t(out - typeAt))));
}

constexpr std::size_t CHUNK_OVERHEAD = 12; // length, type, checksum

bool Opaque(const std::uint8_t* rgba, std::size_t pixels) {
    // ANDing keeps 255 just while every alpha is 255: a single 254 clears the lowest bit for good.
    std::uint8_t all = 255;
    for (std::size_t i = 0; i < pixels; ++i) all &= rgba[i * 4 + 3];
    return all == 255;
}

std::string Reason(int code) { return std::system_category().message(code); }

// A name no other write of this process uses at the same time.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::atomic<std::uint64_t> next{0};
    std::filesystem::path temp = file;
    // The process id separates processes and the counter separates threads: shot.png might become
    // shot.png.4242-0.tmp. Relaxed order is enough, as the numbers need only differ.
    temp += fmt::format(".{}-{}.tmp", ::getpid(), next.fetch_add(1, std::memory_order_relaxed));
    return temp;
}

// A write may take just part of the bytes, so the rest is offered again. An interrupted call is
// repeated; a result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

} // namespace

void PngEncoder::FreeCompressor::operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }

PngEncoder::PngEncoder() : compressor_(libdeflate_alloc_compressor(COMPRESSION_LEVEL)) {}
PngEncoder::~PngEncoder() = default;

void PngEncoder::FilterRows(const std::uint8_t* rgba, int width, int height, RowOrder order, int channels) {
    // One byte more than the pixels, for the filter type: a row of 1080 RGB pixels takes 3241
    // bytes.
    const std::size_t w = std::size_t(width), rowBytes = w * std::size_t(channels) + 1;
    filtered_.resize(rowBytes * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // PNG rows run from the top, so with height 4 and the bottom row first, output row 0 reads
        // source row 3.
        const int source = order == RowOrder::TopFirst ? y : height - 1 - y;
        const std::uint8_t* in = rgba + std::size_t(source) * w * 4;
        std::uint8_t* out = filtered_.data() + std::size_t(y) * rowBytes;
        *out++ = FILTER_SUB;
        // Sub: each byte less the same channel of the pixel to its left (the first pixel as is).
        if (channels == 4) {
            std::copy_n(in, 4, out);
            // Differences wrap modulo 256, and decoders add them back the same way: 10 after 250
            // is stored as 16, and 250 + 16 gives 10 again.
            for (std::size_t i = 4; i < w * 4; ++i) out[i] = std::uint8_t(in[i] - in[i - 4]);
        } else {
            std::copy_n(in, 3, out);
            // Input moves four bytes a pixel and output three: for x = 1, out[3..5] comes from
            // in[4..6] less in[0..2], and alpha is left out.
            for (std::size_t x = 1; x < w; ++x)
                for (std::size_t c = 0; c < 3; ++c) out[x * 3 + c] = std::uint8_t(in[x * 4 + c] - in[x * 4 - 4 + c]);
        }
    }
}

std::span<const std::uint8_t> PngEncoder::Encode(const std::uint8_t* rgba, int width, int height, RowOrder order) {
    const bool opaque = Opaque(rgba, std::size_t(width) * std::size_t(height));
    const int channels = opaque ? 3 : 4;
    FilterRows(rgba, width, height, order, channels);

    // With room for the worst case, the compressor cannot fail for lack of space, so its result
    // needs no check for zero.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), filtered_.size());
    if (compressedCapacity_ < bound) {
        compressed_ = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
        compressedCapacity_ = bound;
    }
    const std::size_t size =
        libdeflate_zlib_compress(compressor_.get(), filtered_.data(), filtered_.size(), compressed_.get(), bound);

    static constexpr std::uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::uint8_t header[13] = {};
    // Width fills bytes 0 to 3 and height bytes 4 to 7. The last three bytes keep their zeros,
    // which stand for the methods named below.
    Put32(Put32(header, std::uint32_t(width)), std::uint32_t(height));
    // 8 bits a channel, deflate, adaptive filtering, no interlacing.
    header[8] = 8;
    header[9] = opaque ? COLOR_RGB : COLOR_RGBA;
    // The exact final size, 57 bytes plus the compressed data, since PutChunk does no bounds
    // checks.
    file_.resize(sizeof SIGNATURE + CHUNK_OVERHEAD + sizeof header + CHUNK_OVERHEAD + size + CHUNK_OVERHEAD);
    std::uint8_t* out = std::copy(std::begin(SIGNATURE), std::end(SIGNATURE), file_.data());
    out = PutChunk(out, "IHDR", header);
    out = PutChunk(out, "IDAT", {compressed_.get(), size});
    PutChunk(out, "IEND", {});
    return file_;
}

bool PngEncoder::Write(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height,
                       RowOrder order, std::string& error) {
    return ReplaceFile(file, Encode(rgba, width, height, order), error);
}

bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    // A bare file name has no parent, and creating an empty path would be an error.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = fmt::format("{}: cannot create the folder ({})", file.parent_path().string(), ec.message());
            return false;
        }
    }
    // Being in the same folder keeps it on the same file system, which rename needs to replace the
    // target in one step.
    const std::filesystem::path temp = TemporaryBeside(file);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{}: cannot be written ({})", file.string(), Reason(errno));
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    // Saved at once, because close may overwrite errno.
    const int writeError = errno;
    // Close can report a write error that the system held back, so its result counts too.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = fmt::format("{}: cannot be written ({})", file.string(), Reason(written ? errno : writeError));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = fmt::format("{}: cannot be replaced ({})", file.string(), Reason(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace engine
