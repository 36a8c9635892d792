# Helpers shared by every folder's CMakeLists.txt.

function(baton_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# baton_precompile(TARGET HEADER SOURCES): the target parses cmake/pch/HEADER once instead of
# in every file. A target of one or two files would spend more on the header than it saves.
function(baton_precompile target header sources)
  list(LENGTH sources count)
  if(NOT BATON_PCH OR count LESS 3)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>)
endfunction()

# baton_glob(OUT EXT DIRS): every file ending in .EXT directly inside the listed folders
# (paths from the repository root).
function(baton_glob out ext dirs)
  set(found)
  foreach(d IN LISTS dirs)
    file(GLOB f CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.${ext})
    list(APPEND found ${f})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# baton_library(NAME DIRS dir... [LIBS public-libs...] [PRIVATE_LIBS libs...])
# A static library of every .cpp directly inside the listed folders (paths from
# the repository root). Headers are included by their path from the root:
# #include "platform/core/GameObject.h".
function(baton_library name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;PRIVATE_LIBS" ${ARGN})
  baton_glob(srcs cpp "${A_DIRS}")
  if(NOT srcs)
    baton_header_library(${name} "${A_DIRS}" "${A_LIBS}")
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  baton_warnings(${name})
  baton_precompile(${name} Common.h "${srcs}")
  baton_record_layer(${name} "${A_DIRS}" "${A_LIBS};${A_PRIVATE_LIBS}")
endfunction()

# A folder of headers only (test fixtures, plain records) is an interface library, so what it
# needs is linked by whoever includes it; a folder with nothing in it yet is skipped.
function(baton_header_library name dirs libs)
  baton_glob(headers h "${dirs}")
  if(NOT headers)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE ${libs})
  baton_record_layer(${name} "${dirs}" "${libs}")
endfunction()

# baton_executable(NAME SOURCES file... [LIBS libs...])
function(baton_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  baton_warnings(${name})
  baton_precompile(${name} Common.h "${A_SOURCES}")
  baton_record_layer(${name} "${A_SOURCES}" "${A_LIBS}")
endfunction()

# baton_test(NAME [SUBDIRS dir...] [LIBS libs...] [LABELS labels...])
# One GoogleTest executable of every .cpp in the calling folder and in the listed
# subfolders of it, registered with CTest test by test.
function(baton_test name)
  cmake_parse_arguments(A "" "" "SUBDIRS;LIBS;LABELS" ${ARGN})
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(dirs ${here})
  foreach(d IN LISTS A_SUBDIRS)
    list(APPEND dirs ${here}/${d})
  endforeach()
  baton_glob(srcs cpp "${dirs}")
  if(NOT srcs)
    message(STATUS "${name}: no tests yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  baton_warnings(${name})
  baton_precompile(${name} Tests.h "${srcs}")
  baton_record_layer(${name} "${dirs}" "${A_LIBS}")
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
  baton_precompile(${name} Common.h "${A_SOURCES}")
  baton_record_layer(${name} "${A_SOURCES}" "${A_LIBS}")
endfunction()

# The include rules. Every target above records what it compiles (folders, or
# single files for executables) and what it links; baton_write_layer_rules writes
# them to layers.txt in the build folder, where the include check of the test run
# reads them: a file may include only headers of its own target and of the targets
# it links, directly or through them. The game folders also have one strict order
# (BATON_GAME_LAYERS, lowest first), and a game library may link only the ones
# below its own.
function(baton_record_layer name owned libs)
  set(paths)
  foreach(p IN LISTS owned)
    if(IS_ABSOLUTE ${p})
      file(RELATIVE_PATH p ${PROJECT_SOURCE_DIR} ${p})
    elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${p} AND NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${p})
      file(RELATIVE_PATH p ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${p})
    endif()
    list(APPEND paths ${p})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY BATON_LAYER_TARGETS ${name})
  set_property(GLOBAL PROPERTY BATON_LAYER_OWNED_${name} "${paths}")
  set_property(GLOBAL PROPERTY BATON_LAYER_LINKS_${name} "${libs}")
endfunction()

function(baton_write_layer_rules file)
  string(REPLACE ";" " " order "${BATON_GAME_LAYERS}")
  set(text "order ${order}\n")
  get_property(targets GLOBAL PROPERTY BATON_LAYER_TARGETS)
  foreach(t IN LISTS targets)
    get_property(owned GLOBAL PROPERTY BATON_LAYER_OWNED_${t})
    get_property(links GLOBAL PROPERTY BATON_LAYER_LINKS_${t})
    set(own)
    foreach(l IN LISTS links)
      if(l IN_LIST targets)
        list(APPEND own ${l})
      endif()
    endforeach()
    string(REPLACE ";" " " owned "${owned}")
    string(REPLACE ";" " " own "${own}")
    string(APPEND text "target ${t} owns ${owned}\n")
    string(APPEND text "target ${t} links ${own}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
