# The tool program driven headless through the framework: each tree dump shows what one step
# did; the screenshots stay in the run folder.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/toolprog_framework.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

# Started: the frame has the program's name from its own library, the view hosts the main
# menu with its list focused on the first item; the splash is gone.
expect_line("${out}/start.txt" "object=CFrameWnd" "text=\"ToolProg\"" "visible")
expect_line("${out}/start.txt" "  CeWnd object=ToolProg::ToolProgView")
expect_line("${out}/start.txt" "    #32770 object=ToolProg::DlgMain" "visible")
expect_line("${out}/start.txt" "object=ToolDialogMainSetupItemList" "focus")
expect_line("${out}/start.txt" "text=\"Selected: Last Meas.\"")
expect_line("${out}/start.txt" "QXCaptionBar" "visible")
expect_no_text("${out}/start.txt" "QXSplash")
expect_png("${out}/start.png" 640 480)
expect_line("${out}/moved.txt" "text=\"Selected: New Meas.\"")

# Fire handed over to the setup page of that item; the menu's window is gone.
expect_line("${out}/setup.txt" "object=ToolProg::DlgSetupPage" "text=\"\\\\Internal Disk\\\\System\\\\Extensions\\\\FRF\\\\TP.tps\"" "focus")
expect_line("${out}/setup.txt" "text=\"Setup of New Meas.\"")
expect_no_text("${out}/setup.txt" "DlgMain")

# Multi-tap: a pause, or another key, ends each letter; the entry sits over the page.
expect_line("${out}/naming.txt" "object=AlphaNumDlg" "text=\"Type a name:\"" "visible")
expect_line("${out}/naming.txt" "object=AlphaNumDlg::AlphaNumEdit" "text=\"Pump1\"" "focus")
expect_line("${out}/naming.txt" "text=\"Name: \"")
expect_png("${out}/naming.png" 640 480)
expect_line("${out}/named.txt" "text=\"Name: Pump1\"")
expect_no_text("${out}/named.txt" "AlphaNumDlg")

# The message box: title, message, the Yes and No keys; Yes answered it.
expect_line("${out}/asking.txt" "object=QueryDlg" "text=\"ToolProg\"" "visible")
expect_line("${out}/asking.txt" "text=\"Keep the name Pump1?\"")
expect_line("${out}/asking.txt" "BUTTON" "text=\"Yes\"" "visible")
expect_line("${out}/asking.txt" "BUTTON" "text=\"No\"" "visible")
expect_png("${out}/asking.png" 640 480)
expect_line("${out}/answered.txt" "text=\"Answer: Yes\"")
expect_no_text("${out}/answered.txt" "QueryDlg")

# Progress: two steps of the timer on the virtual clock with the dialog up, then done and gone.
expect_line("${out}/progress.txt" "object=PatienceDlg" "text=\"Measurement\"" "visible")
expect_line("${out}/progress.txt" "text=\"Measuring...\"")
expect_line("${out}/progress.txt" "text=\"Progress: 50 %\"")
expect_png("${out}/progress.png" 640 480)
expect_line("${out}/measured.txt" "text=\"Progress: 100 %\"")
expect_no_text("${out}/measured.txt" "PatienceDlg")

# A power cycle with the message box open: the box closed as cancelled, the page counted the
# cycle and is still there.
expect_line("${out}/powered.txt" "object=ToolProg::DlgSetupPage" "visible")
expect_line("${out}/powered.txt" "text=\"Answer: Cancelled\"")
expect_line("${out}/powered.txt" "text=\"Power cycles: 1\"")
expect_no_text("${out}/powered.txt" "QueryDlg")

# Esc came back to a new main menu; its Exit key ended the program (exit code 0 above).
expect_line("${out}/back.txt" "object=ToolProg::DlgMain" "visible")
expect_line("${out}/back.txt" "text=\"Selected: Last Meas.\"")
expect_no_text("${out}/back.txt" "DlgSetupPage")

# Nothing leaked and nothing failed on the way.
file(READ "${RUN}/DeviceRoot/QXLog.txt" log)
foreach(bad "leak" "Exception" "Error creating")
  string(FIND "${log}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log reports [${bad}]:\n${log}")
  endif()
endforeach()
