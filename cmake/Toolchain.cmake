# Compiler flags shared by every target of the project.
find_program(MOLD_LINKER mold)
if(MOLD_LINKER)
  # mold by default hands the link to a child that may still hold the output open for writing
  # after the parent returns; the test discovery run straight after the link then fails with
  # "Text file busy". Linking in the one process keeps the file closed once the link returns.
  add_link_options(-fuse-ld=mold -Wl,--no-fork)
endif()

# -Wshadow=local is GCC's alone; clang builds only the fuzz targets.
add_compile_options(-Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-missing-field-initializers)
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()
if(VELMORA_SANITIZE)
  # GCC leaves a cast of a floating-point number beyond the integer's range out of `undefined`:
  # named on its own, it is reported and stops the program as the others do.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The checked build links position-dependent programs: with the sanitizers' metadata a
  # position-independent test binary carries some 50 MB of relocations, a third of its size, and
  # the build folder holds some eighty of them.
  add_link_options(-no-pie)
  # GCC's uninitialised-use analysis under the sanitizers' instrumentation reports values inside
  # the standard library (std::regex's states) that are set on every path.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
# The thread checker cannot share a program with the address checker: a build of its own, on
# the release build's flags. It instruments the code that runs on the worker threads and the data
# those threads share with the loop (the runtime, the core's raster and bitmap helpers) and the
# runtime's tests; the game above it runs on the loop's thread alone and is built as for a
# release, so that most of it comes from the compiler cache.
set(VELMORA_TSAN_LIBRARIES syscode_imitation syscode_displayutil)
if(VELMORA_TSAN)
  add_link_options(-fsanitize=thread)
endif()
function(velmora_thread_checked target)
  if(VELMORA_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
  endif()
endfunction()
# Coverage for the fuzzer in every library; only the fuzz targets link the fuzzer's own main.
if(VELMORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# A helper for a folder of the runtime or of the game: one static library named after it, which
# sees the headers of what it links and no others (cmake/Layers.cmake).
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  velmora_layer_library(${name})
  if(name MATCHES "^rt_" OR name IN_LIST VELMORA_TSAN_LIBRARIES)
    velmora_thread_checked(${name})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# A test binary of GoogleTest cases, registered with CTest case by case, and once more whole, in
# a shuffled order (`whole.NAME`, labelled `whole`), so that state one case leaves behind for the
# next is caught. Each case also runs alone, so one order a run is enough: the order is drawn
# anew each run (its seed is in the output, `--gtest_random_seed=N` plays it again), and over the
# runs every case meets many others before it. Its runner fails a case on a loop error it did not expect. A case
# that boots the whole client through the driver runs once a process, as a scenario does: the
# whole run leaves out the cases that ONCE names. Without cost data of an earlier run, ctest
# starts the whole runs before the single cases, which are short enough to fill the gaps.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ONCE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock velmora_test_main)
  # The checked build optimises the code under test, where the runs spend their time; the cases'
  # own sources, long to compile and quick to run, are left unoptimised.
  if(VELMORA_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(name MATCHES "^test_rt_")
    velmora_thread_checked(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
                       ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
  set(whole_filter)
  if(ARG_ONCE)
    list(JOIN ARG_ONCE ":" once)
    set(whole_filter --gtest_filter=-${once})
  endif()
  add_test(NAME whole.${name} COMMAND ${name} --gtest_shuffle ${whole_filter})
  set_tests_properties(whole.${name} PROPERTIES LABELS whole COST 30 ENVIRONMENT
                                                "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in alphabetical
# order, so that a new folder joins the build without an edit here (run the configure step
# again after adding one).
function(velmora_subfolders)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# Links every object of the given libraries into a program, also those that nothing names: a
# class that registers itself with the class registry from a static object lives in such a file.
function(velmora_link_classes target)
  set(archives)
  foreach(library IN LISTS ARGN)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# Every library of the client whose classes register themselves for their symbols: the program,
# the driver and the whole-client tests link all of them. A new such library joins this list.
set(VELMORA_CLIENT_CLASSES
    uibase_dialogs uibase_login uibase_notifications uibase_widgets uibase_army uibase_bubbles
    uibase_buildings uibase_missions help_window components gfx_characters skins
    velmora_game villagemap energy_window lobby_window syscode_guessquestion wrongquestion_window gameover_window
    tutorial castle forge bank videoad reward adventcalendar clan_window profile2 ranklist_window minitournament_window
    settings_windows postoffice profile_window
    library_window invite_window tournament_window miniquiz_window knightgame_window)

# Links every self-registering class of the client into `target`, as the program has them. A
# target takes one such call in all: the build drops a repeated whole-archive switch.
function(velmora_link_client_classes target)
  velmora_link_classes(${target} ${VELMORA_CLIENT_CLASSES})
endfunction()
