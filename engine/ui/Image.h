// Image: a graphic that shows a sprite (or plain colour) over its rect.
//   Simple: the sprite stretched over the rect.
//   Sliced: nine slices, the sprite's borders kept at their size (canvas units = texels /
//           sprite.pixelsPerUnit) while the middle stretches.
//   Filled: the simple or sliced image cut to fillAmount of the rect (horizontal, vertical
//           or radial; see ImageGeometry.h for the origins).
// Without a sprite texture, cornerRadius > 0 rounds the rect's corners (a generated sprite
// sliced at the corner radius, baked at the canvas scale so the edge stays crisp); with
// cornerSoftness the edge fades out over that width instead, for soft shadows.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {

class Image final : public Graphic {
    PP_COMPONENT(Image, Graphic)

    Sprite sprite;
    ImageType imageType =
        ImageType::Simple; // not "type": that is every component's reflection type
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float cornerRadius = 0.0f;   // canvas units
    float cornerSoftness = 0.0f; // canvas units; 0 is one pixel of antialiasing

    void PopulateMesh(UiMesh& mesh, const GraphicContext& context) const override;

    static void Reflect(TypeBuilder<Image>& t);

private:
    // The sprite drawn: the authored one, or the rounded one for this canvas scale.
    const Sprite& EffectiveSprite(float canvasScale, float& borderUnitsPerTexel) const;

    // The quads of the last mesh, kept for their room: an image is drawn every frame.
    mutable std::vector<ImageQuad> quads_;
};

} // namespace engine
