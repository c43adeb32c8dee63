# The Kalvenor edition measures a triaxial location of the example job end to end.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
run_kalvenor(Kalvenor kalvenor_measure.txt)
set(out "${RUN}/out")

# The main menu: the program's name, the stored measurements and the two setup groups.
expect_line("${out}/menu.txt" "object=CFrameWnd" "text=\"Kalvenor\"")
expect_line("${out}/menu.txt" "object=Kalvenor::DlgMain" "text=\"Kalvenor\"" "visible")
expect_no_text("${out}/menu.txt" "Job Info")
expect_png("${out}/menu.png" 640 480)

# The Fans group opened its setup, chosen on the setup chooser, on the results page.
expect_line("${out}/results.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_line("${out}/results.txt" "object=Kalvenor::CtlMeasResults" "focus")

# The measurement page while the engine runs.
expect_line("${out}/measuring.txt" "object=Kalvenor::DlgDataAcq" "visible")
expect_line("${out}/measuring.txt" "text=\"Measuring\"")

# Back on a new results page. The setup keeps the spectra of grade Alert and worse: Y and Z
# (Alert and Alarm in velocity, gE3), not X (Good everywhere); the values themselves are
# checked against the machine in DlgDataAcqPageTest.
expect_line("${out}/measured.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_no_text("${out}/measured.txt" "DlgDataAcq")
expect_png("${out}/measured.png" 640 480)
expect_spectrum(010000.tmp FALSE)
expect_spectrum(010003.tmp FALSE)
expect_spectrum(010100.tmp TRUE)
expect_spectrum(010103.tmp TRUE)
expect_spectrum(010200.tmp TRUE)
expect_spectrum(010203.tmp TRUE)

# One row skipped, two still to do: saving asks about them.
expect_line("${out}/save-asked.txt" "object=QueryDlg" "visible")
expect_line("${out}/save-asked.txt" "text=\"2 measurements are not done. Save anyway?\"")
expect_line("${out}/save-refused.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_no_text("${out}/save-refused.txt" "QueryDlg")
expect_line("${out}/leave-asked.txt" "text=\"Leave this job? Unsaved results are lost.\"")
expect_line("${out}/left.txt" "object=Kalvenor::DlgMain" "visible")
