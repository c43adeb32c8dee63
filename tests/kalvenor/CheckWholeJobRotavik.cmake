# A whole job of the Rotavik edition: job information, operator, every row measured, a
# process value typed, results saved with their CSV export in the job's folder under the setup
# group's name, the stored results reviewed.
include(${CMAKE_CURRENT_LIST_DIR}/CheckWholeJobSupport.cmake)
run_kalvenor(Rotavik kalvenor_whole_job_rotavik.txt)
set(out "${RUN}/out")
expect_line("${out}/job.txt" "object=Kalvenor::DlgJobInfo" "text=\"Job Info\"" "visible")
expect_line("${out}/job-set.txt" "object=Kalvenor::DlgMain" "visible")
expect_line("${out}/job-set.txt" "id=1037" "text=\"Client 7 / Machine 6 / Technician \"")
expect_whole_job_pages("${out}")
expect_line("${out}/speed-typed.txt" "object=Kalvenor::CNumEdit" "text=\"1480\"")
expect_line("${out}/save-name.txt" "object=AlphaNumDlg::AlphaNumEdit" "text=\"Pumps\"")
file(GLOB jobFolder LIST_DIRECTORIES true RELATIVE "${RUN}/DeviceRoot/Internal Disk/Rotavik/Saved"
     "${RUN}/DeviceRoot/Internal Disk/Rotavik/Saved/7-6-*-@")
list(LENGTH jobFolder count)
expect_equal("job folders" "${count}" "1")
expect_saved_job("Internal Disk/Rotavik/Saved/${jobFolder}")
file(READ "${RUN}/DeviceRoot/Internal Disk/Rotavik/OperatorID.txt" operators)
expect_equal("operator list" "${operators}" "5")
expect_clean_run()
