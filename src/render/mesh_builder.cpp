/*
 * Turns simple shapes into flat-shaded triangles appended to the mesh data in out_. Shape methods
 * work out corners in local space; triangle and convexFace apply the current transform and settle
 * the winding, and emit writes the vertices with normal, colour and uv. Solids go through
 * convexFace, which turns each face away from an inside point, so their corner lists need no
 * particular winding. The transform, colour, jitter and random state are shared by all shapes, so
 * changing them affects only what is added later, and the order of shapes affects their random
 * shades.
 */
#include "render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

namespace render {

Rgba mix(Rgba a, Rgba b, float t) {
  glm::vec4 r = glm::mix(glm::vec4(a), glm::vec4(b), engine::clamp01(t));
  // Adding a half rounds to nearest, as the conversion to bytes truncates: 10 and 20 at t = 0.25
  // give 12.5, stored as 13. The clamp keeps 255.5 from running past a byte.
  return Rgba(glm::clamp(r + 0.5f, 0.0f, 255.0f));
}

// Alpha is kept as it is. Bright channels saturate: 200 times 1.5 is 300 and is stored as 255.
Rgba scaled(Rgba c, float factor) {
  glm::vec3 r = glm::clamp(glm::vec3(c) * factor + 0.5f, 0.0f, 255.0f);
  return Rgba(static_cast<std::uint8_t>(r.x), static_cast<std::uint8_t>(r.y),
              static_cast<std::uint8_t>(r.z), c.w);
}

// The same starting state gives the same sequence, so shapes repeat exactly. The state must not be
// zero, since shifts and xors of zero stay zero.
std::uint32_t ShapeRandom::next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

void MeshBuilder::setTransform(const engine::Mat4& transform) {
  transform_ = transform;
}

engine::Vec3 MeshBuilder::place(const engine::Vec3& p) const {
  return engine::Vec3(transform_ * engine::Vec4(p, 1.0f));
}

// Takes corners already transformed and in their final winding. Each triangle gets three vertices
// of its own, because sharing them would force neighbouring faces to share one normal and one
// shade.
void MeshBuilder::emit(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c) {
  engine::Vec3 n = glm::cross(b - a, c - a);
  float length = glm::length(n);
  // Returning before the jitter means a dropped triangle uses up no random number. It also avoids
  // dividing by a zero length.
  if (length < 1e-12f) return;  // degenerate sliver
  n /= length;
  Rgba color = jitter_ > 0.0f ? scaled(color_, 1.0f + random_.range(-jitter_, jitter_)) : color_;
  auto base = static_cast<std::uint32_t>(out_.vertices.size());
  for (const engine::Vec3& p : {a, b, c}) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.color = color;
    // The uv is the transformed position seen from above, so a texture runs on across neighbouring
    // triangles.
    v.uv = {p.x, p.z};
    out_.vertices.push_back(v);
  }
  out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2});
}

// The order of the corners decides which way the face looks; unlike convexFace, nothing here
// corrects a wrong order.
void MeshBuilder::triangle(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c) {
  engine::Vec3 pa = place(a), pb = place(b), pc = place(c);
  // A mirroring transform turns the face inside out; swap two corners to undo it.
  if (glm::determinant(glm::mat3(transform_)) < 0.0f) std::swap(pb, pc);
  emit(pa, pb, pc);
}

// Corners go round the edge in order, and the split runs from a to c. With jitter on, the two
// halves get separate shades.
void MeshBuilder::quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                       const engine::Vec3& d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// `inside` is in the same local space as the corners and must lie behind the face. If the normal
// points towards it, two corners are swapped. The test uses transformed points, so a mirroring
// transform needs no extra handling.
void MeshBuilder::convexFace(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                             const engine::Vec3& inside) {
  engine::Vec3 pa = place(a), pb = place(b), pc = place(c), pi = place(inside);
  engine::Vec3 n = glm::cross(pb - pa, pc - pa);
  if (glm::dot(n, (pa + pb + pc) / 3.0f - pi) < 0.0f) std::swap(pb, pc);
  emit(pa, pb, pc);
}

void MeshBuilder::box(const engine::Vec3& center, const engine::Vec3& size) {
  engine::Vec3 h = size * 0.5f;
  std::array<engine::Vec3, 8> p;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
    // at +x, -y, +z.
    p[i] = center + engine::Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  }
  // Each row goes round the edge of its face, so that the two triangles below, split along the
  // diagonal, cover it without overlapping.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    convexFace(p[f[0]], p[f[1]], p[f[2]], center);
    convexFace(p[f[0]], p[f[2]], p[f[3]], center);
  }
}

