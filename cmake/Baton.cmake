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
  set(props ENVIRONMENT "BATON_SOURCE_DIR=${PROJECT_SOURCE_DIR};BATON_BINARY_DIR=${PROJECT_BINARY_DIR}")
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
