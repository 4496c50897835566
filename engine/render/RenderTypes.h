// Registers the renderer's component types and its asset loaders (materials from
// content/materials/*.json, textures from PNG files). The executable and tests call it once.
#pragma once

namespace engine {
void RegisterRenderTypes();
}
