/*
 * Compiles two GLSL stages, links them into a program that one Shader owns, and sends uniforms to
 * it. A program id of 0 means none, which is also what a move leaves behind. The set() functions
 * write to whichever program is current, so use() has to come first. All GL work, the destructor's
 * included, needs the context to be current.
 */
#include "render/shader.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "render/gpu_uploads.h"

namespace render {
namespace {

GLuint compile(const char* name, GLenum stage, const char* source) {
  ++gpuUploads().shaders;
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Longer logs are cut to this buffer; `length` leaves out the terminating null, so the resize
    // drops it and the unused tail.
    std::string message(1024, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), &length, message.data());
    message.resize(static_cast<std::size_t>(length));
    engine::logError("Shader \"{}\": {} stage does not compile: {}", name,
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

Shader::Shader(Shader&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

bool Shader::build(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Tested only after both compiles, so one run logs the errors of both stages.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; GL frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string message(1024, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program, static_cast<GLsizei>(message.size()), &length, message.data());
    message.resize(static_cast<std::size_t>(length));
    engine::logError("Shader \"{}\" does not link: {}", name, message);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed rebuild keeps the previous
  // one usable. Locations taken from the old program must be looked up again.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

void Shader::use() const {
  glUseProgram(program_);
}

// Gives -1 for a name that is not an active uniform; glUniform calls silently ignore that
// location.
int Shader::location(const char* uniform) const {
  return glGetUniformLocation(program_, uniform);
}

void Shader::set(int location, int value) {
  glUniform1i(location, value);
}
void Shader::set(int location, float value) {
  glUniform1f(location, value);
}
void Shader::set(int location, const engine::Vec2& value) {
  glUniform2fv(location, 1, &value.x);
}
void Shader::set(int location, const engine::Vec3& value) {
  glUniform3fv(location, 1, &value.x);
}
void Shader::set(int location, const engine::Vec4& value) {
  glUniform4fv(location, 1, &value.x);
}
void Shader::set(int location, const engine::Mat4& value) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace render
