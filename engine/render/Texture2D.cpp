#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

std::uint64_t NextTextureId() {
    // Only ever increases; ids are compared, never reset, so tests need no reset hook.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Reads a PNG file whole and checks what the decoder would trust: the signature, an IHDR of at
// most `maxSide` pixels a side, and chunks that end inside the file (the decoder reserves a
// chunk's declared length before reading it: 150 bytes could ask for 2 GB). Returns the
// problem, or nothing.
std::string ReadCheckedPng(const std::filesystem::path& file, int maxSide, std::string& bytes) {
    static constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    static constexpr std::size_t CHUNK_OVERHEAD = 12; // length, type, checksum
    std::error_code ec;
    // Checked before opening: a pipe would block.
    if (!std::filesystem::is_regular_file(file, ec)) return "not a regular file";
    // The largest image allowed, stored without any compression, is far smaller.
    if (std::filesystem::file_size(file, ec) > 256u * 1024 * 1024) return "larger than 256 MB";
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return "cannot be read";
    if (bytes.compare(0, 8, SIGNATURE, 8) != 0) return "not a PNG file";
    if (bytes.size() < 8 + CHUNK_OVERHEAD + 13 || bytes.compare(12, 4, "IHDR") != 0) return "not a PNG file (no header)";
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide))
        return fmt::format("{}x{} pixels; images may be at most {} pixels a side", w, h, maxSide);
    for (std::size_t at = 8; at + CHUNK_OVERHEAD <= bytes.size();) {
        const std::uint32_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - CHUNK_OVERHEAD)
            return fmt::format("a chunk at byte {} reaches past the end of the file", at);
        if (bytes.compare(at + 4, 4, "IEND") == 0) break;
        at += CHUNK_OVERHEAD + length;
    }
    return {};
}

// The size in a PNG file's header, checked as ReadCheckedPng does; the rest is not read.
std::string ReadPngSize(const std::filesystem::path& file, int maxSide, int& width, int& height) {
    static constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "not a regular file";
    std::ifstream in(file, std::ios::binary);
    std::string bytes(24, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.gcount() < std::streamsize(bytes.size()) || bytes.compare(0, 8, SIGNATURE, 8) != 0) return "not a PNG file";
    if (bytes.compare(12, 4, "IHDR") != 0) return "not a PNG file (no header)";
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0) return "an image without pixels";
    if (w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide))
        return fmt::format("{}x{} pixels; images may be at most {} pixels a side", w, h, maxSide);
    width = int(w);
    height = int(h);
    return {};
}

std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4u, 255), id_(NextTextureId()) {}

Texture2D::Texture2D(int width, int height, NoPixels) : width_(width), height_(height), id_(NextTextureId()) {}

Texture2D::Texture2D(const Texture2D& other)
    : name(other.name), filterMode(other.filterMode), wrapMode(other.wrapMode), width_(other.width_),
      height_(other.height_), pixels_(other.Resolved()), id_(NextTextureId()) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    name = other.name;
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.Resolved();
    pending_ = nullptr;
    Apply();
    return *this;
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pending_ = nullptr;
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4u, 255);
    Apply();
}

std::vector<std::uint8_t>& Texture2D::Resolved() const {
    if (!pending_) return pixels_;
    const auto finish = std::move(pending_);
    pending_ = nullptr;
    const std::size_t size = std::size_t(width_) * std::size_t(height_) * 4u;
    // The decoded texture is handed over once, to this texture alone: its pixels can move.
    const std::shared_ptr<Texture2D> decoded = finish();
    if (decoded && decoded->width_ == width_ && decoded->height_ == height_)
        pixels_ = std::move(decoded->Resolved());
    else
        pixels_.assign(size, 255);
    return pixels_;
}

Color Texture2D::GetPixel(int x, int y) const {
    Resolved();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4u];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    const float x = u * float(width_) - 0.5f, y = v * float(height_) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const Color a = GetPixel(x0, y0) * (1 - fx) + GetPixel(x0 + 1, y0) * fx;
    const Color b = GetPixel(x0, y0 + 1) * (1 - fx) + GetPixel(x0 + 1, y0 + 1) * fx;
    return a * (1 - fy) + b * fy;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &Resolved()[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4u];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    const std::size_t n = std::min(colors.size(), std::size_t(width_) * std::size_t(height_));
    for (std::size_t i = 0; i < n; ++i) SetPixel(int(i % std::size_t(width_)), int(i / std::size_t(width_)), colors[i]);
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file, std::string& error) {
    std::string bytes;
    if (const std::string problem = ReadCheckedPng(file, MAX_SIDE, bytes); !problem.empty()) {
        error = fmt::format("{}: {}", file.string(), problem);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // Files store the top row first; the texture keeps the bottom row first. This thread's
    // setting only: the loader thread decodes while the main thread may too.
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &channels, 4);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!data) {
        error = fmt::format("{}: not a readable image ({})", file.string(), stbi_failure_reason());
        return nullptr;
    }
    // Made without pixels and filled once: a white fill first would touch every byte twice.
    auto texture = std::make_shared<Texture2D>(w, h, NoPixels{});
    texture->pixels_.assign(data, data + std::size_t(w) * std::size_t(h) * 4u);
    stbi_image_free(data);
    texture->name = file.stem().string();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Deferred(const std::filesystem::path& file,
                                               std::function<std::shared_ptr<Texture2D>()> finish, std::string& error) {
    int w = 0, h = 0;
    if (const std::string problem = ReadPngSize(file, MAX_SIDE, w, h); !problem.empty()) {
        error = fmt::format("{}: {}", file.string(), problem);
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, NoPixels{});
    texture->pending_ = std::move(finish);
    texture->name = file.stem().string();
    return texture;
}

bool Texture2D::SavePNG(const std::filesystem::path& file, std::string& error) const {
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(file.c_str(), width_, height_, 4, Resolved().data(), width_ * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) error = fmt::format("{}: could not write the PNG", file.string());
    return ok != 0;
}

} // namespace engine
