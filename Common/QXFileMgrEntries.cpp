// The entries of the page: reading the folder shown and filling the list.

#include "QXFileMgr.h"

#include <algorithm>

#include "QXFileMgrText.h"
#include "QXLibFileSys.h"
#include "QXMtCsv.h"
#include "ToolStringIds.h"

using namespace ToolIds;

using QXFileMgrText::LoadText;

namespace {

constexpr COLORREF k_crWhite = 0xFFFFFF;
constexpr int k_nIconSpacingX = 68;
constexpr int k_nIconSpacingY = 86;

// Images of the entries.
enum Image { eImageSpecial = 0, eImageFolder = 1, eImagePlain = 2, eImageData = 3 };

// Returns true only when text is strictly longer than ending, so a file named just ".csv" fails a
// ".csv" filter; this keeps the shown name that ReadFolder cuts from it nonempty. Example:
// "run1.CSV" against ".csv" compares the last 4 characters ignoring case and passes.
bool EndsWithIC(const QXLib::Str& text, const QXLib::Str& ending)
{
    return text.GetLength() > ending.GetLength() && text.Right(ending.GetLength()).CompareIC(ending) == 0;
}

} // namespace

bool QXFileMgr::IsDataFile(const QXLib::Str& folder, const WIN32_FIND_DATA& entry)
{
    // The two 32-bit halves of the size are joined into one 64-bit count of bytes.
    const std::uint64_t size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    // The range excludes its lower bound and includes its upper one: a file of exactly
    // m_nDataSizeMin bytes is plain, not data.
    if (size <= m_nDataSizeMin || size > m_nDataSizeMax)
        return false;
    const QXLib::Str path = QXLib::FileSys::Join(folder, entry.cFileName);
    // A file in range counts as data unless it has a CSV name and fails the CSV check.
    return !QXMtCsv::IsCsvFileName(path) || QXMtCsv::IsValidCsvFile(path);
}

// Accepts every file; ReadFolder asks it only after the filter test, with the listed folder and
// the full name.
bool QXFileMgr::AcceptFile(const QXLib::Str&, const QXLib::Str&) { return true; }

void QXFileMgr::ReadFolder(std::vector<Entry>& storages, std::vector<Entry>& folders, std::vector<Entry>& plain,
                           std::vector<Entry>& data)
{
    // The components are joined as they stand, so each one must carry its own separators.
    QXLib::Str folder;
    for (const QXLib::Str& component : m_folder)
        folder += component;
    QXLib::Str pattern = folder + L"\\*.*";
    std::vector<QXLib::Str> storageNames;
    // AddStorageFolders may rewrite pattern to point into a storage, so the listing below must use
    // pattern after this call, not before.
    AddStorageFolders(storageNames, pattern);
    for (const QXLib::Str& name : storageNames)
        storages.push_back({eEntryStorage, name, name});

    // The folder of the possibly redirected pattern, with a leading "\", is the folder that
    // AcceptFile and IsDataFile test against.
    const QXLib::Str listed = QXLib::Str(L"\\") + QXLib::FileSys::GetFolder(pattern);
    int count = 0;
    // When nothing matches, the list is null and count stays 0, so the loop does not run.
    WIN32_FIND_DATA* list = GetSortedFileList(QXLib::Str(L"\\") + pattern, count);
    for (int i = 0; i < count; ++i) {
        const WIN32_FIND_DATA& entry = list[i];
        const QXLib::Str name = entry.cFileName;
        // Folders skip the filter and the data test: each one is listed whatever its name.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            folders.push_back({eEntryFolder, name, name});
            continue;
        }
        // The filter is the end of the name, never a piece inside it.
        if (!m_bShowAllFiles && !EndsWithIC(name, m_strFilter))
            continue;
        if (!AcceptFile(listed, name))
            continue;
        // Under a filter the shown text drops the ending ("run1.csv" with ".csv" shows "run1"),
        // while the entry keeps the full name as its last field.
        const QXLib::Str text = m_bShowAllFiles ? name : name.Left(name.GetLength() - m_strFilter.GetLength());
        if (IsDataFile(listed, entry))
            data.push_back({eEntryData, text, name});
        else
            plain.push_back({eEntryPlain, text, name});
    }
    // The list is released here, after every entry has copied its name out of it.
    FreeFileList(list);
}

