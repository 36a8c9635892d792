# Helpers shared by every folder's CMakeLists.txt.

function(baton_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# baton_library(NAME DIRS dir... [LIBS public-libs...] [PRIVATE_LIBS libs...])
# A static library of every .cpp directly inside the listed folders (paths from
# the repository root). Headers are included by their path from the root:
# #include "platform/core/GameObject.h".
function(baton_library name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;PRIVATE_LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  baton_warnings(${name})
endfunction()

# baton_executable(NAME SOURCES file... [LIBS libs...])
function(baton_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  baton_warnings(${name})
endfunction()

# baton_test(NAME [LIBS libs...] [LABELS labels...])
# One GoogleTest executable of every .cpp in the calling folder, registered with
# CTest test by test.
function(baton_test name)
  cmake_parse_arguments(A "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no tests yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  baton_warnings(${name})
  # Both variables reach every test (and its discovery) through an `env` prefix: a
  # two-variable ENVIRONMENT value would be split apart on its way through test discovery.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;BATON_SOURCE_DIR=${PROJECT_SOURCE_DIR};BATON_BINARY_DIR=${PROJECT_BINARY_DIR}")
  set(props)
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()

# baton_bench(NAME SOURCES file... [LIBS libs...])
function(baton_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  baton_warnings(${name})
endfunction()

# The game layers (data, vehicles, race, menus, live, stunts) are peers above
# the engine. Each folder's CMakeLists.txt only declares its library with
# baton_library; once every folder is added, baton_wire_layers links each game
# library to every engine library that exists and to its peers, so a folder
# never has to know which of its neighbours already has sources.
set(BATON_ENGINE_LIBS engine engine_net engine_physics engine_vehicle engine_input engine_render
    engine_assets engine_ui engine_app engine_audio)
set(BATON_GAME_LIBS baton_data baton_vehicles baton_race baton_menus baton_live baton_stunts)

function(baton_wire_layers)
  baton_existing_game_libs(present)
  list(LENGTH present count)
  foreach(game IN LISTS BATON_GAME_LIBS)
    if(NOT TARGET ${game})
      continue()
    endif()
    # Peers reference each other in cycles (menus -> vehicles -> data -> ...): repeat the
    # group on the link line often enough for the deepest chain.
    set_property(TARGET ${game} PROPERTY LINK_INTERFACE_MULTIPLICITY ${count})
    foreach(lib IN LISTS BATON_ENGINE_LIBS BATON_GAME_LIBS)
      if(TARGET ${lib} AND NOT lib STREQUAL game)
        target_link_libraries(${game} PUBLIC ${lib})
      endif()
    endforeach()
  endforeach()
endfunction()

# The game libraries that exist, for executables and suites that use the whole game.
function(baton_existing_game_libs out)
  set(libs)
  foreach(lib IN LISTS BATON_GAME_LIBS)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
