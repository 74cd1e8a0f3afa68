// Terrain meshes and the height fields they are made from.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "render/meshes.h"

namespace render::meshes {
namespace {

// Integer lattice hash → [0, 1).
float lattice(std::uint32_t seed, int x, int z) {
  // The arithmetic is unsigned, so it wraps instead of overflowing and negative coordinates hash
  // as well as positive ones. The result depends on nothing but the arguments, so neighbouring
  // cells agree on the corners they share.
  std::uint32_t h = seed * 374761393u + static_cast<std::uint32_t>(x) * 668265263u +
                    static_cast<std::uint32_t>(z) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Blends the hashes of the four lattice corners around the point, first along x, then along z.
float valueNoise(std::uint32_t seed, float x, float z) {
  // std::floor, unlike a bare cast, rounds downwards for negative input: x = -0.25 gives x0 = -1
  // and fx = 0.75, where truncation would give 0 and a negative fraction.
  int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
  // Eases the fraction so the slope is zero at both ends of a cell (0.25 becomes 0.156); plain
  // linear blending would show creases along the lattice lines.
  fx = fx * fx * (3.0f - 2.0f * fx);
  fz = fz * fz * (3.0f - 2.0f * fz);
  float a = lattice(seed, x0, z0), b = lattice(seed, x0 + 1, z0);
  float c = lattice(seed, x0, z0 + 1), d = lattice(seed, x0 + 1, z0 + 1);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fz);
}

}  // namespace

TerrainPalette grassPalette() {
  return {rgb(0x5d8a3a), rgb(0x4b7a34), rgb(0x7d8a5a), rgb(0x7a6a55), 3.0f, 10.0f};
}
TerrainPalette desertPalette() {
  return {rgb(0xd2ad78), rgb(0xc4955e), rgb(0xae7b56), rgb(0x9a6648), 3.0f, 10.0f};
}
TerrainPalette snowPalette() {
  return {rgb(0xe8edf2), rgb(0xf4f7fa), rgb(0xffffff), rgb(0x8a8d93), 3.0f, 10.0f};
}

// Samples are stored row by row, x fastest, at z * resolution + x. sampleHeight and terrain index
// the same way, so the layout must change in all three together. A resolution below 2 yields zero
// heights, and a negative one an empty vector.
std::vector<float> generateHeights(int resolution, float size, std::uint32_t seed,
                                   float amplitude) {
  std::vector<float> h(static_cast<std::size_t>(std::max(resolution, 0) * std::max(resolution, 0)));
  if (resolution < 2) return h;
  // There is one cell fewer than samples along a side: 101 samples over 100 m lie 1 m apart.
  float step = size / static_cast<float>(resolution - 1);
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) {
      // The noise is sampled in metres rather than grid indices, so raising the resolution at the
      // same size refines the same hills instead of shrinking them.
      float wx = static_cast<float>(x) * step, wz = static_cast<float>(z) * step;
      // Three octaves: broad hills (~60 m), mounds (~20 m) and bumps (~7 m).
      float n = valueNoise(seed, wx / 60.0f, wz / 60.0f) * 0.62f +
                valueNoise(seed + 1, wx / 20.0f, wz / 20.0f) * 0.28f +
                valueNoise(seed + 2, wx / 7.0f, wz / 7.0f) * 0.1f;
      // The octave weights add up to 1, which keeps the heights between 0 and the amplitude.
      h[static_cast<std::size_t>(z * resolution + x)] = n * amplitude;
    }
  }
  return h;
}

// Bilinear height at a point measured from the grid's corner. Points outside are clamped to the
// nearest edge; a grid that is too small or not filled gives 0.
float sampleHeight(std::span<const float> heights, int resolution, float size, float x, float z) {
  if (resolution < 2 || heights.size() < static_cast<std::size_t>(resolution * resolution)) {
    return 0.0f;
  }
  float step = size / static_cast<float>(resolution - 1);
  float gx = engine::clamp(x / step, 0.0f, static_cast<float>(resolution - 1));
  float gz = engine::clamp(z / step, 0.0f, static_cast<float>(resolution - 1));
  // The cell index stops at resolution - 2 so that x0 + 1 stays inside. With 5 samples, gx = 4
  // gives x0 = 3 and fx = 1, which reads exactly the last sample.
  int x0 = std::min(static_cast<int>(gx), resolution - 2);
  int z0 = std::min(static_cast<int>(gz), resolution - 2);
  float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  auto at = [&](int ix, int iz) { return heights[static_cast<std::size_t>(iz * resolution + ix)]; };
  return glm::mix(glm::mix(at(x0, z0), at(x0 + 1, z0), fx),
                  glm::mix(at(x0, z0 + 1), at(x0 + 1, z0 + 1), fx), fz);
}

