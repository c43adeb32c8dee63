// The save mode: a new name typed by the user, and the question before a file is replaced.

#include "QXFileMgr.h"

#include "AlphaNumDlg.h"
#include "QXFileMgrText.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"

using QXFileMgrText::LoadText;

namespace {

constexpr UINT k_nNamePrompt = 10052;
constexpr UINT k_nOverwriteQuestion = 10053;
constexpr UINT k_nEmptyName = 10060;
constexpr UINT k_nLastNameKeyLabel = 10283;
constexpr UINT k_nInvalidName = 10331; // the name holds a folder, a reserved character or is too long
constexpr std::size_t k_nMaxHostNameBytes = 255;

} // namespace

int QXFileMgr::OverwriteFile(const QXLib::Str& name)
{
    const int answer = QueryDlg::MsgBoxId(k_nOverwriteQuestion, MB_YESNO);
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
        QueryDlg::MsgBoxId(k_nInvalidName, MB_OK);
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
        const int answer = entry.DoModal(LoadText(k_nNamePrompt), proposal, k_nLastNameKeyLabel, nullptr);
        FocusList();
        if (answer != IDOK)
            return;
        const QXLib::Str text = entry.GetText();
        if (text.IsEmpty()) {
            QueryDlg::MsgBoxId(k_nEmptyName, MB_OK);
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
