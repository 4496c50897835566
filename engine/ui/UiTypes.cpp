/*
 * Calls StaticType() on the toolkit's component types one by one, and empties the font and rounded
 * sprite caches in one step.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// StaticType() is called for the registration it brings about, so its result is dropped. A new
// component type of the toolkit needs a line here.
void RegisterUiTypes() {
    RectTransform::StaticType();
    Canvas::StaticType();
    CanvasScaler::StaticType();
    Graphic::StaticType();
    Image::StaticType();
    Text::StaticType();
    MeshEffect::StaticType();
    Shadow::StaticType();
    Outline::StaticType();
    Selectable::StaticType();
    Button::StaticType();
    Toggle::StaticType();
    SafeArea::StaticType();
    RectMask::StaticType();
}

void ResetUiCaches() {
    Font::ResetCache();
    RoundedSprites::ResetCache();
}

} // namespace engine
