# The layers of the program, held by the build.
#
# A library sees the headers of its own folder and of the libraries it links, and no others. Its
# folder is linked, under its path from its include root, into an include tree of its own in the
# build folder (include/<library>/), which is the library's only include folder; a library that
# links it sees that tree too (through its public links, those that link it in turn). So
# `#include "villagemap/VillageMap.h"` in a library that does not link the village is not found,
# and the build stops there.
#
# The link lines in turn follow the layers, checked when the build is configured:
#
#   the runtime (src/runtime/)
#   < the libraries the game servers share (src/serverside/)
#   < the core (src/syscode/)
#   < the base interface (src/uibase/, src/components/)
#   < the feature modules (every other folder of src/, each a module of its own)
#   < the program (src/app/)
#
# A library links libraries of its own layer or below, a feature module none of another module,
# and only the runtime links the platform's libraries, so that nothing above it sees their
# headers; and no libraries link one another in a cycle. The stand-in, the tools and the tests
# stand outside the layers and link what they test or drive; no library of src/ links them. tools/check-layers checks what no include folder
# can withhold: the platform's headers that the compiler finds in its own folders, and includes
# that climb out of a folder with "../".

set(VELMORA_INCLUDE_TREES ${CMAKE_BINARY_DIR}/include)

# The layers in order, and the imported targets that only the runtime may link.
set(VELMORA_LAYERS runtime serverside core base module program outside)
set(VELMORA_PLATFORM_LIBRARIES
    PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_MIXER PkgConfig::MPG123 PkgConfig::GLES2
    PkgConfig::CAIRO PkgConfig::PANGO PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::RSVG PkgConfig::LIBZIP PkgConfig::LIBSECRET
    CURL::libcurl OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB PNG::PNG JPEG::JPEG GIF::GIF)

# The include root, the layer and the module of the folder `folder`.
function(_velmora_place folder root_var layer_var module_var)
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(module "")
  if(folder MATCHES "^${src}/runtime(/|$)")
    set(root ${src})
    set(layer runtime)
  elseif(folder MATCHES "^${src}/serverside(/|$)")
    set(root ${src}/serverside)
    set(layer serverside)
  elseif(folder MATCHES "^${src}/syscode(/|$)")
    set(root ${src})
    set(layer core)
  elseif(folder MATCHES "^${src}/(uibase|components)(/|$)")
    set(root ${src})
    set(layer base)
  elseif(folder MATCHES "^${src}/app(/|$)")
    set(root ${src})
    set(layer program)
  elseif(folder MATCHES "^${src}/([^/]+)")
    set(root ${src})
    set(layer module)
    set(module ${CMAKE_MATCH_1})
  else()
    set(root ${PROJECT_SOURCE_DIR})
    set(layer outside)
  endif()
  set(${root_var} ${root} PARENT_SCOPE)
  set(${layer_var} ${layer} PARENT_SCOPE)
  set(${module_var} ${module} PARENT_SCOPE)
endfunction()

# Gives the library `name`, made in the current folder, its include tree and its place in the
# layers.
function(velmora_layer_library name)
  _velmora_place(${CMAKE_CURRENT_SOURCE_DIR} root layer module)
  file(RELATIVE_PATH path ${root} ${CMAKE_CURRENT_SOURCE_DIR})
  set(tree ${VELMORA_INCLUDE_TREES}/${name})
  get_filename_component(parent ${tree}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${tree}/${path} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${tree})
  set_target_properties(${name} PROPERTIES VELMORA_LAYER ${layer} VELMORA_MODULE "${module}")
  set_property(GLOBAL APPEND PROPERTY VELMORA_LAYERED_LIBRARIES ${name})
endfunction()

# Stops the configuration with every link that goes against the layers.
function(_velmora_check_layers)
  get_property(libraries GLOBAL PROPERTY VELMORA_LAYERED_LIBRARIES)
  set(faults)
  foreach(library IN LISTS libraries)
    get_target_property(layer ${library} VELMORA_LAYER)
    get_target_property(module ${library} VELMORA_MODULE)
    list(FIND VELMORA_LAYERS ${layer} rank)
    set(where ${layer})
    if(module)
      set(where "module ${module}")
    endif()
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(link IN_LIST VELMORA_PLATFORM_LIBRARIES)
        if(NOT layer STREQUAL "runtime" AND NOT layer STREQUAL "outside")
          list(APPEND faults "${library} (${where}) links ${link}, which only the runtime may use")
        endif()
      elseif(TARGET ${link} AND link IN_LIST libraries)
        get_target_property(link_layer ${link} VELMORA_LAYER)
        get_target_property(link_module ${link} VELMORA_MODULE)
        list(FIND VELMORA_LAYERS ${link_layer} link_rank)
        if(link_rank GREATER rank)
          list(APPEND faults "${library} (${where}) links ${link} (${link_layer}), a layer above it")
        elseif(layer STREQUAL "module" AND link_layer STREQUAL "module" AND NOT module STREQUAL link_module)
          list(APPEND faults "${library} (${where}) links ${link} of another module, ${link_module}")
        endif()
      endif()
    endforeach()
  endforeach()
  # The links among the libraries form no cycle: peel off, round by round, every library that
  # links none of those left, and then every one that none of those left links; what stays lies
  # on a cycle or between two.
  set(left ${libraries})
  foreach(direction IN ITEMS up down)
    set(progress TRUE)
    while(left AND progress)
      set(progress FALSE)
      set(linked)
      foreach(library IN LISTS left)
        get_target_property(links ${library} LINK_LIBRARIES)
        list(APPEND linked ${links})
      endforeach()
      set(peeled)
      foreach(library IN LISTS left)
        set(free TRUE)
        if(direction STREQUAL "up")
          get_target_property(links ${library} LINK_LIBRARIES)
          foreach(link IN LISTS links)
            if(link IN_LIST left)
              set(free FALSE)
              break()
            endif()
          endforeach()
        elseif(library IN_LIST linked)
          set(free FALSE)
        endif()
        if(free)
          list(APPEND peeled ${library})
        endif()
      endforeach()
      if(peeled)
        list(REMOVE_ITEM left ${peeled})
        set(progress TRUE)
      endif()
    endwhile()
  endforeach()
  if(left)
    list(JOIN left ", " cycle)
    list(APPEND faults "these libraries link one another in a cycle: ${cycle}")
  endif()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Links against the layers (cmake/Layers.cmake):\n  ${text}")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _velmora_check_layers)
