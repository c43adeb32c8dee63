# The measurement page on its emulation input: with "\frf.wav" on the device the page reads
# its blocks from the recording instead of the instrument, and the hits in it are measured.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
file(MAKE_DIRECTORY "${RUN}/DeviceRoot")
execute_process(COMMAND "${MAKE_WAV}" "${RUN}/DeviceRoot/frf.wav" 2560 12 RESULT_VARIABLE made)
expect_equal("recording written" "${made}" "0")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/frftool_measure.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
expect_line("${RUN}/out/done.txt" "text=\"Done: 5 averages. Save or restart.")
