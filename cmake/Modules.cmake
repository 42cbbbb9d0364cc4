# Packing art at build time: velmora_module(<name> [FILE <path>...] [MODULE <module>] [USES <module>...])
# checks the folder art/<name>/ and packs it into modules/<name>.vmod of the build folder, and,
# with FILE, also into client/<path>.vmod for each path, where the game finds it (its address in
# the module table; a module that the table names after several things has several). MODULE names
# the module when the folder is a variant of another (the files of some sites serve under the
# plain module's name). The
# modules it uses are checked against, so a reference to a missing symbol fails the build with
# its file and line.
set(VELMORA_MODULE_DIR ${CMAKE_BINARY_DIR}/modules)
add_custom_target(modules ALL)

function(velmora_module name)
  cmake_parse_arguments(ARG "" "MODULE" "FILE;USES" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/art/${name})
  set(output ${VELMORA_MODULE_DIR}/${name}.vmod)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*)
  set(with)
  if(ARG_MODULE)
    set(with --module ${ARG_MODULE})
  endif()
  set(used)
  foreach(other IN LISTS ARG_USES)
    list(APPEND with --with ${VELMORA_MODULE_DIR}/${other}.vmod)
    list(APPEND used ${VELMORA_MODULE_DIR}/${other}.vmod)
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_MODULE_DIR}
    COMMAND velmora-pack ${folder} -o ${output} ${with}
    DEPENDS velmora-pack ${sources} ${used}
    COMMENT "Packing the module ${name}"
    VERBATIM)
  set(outputs ${output})
  foreach(file IN LISTS ARG_FILE)
    set(installed ${CMAKE_BINARY_DIR}/client/${file}.vmod)
    get_filename_component(installed_dir ${installed} DIRECTORY)
    add_custom_command(
      OUTPUT ${installed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${installed_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${output} ${installed}
      DEPENDS ${output}
      VERBATIM)
    list(APPEND outputs ${installed})
  endforeach()
  add_custom_target(module_${name} DEPENDS ${outputs})
  add_dependencies(modules module_${name})
endfunction()
