/*
 * Sets the off-route or MemDB flag when a command-line word matches case-insensitively. A null
 * word counts as empty, and the flag and last markers are only logged.
 */
#include "ToolAppCommandLineInfo.h"

#include "QXLibLog.h"
#include "QXLibStr.h"

void ToolAppCommandLineInfo::ParseParam(const TCHAR* param, BOOL isFlag, BOOL isLast)
{
    const QXLib::Str word(param ? param : L"");
    QXLOG(0, L"Parsing command-line parameter: %s, IsFlag:%d, IsLast:%d", static_cast<const wchar_t*>(word), isFlag, isLast);
    if (word.CompareIC(L"Offroute") == 0) {
        QXLOG(0, "Off-route mode detected");
        m_bOffRoute = true;
    }
    if (word.CompareIC(L"MemDB") == 0)
        m_bMemDB = true;
}
