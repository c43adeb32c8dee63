// Copying to a card and deleting, for the selected entry or everything in the folder.

#include "QXFileMgr.h"

#include "AutoPatienceDlg.h"
#include "QXFileMgrText.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

using namespace ToolIds;

using QXFileMgrText::FirstName;
using QXFileMgrText::LoadText;

namespace {

// Fills the query buttons that the card question does not use.
constexpr UINT k_nNoButton = QXDialog::k_nEmptyKeyText;
// The delay given to each patience dialog here, in milliseconds.
constexpr DWORD k_nBusyDelayMs = 2000;

// The answers of the card question and the kinds of "delete all".
enum CardAnswer { eAnswerStorageCard = 2, eAnswerSdCard = 3 };
// ChooseDeleteAllKind takes the query's answer as the kind itself, so these values must stay in
// line with the order of its buttons. Cancel gives eKindNone, and answers 2–4 give files, folders
// and both.
enum DeleteKind { eKindNone = 1, eKindFiles = 2, eKindFolders = 3, eKindBoth = 4 };

// True only for Yes; any other answer counts as no.
bool AskYes(UINT questionId) { return QueryDlg::MsgBoxId(questionId, MB_YESNO) == IDYES; }

void Report(UINT textId) { QueryDlg::MsgBoxId(textId, MB_OK); }

// Whether inner is folder itself or lies inside it (case ignored, whole names).
bool IsSameOrInside(const QXLib::Str& folder, const QXLib::Str& inner)
{
    // Outer backslashes are trimmed from both sides before they are compared.
    QXLib::Str a = folder;
    QXLib::Str b = inner;
    a.Trim(L"\\");
    b.Trim(L"\\");
    if (b.GetLength() < a.GetLength() || b.Left(a.GetLength()).CompareIC(a) != 0)
        return false;
    // For folder "A\B": "A\B" and "A\B\C" are true, "A\BC" is false.
    return b.GetLength() == a.GetLength() || b[a.GetLength()] == L'\\';
}

} // namespace

int QXFileMgr::CopySelected()
{
    // TakeSelection also sets m_nSelected, which CopyToCard reads for the entry to copy.
    const Entry* entry = GetEntry(TakeSelection());
    if (!entry)
        return 0;
    QXLib::Str path;
    GetItemPath(path, entry->strName, eCurrentFolder);
    if (!CanCopy(path))
        return 0;

    AutoPatienceDlg busy(this, IDS_KEY_COPY, k_nBusyDelayMs);
    int result = 0;
    const QXLib::Str storageCard = GetStorageCardName();
    const QXLib::Str sdCard = GetSdCardName();
    const bool bStorageCard = IsCardPresent(storageCard);
    const bool bSdCard = IsCardPresent(sdCard);
    // With one card present the question is skipped; only when both are present must the user
    // choose.
    if (!bStorageCard && !bSdCard) {
        Report(IDS_NO_CARD);
    } else if (bStorageCard && !bSdCard) {
        result = CopyToCard(storageCard);
    } else if (!bStorageCard) {
        result = CopyToCard(sdCard);
    } else {
        QueryDlg query;
        const int answer = query.DoCustomQuery(nullptr, IDS_CARD_QUESTION_TITLE, IDS_CARD_QUESTION, k_nNoButton,
                                               IDS_COPY_STORAGE_CARD, IDS_SD_CARD, k_nNoButton, eAnswerStorageCard);
        // Only a chosen card is copied to; a cancelled question copies nothing.
        if (answer == eAnswerStorageCard)
            result = CopyToCard(storageCard);
        else if (answer == eAnswerSdCard)
            result = CopyToCard(sdCard);
    }
    // This runs on every path, including no card and a cancelled question.
    busy.StopAndRestoreFocus();
    FocusList();
    return result;
}

