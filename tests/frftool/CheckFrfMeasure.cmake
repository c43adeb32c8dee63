# frftool headless on the default scenario: the bundled setup started from the main menu, the
# question about automatic values, three preview hits and the automatic set-up, five hits
# averaged automatically, the results on the page, and the save question on leaving, whose
# discard goes back to the main menu.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/frftool_measure.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

expect_line("${out}/menu.txt" "object=FRFTool::DlgMain" "visible")
expect_line("${out}/question.txt" "object=QueryDlg" "visible")
expect_line("${out}/autosetup.txt" "object=FRFTool::DlgDisplay" "visible")
expect_line("${out}/done.txt" "text=\"Done: 5 averages. Save or restart.")
expect_line("${out}/done.txt" "object=DisplayPortWnd" "text=\"DispPort1\"" "visible")
expect_line("${out}/leave.txt" "object=QueryDlg" "visible")
expect_line("${out}/left.txt" "object=FRFTool::DlgMain" "visible")
expect_png("${out}/done.png" 640 480)
# The preview hits chose a force range in N and a response range in the sensor's unit.
expect_line("${out}/autosetup.txt" "object=QueryDlg" "visible")
expect_line("${out}/autosetup.txt" "object=QueryDlg" "text=\"Automatic set-up\"")
expect_line("${out}/autosetup.txt" "text=\"Force " " N, response " " g\"")
