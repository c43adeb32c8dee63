# Kalvenor headless on the small screen through every page with a help key: each page's help
# opens with its own text (the help files are English; their first line names the page).
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")
file(COPY "${EXAMPLE}/" DESTINATION "${RUN}/DeviceRoot")
run_pageprog(RUN "${PROGRAM_DIR}/Kalvenor" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 1
             --scenario "${MACHINE}" --script "${SCRIPTS}/kalvenor_help.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")
expect_help_pages("${out}" "main|Acceptance check" "setups|Setups" "results|Acceptance check"
                  "save|Save results" "stored|Stored results")
expect_png("${out}/help-results.png" 240 320)
