/*
 * Turns a soft-key command into a delayed button press by looking up the command's rows for the
 * current keymap in the key table.
 */
#include "QXLibLog.h"
#include "ToolDialog.h"

void ToolDialog::DispatchFunctionKey(KeyID command)
{
    const int keymap = GetKeymapType();
    for (const KeyInfo& row : GetKeyInfoMap()) {
        if (row.nKeyMap != keymap || row.nKeyID != command)
            continue;
        // Every matching row is handled; positions 0 to 5 are the unshifted buttons, so position 2
        // posts k_nFirstButtonId + 2.
        if (row.nPosition >= 0 && row.nPosition < 6)
            PostMessage(WM_COMMAND, static_cast<WPARAM>(k_nFirstButtonId + row.nPosition), 0);
        else if (row.nPosition >= k_nShiftedPosition && row.nPosition < k_nShiftedPosition + 6)
            QXLOG(2, "Can't send delayed shifted keypress for fn %d!\n", command);
        else
            QXLOG(2, "Unknown key ID %d for fn %d\n", row.nPosition, command);
    }
}
