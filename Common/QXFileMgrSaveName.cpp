// The save mode: a new name typed by the user, and the question before a file is replaced.

#include "QXFileMgr.h"

#include "AlphaNumDlg.h"
#include "QXFileMgrText.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

using namespace ToolIds;

using QXFileMgrText::LoadText;

namespace {

constexpr std::size_t k_nMaxHostNameBytes = 255;

} // namespace

int QXFileMgr::OverwriteFile(const QXLib::Str& name)
{
    const int answer = QueryDlg::MsgBoxId(IDS_OVERWRITE_QUESTION, MB_YESNO);
    FocusList();
    if (answer != IDYES)
        return 1;
    QXLib::Str path;
    GetFilePath(path, name, eCurrentFolder);
    return DoFileAction(path);
}

bool QXFileMgr::CheckNewName(const QXLib::Str& name)
{
    QXLib::Str path;
    GetFilePath(path, name, eCurrentFolder);
    const QXLib::Str fileName = m_strFilter.Find(L'*') < 0 ? name + m_strFilter : name;
    // A name is one name in this folder: no folders, no "..", nothing the device refuses, and
    // short enough for the device's paths (with their leading "\") and the host's names.
    const bool bValid = QXLib::IsValidFileName(name) && QXLib::IsValidFileName(fileName) &&
                        path.GetLength() + 1 < MAX_PATH && fileName.ToUtf8().size() <= k_nMaxHostNameBytes;
    if (!bValid) {
        QXLOG(2, L"Refused file name '%s'", static_cast<const wchar_t*>(name));
        QueryDlg::MsgBoxId(IDS_INVALID_NAME, MB_OK);
        FocusList();
    }
    return bValid;
}

void QXFileMgr::EnterNewName()
{
    QXLib::Str proposal = GetDefaultName();
    if (proposal.IsEmpty())
        proposal = MakeTimeStampName();
    QXLib::Str lastName;
    const bool bLastName = GetLastName(lastName) && !lastName.IsEmpty();

    // A refused name opens the entry again with what was typed.
    for (;;) {
        AlphaNumDlg entry;
        if (bLastName) {
            entry.SetEntryMode(AlphaNumDlg::eEntryTextWithAlternative);
            entry.SetAlternativeText(lastName);
        }
        const int answer = entry.DoModal(LoadText(IDS_FILE_NAME_PROMPT), proposal, IDS_KEY_LAST_NAME, nullptr);
        FocusList();
        if (answer != IDOK)
            return;
        const QXLib::Str text = entry.GetText();
        if (text.IsEmpty()) {
            QueryDlg::MsgBoxId(IDS_EMPTY_NAME, MB_OK);
            FocusList();
            return;
        }
        if (!CheckNewName(text)) {
            proposal = text;
            continue;
        }
        QXLib::Str path;
        GetFilePath(path, text, eCurrentFolder);
        if (!QXLib::FileSys::Exists(path))
            DoFileAction(path);
        else
            OverwriteFile(text);
        SetLastName(text);
        return;
    }
}
