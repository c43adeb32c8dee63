# The page program run headless by a key script: the tree dumps show what each step did and
# the screenshots are written.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/pageprog_headless.txt" Offroute "/MemDB" "two words")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

# The first page, focused, before any key.
# The words after the host options reached the program's WinMain as its command line.
expect_line("${out}/start.txt" "PageProgHost" "object=CWnd" "text=\"Page program [Offroute /MemDB \\\"two words\\\"]\"" "rect=0,0,640,480" "visible")
expect_line("${out}/start.txt" "  #32770 object=PageProg::DlgCounterPage")
expect_line("${out}/start.txt" "text=\"Presses: 0\"" "visible" "enabled")
expect_line("${out}/start.txt" "text=\"Answer: none\"")

# Two soft-key presses counted; the modal question over the page has the digits and the ticks
# of its timer on the virtual clock; the page's window is still there under it.
expect_line("${out}/question.txt" "object=PageProg::DlgCounterPage")
expect_line("${out}/question.txt" "text=\"Presses: 2\"")
expect_line("${out}/question.txt" "object=PageProg::DlgQuestion" "visible")
expect_line("${out}/question.txt" "text=\"Typed: 42\"")
expect_line("${out}/question.txt" "text=\"Seconds: 2\"")
expect_png("${out}/question.png" 640 480)

# Yes ended the question with IDYES; the question's window is gone.
expect_line("${out}/answered.txt" "text=\"Answer: 6, typed 42\"")
expect_no_text("${out}/answered.txt" "DlgQuestion")
expect_png("${out}/answered.png" 640 480)

# Next handed over to the second page; the first page is gone.
expect_line("${out}/second.txt" "object=PageProg::DlgSecondPage" "visible")
expect_line("${out}/second.txt" "text=\"Second page\"")
expect_no_text("${out}/second.txt" "DlgCounterPage")

# Esc came back to a new counter page, where No ended a new question with IDNO.
expect_line("${out}/back.txt" "text=\"Presses: 0\"")
expect_line("${out}/back.txt" "text=\"Answer: 7, typed \"")
expect_no_text("${out}/back.txt" "DlgSecondPage")
