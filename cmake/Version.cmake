# The version, read from the one place that holds it: the client's version number in
# src/syscode/config/Version.h, which the game sends to its servers and prints with --version.
# VELMORA_VERSION_TEXT is that number as players read it (11.03.10), which the package carries
# too; VELMORA_VERSION is the same in CMake's form (11.3.10), for project().
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../src/syscode/config/Version.h version_line
     REGEX "static constexpr int value = [0-9]+")
if(NOT version_line MATCHES "value = ([0-9][0-9])([0-9][0-9])([0-9]+)")
  message(FATAL_ERROR "src/syscode/config/Version.h holds no version number of five digits or more")
endif()
set(VELMORA_VERSION_TEXT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
math(EXPR version_major "${CMAKE_MATCH_1}")
math(EXPR version_minor "${CMAKE_MATCH_2}")
math(EXPR version_patch "${CMAKE_MATCH_3}")
set(VELMORA_VERSION "${version_major}.${version_minor}.${version_patch}")
