#pragma once
// On-disk cache of built navigation tiles, one file per distinct build input. A file is
// used only when its key, layout, checksum and every tile's internal layout check out;
// anything else is reported and the mesh is rebuilt.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_tile_builder.h"

namespace engine::nav {

// Hash of everything that shapes the mesh: geometry, settings and the data versions.
std::uint64_t inputKey(const NavBuildInput& input);

std::filesystem::path cacheFilePath(const std::filesystem::path& dir, std::uint64_t key);

// Tiles as they are stored; the hash of this blob is the mesh's content hash.
std::vector<unsigned char> packTiles(const std::vector<BuiltTile>& tiles);

// Writes the file atomically (temporary file, then rename). False, logged, on failure.
bool writeCache(const std::filesystem::path& file, std::uint64_t key, const TileGrid& grid,
                const std::vector<unsigned char>& packed);

// Marks `file` as just used and deletes the least recently used cache files of its
// folder beyond `keep`, so edited scenes do not pile up stale meshes.
void touchAndPrune(const std::filesystem::path& file, std::size_t keep);

struct CacheRead {
  std::vector<BuiltTile> tiles;
  std::uint64_t contentHash = 0;
};

// Reads and checks a cache file. nullopt when it is missing (`problem` empty) or unusable
// (`problem` says why).
std::optional<CacheRead> readCache(const std::filesystem::path& file, std::uint64_t key,
                                   const TileGrid& grid, std::string& problem);

// True when `data` is a whole Detour tile whose counts and indices stay inside itself.
bool tileDataConsistent(const unsigned char* data, std::size_t size, int tileX, int tileZ,
                        int maxPolys);

}  // namespace engine::nav
