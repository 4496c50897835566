// A material: a shader (by name) and the property values it draws with (colours, HDR
// colours such as "_EmissionColor", floats, textures). Materials are shared assets
// (std::shared_ptr<Material>), loaded from content/materials/*.json or made at run time; a
// renderer's own instance is a copy made on first use (Renderer::material()).
//
//   { "shader": "Standard",
//     "colors":   { "_Color": "#C8202A", "_EmissionColor": [2.0, 1.2, 0.2] },
//     "floats":   { "_Glossiness": 0.8 },
//     "textures": { "_MainTex": "textures/apple_skin.png" },
//     "renderQueue": 3000 }
//
// In a file, every property must be one the shader declares, with the declared kind; any
// other key is an error. At run time any name may be set (unknown ones are kept and ignored
// by the shader), as game code sets properties without knowing the shader.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/Shader.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

class Material {
public:
    explicit Material(const Shader& shader = Shader::Default());

    std::string name;

    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader& shader) { shader_ = &shader; }

    // True for a property the shader declares or that was set on this material.
    bool HasProperty(std::string_view property) const;

    // Unset properties read as the shader's default (white, 0, no texture).
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ShaderProp::COLOR); }
    void SetColor(const Color& value) { SetColor(ShaderProp::COLOR, value); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(ShaderProp::MAIN_TEX); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(ShaderProp::MAIN_TEX, std::move(texture)); }

    // The shader's queue unless set; -1 returns to the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Reads a material file (the format above). Null with `error` (naming the file and the
    // key) on any fault.
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, std::string& error);

private:
    template <class T>
    struct Value {
        std::string name;
        T value;
    };

    const Shader* shader_;
    std::vector<Value<Color>> colors_;
    std::vector<Value<float>> floats_;
    std::vector<Value<std::shared_ptr<Texture2D>>> textures_;
    int renderQueue_ = -1;
};

} // namespace engine
