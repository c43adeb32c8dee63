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

# A missing script and an unknown host option.
run_pageprog(MISSING ${common} --script "${RUN}/no-such-script.txt")
expect_failed_run(MISSING 2 "cannot read the script")
run_pageprog(OPTION ${common} --colour blue)
expect_failed_run(OPTION 2 "unknown host option --colour")

# A malformed scenario of the simulated instrument stops the run before the program starts.
file(WRITE "${RUN}/bad-scenario.txt" "rpm = fast\n")
run_pageprog(SCENARIO ${common} --scenario "${RUN}/bad-scenario.txt" --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_failed_run(SCENARIO 2 "bad-scenario.txt line 1: rpm needs a number")
