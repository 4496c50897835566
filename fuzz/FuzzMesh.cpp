// The glTF binary mesh reader.
#include "fuzz/FuzzSupport.h"

#include "engine/content/MeshIO.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // LoadMeshes is given a path, so the bytes go to disk first, replacing the previous input's
    // file.
    const auto file = fuzz::WriteData("input.glb", data, size);
    std::string error;
    engine::LoadMeshes(file, error);
    return 0;
}
