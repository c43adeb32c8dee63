# A power cycle while a location is measured: the engine stops, the results page comes back
# and the location is still to be measured (nothing half-written is kept).
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
run_kalvenor(Kalvenor kalvenor_power_cycle.txt)
set(out "${RUN}/out")
expect_line("${out}/measuring.txt" "object=Kalvenor::DlgDataAcq" "visible")
expect_line("${out}/cycled.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_no_text("${out}/cycled.txt" "DlgDataAcq")
# Leaving asked nothing: no row was measured or skipped.
expect_line("${out}/menu.txt" "object=Kalvenor::DlgMain" "visible")
file(GLOB spectra "${RUN}/DeviceRoot/Internal Disk/Analyser/Kalv/*.tmp")
expect_equal("temporary spectra" "${spectra}" "")
