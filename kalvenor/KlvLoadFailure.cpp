/*
 * Builds and shows the message for a file a reader could not load. Result codes 2 and 3 pick the
 * other-version text, and every other code picks the unreadable text; the file's name, without its
 * folder, fills the format.
 */
#include "KlvLoadFailure.h"

#include "KlvApp.h"
#include "KlvIds.h"
#include "QXDialog.h"
#include "QXLibFileSys.h"
#include "QueryDlg.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;

namespace {

constexpr int k_nOkButton = 4;

} // namespace

QXLib::Str KlvLoadFailure::Text(int result, const QXLib::Str& path)
{
    QXLib::Str format;
    format.LoadStringW(result == 2 || result == 3 ? IDS_FILE_OTHER_VERSION : IDS_FILE_UNREADABLE);
    return QXLib::FmtStr(static_cast<const wchar_t*>(format),
                         static_cast<const wchar_t*>(QXLib::FileSys::GetFileName(path)));
}

void KlvLoadFailure::Show(int result, const QXLib::Str& path)
{
    QueryDlg query;
    query.DoModal(ToolView::GetToolView(), GetKlvApp()->GetAppName(), Text(result, path), QXDialog::k_nEmptyKeyText,
                  QXDialog::k_nEmptyKeyText, QXDialog::k_nEmptyKeyText, IDS_MESSAGE_OK, k_nOkButton);
}

} // namespace Kalvenor
