/*
 * Stores a renderer's materials beside a parallel list of flags that tell which slots hold its own
 * copy. Assigning through the shared setters clears flags, while the accessors meant for editing
 * go through OwnCopy, which clones a shared material the first time and returns the same clone
 * afterwards. Enabling and disabling the component adds it to and removes it from its world's
 * RenderSystem.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

PP_DEFINE_TYPE(Renderer)

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field<&Renderer::materials_>("materials")
        .Field<&Renderer::shadowCastingMode>("shadowCastingMode")
        .Field<&Renderer::receiveShadows>("receiveShadows")
        .Field<&Renderer::lightProbeUsage>("lightProbeUsage")
        .Field<&Renderer::reflectionProbeUsage>("reflectionProbeUsage")
        .Field<&Renderer::motionVectorGenerationMode>("motionVectorGenerationMode");
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Flags left from the old list would let OwnCopy hand out a newly shared material uncopied,
    // and edits would then reach other renderers.
    own_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // An empty list grows to one slot; in a longer list the slots after the first keep their
    // materials and flags.
    if (materials_.empty()) materials_.resize(1);
    own_.resize(materials_.size(), false);
    materials_[0] = std::move(material);
    own_[0] = false;
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    // Authored fields fill materials_ without going through the setters.
    own_.resize(materials_.size(), false);
    // A null slot stays null and unflagged.
    if (!own_[slot] && materials_[slot]) {
        materials_[slot] = std::make_shared<Material>(*materials_[slot]);
        materials_[slot]->name += " (Instance)";
        own_[slot] = true;
    }
    return materials_[slot];
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : OwnCopy(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // This must follow SetSharedMaterial, which makes sure slot 0 exists and clears its flag. Once
    // set, material() returns this very object instead of a clone.
    own_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
    return materials_;
}

void Renderer::OnEnable() { gameObject()->world().GetService<RenderSystem>().Register(this); }
void Renderer::OnDisable() { gameObject()->world().GetService<RenderSystem>().Unregister(this); }

Color Renderer::GetAnimatedColor(std::string_view property) const {
    // Reading through the shared material avoids making a copy just to sample a colour.
    const std::shared_ptr<Material> m = sharedMaterial();
    return m ? m->GetColor(property) : Color::White();
}

void Renderer::SetAnimatedColor(std::string_view property, const Color& color) {
    if (const std::shared_ptr<Material> m = material()) m->SetColor(property, color);
}

} // namespace engine