void MeshBuilder::cylinder(const engine::Vec3& base, const engine::Vec3& top, float baseRadius,
                           float topRadius, int segments, bool caps) {
  cylinder(base, top, baseRadius, topRadius, segments, caps ? Ends::Both : Ends::None);
}

void MeshBuilder::cylinder(const engine::Vec3& base, const engine::Vec3& top, float baseRadius,
                           float topRadius, int segments, Ends ends) {
  const bool baseCap = ends == Ends::Base || ends == Ends::Both;
  const bool topCap = ends == Ends::Top || ends == Ends::Both;
  segments = std::max(segments, 3);
  engine::Vec3 axis = top - base;
  float height = glm::length(axis);
  if (height < 1e-6f) return;
  axis /= height;
  // The helper direction must not be parallel to the axis, or the cross product would vanish and
  // normalizing it would give no usable vector. Near-vertical axes therefore use kRight instead of
  // kUp.
  engine::Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, engine::kUp))
                                              : glm::normalize(glm::cross(axis, engine::kRight));
  engine::Vec3 side2 = glm::cross(axis, side);
  engine::Vec3 inside = base + (top - base) * 0.5f;
  // A cone's inside must lie within it; its centroid sits at a quarter height.
  if (topRadius < 1e-6f) inside = base + (top - base) * 0.25f;
  if (baseRadius < 1e-6f) inside = base + (top - base) * 0.75f;
  // Point i on a circle round the axis; with 8 segments, i = 2 is a quarter turn. i = segments
  // comes back to the start and closes the ring.
  auto ring = [&](const engine::Vec3& c, float r, int i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return c + (side * std::cos(a) + side2 * std::sin(a)) * r;
  };
  for (int i = 0; i < segments; ++i) {
    engine::Vec3 b0 = ring(base, baseRadius, i), b1 = ring(base, baseRadius, i + 1);
    engine::Vec3 t0 = ring(top, topRadius, i), t1 = ring(top, topRadius, i + 1);
    // Each side panel is two triangles. Where one end has no radius, the triangle with two corners
    // there would collapse to a line, so it is skipped and a cone gets one triangle per segment.
    if (baseRadius > 1e-6f) convexFace(b0, b1, t1, inside);
    if (topRadius > 1e-6f) convexFace(b0, t1, t0, inside);
    if (baseCap && baseRadius > 1e-6f) convexFace(base, b0, b1, inside);
    if (topCap && topRadius > 1e-6f) convexFace(top, t0, t1, inside);
  }
}

// Rings run from the top pole down to the bottom one, and the unit sphere is stretched by `radii`.
// Too few segments or rings are raised to the smallest counts that still enclose a volume.
void MeshBuilder::ellipsoid(const engine::Vec3& center, const engine::Vec3& radii, int segments,
                            int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int ring, int seg) {
    float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    float phi = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
    return center + engine::Vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                 std::sin(theta) * std::sin(phi)) *
                        radii;
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      engine::Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                   d = point(r + 1, s);
      // At the top pole a and b coincide, and at the bottom one c and d do, so those rows need one
      // triangle per segment. 8 segments and 4 rings give 8 + 16 + 16 + 8 = 48 triangles.
      if (r > 0) convexFace(a, b, c, center);
      if (r < rings - 1) convexFace(a, c, d, center);
    }
  }
}

