// A 2D texture: pixels on the CPU (RGBA, 8 bits a channel, row 0 at the bottom) and a version
// that tells the GPU backend when to upload them again. Made from PNG files or at run time;
// shared as std::shared_ptr<Texture2D>. Each texture has a process-unique id, so the GPU side
// can tell a new texture from an old one that happened to live at the same address; a copy
// is a new texture with a new id.
//
// A texture may be made before its pixels exist (Deferred: the loader thread is still
// decoding its file): it has its size at once and waits for its pixels on their first use (an
// upload, a read, an edit, a copy), so a scene can load without waiting for every image.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture2D {
public:
    Texture2D(int width, int height);
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    ~Texture2D() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return width_; }
    // New size; every pixel becomes opaque white (the content is not scaled).
    void Reinitialize(int width, int height);
    int height() const { return height_; }

    // Outside the texture: clamped to the edge.
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (0,0) bottom-left to (1,1) top-right.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, const Color& color);
    void SetPixels(const std::vector<Color>& colors); // width * height, row by row from the bottom

    // RGBA bytes, row 0 at the bottom. Changes reach the GPU after Apply().
    const std::vector<std::uint8_t>& pixels() const { return Resolved(); }
    std::vector<std::uint8_t>& EditPixels() { return Resolved(); }
    void Apply() { ++version_; }
    std::uint32_t version() const { return version_; }
    std::uint64_t id() const { return id_; }

    // Refuses files that are not PNG and images over MAX_SIDE pixels a side, naming the file.
    // Safe on any thread (the asset loader thread decodes ahead of a scene's load).
    static constexpr int MAX_SIDE = 4096;
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& file, std::string& error);
    bool SavePNG(const std::filesystem::path& file, std::string& error) const;

    // The texture of a PNG file whose pixels `finish` delivers on their first use (waiting for
    // the thread that decodes them: a texture of the file as LoadPNG makes it, or null when
    // that failed, which leaves the pixels white). The size comes from the file's header now;
    // null and `error` when the header is not a PNG's or is too large.
    static std::shared_ptr<Texture2D> Deferred(const std::filesystem::path& file,
                                               std::function<std::shared_ptr<Texture2D>()> finish, std::string& error);
    // False while the pixels are still to come.
    bool pixelsArrived() const { return !pending_; }

private:
    struct NoPixels {}; // a key only Texture2D can make: its pixels are to come
public:
    Texture2D(int width, int height, NoPixels);

private:
    std::vector<std::uint8_t>& Resolved() const;

    int width_ = 0;
    int height_ = 0;
    // Mutable: pixels still to come are fetched by the first reader, const or not.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<std::shared_ptr<Texture2D>()> pending_;
    std::uint32_t version_ = 1;
    std::uint64_t id_;
};

} // namespace engine
