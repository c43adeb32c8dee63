# Checks shared by the whole-job runs of both editions.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)

# The one results file saved in folder (a device folder under the run's root) and its CSV
# export: read back and compared, and the export's fixed lines and the measured rows checked.
function(expect_saved_job folder)
  set(root "${RUN}/DeviceRoot")
  file(GLOB saved "${root}/${folder}/*.ccr")
  list(LENGTH saved count)
  expect_equal("results files in ${folder}" "${count}" "1")
  get_filename_component(name "${saved}" NAME)
  get_filename_component(stem "${saved}" NAME_WLE)
  execute_process(COMMAND "${CHECKER}" "${root}" "${folder}/${name}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  expect_equal("read back (${out}${err})" "${code}" "0")
  file(READ "${root}/${folder}/${stem}.csv" csv)
  foreach(piece "Application,KlV\n" "User ID,5\n" "Label,Units\nVel,mm/s\n1x,mm/s\n2x,mm/s\n"
                "Location,Direction,State,Vel,,1x,,2x,,RPM\n" "\n1,Flow,Taken,User,105,m3/h,Alert\n")
    string(FIND "${csv}" "${piece}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the CSV export has no [${piece}]:\n${csv}")
    endif()
  endforeach()
  string(REGEX MATCHALL "\n[12],(Hor|Ver),Taken," taken "${csv}")
  list(LENGTH taken takenCount)
  expect_equal("measured rows in the CSV" "${takenCount}" "4")
endfunction()

# The pages of a whole job, in order; the operator page headed, the file pages with their
# status line.
function(expect_whole_job_pages out)
  expect_line("${out}/chooser.txt" "object=Kalvenor::DlgSetups" "visible")
  expect_line("${out}/chooser.txt" "id=1037" "text=\"Fire: start a job on the setup\"" "visible")
  expect_line("${out}/operator.txt" "object=Kalvenor::DlgOperatorID" "text=\"Operator ID\"" "visible")
  expect_line("${out}/results.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
  expect_line("${out}/all-done.txt" "object=Kalvenor::DlgMeasurementResults" "visible")
  expect_line("${out}/save-name.txt" "object=AlphaNumDlg" "visible")
  expect_line("${out}/saved.txt" "object=Kalvenor::DlgMain" "visible")
  expect_line("${out}/stored.txt" "object=Kalvenor::DlgViewStoredMeasurements" "visible")
  expect_line("${out}/stored.txt" "id=1037" "text=\"Fire: review the file" "visible")
  expect_line("${out}/review.txt" "object=Kalvenor::DlgReviewMeasurements" "visible")
  expect_line("${out}/review.txt" "text=\"Saved results, read only\"")
  expect_png("${out}/review.png" 640 480)
endfunction()

# A whole job logs no error (every measurement once logged a missing busy text) and leaves no
# temporary file of a write behind.
function(expect_clean_run)
  set(root "${RUN}/DeviceRoot")
  file(STRINGS "${root}/QXLog.txt" errors REGEX "^[0-9-]+ [0-9:]+ 2 ")
  if(errors)
    message(FATAL_ERROR "errors logged by a whole job:\n${errors}")
  endif()
  file(GLOB_RECURSE partials "${root}/*.partial")
  if(partials)
    message(FATAL_ERROR "temporary files left: ${partials}")
  endif()
endfunction()
