# An automatic tachometer trigger (speed measurement on, trigger set-up automatic, as the
# settings file holds them): the location is measured and graded as without a trigger, and
# the settings were taken (the store reports no value it could not use).
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
function(prepare_device_root root)
  file(WRITE "${root}/Internal Disk/System/QXSetup.xml"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SETUP>\n"
    "  <ITEM Name=\"SpeedMeas\" Type=\"Enum\">hz</ITEM>\n"
    "  <ITEM Name=\"TriggerSetup\" Type=\"Enum\">automatic</ITEM>\n"
    "</SETUP>\n")
endfunction()
run_kalvenor(Kalvenor kalvenor_trigger.txt PREPARE prepare_device_root)
set(out "${RUN}/out")
expect_line("${out}/measured.txt" "object=DlgMeasurementResults" "visible")
expect_no_text("${out}/measured.txt" "DlgDataAcq")
expect_spectrum(010000.tmp FALSE)
expect_spectrum(010100.tmp TRUE)
expect_spectrum(010200.tmp TRUE)
if(EXISTS "${RUN}/DeviceRoot/QXLog.txt")
  expect_no_text("${RUN}/DeviceRoot/QXLog.txt" "Cannot set")
  expect_no_text("${RUN}/DeviceRoot/QXLog.txt" "fMax")
  expect_no_text("${RUN}/DeviceRoot/QXLog.txt" "Timed out")
  expect_no_text("${RUN}/DeviceRoot/QXLog.txt" "missing")
endif()
