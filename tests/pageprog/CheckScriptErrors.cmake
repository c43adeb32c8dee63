# Script mistakes stop the run with a clear message and a non-zero exit; nothing reports success.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")
set(common "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out")

# An unknown command: refused before the program starts, naming the line and the command.
run_pageprog(BAD ${common} --script "${SCRIPTS}/pageprog_unknown_command.txt")
expect_failed_run(BAD 2 "pageprog_unknown_command.txt: line 3: unknown command \"kye\"")
if(EXISTS "${RUN}/DeviceRoot")
  message(FATAL_ERROR "the program ran although its script was bad")
endif()

# The program ends before the script: the run fails and names the command left over.
run_pageprog(EARLY ${common} --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(EARLY 3 "not run: line 3 (tree never.txt)")

# The script ends while a dialog is open: the run fails and names the dialog.
run_pageprog(OPEN ${common} --script "${SCRIPTS}/pageprog_ends_in_dialog.txt")
expect_failed_run(OPEN 5 "the script ended while a dialog was still open")

# A missing script (with the reason) and an unknown host option.
run_pageprog(MISSING ${common} --script "${RUN}/no-such-script.txt")
expect_failed_run(MISSING 2 "cannot read the script: No such file or directory")
run_pageprog(OPTION ${common} --colour blue)
expect_failed_run(OPTION 2 "unknown host option --colour")

# A malformed scenario of the simulated instrument stops the run before the program starts,
# and leaves neither the device root nor the output folder it made; a line without "=" is
# quoted in the message.
file(WRITE "${RUN}/bad-scenario.txt" "rpm = fast\n")
run_pageprog(SCENARIO "${PROGRAM}" --device-root "${RUN}/ScenarioRoot" --out "${RUN}/scenario-out"
             --scenario "${RUN}/bad-scenario.txt" --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(SCENARIO 2 "bad-scenario.txt line 1: rpm needs a number")
foreach(left "${RUN}/ScenarioRoot" "${RUN}/scenario-out")
  if(EXISTS "${left}")
    message(FATAL_ERROR "a run stopped by its scenario left ${left} behind")
  endif()
endforeach()
string(ASCII 239 187 191 byteOrderMark)
file(WRITE "${RUN}/no-equals.txt" "${byteOrderMark}# a scenario\nrpm 1500\n")
run_pageprog(NOEQUALS ${common} --scenario "${RUN}/no-equals.txt" --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(NOEQUALS 2 "no-equals.txt line 2: \"rpm 1500\" is not \"key = value\"")

# A window without a display: refused, and nothing left behind either.
run_pageprog(NODISPLAY ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
             "${PROGRAM}" --device-root "${RUN}/WindowRoot" --window --quit-after 500)
expect_equal("exit code of a window without a display (${NODISPLAY_ERR})" "${NODISPLAY_CODE}" "2")
if(EXISTS "${RUN}/WindowRoot")
  message(FATAL_ERROR "a window that could not open left its device root behind")
endif()

# A device root that is a file: the reason is given and no output folder is left behind.
file(WRITE "${RUN}/RootFile" "not a folder")
run_pageprog(ROOTFILE "${PROGRAM}" --device-root "${RUN}/RootFile" --out "${RUN}/root-out"
             --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(ROOTFILE 2 "as the device root: it is a file, not a folder")
if(EXISTS "${RUN}/root-out")
  message(FATAL_ERROR "a run that could not start left its output folder")
endif()

# Broken resource data: the run fails naming the file, and leaves no half-written device root.
file(MAKE_DIRECTORY "${RUN}/res/common")
file(WRITE "${RUN}/res/common/strings_9.txt" "1\tOne\nten\tTen\n")
run_pageprog(RES "${PROGRAM}" --device-root "${RUN}/ResRoot" --resources "${RUN}/res" --out "${RUN}/res-out"
             --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(RES 2 "common/strings_9.txt: line 2: id \"ten\"")
if(EXISTS "${RUN}/ResRoot")
  message(FATAL_ERROR "a failed resource install left the device root behind")
endif()
