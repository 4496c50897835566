// TobrinSplash: the splash screen's progress bar while the SDK layer starts. The bootstrap
// finds it through Instance() and shows the fraction of modules ready on its fill image.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace TobrinSDK {

class TobrinSplash final : public engine::Component {
    PP_COMPONENT(TobrinSplash, engine::Component)

    engine::Ref<engine::Image> progressImage; // a filled image; may be unset

    // The splash made last, or null when there is none (or it has been destroyed).
    static TobrinSplash* Instance() { return instance_.get(); }

    // Sets the fill amount of progressImage, when one is assigned; `progress` is 0 to 1.
    void SetProgress(float progress);

    void Awake() override { instance_ = this; }

    static void ResetForTests() { instance_.reset(); }

    static void Reflect(engine::TypeBuilder<TobrinSplash>& t);

private:
    static inline engine::Ref<TobrinSplash> instance_;
};

} // namespace TobrinSDK
