# frftool headless through every page with a help key: each page's help opens with its own
# text (the help files are English; their first line names the page).
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/frftool_help.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")
foreach(page_title IN ITEMS "main|FRF main menu" "setup|FRF setup" "save-setup|Save the setup"
                            "review|Stored measurements" "display|FRF measurement"
                            "save-meas|Save the measurement")
  string(REPLACE "|" ";" pair "${page_title}")
  list(GET pair 0 page)
  list(GET pair 1 title)
  expect_line("${out}/help-${page}.txt" "object=DlgHelp" "visible")
  expect_line("${out}/help-${page}.txt" "id=1040 text=\"${title}\\r\\n\\r\\n")
endforeach()
expect_png("${out}/help-display.png" 640 480)
