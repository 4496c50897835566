// PNG textures.
#include "fuzz/FuzzSupport.h"

#include "engine/render/Texture2D.h"

// Feeds arbitrary bytes to the PNG loader by way of a file, because LoadPNG takes a path; its
// outcome is ignored.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteData("input.png", data, size);
    std::string error;
    engine::Texture2D::LoadPNG(file, error);
    return 0;
}
