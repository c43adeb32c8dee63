# Shared build settings and helpers for every library, program and test.

add_library(qx_warnings INTERFACE)
target_compile_options(qx_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2)
if(QX_WERROR)
  target_compile_options(qx_warnings INTERFACE -Werror)
endif()

# The fuzz harnesses share the sanitizer build: every object also carries libFuzzer's coverage
# (only the harnesses link its main), so one clang build serves the sanitizer tests and the
# harnesses. Line tables (-g1) keep the reports' stacks symbolised; no optimisation, which would
# cost half as much compile time again.
if(QX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QX_FUZZ needs clang (scripts/configure-sanitize.sh configures it)")
  endif()
  set(QX_SANITIZE ON)
endif()
if(QX_SANITIZE)
  set(qx_sanitizers address,undefined)
  if(QX_FUZZ)
    set(qx_sanitizers fuzzer-no-link,${qx_sanitizers})
  endif()
  add_compile_options(-fsanitize=${qx_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled standard headers: nearly every file includes these, and parsing them was most of
# each file's compile time. A precompiled header only serves files compiled with the same flags,
# so one serves every library (position-independent code) and one, with GoogleTest, every test
# (position-independent executables).
option(QX_PCH "Precompile the common standard headers and the test framework's" ON)
set(QX_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdarg> <cstddef> <cstdint> <cstring> <functional>
    <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread>
    <unordered_map> <utility> <vector>)
# A target of its own compiles each one; it needs a source file, an empty one.
set(QX_PCH_SOURCE ${CMAKE_BINARY_DIR}/qx_pch_empty.cpp)
file(CONFIGURE OUTPUT ${QX_PCH_SOURCE} CONTENT "")
# ccache compiles every file that uses a precompiled header unless told that is safe to cache.
if(QX_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
if(QX_PCH)
  add_library(qx_pch_library OBJECT ${QX_PCH_SOURCE})
  target_link_libraries(qx_pch_library PRIVATE qx_warnings)
  target_precompile_headers(qx_pch_library PRIVATE ${QX_PCH_STD_HEADERS})
endif()

# qx_use_pch(<target> <library|test>): the shared precompiled header of that kind.
function(qx_use_pch target kind)
  if(QX_PCH)
    target_precompile_headers(${target} REUSE_FROM qx_pch_${kind})
  endif()
endfunction()

# A library name that is no target (a misspelt one, or one whose folder is missing) is an
# error at generation instead of a plain "-l" flag.
set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# qx_add_library(<name> <STATIC|INTERFACE> [NO_SHARED_PCH] SOURCES ... DEPS ...)
# A library of this tree: its folder is its include root, warnings on. NO_SHARED_PCH for one
# whose own flags change what the standard headers see (a macro, the math mode): the compiler
# refuses the shared precompiled header there.
function(qx_add_library name kind)
  cmake_parse_arguments(ARG "NO_SHARED_PCH" "" "SOURCES;DEPS;PUBLIC_INCLUDES" ${ARGN})
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE qx_warnings)
    if(NOT ARG_NO_SHARED_PCH)
      qx_use_pch(${name} library)
    endif()
  endif()
endfunction()

# qx_add_gtest(<name> SOURCES ... DEPS ...)
# One GoogleTest executable, registered with CTest test by test.
function(qx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qx_test_support GTest::gmock GTest::gtest_main qx_warnings)
  # The test framework's headers are the bulk of every test's compile time.
  qx_use_pch(${name} test)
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
