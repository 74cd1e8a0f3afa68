# Navigation meshes baked at build time. wildscope_navbake writes every scene's mesh to
# WS_NAVCACHE_DIR, navmeshes/ in the data folder, which is installed with the game; the
# engine reads them from there (read-only) before building one, so a scene starts without
# a Recast build. The bake re-runs when a scene, a template or the baking program (and so
# the engine code it links) changes. A stale file is harmless: it is found by the hash of
# the scene's navigation input, which a changed scene no longer matches.
set(WS_NAVCACHE_DIR ${WS_STAGE_DATADIR}/navmeshes)

file(GLOB ws_bake_inputs CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/assets/scenes/*.json
     ${CMAKE_SOURCE_DIR}/assets/scenes/parts/*.json
     ${CMAKE_SOURCE_DIR}/assets/templates/*.json)
set(ws_bake_stamp ${WS_NAVCACHE_DIR}/baked.stamp)
add_custom_command(
  OUTPUT ${ws_bake_stamp}
  COMMAND wildscope_navbake ${CMAKE_SOURCE_DIR}/assets ${WS_NAVCACHE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ws_bake_stamp}
  DEPENDS wildscope_navbake ${ws_bake_inputs}
  COMMENT "Baking navigation meshes into ${WS_NAVCACHE_DIR}"
  VERBATIM)
add_custom_target(ws_navmeshes ALL DEPENDS ${ws_bake_stamp})

# The game and the benchmarks start from baked meshes.
add_dependencies(wildscope ws_navmeshes)
if(WS_BUILD_BENCH)
  get_property(ws_bench_targets DIRECTORY ${CMAKE_SOURCE_DIR}/bench PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${ws_bench_targets})
    add_dependencies(${t} ws_navmeshes)
  endforeach()
endif()
