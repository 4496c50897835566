// Registers the animation module with the engine: the Animator and ParticleSystem component
// types, and the asset loaders of animation clips and animator controllers.
#pragma once

namespace engine {

void RegisterAnimTypes();

} // namespace engine
