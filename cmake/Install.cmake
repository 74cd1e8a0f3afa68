# `cmake --install` lays out a Linux desktop game: the binary, its data with the baked
# navigation meshes, the desktop entry, the AppStream metainfo, hicolor icons and the
# manual page. cmake/Package.cmake wraps the same tree into a .deb.

# The manual page is made from --help, so it always describes the binary it ships with.
set(ws_manpage ${CMAKE_BINARY_DIR}/wildscope.6)
add_custom_command(
  OUTPUT ${ws_manpage}
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:wildscope> -DOUT=${ws_manpage}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS wildscope ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from wildscope --help"
  VERBATIM)
add_custom_target(ws_manpage ALL DEPENDS ${ws_manpage})

configure_file(${CMAKE_SOURCE_DIR}/packaging/wildscope.desktop.in
               ${CMAKE_BINARY_DIR}/${WS_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/wildscope.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${WS_APP_ID}.metainfo.xml @ONLY)

install(TARGETS wildscope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Of the icons, the data folder keeps only the one the window shows; the theme has the rest.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${WS_DATA_SUBDIR} PATTERN icons EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/wildscope-64.png DESTINATION ${WS_DATA_SUBDIR}/icons)
install(DIRECTORY ${WS_NAVCACHE_DIR}/ DESTINATION ${WS_DATA_SUBDIR}/navmeshes
        FILES_MATCHING PATTERN "*.navmesh")
install(FILES ${CMAKE_BINARY_DIR}/${WS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${WS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(WS_ICON_SIZES 16 24 32 48 64 128 256 512)
foreach(size ${WS_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/wildscope-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${WS_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/wildscope.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WS_APP_ID}.svg)
install(FILES ${ws_manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

include(${CMAKE_SOURCE_DIR}/cmake/Package.cmake)