// Starts from the 12 corners and 20 faces of an icosahedron and splits each face in four per
// subdivision, so 2 subdivisions give 320 faces.
void MeshBuilder::icosphere(const engine::Vec3& center, const engine::Vec3& radii, int subdivisions,
                            float roughness) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<engine::Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                 {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                 {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = glm::normalize(p);
  std::vector<std::array<std::uint32_t, 3>> f = {
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
    auto mid = [&](std::uint32_t a, std::uint32_t b) {
      // Ordering the pair gives an edge the same key from both of its triangles, so they share one
      // midpoint. Separate midpoints would be roughened apart and open cracks.
      auto key = std::minmax(a, b);
      auto it = middle.find(key);
      if (it != middle.end()) return it->second;
      v.push_back(glm::normalize(v[a] + v[b]));
      auto index = static_cast<std::uint32_t>(v.size() - 1);
      middle.emplace(key, index);
      return index;
    };
    std::vector<std::array<std::uint32_t, 3>> next;
    next.reserve(f.size() * 4);
    for (const auto& tri : f) {
      std::uint32_t ab = mid(tri[0], tri[1]), bc = mid(tri[1], tri[2]), ca = mid(tri[2], tri[0]);
      // Three corner triangles and the middle one replace the old face.
      next.push_back({tri[0], ab, ca});
      next.push_back({tri[1], bc, ab});
      next.push_back({tri[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    f = std::move(next);
  }
  // Shared corners move together, so the surface stays closed.
  std::vector<engine::Vec3> p(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // One factor per corner, moving it along its line from the centre: a roughness of 0.1 asks for
    // factors between 0.9 and 1.1. Zero roughness draws no random numbers.
    float k = roughness > 0.0f ? 1.0f + random_.range(-roughness, roughness) : 1.0f;
    p[i] = center + v[i] * radii * k;
  }
  for (const auto& tri : f) convexFace(p[tri[0]], p[tri[1]], p[tri[2]], center);
}

void MeshBuilder::pyramid(const std::vector<engine::Vec3>& base, const engine::Vec3& apex,
                          bool cap) {
  if (base.size() < 3) return;
  engine::Vec3 c(0.0f);
  for (const auto& q : base) c += q;
  c /= static_cast<float>(base.size());
  // A point a quarter of the way from the base's average corner to the apex lies within the solid
  // for a convex base.
  engine::Vec3 inside = c + (apex - c) * 0.25f;
  std::size_t n = base.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = base[i];
    const auto& b = base[(i + 1) % n];
    convexFace(a, b, apex, inside);
    // Wider bases are capped by a fan round the average corner. A triangular base needs only the
    // single face added after the loop.
    if (cap && n > 3) convexFace(c, a, b, inside);
  }
  if (cap && n == 3) convexFace(base[0], base[1], base[2], inside);
}

// The polygon's x and y become x and z, extruded between the two heights. It should be convex, as
// the caps fan out from the average corner. Each side yields two wall and two cap triangles, 24
// for a hexagon.
void MeshBuilder::prism(const std::vector<engine::Vec2>& polygon, float y0, float y1) {
  if (polygon.size() < 3) return;
  engine::Vec2 c(0.0f);
  for (const auto& q : polygon) c += q;
  c /= static_cast<float>(polygon.size());
  engine::Vec3 inside(c.x, (y0 + y1) * 0.5f, c.y);
  std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % n];
    engine::Vec3 a0(a.x, y0, a.y), b0(b.x, y0, b.y), a1(a.x, y1, a.y), b1(b.x, y1, b.y);
    convexFace(a0, b0, b1, inside);
    convexFace(a0, b1, a1, inside);
    convexFace(engine::Vec3(c.x, y0, c.y), a0, b0, inside);
    convexFace(engine::Vec3(c.x, y1, c.y), a1, b1, inside);
  }
}

// Like prism, but the face at y0 gets its own colour, and the caps fan from corner 0 without a
// centre point. That takes n - 2 triangles per cap, so a hexagon needs 12 + 4 + 4 = 20.
void MeshBuilder::slab(const std::vector<engine::Vec2>& polygon, float y0, float y1,
                       Rgba underside) {
  if (polygon.size() < 3) return;
  engine::Vec2 c(0.0f);
  for (const auto& q : polygon) c += q;
  c /= static_cast<float>(polygon.size());
  const engine::Vec3 inside(c.x, (y0 + y1) * 0.5f, c.y);
  auto at = [&](std::size_t i, float y) { return engine::Vec3(polygon[i].x, y, polygon[i].y); };
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    convexFace(at(i, y0), at(j, y0), at(j, y1), inside);
    convexFace(at(i, y0), at(j, y1), at(i, y1), inside);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) convexFace(at(0, y1), at(i, y1), at(i + 1, y1), inside);
  // emit reads color_ for each triangle, so it is swapped just for this cap and then put back for
  // the shapes that follow.
  const Rgba top = color_;
  color_ = underside;
  for (std::size_t i = 1; i + 1 < n; ++i) convexFace(at(0, y0), at(i, y0), at(i + 1, y0), inside);
  color_ = top;
}

}  // namespace render
