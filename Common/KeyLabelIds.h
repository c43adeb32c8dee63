#pragma once
// String ids of the soft-key labels that the message box and the text entry share; the texts
// come from the program's resource library.

#include "CeTypes.h"

namespace KeyLabelIds {

constexpr UINT k_nYes = 10084;
constexpr UINT k_nNo = 10085;
constexpr UINT k_nOk = 10086;
constexpr UINT k_nAbort = 10087;
constexpr UINT k_nRetry = 10088;
constexpr UINT k_nIgnore = 10089;
constexpr UINT k_nClear = 10090;
constexpr UINT k_nBackspace = 10091;
constexpr UINT k_nCancel = 10099;

} // namespace KeyLabelIds
