// A linked GL program with its uniform locations looked up once. Private to the GL backend.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/GlShaderSources.h"

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links (lit programs with `shadowTaps` per shadow lookup); false with `error`
    // holding the driver's log.
    bool Build(Program program, int shadowTaps, std::string& error);
    void Use() const { glUseProgram(id_); }

    // Setters for uniforms the program may not have (the driver drops unused ones): a
    // missing uniform is ignored.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vector2& value);
    void Set(const char* name, const Vector3& value);
    void Set(const char* name, const Color& value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const Matrix4x4& value);

private:
    GLint Location(const char* name);

    GLuint id_ = 0;
    std::unordered_map<std::string_view, GLint> locations_; // keys are string literals
};

} // namespace engine::gl
