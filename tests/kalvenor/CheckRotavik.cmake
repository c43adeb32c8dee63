# The same program started as Rotavik runs the Rotavik edition: its own name, the job entry,
# and no setup group opens before the job information is given.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
run_kalvenor(Rotavik kalvenor_rotavik.txt)
set(out "${RUN}/out")
expect_line("${out}/menu.txt" "object=CFrameWnd" "text=\"Rotavik\"")
expect_line("${out}/menu.txt" "object=Kalvenor::DlgMain" "text=\"Rotavik\"" "visible")
expect_png("${out}/menu.png" 640 480)
expect_line("${out}/job-first.txt" "object=QueryDlg" "visible")
expect_line("${out}/job-first.txt" "text=\"Please enter the job information first.\"")
expect_line("${out}/menu-again.txt" "object=Kalvenor::DlgMain" "visible")
expect_no_text("${out}/menu-again.txt" "QueryDlg")
expect_no_text("${out}/menu-again.txt" "DlgMeasurementResults")
