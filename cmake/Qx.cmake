# Shared build settings and helpers for every library, program and test.

add_library(qx_warnings INTERFACE)
target_compile_options(qx_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2)
if(QX_WERROR)
  target_compile_options(qx_warnings INTERFACE -Werror)
endif()

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library name that is no target (a misspelt one, or one whose folder is missing) is an
# error at generation instead of a plain "-l" flag.
set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# qx_add_library(<name> <STATIC|INTERFACE> SOURCES ... DEPS ...)
# A library of this tree: its folder is its include root, warnings on.
function(qx_add_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_INCLUDES" ${ARGN})
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE qx_warnings)
  endif()
endfunction()

# qx_add_gtest(<name> SOURCES ... DEPS ...)
# One GoogleTest executable, registered with CTest test by test.
function(qx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qx_test_support GTest::gmock GTest::gtest_main qx_warnings)
  # The test framework's headers are the bulk of every test's compile time.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # The checkout, for tests that read its files: __FILE__ can be relative (a compiler cache
  # rewrites paths), and tests run in their own build folders.
  target_compile_definitions(${name} PRIVATE QX_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# qx_string_ids(<target> NAMESPACE <ns> HEADER <file name> IDS <names file> STRINGS <file>...)
# The header of a resource library's string ids, generated at build time from its names file
# and checked against the library's strings files; the target and its users include it.
function(qx_string_ids target)
  cmake_parse_arguments(ARG "" "NAMESPACE;HEADER;IDS" "STRINGS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(header ${dir}/${ARG_HEADER})
  list(JOIN ARG_STRINGS "|" strings)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DIDS=${ARG_IDS} -DSTRINGS=${strings} -DNAMESPACE=${ARG_NAMESPACE}
            -DOUTPUT=${header} -P ${PROJECT_SOURCE_DIR}/cmake/GenerateStringIds.cmake
    DEPENDS ${ARG_IDS} ${ARG_STRINGS} ${PROJECT_SOURCE_DIR}/cmake/GenerateStringIds.cmake
    COMMENT "Generating ${ARG_HEADER}"
    VERBATIM)
  add_custom_target(${target}_string_ids DEPENDS ${header})
  add_dependencies(${target} ${target}_string_ids)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
