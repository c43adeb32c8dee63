# Script mistakes stop the run with a clear message and a non-zero exit; nothing reports success.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
fresh_folder("${RUN}")

# An unknown command: refused before the program starts, naming the line and the command.
run_pageprog(BAD "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out"
             --script "${SCRIPTS}/pageprog_unknown_command.txt")
expect_equal("exit code of an unknown command" "${BAD_CODE}" "2")
string(FIND "${BAD_ERR}" "pageprog_unknown_command.txt: line 3: unknown command \"kye\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "unclear message for an unknown command: ${BAD_ERR}")
endif()
if(EXISTS "${RUN}/DeviceRoot")
  message(FATAL_ERROR "the program ran although its script was bad")
endif()

# The program ends before the script: the run fails and names the command left over.
run_pageprog(EARLY "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out"
             --script "${SCRIPTS}/pageprog_ends_early.txt")
expect_equal("exit code of a script the program did not finish" "${EARLY_CODE}" "3")
string(FIND "${EARLY_ERR}" "not run: line 3 (tree never.txt)" at)
if(at EQUAL -1)
  message(FATAL_ERROR "unclear message for a script left over: ${EARLY_ERR}")
endif()

# A missing script and an unknown host option.
run_pageprog(MISSING "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --script "${RUN}/no-such-script.txt")
expect_equal("exit code of a missing script" "${MISSING_CODE}" "2")
run_pageprog(OPTION "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --colour blue)
expect_equal("exit code of an unknown option" "${OPTION_CODE}" "2")
string(FIND "${OPTION_ERR}" "unknown host option --colour" at)
if(at EQUAL -1)
  message(FATAL_ERROR "unclear message for an unknown option: ${OPTION_ERR}")
endif()