int QXFileMgr::CopyToCard(const QXLib::Str& cardName)
{
    // Only the first segment of the copy root is replaced, and deeper m_copyFolder levels stay.
    // With root "X\Tool" and card "Y", a copy from "Tool\Sub" goes to "Y\Tool\Sub".
    QXLib::Str rest = m_copyFolder.front();
    const int slash = rest.Find(L'\\');
    rest = slash < 0 ? QXLib::Str() : rest.Mid(slash + 1);
    m_copyFolder.front() = rest.IsEmpty() ? cardName : cardName + L"\\" + rest;

    // Never copy from a card onto itself: clearing it would erase the source.
    QXLib::Str source;
    GetFolderPath(source, eCurrentFolder);
    // This compares the source's first segment with the card name, case ignored.
    if (FirstName(source).CompareIC(cardName) == 0) {
        QXLOG(2, L"Refused copy from '%s' onto its own card", static_cast<const wchar_t*>(source));
        Report(IDS_COPY_FAILED);
        return 0;
    }

    const Entry* entry = GetEntry(m_nSelected);
    if (!entry)
        return 0;
    const Entry chosen = *entry;
    int result = 0;
    switch (chosen.eKind) {
    case eEntryFolder:
        result = CopyFolder(chosen.strName, true);
        break;
    case eEntryAll: {
        // Declining the clear still copies. Only a clear that was accepted and then failed stops
        // the copy.
        const bool bCleared = AskYes(IDS_CLEAR_CARD_QUESTION) ? ClearDestination() : true;
        if (bCleared)
            result = CopyAll();
        break;
    }
    case eEntryPlain:
    case eEntryData:
        result = CopyFile(chosen.strName, true);
        break;
    default:
        return 0;
    }
    // A failure that the copy methods already reported, such as lack of space, is followed by this
    // message as well.
    if (result == 0)
        Report(IDS_COPY_FAILED);
    return result;
}

int QXFileMgr::CopyFile(const QXLib::Str& name, bool bCheckSpace)
{
    QXLib::Str source, destination, destinationFolder;
    GetItemPath(source, name, eCurrentFolder);
    GetItemPath(destination, name, eCopyDestination);
    GetFolderPath(destinationFolder, eCopyDestination);
    // The file's size is checked against the free space of the whole card. CopyAll passes false
    // because it has already checked the folder as a whole.
    if (bCheckSpace && DestinationFreeBytes() < QXLib::FileSys::GetFileSize(source)) {
        Report(IDS_NO_SPACE_ON_CARD);
        FocusList();
        return 0;
    }
    // Missing levels of the destination folder are created first; if any cannot be made, nothing
    // is copied.
    if (!CreateFolderPath(destinationFolder))
        return 0;
    return QXLib::FileSys::Copy(QXLib::Str(L"\\") + source, QXLib::Str(L"\\") + destination, 0) ? 1 : 0;
}

int QXFileMgr::CopyFolder(const QXLib::Str& name, bool bCheckSpace)
{
    QXLib::Str source, destination;
    GetItemPath(source, name, eCurrentFolder);
    GetItemPath(destination, name, eCopyDestination);
    // The check uses the recursive size of the source folder.
    if (bCheckSpace && DestinationFreeBytes() < FolderSize(source, true)) {
        Report(IDS_NO_SPACE_ON_CARD);
        FocusList();
        return 0;
    }
    // The destination here includes the folder's own name, so that folder is created before its
    // contents are copied into it.
    if (!CreateFolderPath(destination))
        return 0;
    return CopyFolderTree(source, destination, true) ? 1 : 0;
}

int QXFileMgr::CopyAll()
{
    QXLib::Str folder;
    GetFolderPath(folder, eCurrentFolder);
    // One check covers the whole folder tree. Storage, new and all entries are never copied, since
    // only the kinds below are walked.
    if (DestinationFreeBytes() < FolderSize(folder, true)) {
        Report(IDS_NO_SPACE_ON_CARD);
        FocusList();
        return 0;
    }
    const std::vector<Entry> entries = m_entries; // copies do not change the list
    bool bFailed = false;
    // Each group stops at its first failure; the other groups are still copied.
    for (EntryKind kind : {eEntryFolder, eEntryPlain, eEntryData}) {
        for (const Entry& entry : entries) {
            if (entry.eKind != kind)
                continue;
            const int copied = kind == eEntryFolder ? CopyFolder(entry.strName, false) : CopyFile(entry.strName, false);
            if (!copied) {
                const QXLib::Str format = LoadText(IDS_ENTRY_NOT_COPIED);
                QueryDlg::MsgBox(QXLib::FmtStr(static_cast<const wchar_t*>(format), static_cast<const wchar_t*>(entry.strText)), MB_OK);
                bFailed = true;
                break;
            }
        }
    }
    if (!bFailed)
        Report(IDS_ALL_COPIED);
    return bFailed ? 0 : 1;
}

bool QXFileMgr::ClearDestination()
{
    QXLib::Str destination;
    GetFolderPath(destination, eCopyDestination);
    // This empties the card's root, not just the tool folder. DeleteFolderTree removes only what
    // lies inside, so the root itself stays.
    return DeleteFolderTree(FirstName(destination), true);
}

