// Mesh import and export as glTF binary (.glb): positions, normals, colours, texture
// coordinates and triangle indices, one engine Mesh per glTF mesh and one sub-mesh per
// primitive. Materials, textures, nodes' transforms, skins and animations are not read.
//
// Coordinates are converted at the file boundary, the same way in both directions:
// - glTF is right-handed (+Y up, +Z forward, +X to the asset's left); the engine is
//   left-handed with +X right. X of positions and normals is negated, which keeps the shape
//   where it is and changes only the axes' handedness.
// - Triangle winding: glTF's front faces are counter-clockwise, the engine's clockwise, both
//   as seen by the viewer. The mirror does not change what a viewer sees, so each triangle's
//   second and third index are swapped (a, b, c <-> a, c, b). Without the swap a glTF mesh
//   would load inside out: Mesh::RecalculateNormals would point against the file's normals.
// - glTF texture coordinates have their origin top-left, the engine's bottom-left: v' = 1 - v.
//   This is exact for v in [0.5, 1]; below 0.5 a round trip may move v by float rounding.
//
// Reading accepts POSITION and NORMAL as float VEC3; COLOR_0 as VEC3 or VEC4 of float or of
// normalised unsigned byte/short (VEC3 reads with alpha 1); TEXCOORD_0 as VEC2 of the same
// component types; indices as unsigned byte, short or int; a primitive without indices is a
// plain triangle list. Only triangle primitives (mode 4) are accepted. Primitives that share
// their attribute accessors share one vertex list; primitives with their own accessors have
// their vertices appended to the mesh's list and their indices offset to match. All
// primitives of a mesh must carry the same set of streams.
//
// Writing stores each stream the mesh has (positions always, with the min/max glTF requires;
// the others only when not empty) once per mesh, as tightly packed float accessors that every
// primitive of the mesh shares. Indices are unsigned short when the mesh has at most 65535
// vertices, unsigned int otherwise. One node per mesh, named after it, in the default scene.
// The output depends on the meshes alone (no time, no paths; generator "peelplate baker"), so
// saving equal meshes gives byte-identical files. A file is written to a temporary next to it
// and renamed over the target, so a failed save leaves the old file as it was.
//
// Every error message begins with the file ("content/meshes/apple.glb: mesh 'skin' has 120
// normals for 400 vertices"). A failed load returns nothing at all; a failed save writes
// nothing. No state is kept between calls; faults that tinygltf tolerates are logged as warnings.
#pragma once

#include "engine/core/Mesh.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every mesh in the file, in file order, named by its glTF mesh name (empty when the file gives
// none), bounds computed. On failure: an empty vector and `error` says why; on success `error`
// is cleared. A file without meshes is a failure. With `warnings`, a fault the reader tolerated
// is stored there instead of logged (the log is the main thread's: a loader thread passes it).
std::vector<std::shared_ptr<Mesh>> LoadMeshes(const std::filesystem::path& file,
                                              std::string& error, std::string* warnings = nullptr);

// The first mesh called `name` (the file's first mesh when `name` is empty), or null and
// `error`. The whole file is checked, not only the mesh asked for.
std::shared_ptr<Mesh> LoadMesh(const std::filesystem::path& file, std::string& error,
                               std::string_view name = {});

// Writes the meshes, in order, to one file. Refused (false, `error`, file untouched) when the
// list is empty or holds a null, or when a mesh fails Mesh::Validate(), has no vertices, has a
// sub-mesh without triangles, or has a non-finite value. The meshes are only read.
bool SaveMeshes(const std::vector<const Mesh*>& meshes, const std::filesystem::path& file,
                std::string& error);
bool SaveMesh(const Mesh& mesh, const std::filesystem::path& file, std::string& error);

} // namespace engine
