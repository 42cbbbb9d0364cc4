# What `cmake --install` puts in place, and the Debian package that CPack makes of it. The game
# finds its own files beside its program, so the program and its client/ folder share one folder
# below lib/; bin/ holds a link to the program and the launcher that plays against the stand-in.
set(VELMORA_PROGRAM_DIR lib/velmora)
set(VELMORA_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS velmora velmora-comptest velmora-standin RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/client DESTINATION ${VELMORA_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/emulator.xml DESTINATION ${VELMORA_PROGRAM_DIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/data/desktop/velmora-local DESTINATION bin)

# The program's link in bin/, relative so that the tree can move.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ../${VELMORA_PROGRAM_DIR}/velmora ${CMAKE_BINARY_DIR}/install/velmora SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/velmora DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/velmora.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/velmora.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/velmora-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quiz game of territorial conquest over the map of France")
set(CPACK_PACKAGE_DESCRIPTION
    "Three players fight over the map of France by answering questions; between matches they live in a village whose buildings open the other screens. Includes a local stand-in for the servers, for trying the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found by name at run time, so no library check can see them: the fonts of the titles and texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vollkorn, fonts-cabin, fonts-noto-core")
include(CPack)