// One vertex per height, with the grid's corner at the origin and the ground reaching towards +x
// and +z. Bad input logs an error and returns an empty mesh, which terrainTiles tests for.
MeshData terrain(const TerrainDesc& d) {
  MeshData out;
  const int n = d.resolution;
  if (n < 2 || d.size <= 0.0f || d.heights.size() < static_cast<std::size_t>(n * n)) {
    engine::logError("terrain: {} heights do not fill a {}x{} grid of {} m", d.heights.size(), n, n,
                     d.size);
    return out;
  }
  const float step = d.size / static_cast<float>(n - 1);
  // Clamping lets the normals of border vertices ask for neighbours outside the grid.
  auto h = [&](int x, int z) {
    x = std::clamp(x, 0, n - 1);
    z = std::clamp(z, 0, n - 1);
    return d.heights[static_cast<std::size_t>(z * n + x)];
  };
  const TerrainPalette& p = d.palette;
  out.vertices.reserve(static_cast<std::size_t>(n * n));
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      Vertex v;
      float y = h(x, z);
      v.position = {static_cast<float>(x) * step, y, static_cast<float>(z) * step};
      // Central differences: the height change across two cells against their width. With step 1,
      // heights 0 on the left and 2 on the right give (-2, 2, 0), a normal leaning towards -x,
      // downhill.
      v.normal = glm::normalize(
          engine::Vec3(h(x - 1, z) - h(x + 1, z), 2.0f * step, h(x, z - 1) - h(x, z + 1)));
      // Two colour ramps meet at midHeight. With midHeight 3 and highHeight 10, y = 1.5 is halfway
      // from low to mid and y = 6.5 halfway from mid to high. The 1e-3 floors avoid dividing by
      // zero when a band has no height.
      Rgba c =
          y < p.midHeight
              ? mix(p.low, p.mid, y / std::max(p.midHeight, 1e-3f))
              : mix(p.mid, p.high, (y - p.midHeight) / std::max(p.highHeight - p.midHeight, 1e-3f));
      // The steep colour starts where the normal's y drops below 0.9 (about 26 degrees) and covers
      // fully at 0.7 (about 46 degrees).
      float steep = engine::clamp01((0.9f - v.normal.y) * 5.0f);
      c = mix(c, p.steep, steep);
      // Patchy brightness breaks up the flat colour without a texture.
      float patch = valueNoise(977u, v.position.x / 3.0f, v.position.z / 3.0f);
      // The noise lies between 0 and 1, so brightness varies between 0.9 and 1.1.
      v.color = scaled(c, 0.9f + 0.2f * patch);
      v.uv = {v.position.x, v.position.z};
      out.vertices.push_back(v);
    }
  }
  // Six indices per cell, cells in row order. terrainTiles finds a cell's triangles by this
  // layout.
  out.indices.reserve(static_cast<std::size_t>((n - 1) * (n - 1) * 6));
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      auto i00 = static_cast<std::uint32_t>(z * n + x);
      auto i10 = i00 + 1;
      auto i01 = i00 + static_cast<std::uint32_t>(n);
      auto i11 = i01 + 1;
      // cross(b - a, c - a) points up for (00, 01, 10) and (10, 01, 11).
      out.indices.insert(out.indices.end(), {i00, i01, i10, i10, i01, i11});
    }
  }
  return out;
}

