# Every library comes from Debian packages; nothing is vendored or downloaded.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)

# Bullet ships a broken config package; module mode works. Wrap it so its headers are SYSTEM.
find_package(Bullet REQUIRED)
add_library(ws_bullet INTERFACE)
target_include_directories(ws_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(ws_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour has neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(ws_recast INTERFACE)
target_include_directories(ws_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(ws_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# xxHash: the one content hash (engine/core/content_hash.h).
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)

if(WS_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(WS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
