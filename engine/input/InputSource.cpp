// Anchors the source interface's vtable in this library.
#include "engine/input/InputSource.h"

namespace engine {

InputSource::~InputSource() = default;

} // namespace engine
