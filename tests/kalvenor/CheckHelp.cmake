# Kalvenor headless on the small screen through every page with a help key: each page's help
# opens with its own text (the help files are English; their first line names the page).
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")
file(COPY "${EXAMPLE}/" DESTINATION "${RUN}/DeviceRoot")
run_pageprog(RUN "${PROGRAM_DIR}/Kalvenor" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 1
             --scenario "${MACHINE}" --script "${SCRIPTS}/kalvenor_help.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")
foreach(page_title IN ITEMS "main|Acceptance check" "setups|Setups" "results|Acceptance check"
                            "save|Save results" "stored|Stored results")
  string(REPLACE "|" ";" pair "${page_title}")
  list(GET pair 0 page)
  list(GET pair 1 title)
  expect_line("${out}/help-${page}.txt" "object=DlgHelp" "visible")
  expect_line("${out}/help-${page}.txt" "id=1040 text=\"${title}\\r\\n\\r\\n")
endforeach()
expect_png("${out}/help-results.png" 240 320)
