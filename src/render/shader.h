#pragma once
// A linked GLSL program. Uniform locations are looked up once by the owner after
// creation and kept; nothing is looked up per frame.
#include "engine/math/math.h"

namespace render {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(Shader&& other) noexcept;
  Shader& operator=(Shader&& other) noexcept;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; on failure logs the program `name` and the driver's message.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return program_ != 0; }
  void use() const;
  int location(const char* uniform) const;
  unsigned id() const { return program_; }

  static void set(int location, int value);
  static void set(int location, float value);
  static void set(int location, const engine::Vec2& value);
  static void set(int location, const engine::Vec3& value);
  static void set(int location, const engine::Vec4& value);
  static void set(int location, const engine::Mat4& value);

 private:
  unsigned program_ = 0;
};

}  // namespace render
