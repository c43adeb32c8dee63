# frftool headless through every page with a help key: each page's help opens with its own
# text (the help files are English; their first line names the page).
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/frftool_help.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")
expect_help_pages("${out}" "main|FRF main menu" "setup|FRF setup" "save-setup|Save the setup"
                  "review|Stored measurements" "display|FRF measurement" "save-meas|Save the measurement")
expect_png("${out}/help-display.png" 640 480)
