// Renderer: what every drawn component shares: its materials (one per sub-mesh), its shadow
// settings and the probe and motion flags (kept as data; the renderer has no probes or motion
// vectors). `sharedMaterials` are the assigned, possibly shared, materials; `material()` and
// `materials()` give this renderer its own copies on first use, so that changing them (an
// emission blink, a peel colour) touches no other renderer.
#pragma once

#include "engine/core/AnimatedColorTarget.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {

class Material;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };
enum class MotionVectorGenerationMode { Camera = 0, Object = 1, ForceNoMotion = 2 };

class Renderer : public Component, public AnimatedColorTarget {
    PP_COMPONENT(Renderer, Component)

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    MotionVectorGenerationMode motionVectorGenerationMode = MotionVectorGenerationMode::Object;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material (null when none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first material, made on the first call; null when the
    // renderer has no material.
    std::shared_ptr<Material> material();
    // Assigns `material` as the first material, as this renderer's own (it is not copied).
    // Null clears it: nothing is drawn in that slot.
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Animation colour tracks drive a colour property of the first material ("_Color",
    // "_EmissionColor"); setting one gives the renderer its own copy of the material.
    Color GetAnimatedColor(std::string_view property) const override;
    void SetAnimatedColor(std::string_view property, const Color& color) override;

    // World-space bounds of what is drawn (for sorting and shadows).
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Renderer>& t);

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_; // per slot: the material there is this renderer's copy
};

} // namespace engine
