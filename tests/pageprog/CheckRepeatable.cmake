# A headless run repeats byte for byte: the program runs its script twice, each time into the
# same fresh folder (so that no path differs), and everything the two runs leave behind -
# screenshots, tree dumps, the log, the registry, the saved files - must be the same.
#   PROGRAM  the program; ARGS  its arguments after --device-root and --out, ';'-separated
#   SEED     a folder copied in as the device root first (optional); RUN  the test's folder
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")
set(work "${RUN}/work")
foreach(pass first second)
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  if(SEED)
    file(COPY "${SEED}/" DESTINATION "${work}/DeviceRoot")
  endif()
  run_pageprog(RUN "${PROGRAM}" --device-root "${work}/DeviceRoot" --out "${work}/out" ${ARGS})
  expect_equal("exit code of the ${pass} run (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
  file(RENAME "${work}" "${RUN}/${pass}")
endforeach()

file(GLOB_RECURSE first RELATIVE "${RUN}/first" "${RUN}/first/*")
file(GLOB_RECURSE second RELATIVE "${RUN}/second" "${RUN}/second/*")
list(SORT first)
list(SORT second)
expect_equal("files left by the two runs" "${second}" "${first}")
list(LENGTH first count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} files to compare: ${first}")
endif()
foreach(f IN LISTS first)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${RUN}/first/${f}" "${RUN}/second/${f}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${f} differs between two runs of the same script")
  endif()
endforeach()
