/*
 * Touches the static type of both component classes, then ties each of the two asset classes to
 * its FromJson parser and its file suffix.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AssetFile.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void RegisterAnimTypes() {
    Animator::StaticType();
    ParticleSystem::StaticType();
    Assets::RegisterLoader(typeid(AnimationClip), JsonAssetLoader(&AnimationClip::FromJson));
    Assets::RegisterLoader(typeid(AnimatorController),
                           JsonAssetLoader(&AnimatorController::FromJson));
    Assets::RegisterCheckedKind("anims", ".json", typeid(AnimationClip));
    // ".controller.json" also ends in ".json", so the two suffixes overlap.
    Assets::RegisterCheckedKind("anims", ".controller.json", typeid(AnimatorController));
}

} // namespace engine
