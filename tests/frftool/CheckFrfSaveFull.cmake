# frftool saving onto a storage that is full by the time the files are written: the message
# names the full storage, the file page stays and nothing is left behind; with room again the
# same save writes its file and the main menu follows.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
set(device "${RUN}/DeviceRoot")
run_pageprog(RUN "${PROGRAM}" --device-root "${device}" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/frftool_save_full.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

expect_line("${out}/full.txt" "object=QueryDlg" "visible")
expect_line("${out}/full.txt" "text=\"The storage is full: the file could not be saved.")
expect_line("${out}/kept.txt" "object=FRFTool::DlgFRFFileMgr" "visible")
expect_line("${out}/saved.txt" "object=FRFTool::DlgMain" "visible")
file(GLOB saved "${device}/Internal Disk/FRF/*.csv")
list(LENGTH saved count)
expect_equal("measurement files saved (${saved})" "${count}" "1")
file(GLOB_RECURSE partials "${device}/*.partial")
expect_equal("temporary files left" "${partials}" "")
