# The tool program's file manager driven headless: the tree dumps show the list (the line under
# it names the entries, the selected one in brackets) and the dialogs over it; the files on the
# device root show what was saved, kept and deleted.
include(${CMAKE_CURRENT_LIST_DIR}/../pageprog/CheckSupport.cmake)
fresh_folder("${RUN}")
set(data "${RUN}/DeviceRoot/Internal Disk/FRF")
file(WRITE "${data}/Old/x.tpd" "an older data file\n")
run_pageprog(RUN "${PROGRAM}" --device-root "${RUN}/DeviceRoot" --out "${RUN}/out" --screen-mode 2
             --script "${SCRIPTS}/toolprog_files.txt")
expect_equal("exit code (stderr: ${RUN_ERR})" "${RUN_CODE}" "0")
set(out "${RUN}/out")

# The page lists the data folder: the new-file entry, the all entry, the card and the folder.
expect_line("${out}/files.txt" "object=ToolProg::DlgToolFiles" "text=\"Save data\"" "visible")
expect_line("${out}/files.txt" "text=\"Entries: [<New file>] | <All> | Storage Card | Old\"")

# Saved under the name typed by multi-tap after the proposed "P".
expect_line("${out}/naming.txt" "object=AlphaNumDlg" "text=\"File name:\"")
expect_line("${out}/naming.txt" "object=AlphaNumDlg::AlphaNumEdit" "text=\"Pump1\"")
expect_line("${out}/saved.txt" "text=\"Entries: [<New file>] | <All> | Storage Card | Old | Pump1\"")

# Fire on the saved file asks before replacing it; No keeps it, Yes replaces it. The file was
# written twice only: the first save and the replacement.
expect_line("${out}/overwrite.txt" "object=QueryDlg" "visible")
expect_line("${out}/overwrite.txt" "text=\"The file exists. Overwrite it?\"")
expect_line("${out}/overwrite.txt" "text=\"Entries: <New file> | <All> | Storage Card | Old | [Pump1]\"")
expect_png("${out}/overwrite.png" 640 480)
expect_no_text("${out}/kept.txt" "QueryDlg")
expect_no_text("${out}/replaced.txt" "QueryDlg")
file(READ "${data}/Pump1.tpd" saved LIMIT 22)
expect_equal("first line of the saved file" "${saved}" "ToolProg data, save 2\n")

# The card's folder is browsed, and Up comes back.
expect_line("${out}/card.txt" "text=\"Entries: [<New file>]\"")

# Copy all: the erase question comes first; the card is taken out before the answer, so the
# copy reports its failure and nothing is lost.
expect_line("${out}/erase.txt" "text=\"Erase everything on the card first? This also removes the folders of other tools.\"")
expect_line("${out}/erase.txt" "text=\"Entries: <New file> | [<All>] | Storage Card | Old | Pump1\"")
expect_line("${out}/copyfailed.txt" "object=QueryDlg" "visible")
expect_line("${out}/copyfailed2.txt" "text=\"The copy failed.\"")
expect_png("${out}/copyfailed.png" 640 480)
if(EXISTS "${RUN}/DeviceRoot/Storage Card")
  message(FATAL_ERROR "the removed card came back")
endif()

# Delete all of one kind: the folder holds files and folders, so the kind is asked; Folders
# removes "Old" and keeps the file.
expect_line("${out}/kind.txt" "text=\"Delete which entries?\"")
expect_line("${out}/kind.txt" "BUTTON" "text=\"Folders\"" "visible")
expect_line("${out}/deleting.txt" "text=\"Delete all folders here?\"")
expect_line("${out}/deleted.txt" "text=\"Entries: <New file> | <All> | [Pump1]\"")
if(EXISTS "${data}/Old" OR NOT EXISTS "${data}/Pump1.tpd")
  message(FATAL_ERROR "delete all folders: Old should be gone and Pump1.tpd kept")
endif()

# Help in the user's language (English here).
expect_line("${out}/help.txt" "object=DlgHelp" "visible")
expect_line("${out}/help.txt" "text=\"File manager\\r\\n")

file(READ "${RUN}/DeviceRoot/QXLog.txt" log)
string(FIND "${log}" "Memory leak" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the log reports leaks:\n${log}")
endif()
