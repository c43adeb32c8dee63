#pragma once
// The page program's own texts and page templates, served ahead of the shared resource data.

#include "CeTypes.h"

namespace PageProg {

// Templates.
constexpr UINT IDD_COUNTER_PAGE = 9001;
constexpr UINT IDD_QUESTION = 9002;
constexpr UINT IDD_SECOND_PAGE = 9003;
// Controls.
constexpr int IDC_PRESSES = 9101;
constexpr int IDC_ANSWER = 9102;
constexpr int IDC_QUESTION = 9201;
constexpr int IDC_TYPED = 9202;
constexpr int IDC_SECONDS = 9203;
constexpr int IDC_SECOND_TEXT = 9301;
// Soft-key labels.
constexpr UINT IDS_ASK = 9011;
constexpr UINT IDS_COUNT = 9012;
constexpr UINT IDS_NEXT = 9013;
constexpr UINT IDS_EXIT = 9014;
constexpr UINT IDS_BACK = 9015;
// Shared labels of the resource data.
constexpr UINT IDS_YES = 10084;
constexpr UINT IDS_NO = 10085;

// Loads the shared resource data, then puts the program's own texts and templates in front.
bool LoadPageProgResources();

} // namespace PageProg
