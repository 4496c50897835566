// The splash's progress bar.
#include "tobrinsdk/TobrinSplash.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Image.h"

namespace TobrinSDK {

// Puts the start-up progress it is given on the splash's authored fill image.
PP_DEFINE_TYPE_NAMED(TobrinSplash, "TobrinSDK.TobrinSplash")

void TobrinSplash::Reflect(engine::TypeBuilder<TobrinSplash>& t) {
    t.Field<&TobrinSplash::progressImage>("progressImage");
}

void TobrinSplash::SetProgress(float progress) {
    // Without an image the call does nothing, so callers need not check.
    if (engine::Image* image = progressImage.get()) image->fillAmount = progress;
}

} // namespace TobrinSDK
