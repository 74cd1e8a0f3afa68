#pragma once
// Triangle meshes: MeshData is the CPU form the procedural library builds (and tests
// inspect without a GPU); Mesh is its uploaded vertex array.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace render {

struct Vertex {
  engine::Vec3 position{0.0f};
  engine::Vec3 normal{0.0f, 1.0f, 0.0f};
  glm::u8vec4 color{255, 255, 255, 255};
  engine::Vec2 uv{0.0f};
};

struct Bounds {
  engine::Vec3 min{0.0f};
  engine::Vec3 max{0.0f};
  engine::Vec3 center() const { return (min + max) * 0.5f; }
  engine::Vec3 size() const { return max - min; }
};

// Triangles are listed so that cross(b - a, c - a) is the outward normal; in the
// left-handed world that makes front faces clockwise on screen.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Appends `other`, re-basing its indices.
  void append(const MeshData& other);
};

// Per-instance attributes streamed next to every mesh draw.
struct InstanceData {
  engine::Mat4 model{1.0f};
  engine::Vec4 color{1.0f};
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(const MeshData& data) { upload(data); }
  ~Mesh();
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Replaces the GPU buffers with `data`.
  void upload(const MeshData& data);
  bool valid() const { return vao_ != 0 && indexCount_ > 0; }
  int indexCount() const { return indexCount_; }
  const Bounds& bounds() const { return bounds_; }

  // Binds the vertex array and points its instance attributes at `buffer` from
  // `byteOffset` (an array of InstanceData).
  void bindInstances(unsigned buffer, std::size_t byteOffset) const;
  // Draws `count` instances; bindInstances must have been called.
  void drawInstanced(int count) const;

 private:
  void release();
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexCount_ = 0;
  Bounds bounds_;
};

}  // namespace render
