# The engine refuses to start: a clear message, back to the results page, nothing measured.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
file(READ "${MACHINE}" machine)
file(WRITE "${RUN}.scenario.txt" "${machine}\nfault.refuse_start = 1\n")
run_kalvenor(Kalvenor kalvenor_faults.txt SCENARIO "${RUN}.scenario.txt")
set(out "${RUN}/out")
expect_line("${out}/refused.txt" "object=QueryDlg" "visible")
expect_line("${out}/refused.txt" "text=\"The measurement could not be taken.\"")
expect_line("${out}/after-refused.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_no_text("${out}/after-refused.txt" "DlgDataAcq")
# Nothing was measured, so leaving asked nothing.
expect_line("${out}/menu.txt" "object=Kalvenor::DlgMain" "visible")
