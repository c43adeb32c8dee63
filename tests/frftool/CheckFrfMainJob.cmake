# frftool headless with the main job's own key script: measure on the default scenario, save the
# measurement through the file page, and review the saved file. Every saved file is read back
# through the tool's reader.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
set(device "${RUN}/DeviceRoot")
run_pageprog(RUN "${PROGRAM}" --device-root "${device}" --out "${RUN}/out" --screen-mode 2 --script "${SCRIPT}")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

expect_line("${out}/done.txt" "text=\"Done: 5 averages. Save or restart.")
expect_line("${out}/save.txt" "object=FRFTool::DlgFRFFileMgr" "text=\"Save Measurement\"" "visible")
# The file pages say what to do in their status line.
expect_line("${out}/save.txt" "id=1037" "text=\"Enter a name or select a file, then press Save.\"" "visible")
expect_line("${out}/name.txt" "object=AlphaNumDlg" "visible")
expect_line("${out}/saved.txt" "object=FRFTool::DlgMain" "visible")
expect_line("${out}/files.txt" "object=FRFTool::DlgFRFFileMgr" "text=\"Review\"" "visible")
expect_line("${out}/files.txt" "id=1037" "text=\"Select a file and press Open.\"" "visible")
expect_line("${out}/review.txt" "object=FRFTool::DlgReview" "visible")
expect_line("${out}/review.txt" "object=DisplayPortWnd" "text=\"DispPort1\"" "visible")
expect_png("${out}/review.png" 640 480)

# The bundled setup measures one response channel: one measurement file, readable, with the
# name the review page shows.
file(GLOB saved RELATIVE "${device}/Internal Disk/FRF" "${device}/Internal Disk/FRF/*.csv")
list(LENGTH saved count)
expect_equal("measurement files saved (${saved})" "${count}" "1")
string(REGEX REPLACE "\\.csv$" "" title "${saved}")
expect_line("${out}/review.txt" "object=QXDialogScroller" "text=\"${title} ")
execute_process(COMMAND "${READER}" "${device}" "\\Internal Disk\\FRF\\${saved}"
                RESULT_VARIABLE code OUTPUT_VARIABLE read ERROR_VARIABLE err)
expect_equal("reading ${saved} back (${err})" "${code}" "0")
string(FIND "${read}" "channels 1" at)
if(at EQUAL -1)
  message(FATAL_ERROR "read back: ${read}")
endif()
