#pragma once
// The command line of a tool: only the words "Offroute" and "MemDB" (any case, plain or as a
// flag) mean anything. The class library's own parsing is not used, so a word never names a
// file to open and never changes the shell command.

#include "CWinApp.h"

class ToolAppCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* param, BOOL isFlag, BOOL isLast) override;

    bool IsOffRoute() const { return m_bOffRoute; }
    bool IsMemDB() const { return m_bMemDB; }

private:
    bool m_bOffRoute = false;
    bool m_bMemDB = false;
};
