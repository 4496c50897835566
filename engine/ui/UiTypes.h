// Registration of the interface toolkit's component types, and the reset of its process-wide
// caches (baked fonts, rounded sprites) for tests.
#pragma once

namespace engine {

void RegisterUiTypes();
// Drops the baked glyph pages and generated sprites; draw lists built before refer to them.
void ResetUiCaches();

} // namespace engine