std::uint64_t QXFileMgr::DestinationFreeBytes()
{
    QXLib::Str destination;
    GetFolderPath(destination, eCopyDestination);
    // The card's root; a card that cannot tell counts as full.
    return QXLib::FileSys::GetFreeBytes(QXLib::Str(L"\\") + FirstName(destination));
}

std::uint64_t QXFileMgr::FolderSize(const QXLib::Str& path, bool bRecursive)
{
    // Paths come without their leading backslash, and this method adds one for the search only.
    // With bRecursive false, only the files directly inside are counted.
    std::uint64_t total = 0;
    const QXLib::Str folder = QXLib::Str(L"\\") + path;
    const QXLib::Array<QXLib::FileInf> entries = QXLib::FileFind::Find(QXLib::FileSys::Join(folder, L"*.*"));
    for (int i = 0; i < entries.GetNumElements(); ++i) {
        const QXLib::FileInf& entry = entries[i];
        if (!entry.IsFolder())
            total += entry.m_nSize;
        else if (bRecursive)
            total += FolderSize(QXLib::FileSys::Join(path, entry.GetName()), true);
    }
    return total;
}

// The path is built one level at a time: "A\B\C" tries "\A", then "\A\B", then "\A\B\C". Existing
// levels are skipped, the first failure stops it, and an empty path succeeds.
bool QXFileMgr::CreateFolderPath(const QXLib::Str& path)
{
    QXLib::Str prefix;
    QXLib::Str rest = path;
    rest.Trim(L"\\");
    int start = 0;
    while (start < rest.GetLength()) {
        int end = rest.Find(L'\\', start);
        if (end < 0)
            end = rest.GetLength();
        prefix = QXLib::Str(L"\\") + rest.Left(end);
        if (!QXLib::FileSys::IsFolder(prefix) && !QXLib::FileSys::CreateFolder(prefix))
            return false;
        start = end + 1;
    }
    return true;
}

bool QXFileMgr::CopyFolderTree(const QXLib::Str& source, const QXLib::Str& destination, bool bRecursive)
{
    // A copy into its own inside would never end.
    if (IsSameOrInside(source, destination)) {
        QXLOG(2, L"Refused copy of '%s' into itself", static_cast<const wchar_t*>(source));
        return false;
    }
    // The recursion passes the paths without a backslash, and this level adds one for the
    // file-system calls.
    const QXLib::Str from = QXLib::Str(L"\\") + source;
    const QXLib::Str to = QXLib::Str(L"\\") + destination;
    const QXLib::Array<QXLib::FileInf> entries = QXLib::FileFind::Find(QXLib::FileSys::Join(from, L"*.*"));
    for (int i = 0; i < entries.GetNumElements(); ++i) {
        const QXLib::FileInf& entry = entries[i];
        const QXLib::Str name = entry.GetName();
        if (!entry.IsFolder()) {
            // The first failure ends the copy, and whatever was copied so far stays on the card.
            if (!QXLib::FileSys::Copy(QXLib::FileSys::Join(from, name), QXLib::FileSys::Join(to, name), 0))
                return false;
        } else if (bRecursive) {
            // Each sub-folder is created in the destination before its own contents are copied
            // into it.
            if (!QXLib::FileSys::CreateFolder(QXLib::FileSys::Join(to, name)) ||
                !CopyFolderTree(QXLib::FileSys::Join(source, name), QXLib::FileSys::Join(destination, name), true))
                return false;
        }
    }
    return true;
}

bool QXFileMgr::DeleteFolderTree(const QXLib::Str& path, bool bRecursive)
{
    // Only the contents are removed, and path itself is kept. Callers that want it gone delete it
    // afterwards. The first failure stops the walk.
    const QXLib::Str folder = QXLib::Str(L"\\") + path;
    const QXLib::Array<QXLib::FileInf> entries = QXLib::FileFind::Find(QXLib::FileSys::Join(folder, L"*.*"));
    for (int i = 0; i < entries.GetNumElements(); ++i) {
        const QXLib::FileInf& entry = entries[i];
        const QXLib::Str inner = QXLib::FileSys::Join(path, entry.GetName());
        if (!entry.IsFolder()) {
            if (!QXLib::FileSys::DeleteFile(QXLib::Str(L"\\") + inner))
                return false;
        } else if (bRecursive) {
            // A sub-folder is emptied before it is deleted itself.
            if (!DeleteFolderTree(inner, true) || !QXLib::FileSys::DeleteFolder(QXLib::Str(L"\\") + inner, false))
                return false;
        }
    }
    return true;
}

