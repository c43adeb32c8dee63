# The file manager's help page in the user's language (German has a help text) and in the
# fallback (French has none, so English is shown). The language is the settings file's.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
set(settings "${RUN}/DeviceRoot/Internal Disk/System/QXSetup.xml")

function(run_help_in locale)
  if(EXISTS "${settings}")
    file(READ "${settings}" xml)
    string(REGEX REPLACE "(<ITEM Name=\"locale\" Type=\"Integer\">)[0-9]+(</ITEM>)" "\\1${locale}\\2" xml "${xml}")
    file(WRITE "${settings}" "${xml}")
  endif()
  run_pageprog(HELP "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out-${locale}" --screen-mode 2
               --script "${SCRIPTS}/toolprog_help.txt")
  expect_equal("exit code in language ${locale} (stderr: ${HELP_ERR})" "${HELP_CODE}" "0")
endfunction()

run_help_in(9)  # the first run writes the default settings
run_help_in(7)
expect_line("${RUN}/out-7/help.txt" "object=DlgHelp" "visible")
expect_line("${RUN}/out-7/help.txt" "text=\"Dateiverwaltung\\r\\n")
expect_no_text("${RUN}/out-7/closed.txt" "DlgHelp")
run_help_in(12)
expect_line("${RUN}/out-12/help.txt" "object=DlgHelp" "visible")
expect_line("${RUN}/out-12/help.txt" "text=\"File manager\\r\\n")
