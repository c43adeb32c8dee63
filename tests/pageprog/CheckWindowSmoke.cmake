# The window opens under a virtual X server, shows the page and takes a key typed as a PC key.
# Skipped (the test looks for "SKIP:") when this build has no window or the machine has no xvfb-run.
include(${CMAKE_CURRENT_LIST_DIR}/CheckSupport.cmake)
if(NOT HAS_WINDOW)
  message("SKIP: this build has no window (SDL2 not found)")
  return()
endif()
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIP: xvfb-run is not installed")
  return()
endif()
fresh_folder("${RUN}")
# The D-Bus library that SDL2 starts for its keyboard keeps its data to the end of the process,
# which a leak-checking build would report; the headless runs check this program's own leaks.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
run_pageprog(WIN "${XVFB_RUN}" -a -s "-screen 0 800x600x24"
             "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 1 --scale 2
             --window --script "${SCRIPTS}/pageprog_window_smoke.txt")
expect_equal("exit code (stderr: ${WIN_ERR})" "${WIN_CODE}" "0")
expect_line("${RUN}/out/window-before.txt" "text=\"Presses: 0\"")
expect_line("${RUN}/out/window-after.txt" "text=\"Presses: 1\"")
# The window's own picture: the 240 x 320 screen at scale 2.
expect_png("${RUN}/out/window.png" 480 640)

# Without a script the window ends itself after the time asked for.
run_pageprog(QUIT "${XVFB_RUN}" -a "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --quit-after 500)
expect_equal("exit code of a timed window run (stderr: ${QUIT_ERR})" "${QUIT_CODE}" "0")

# No display at all: a clear refusal and a non-zero exit, never a silent wait or a false success.
run_pageprog(NODISPLAY ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
             "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --quit-after 500)
expect_failed_run(NODISPLAY 2 "cannot open a window: no display")

# The default scale fits the screen: 2 does not fit 800 x 600 for the 640 x 480 screen.
run_pageprog(FIT "${XVFB_RUN}" -a -s "-screen 0 800x600x24"
             "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/fit" --screen-mode 2
             --window --script "${SCRIPTS}/pageprog_window_smoke.txt")
expect_equal("exit code of the fitted window (stderr: ${FIT_ERR})" "${FIT_CODE}" "0")
expect_png("${RUN}/fit/window.png" 640 480)
