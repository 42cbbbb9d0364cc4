# What `cmake --install` puts in place, and the Debian package that CPack makes of it, laid out
# as a game: the commands in games/, the programs in lib/games/velmora/, the files that are the
# same on every architecture in share/games/velmora/, and the desktop's own files (entry, icons,
# metainfo, manual pages, the package's documents) in their places below share/.
set(VELMORA_GAMES_DIR games)
set(VELMORA_PROGRAM_DIR lib/games/velmora)
set(VELMORA_DATA_DIR share/games/velmora)
set(VELMORA_DOC_DIR share/doc/velmora)
set(VELMORA_APPSTREAM_ID fr.velmora.game)
set(VELMORA_ICON_SIZES 16 24 32 48 64 128 256 512)

set(VELMORA_PACKAGE_MAINTAINER "Velmora packaging <debian@velmora.fr>"
    CACHE STRING "The package's maintainer: a name and a mail address")
set(VELMORA_HOMEPAGE "https://velmora.fr" CACHE STRING "The game's web site, which the package and its metainfo name")
set(VELMORA_SCREENSHOTS_URL "${VELMORA_HOMEPAGE}/screenshots"
    CACHE STRING "Where the web site serves the pictures of data/desktop/screenshots/")

set(desktop ${PROJECT_SOURCE_DIR}/data/desktop)
set(staged ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${staged})

# The newest entry of the changelog gives the release's date, and must be the version's own.
file(STRINGS ${desktop}/changelog.in changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^velmora \\(${VELMORA_VERSION_TEXT}\\) ")
  message(FATAL_ERROR "data/desktop/changelog.in: the newest entry is not for version ${VELMORA_VERSION_TEXT}")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months "${CMAKE_MATCH_2}" month)
    break()
  endif()
endforeach()
if(NOT DEFINED month OR month LESS 0)
  message(FATAL_ERROR "data/desktop/changelog.in: the newest entry has no date of the form 'Wed, 30 Dec 2026'")
endif()
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(VELMORA_RELEASE_DATE "${year}-${month}-${day}")

# The installed program finds its own files this way from its folder.
file(RELATIVE_PATH program_to_data /${VELMORA_PROGRAM_DIR} /${VELMORA_DATA_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/runtime/device/ProcessPaths.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src/runtime/device
             APPEND PROPERTY COMPILE_DEFINITIONS "VELMORA_APP_FILES_FROM_PROGRAM=\"${program_to_data}\"")

install(TARGETS velmora velmora-comptest velmora-standin RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/client DESTINATION ${VELMORA_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/emulator.xml DESTINATION ${VELMORA_DATA_DIR})
install(PROGRAMS ${desktop}/velmora-local DESTINATION ${VELMORA_GAMES_DIR})

# The program's link among the commands, relative so that the tree can move.
file(RELATIVE_PATH games_to_program /${VELMORA_GAMES_DIR} /${VELMORA_PROGRAM_DIR}/velmora)
file(CREATE_LINK ${games_to_program} ${staged}/velmora SYMBOLIC)
install(FILES ${staged}/velmora DESTINATION ${VELMORA_GAMES_DIR})

install(FILES ${desktop}/velmora.desktop DESTINATION share/applications)
install(FILES ${desktop}/velmora.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES ${desktop}/velmora-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()

configure_file(${desktop}/${VELMORA_APPSTREAM_ID}.metainfo.xml.in ${staged}/${VELMORA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${VELMORA_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual pages and the changelog, filled in with the version and compressed as Debian keeps
# them (gzip at its best, without a time stamp, so that two builds give the same bytes).
find_program(VELMORA_GZIP gzip REQUIRED)
set(compressed)
foreach(page IN ITEMS velmora.6 velmora-local.6 changelog)
  configure_file(${desktop}/${page}.in ${staged}/${page} @ONLY)
  add_custom_command(OUTPUT ${staged}/${page}.gz
                     COMMAND ${VELMORA_GZIP} -9 -n -f -k ${staged}/${page}
                     DEPENDS ${staged}/${page}
                     VERBATIM)
  list(APPEND compressed ${staged}/${page}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${staged}/velmora.6.gz ${staged}/velmora-local.6.gz DESTINATION share/man/man6)
install(FILES ${staged}/changelog.gz ${desktop}/copyright DESTINATION ${VELMORA_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz game of territorial conquest over the map of France")
# Wrapped as a package's description must be; a line of a single "." is an empty line.
set(CPACK_PACKAGE_DESCRIPTION
    "Three players fight over the map of France by answering questions: each
starts from a castle, takes the areas around it with multiple-choice and
estimate questions, then attacks the others' areas until the map is shared
out or a castle has fallen.
.
Between matches the player lives in a village whose buildings open the rest
of the game: the waiting hall, the workshops that make boosters, the castle,
the bank and the reward chest.
.
The package holds the game's client with its pictures, sounds and French
wording, and a local stand-in for the game's servers, with scripted
opponents, for trying the game alone.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELMORA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
# Found by name at run time, so no library check can see them: the fonts of the titles and texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vollkorn, fonts-cabin, fonts-noto-core")
# The web pages that the game opens go through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
