/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

RenderBackend::~RenderBackend() = default;

} // namespace engine
