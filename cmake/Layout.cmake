# Where things go, in the install prefix and in the build tree alike: the game in bin/,
# its data in share/wildscope/ (GNUInstallDirs decides the exact folders). The build tree
# mirrors the installed layout so the game finds its data the same way in both, relative
# to its own executable; either tree can be moved.
include(GNUInstallDirs)

set(WS_APP_ID org.wildscope.Wildscope)
set(WS_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/wildscope)
file(RELATIVE_PATH WS_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/wildscope)
set(WS_STAGE_BINDIR ${CMAKE_BINARY_DIR}/bin)
cmake_path(ABSOLUTE_PATH WS_DATA_FROM_BINARY BASE_DIRECTORY ${WS_STAGE_BINDIR}
           NORMALIZE OUTPUT_VARIABLE WS_STAGE_DATADIR)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${WS_STAGE_DATADIR} NORMALIZE ws_stage_inside)
if(NOT ws_stage_inside)
  message(FATAL_ERROR "The data folder (${CMAKE_INSTALL_FULL_DATADIR}/wildscope) must sit "
                      "under the same prefix as the binary folder (${CMAKE_INSTALL_FULL_BINDIR})")
endif()

# The build tree's data folder links each top-level entry of assets/, so an edited scene is
# seen at once; the baked navigation meshes are written into it next to them.
file(MAKE_DIRECTORY ${WS_STAGE_DATADIR})
file(GLOB ws_asset_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry ${ws_asset_entries})
  cmake_path(GET entry FILENAME name)
  file(CREATE_LINK ${entry} ${WS_STAGE_DATADIR}/${name} SYMBOLIC)
endforeach()
