#include "engine/ui/Image.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <vector>

namespace engine {

PP_DEFINE_TYPE(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field<&Image::sprite>("sprite")
        .Field<&Image::imageType>("imageType")
        .Field<&Image::fillMethod>("fillMethod")
        .Field<&Image::fillOrigin>("fillOrigin")
        .Field<&Image::fillAmount>("fillAmount")
        .Field<&Image::fillClockwise>("fillClockwise")
        .Field<&Image::cornerRadius>("cornerRadius")
        .Field<&Image::cornerSoftness>("cornerSoftness");
}

const Sprite& Image::EffectiveSprite(float canvasScale, float& borderUnitsPerTexel) const {
    if (sprite.texture || cornerRadius <= 0.0f) {
        borderUnitsPerTexel = 1.0f / std::max(sprite.pixelsPerUnit, 1e-4f);
        return sprite;
    }
    // One texel per screen pixel: the corner is rasterised at the size it is seen. A corner
    // larger than the biggest generated sprite stretches that sprite over it instead, so the
    // radius keeps its share of the rect at every screen size (clamping only the texels made a
    // card's corners grow relative to the card on smaller screens).
    const int radiusPixels = std::max(1, RoundToInt(cornerRadius * canvasScale));
    const int texels = std::min(radiusPixels, RoundedSprites::MAX_RADIUS);
    const float texelScale = static_cast<float>(texels) / static_cast<float>(radiusPixels);
    const Sprite& rounded = RoundedSprites::Get(
        texels, std::max(1, RoundToInt(cornerSoftness * canvasScale * texelScale)));
    borderUnitsPerTexel = 1.0f / (canvasScale * texelScale);
    return rounded;
}

void Image::PopulateMesh(UiMesh& mesh, const GraphicContext& context) const {
    const Rect& rect = context.rect;
    if (rect.empty()) return;
    float unitsPerTexel = 1.0f;
    const Sprite& shown = EffectiveSprite(context.canvasScale, unitsPerTexel);

    const Color c = vertexColor();
    if (c.a <= 0.0f) return;

    // A rounded rect is always sliced; an authored sprite only when the kind asks for it.
    const bool generated = shown.texture != sprite.texture;
    const bool sliced = shown.hasBorder() && (generated || imageType != ImageType::Simple);
    std::vector<ImageQuad>& quads = quads_;
    quads.clear();
    if (sliced)
        SliceQuads(rect, shown.UvRect(), shown.border * unitsPerTexel, shown.UvBorder(), quads);
    else
        quads.push_back({rect, shown.UvRect()});

    UiMeshPart& part = mesh.PartFor(shown.texture.get());
    if (imageType == ImageType::Filled)
        AddFilledQuads(quads, rect, {fillMethod, fillOrigin, fillAmount, fillClockwise}, c, part);
    else
        AddQuads(quads, c, part);
}

} // namespace engine
