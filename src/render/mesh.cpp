/*
 * Measures and joins triangle data on the CPU, and owns its copy in GPU buffers. Mesh::upload
 * records the per-vertex layout in a vertex array and switches on the per-instance attributes;
 * bindInstances then says where their data lies, and drawInstanced draws with whatever is bound.
 * Calls that touch the buffers need the GL context to be current, and that includes destroying a
 * mesh that holds any.
 */
#include "render/mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "render/gpu_uploads.h"

namespace render {

Bounds MeshData::bounds() const {
  // Without vertices the result is a zero-sized box at the origin.
  if (vertices.empty()) return {};
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

void MeshData::append(const MeshData& other) {
  // Taken before the insert, while it still equals the index the first new vertex will get. With
  // 24 vertices already present, index 5 of `other` becomes 29.
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

Mesh::~Mesh() {
  release();
}

// Zeroing the source's names leaves it an invalid, empty mesh whose destructor deletes nothing, so
// each buffer has one owner.
Mesh::Mesh(Mesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this != &other) {
    // This mesh's own buffers must go before their names are overwritten, or they would leak.
    release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    indexCount_ = std::exchange(other.indexCount_, 0);
    bounds_ = other.bounds_;
  }
  return *this;
}

void Mesh::release() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

void Mesh::upload(const MeshData& data) {
  ++gpuUploads().meshes;
  // A repeated upload keeps the same names and only replaces the contents.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  bounds_ = data.bounds();
  indexCount_ = static_cast<int>(data.indices.size());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records the index buffer binding, so this must come after glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // Normalized: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
  // pointers are set by bindInstances.
  for (GLuint i = 4; i <= 8; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

void Mesh::bindInstances(unsigned buffer, std::size_t byteOffset) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  constexpr GLsizei stride = sizeof(InstanceData);
  // A matrix attribute takes one slot per column, so the model fills slots 4 to 7. Column 2 starts
  // 32 bytes into the instance. Each pointer call also captures the buffer bound just above.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + column * sizeof(engine::Vec4)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, color)));
}

void Mesh::drawInstanced(int count) const {
  // The null pointer means offset 0 in the index buffer recorded by the bound vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace render