// Cuts the finished mesh rather than meshing each tile, so vertices repeated on both sides of a
// seam have equal positions, normals and colours. Tiles keep the whole terrain's coordinates.
std::vector<MeshData> terrainTiles(const TerrainDesc& d, int tileCells) {
  std::vector<MeshData> tiles;
  const MeshData whole = terrain(d);
  if (whole.vertices.empty() || tileCells < 1) return tiles;
  const int cells = d.resolution - 1;
  // Rounds up: 10 cells in tiles of 4 make 3 tiles per side, the last 2 cells wide.
  const int perSide = (cells + tileCells - 1) / tileCells;
  tiles.reserve(static_cast<std::size_t>(perSide * perSide));
  for (int tz = 0; tz < perSide; ++tz) {
    for (int tx = 0; tx < perSide; ++tx) {
      const int x0 = tx * tileCells, z0 = tz * tileCells;
      const int x1 = std::min(x0 + tileCells, cells), z1 = std::min(z0 + tileCells, cells);
      const int w = x1 - x0 + 1;
      MeshData& tile = tiles.emplace_back();
      tile.vertices.reserve(static_cast<std::size_t>(w * (z1 - z0 + 1)));
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x)
          tile.vertices.push_back(whole.vertices[static_cast<std::size_t>(z * d.resolution + x)]);
      }
      // The cells' triangles in the whole grid's order and winding, re-based on the tile.
      for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
          const std::size_t cell = static_cast<std::size_t>(z * cells + x) * 6;
          for (std::size_t k = 0; k < 6; ++k) {
            const auto global = static_cast<int>(whole.indices[cell + k]);
            // Splits the global index into grid coordinates, then flattens it with the tile's row
            // width. At resolution 11, index 27 is (5, 2); in the tile starting at x0 = 4, z0 = 0
            // with w = 5 it becomes 2 * 5 + 1 = 11.
            const int gx = global % d.resolution, gz = global / d.resolution;
            tile.indices.push_back(static_cast<std::uint32_t>((gz - z0) * w + (gx - x0)));
          }
        }
      }
    }
  }
  return tiles;
}

// Draws the tile with one large cell per step x step fine cells but keeps every vertex on its
// border in use, so it meets a neighbour of either detail without cracks. Returns an empty mesh
// when the tile cannot be divided that way.
MeshData coarseTerrainTile(const MeshData& tile, int step) {
  MeshData out;
  int rowVertices = 0;
  // The row width is recovered from the vertices: a row's z values come from the same expression,
  // so exact comparison works.
  while (rowVertices < static_cast<int>(tile.vertices.size()) &&
         tile.vertices[static_cast<std::size_t>(rowVertices)].position.z == tile.vertices[0].position.z)
    ++rowVertices;
  if (rowVertices < 2 || step < 2 || tile.vertices.size() % static_cast<std::size_t>(rowVertices))
    return out;
  const int cellsX = rowVertices - 1;
  const int cellsZ = static_cast<int>(tile.vertices.size()) / rowVertices - 1;
  // Both sides must be multiples of the step: 8 x 8 cells work with step 4, a 2-cell remainder
  // tile does not.
  if (cellsZ < 1 || cellsX % step || cellsZ % step) return out;
  out.vertices = tile.vertices;
  auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * rowVertices + x); };
  std::vector<std::uint32_t> ring;
  for (int z = 0; z < cellsZ; z += step) {
    for (int x = 0; x < cellsX; x += step) {
      const bool left = x == 0, right = x + step == cellsX, near = z == 0, far = z + step == cellsZ;
      if (!left && !right && !near && !far) {
        // The fine grid's diagonal, so the coarse surface leans the same way.
        const std::uint32_t a = at(x, z), b = at(x + step, z), c = at(x, z + step),
                            d = at(x + step, z + step);
        out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
        continue;
      }
      // A border cell: a fan from its centre round its outline, which walks every vertex of
      // the sides on the tile's border (clockwise seen from above: up the -x side first).
      ring.clear();
      // Each side adds its starting corner and leaves its end to the next side, so no corner
      // appears twice. With step 4, a cell on the left border alone gets 4 + 1 + 1 + 1 = 7 ring
      // vertices.
      for (int i = 0; i < step; ++i)
        if (left || i == 0) ring.push_back(at(x, z + i));
      for (int i = 0; i < step; ++i)
        if (far || i == 0) ring.push_back(at(x + i, z + step));
      for (int i = 0; i < step; ++i)
        if (right || i == 0) ring.push_back(at(x + step, z + step - i));
      for (int i = 0; i < step; ++i)
        if (near || i == 0) ring.push_back(at(x + step - i, z));
      // Since step is at least 2, step / 2 lies strictly inside the cell, also for odd steps (3
      // gives 1).
      const std::uint32_t centre = at(x + step / 2, z + step / 2);
      for (std::size_t i = 0; i < ring.size(); ++i)
        out.indices.insert(out.indices.end(), {centre, ring[i], ring[(i + 1) % ring.size()]});
    }
  }
  return out;
}

}  // namespace render::meshes