bool QXFileMgr::DeleteFolder(const QXLib::Str& name)
{
    QXLib::Str path;
    GetItemPath(path, name, eCurrentFolder);
    // The folder is deleted only once its contents are gone.
    return DeleteFolderTree(path, true) && QXLib::FileSys::DeleteFolder(QXLib::Str(L"\\") + path, false);
}

bool QXFileMgr::DeleteFile(const QXLib::Str& name, bool bBulk)
{
    QXLib::Str path;
    GetItemPath(path, name, eCurrentFolder);
    // This goes through the virtual DeletePath with the bulk flag, so a concrete page can handle
    // bulk deletes differently.
    return DeletePath(QXLib::Str(L"\\") + path, bBulk);
}

int QXFileMgr::DeleteSelected()
{
    const Entry* entry = GetEntry(TakeSelection());
    if (!entry) {
        FocusList();
        return 0;
    }
    const Entry chosen = *entry;
    // The list is refreshed whenever the user said yes, even if the delete failed.
    bool bAsked = false;
    int result = 0;
    switch (chosen.eKind) {
    case eEntryFolder:
        if ((bAsked = AskYes(IDS_DELETE_FOLDER_QUESTION)))
            result = DeleteFolder(chosen.strName) ? 1 : 0;
        break;
    case eEntryAll: {
        const int kind = ChooseDeleteAllKind();
        const UINT question = kind == eKindFiles     ? IDS_DELETE_FILES_QUESTION
                              : kind == eKindFolders ? IDS_DELETE_FOLDERS_QUESTION
                              : kind == eKindBoth    ? IDS_DELETE_BOTH_QUESTION
                                                     : 0;
        // When there is nothing to delete or the user cancelled, no question is asked and nothing
        // is deleted.
        if (question != 0 && (bAsked = AskYes(question)))
            result = DeleteAll(kind) ? 1 : 0;
        break;
    }
    case eEntryPlain:
    case eEntryData:
        if ((bAsked = AskYes(IDS_DELETE_FILE_QUESTION)))
            result = DeleteFile(chosen.strName, false) ? 1 : 0;
        break;
    // New and storage entries are never deleted.
    default:
        break;
    }
    if (bAsked)
        RefreshList();
    FocusList();
    return result;
}

int QXFileMgr::ChooseDeleteAllKind()
{
    // The counts come from the current list. The user is asked only when there are both files and
    // folders.
    const bool bFolders = CountEntries(eEntryFolder) > 0;
    const bool bFiles = CountEntries(eEntryPlain) + CountEntries(eEntryData) > 0;
    if (bFiles && !bFolders)
        return eKindFiles;
    if (bFolders && !bFiles)
        return eKindFolders;
    if (!bFolders && !bFiles)
        return eKindNone;
    QueryDlg query;
    const int answer = query.DoCustomQuery(nullptr, IDS_KIND_QUESTION_TITLE, IDS_KIND_QUESTION, IDS_KEY_CANCEL,
                                           IDS_KIND_FILES, IDS_KIND_FOLDERS, IDS_KIND_BOTH, 1);
    // Any answer outside 1..4 is treated as none.
    return answer >= eKindNone && answer <= eKindBoth ? answer : eKindNone;
}

bool QXFileMgr::DeleteAll(int kind)
{
    AutoPatienceDlg busy(this, IDS_DELETING, k_nBusyDelayMs);
    // The loop walks a copy of the list taken before any delete.
    const std::vector<Entry> entries = m_entries;
    bool bOk = true;
    for (const Entry& entry : entries) {
        const bool bFolder = entry.eKind == eEntryFolder;
        const bool bFile = entry.eKind == eEntryPlain || entry.eKind == eEntryData;
        // The delete is written before "&& bOk", so it still runs after an earlier failure. Every
        // matching entry is tried, and bOk ends false if any of them failed.
        if (bFolder && (kind == eKindFolders || kind == eKindBoth))
            bOk = DeleteFolder(entry.strName) && bOk;
        else if (bFile && (kind == eKindFiles || kind == eKindBoth))
            bOk = DeleteFile(entry.strName, true) && bOk;
    }
    busy.StopAndRestoreFocus();
    return bOk;
}
