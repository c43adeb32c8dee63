# A whole job of the Kalvenor edition: operator, every row measured, a process value typed,
# results saved with their CSV export under the proposed name, the stored results reviewed.
include(${CMAKE_CURRENT_LIST_DIR}/CheckWholeJobSupport.cmake)
run_kalvenor(Kalvenor kalvenor_whole_job.txt)
set(out "${RUN}/out")
expect_whole_job_pages("${out}")
# The proposed name: the setup's name and the time.
expect_line("${out}/save-name.txt" "object=AlphaNumDlg::AlphaNumEdit" "text=\"Pump ")
expect_saved_job("Internal Disk/Kalv/Saved")
expect_clean_run()
