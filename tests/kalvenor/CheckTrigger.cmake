# An automatic tachometer trigger (speed measurement on, trigger set-up automatic, as the
# settings file holds them): the location is measured and graded as without a trigger, and
# the settings were taken (the store reports no value it could not use). Story
# "trigger_no_tacho": the tachometer is flat, so the fixed level is set instead.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
set(scenario "${MACHINE}")
if(STORY STREQUAL "trigger_no_tacho")
  file(READ "${MACHINE}" machine)
  set(scenario "${RUN}.scenario.txt")
  file(WRITE "${scenario}" "${machine}\nfault.no_tacho = 1\n")
endif()
function(prepare_device_root root)
  file(WRITE "${root}/Internal Disk/System/QXSetup.xml"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SETUP>\n"
    "  <ITEM Name=\"SpeedMeas\" Type=\"Enum\">hz</ITEM>\n"
    "  <ITEM Name=\"TriggerSetup\" Type=\"Enum\">automatic</ITEM>\n"
    "</SETUP>\n")
endfunction()
run_kalvenor(Kalvenor kalvenor_trigger.txt PREPARE prepare_device_root SCENARIO "${scenario}")
set(out "${RUN}/out")
expect_line("${out}/measured.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
expect_no_text("${out}/measured.txt" "DlgDataAcq")
expect_spectrum(010000.tmp FALSE)
expect_spectrum(010100.tmp TRUE)
expect_spectrum(010200.tmp TRUE)
set(log "${RUN}/DeviceRoot/QXLog.txt")
if(NOT EXISTS "${log}")
  file(WRITE "${log}" "")
endif()
expect_no_text("${log}" "Cannot set")
expect_no_text("${log}" "Timed out")
expect_no_text("${log}" "missing")
if(STORY STREQUAL "trigger_no_tacho")
  expect_line("${log}" "fMax = 0.000000 <= fMin 0.000000")
else()
  expect_no_text("${log}" "fMax")
endif()
