/*
 * Compiles, links and owns one GL program, and sets its uniforms by name. Build has to succeed
 * before anything else is useful: it gets both sources for a Program, compiles them, links them
 * and points the samplers at their fixed texture units. Each Set finds its uniform through the
 * Location cache and then writes to whichever program is current, so Use must come before Set once
 * another program has been bound.
 */
#include "engine/render/GlProgram.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 when there is no log; the one-byte minimum
    // still leaves a valid empty string to return.
    std::vector<char> log(std::size_t(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

// Returns 0 on failure, a name GL never gives a shader; error is written only then. The log is
// read before the shader is deleted, since it goes with it.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(Program program, int shadowTaps, std::string& error) {
    std::string why;
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(program), why);
    // Skipped when the vertex stage failed, so why keeps the log of the first failure.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentSource(program, shadowTaps), why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = fmt::format("shader program {} does not compile: {}", ProgramName(program), why);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = fmt::format("shader program {} does not link: {}", ProgramName(program), InfoLog(id_, true));
        return false;
    }
    // glUniform calls act on the current program, so it must be bound before the samplers are set.
    // It stays bound on return.
    glUseProgram(id_);
    Set("uMainTex", UNIT_MAIN);
    Set("uFleshTex", UNIT_FLESH);
    Set("uShadowMap", UNIT_SHADOW);
    return true;
}

GLint GlProgram::Location(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is cached too, and GL ignores writes to it. The map keeps only a view
    // of the name, so its characters must outlive this object.
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
void GlProgram::Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* name, const glm::mat3& m) {
    // GL_FALSE because glm already stores matrices column by column, as GL expects.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace engine::gl
