# Writes the header of one resource library's string ids from its names file, at build time:
#   cmake -DIDS=<names file> -DSTRINGS=<strings file>|<strings file>... -DNAMESPACE=<ns>
#         -DOUTPUT=<header> -P GenerateStringIds.cmake
# A names file holds "NAME<TAB>id" lines (blank lines and lines starting with "#" are
# comments). Every name must be unique, every id named once, and every id must be a string of
# the library (one of the strings files), so the header cannot name a text that does not exist.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" strings_files "${STRINGS}")
set(defined "")
foreach(f IN LISTS strings_files)
  file(READ "${f}" text)
  string(REGEX MATCHALL "\n[0-9]+\t" found "\n${text}")
  foreach(m IN LISTS found)
    string(REGEX MATCH "[0-9]+" id "${m}")
    list(APPEND defined "${id}")
  endforeach()
endforeach()

file(STRINGS "${IDS}" lines ENCODING UTF-8)
set(names "")
set(ids "")
set(body "")
set(errors "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*$" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^(IDS_[A-Z0-9_]+)\t([0-9]+)$")
    string(APPEND errors "  not \"IDS_NAME<TAB>id\": ${line}\n")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(id "${CMAKE_MATCH_2}")
  if(name IN_LIST names)
    string(APPEND errors "  ${name} is named twice\n")
  endif()
  if(id IN_LIST ids)
    string(APPEND errors "  ${id} has a second name: ${name}\n")
  endif()
  if(NOT id IN_LIST defined)
    string(APPEND errors "  ${name}: no string ${id} in the library\n")
  endif()
  list(APPEND names "${name}")
  list(APPEND ids "${id}")
  string(APPEND body "inline constexpr unsigned ${name} = ${id};\n")
endforeach()
if(errors)
  message(FATAL_ERROR "${IDS}:\n${errors}")
endif()

get_filename_component(source_name "${IDS}" NAME)
get_filename_component(source_dir "${IDS}" DIRECTORY)
get_filename_component(source_dir "${source_dir}" NAME)
file(WRITE "${OUTPUT}.new"
"#pragma once\n// Generated at build time from resources/${source_dir}/${source_name}; do not edit.\n\nnamespace ${NAMESPACE} {\n\n${body}\n} // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
