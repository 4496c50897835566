// Registers the component types of DRAV, so that content can name them.
#pragma once

namespace DRAV {

void RegisterTypes();

} // namespace DRAV
