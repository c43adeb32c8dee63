# Helpers of the acceptance-check program's headless checks (run with cmake -P).
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)

# A fresh run folder with the example job in its device root (then changed by the function
# named PREPARE, when given); runs the program under NAME (Kalvenor or Rotavik) with the
# example machine (or SCENARIO when given) and a key script.
function(run_kalvenor name script)
  cmake_parse_arguments(ARG "" "SCENARIO;PREPARE" "" ${ARGN})
  fresh_folder("${RUN}")
  file(COPY "${EXAMPLE}/" DESTINATION "${RUN}/DeviceRoot")
  if(ARG_PREPARE)
    cmake_language(CALL ${ARG_PREPARE} "${RUN}/DeviceRoot")
  endif()
  set(scenario "${MACHINE}")
  if(ARG_SCENARIO)
    set(scenario "${ARG_SCENARIO}")
  endif()
  run_pageprog(RUN "${PROGRAM_DIR}/${name}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
               --scenario "${scenario}" --script "${SCRIPTS}/${script}")
  expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
  set(RUN_CODE "${RUN_CODE}" PARENT_SCOPE)
endfunction()

# A temporary spectrum file of the results folder is there (or not).
function(expect_spectrum name present)
  set(file "${RUN}/DeviceRoot/Internal Disk/Analyser/Kalv/${name}")
  if(present AND NOT EXISTS "${file}")
    message(FATAL_ERROR "no temporary spectrum ${name}")
  elseif(NOT present AND EXISTS "${file}")
    message(FATAL_ERROR "temporary spectrum ${name} should not be there")
  endif()
endfunction()