// Returns 0 when the list has no window or any item fails to insert, otherwise 1.
int QXFileMgr::RefreshList()
{
    if (!m_list.m_hWnd)
        return 0;
    // Dropping column 0 first keeps the report view at one column, because each refresh inserts
    // that column again.
    m_list.DeleteColumn(0);
    m_list.DeleteAllItems();

    std::vector<Entry> storages, folders, plain, data;
    ReadFolder(storages, folders, plain, data);

    m_entries.clear();
    // -1 marks that no "all" entry exists; it stays -1 when the entry is not wanted or its text is
    // empty.
    m_nAllEntry = -1;
    if (m_nMode == eModeSave) {
        const QXLib::Str text = LoadText(IDS_NEW_FILE_ENTRY);
        if (!text.IsEmpty())
            m_entries.push_back({eEntryNew, text, QXLib::Str()});
    }
    // Storage entries are not part of "all": copying or deleting all never reaches them.
    const bool bAnyEntry = !folders.empty() || !plain.empty() || !data.empty();
    if (bAnyEntry && (m_nOptions & (eOptionCopy | eOptionDelete)) != 0) {
        const QXLib::Str text = LoadText(IDS_ALL_ENTRY);
        if (!text.IsEmpty()) {
            m_nAllEntry = static_cast<int>(m_entries.size());
            m_entries.push_back({eEntryAll, text, QXLib::Str()});
        }
    }
    // Entries run: the special ones, then storages, folders, plain files and data files. Example:
    // in save mode with an "all" entry, 1 storage and 2 folders, m_nFirstFolder is 2 and
    // m_nEndOfFolders is 5.
    m_nFirstFolder = static_cast<int>(m_entries.size());
    for (auto* group : {&storages, &folders, &plain, &data})
        m_entries.insert(m_entries.end(), group->begin(), group->end());
    m_nEndOfFolders = m_nFirstFolder + static_cast<int>(storages.size() + folders.size());

    int result = 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The "new" and "all" entries fall to the default case and keep the special image.
        int image = eImageSpecial;
        switch (m_entries[i].eKind) {
        case eEntryStorage:
        case eEntryFolder:
            image = eImageFolder;
            break;
        case eEntryPlain:
            image = eImagePlain;
            break;
        case eEntryData:
            image = eImageData;
            break;
        default:
            break;
        }
        if (m_list.InsertItem(static_cast<int>(i), m_entries[i].strText, image) < 0)
            result = 0;
    }

    if (m_nView == 0) {
        m_list.ModifyStyle(LVS_TYPEMASK, LVS_ICON);
        m_list.SetImageList(&m_largeImages, LVSIL_NORMAL);
        m_list.SetIconSpacing(k_nIconSpacingX, k_nIconSpacingY);
    } else {
        m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_NOCOLUMNHEADER); // one column needs no title
        RECT client{};
        m_list.GetClientRect(&client);
        m_list.InsertColumn(0, L"item", LVCFMT_LEFT, client.right - client.left);
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_list.SetImageList(&m_smallImages, LVSIL_SMALL);
    }
    m_list.SetTextBkColor(k_crWhite);
    UpdateUpKey();
    UpdateCopyDeleteKeys();

    // The selection stack must not be empty; an index it remembers that is out of range for the
    // new list falls back to the first entry.
    int index = m_selectionStack.back();
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        index = 0;
    if (!m_entries.empty()) {
        m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(index, FALSE);
    }
    // The action key is off while the "all" entry is the one selected.
    UpdateActionKey(index != m_nAllEntry);
    return result;
}

// Matches the shown text, which has the filter ending removed, ignoring case; it returns the first
// match of that kind, or -1.
int QXFileMgr::FindEntry(const QXLib::Str& text, EntryKind kind) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].eKind == kind && m_entries[i].strText.CompareIC(text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int QXFileMgr::CountEntries(EntryKind kind) const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [kind](const Entry& e) { return e.eKind == kind; }));
}
