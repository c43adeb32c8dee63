// The file-manager page: listing, moving between folders and storages, acting on a file.

#include "QXFileMgr.h"

#include <algorithm>
#include <iterator>

#include "CeDataExchange.h"
#include "AlphaNumDlg.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXMtCsv.h"
#include "QueryDlg.h"

namespace {

constexpr UINT k_nNewEntryText = 10050;
constexpr UINT k_nAllEntryText = 10051;
constexpr UINT k_nNamePrompt = 10052;
constexpr UINT k_nOverwriteQuestion = 10053;
constexpr UINT k_nEmptyName = 10060;
constexpr UINT k_nLastNameKeyLabel = 10283;
constexpr UINT k_nInvalidName = 10331; // the name holds a folder, a reserved character or is too long
constexpr std::size_t k_nMaxHostNameBytes = 255;
constexpr UINT k_nActionLabels[] = {10212, 10213, 10214};
constexpr UINT k_nLargeBitmaps[] = {507, 504, 502, 510};
constexpr UINT k_nSmallBitmaps[] = {506, 503, 501, 510};
constexpr COLORREF k_crImageMask = 0xFFFFFF;
constexpr COLORREF k_crWhite = 0xFFFFFF;
constexpr int k_nIconSpacingX = 68;
constexpr int k_nIconSpacingY = 86;
const wchar_t* const kInternalDiskName = L"Internal Disk";
const wchar_t* const kCopyDestinationRoot = L"External Card";

// Images of the entries.
enum Image { eImageSpecial = 0, eImageFolder = 1, eImagePlain = 2, eImageData = 3 };

constexpr int S2 = QXDialog::KEYMAP_SIX_KEYS;
constexpr int S1 = QXDialog::KEYMAP_FOUR_KEYS;
const QXDialog::KeyInfo kKeys[] = {
    {0, QXFileMgr::eKeyHelp, S2, true, true, 10095},
    {1, QXFileMgr::eKeyUp, S2, false, true, 10061},
    {2, QXFileMgr::eKeyCopy, S2, true, true, 10082},
    {102, QXFileMgr::eKeyDarker, S2, false, true, 10093},
    {3, QXFileMgr::eKeyDelete, S2, true, true, 10083},
    {103, QXFileMgr::eKeyBrighter, S2, false, true, 10094},
    {4, QXFileMgr::eKeyAction, S2, true, true, 10212},
    {5, QXFileMgr::eKeyBack, S2, true, true, 10030},
    {0, QXFileMgr::eKeyHelp, S1, true, true, 10095},
    {100, QXFileMgr::eKeyCopy, S1, true, true, 10082},
    {1, QXFileMgr::eKeyUp, S1, false, true, 10061},
    {101, QXFileMgr::eKeyDarker, S1, false, true, 10093},
    {2, QXFileMgr::eKeyAction, S1, true, true, 10212},
    {102, QXFileMgr::eKeyBrighter, S1, false, true, 10094},
    {3, QXFileMgr::eKeyBack, S1, true, true, 10030},
    {103, QXFileMgr::eKeyDelete, S1, true, true, 10083},
};

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

bool EndsWithIC(const QXLib::Str& text, const QXLib::Str& ending)
{
    return text.GetLength() > ending.GetLength() && text.Right(ending.GetLength()).CompareIC(ending) == 0;
}

// The names of a path between backslashes, empty ones dropped.
std::vector<QXLib::Str> SplitPath(const QXLib::Str& path)
{
    std::vector<QXLib::Str> names;
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(L'\\', start);
        if (end < 0)
            end = path.GetLength();
        if (end > start)
            names.push_back(path.Mid(start, end - start));
        start = end + 1;
    }
    return names;
}

} // namespace

QXFileMgr::QXFileMgr(UINT captionId, int mode, int view, const QXLib::Str& filter, const QXLib::Str& folder,
                     std::uint32_t options, CWnd* parent, const QXLib::Str& initialName)
    : ToolDialog(k_nTemplateId, parent, DLG_PAGE), m_nCaptionId(captionId), m_nMode(mode), m_nView(view),
      m_strInitialName(initialName), m_nOptions(options)
{
    QXLib::Str first = folder;
    first.Trim(L"\\");
    m_folder.push_back(first);
    QXLib::FileSys::CreateFolder(QXLib::Str(L"\\") + first);

    // The copy destination: the same tool folder on a card, named when a copy starts.
    const int slash = first.Find(L'\\');
    QXLib::Str rest = slash < 0 ? QXLib::Str() : first.Mid(slash + 1);
    rest.Trim(L"\\");
    m_copyFolder.push_back(rest.IsEmpty() ? QXLib::Str(kCopyDestinationRoot) : QXLib::Str(kCopyDestinationRoot) + L"\\" + rest);

    m_selectionStack.push_back(0);

    m_strFilter = filter;
    if (filter == L"*.*" || filter == L"*") {
        m_bShowAllFiles = true;
    } else {
        m_strFilter.Trim(L"*");
    }
    CreateImageLists();
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

QXFileMgr::~QXFileMgr() = default;

void QXFileMgr::CreateImageLists()
{
    const std::pair<CImageList*, const UINT*> lists[] = {{&m_largeImages, k_nLargeBitmaps}, {&m_smallImages, k_nSmallBitmaps}};
    for (const auto& [list, ids] : lists) {
        CBitmap sizing;
        BITMAP info{};
        if (!sizing.LoadBitmap(ids[1]) || !sizing.GetBitmap(&info)) {
            QXLOG(2, "File manager bitmap %u is missing", ids[1]);
            continue;
        }
        if (!list->Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 4, 0))
            continue;
        for (int i = 0; i < 4; ++i) {
            CBitmap bitmap;
            if (bitmap.LoadBitmap(ids[i]))
                list->Add(&bitmap, k_crImageMask);
        }
    }
}

void QXFileMgr::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    DDX_Control(dx, k_nListId, m_list);
}

QXLib::Str QXFileMgr::GetCaption() { return LoadText(m_nCaptionId); }

bool QXFileMgr::IsKeyShown(int key) const
{
    for (const KeyInfo& row : GetKeyInfoMap()) {
        if (row.nKeyID == key && row.nKeyMap == GetKeymapType())
            return row.bVisible;
    }
    return false;
}

bool QXFileMgr::IsOnCard()
{
    // The folder shown, after any storage entry was followed.
    QXLib::Str path;
    GetFolderPath(path, eCurrentFolder);
    const std::vector<QXLib::Str> names = SplitPath(path);
    if (names.empty())
        return false;
    for (const QXLib::Str& card : {GetStorageCardName(), GetSdCardName()}) {
        if (!card.IsEmpty() && names.front().CompareIC(card) == 0)
            return true;
    }
    return false;
}

void QXFileMgr::UpdateCopyDeleteKeys()
{
    const bool bCopy = (m_nOptions & eOptionCopy) != 0 && !IsOnCard();
    const bool bDelete = (m_nOptions & eOptionDelete) != 0;
    ChangeKeyInfoMap(eKeyCopy, bCopy ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, 10082);
    ChangeKeyInfoMap(eKeyDelete, bDelete ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, 10083);
    InfoMapToButtonText();
    UpdateButtons();
}

bool QXFileMgr::ToolOnInitDialog()
{
    SetCaption(GetCaption());
    UpdateActionKey(true);
    m_list.SetHandler(this);
    if (m_strInitialName.IsEmpty() || !SelectInitialName())
        RefreshList();
    m_list.SetFont(GetFont());
    FocusList();
    SetDfltControl(&m_list);
    return false;
}

void QXFileMgr::FocusList()
{
    if (m_list.m_hWnd)
        m_list.SetFocus();
}

void QXFileMgr::OnItemChanged(int item) { UpdateActionKey(item != m_nAllEntry); }

void QXFileMgr::SetDataFileSizeRange(std::uint32_t minimum, std::uint32_t maximum)
{
    m_nDataSizeMin = minimum;
    m_nDataSizeMax = maximum;
}

int QXFileMgr::GetListIndex() const
{
    if (!m_list.m_hWnd)
        return -1;
    int index = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (index < 0)
        index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    return index;
}

const QXFileMgr::Entry* QXFileMgr::GetEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

QXLib::Str QXFileMgr::GetEntryText(int index) const
{
    const Entry* entry = GetEntry(index);
    return entry ? entry->strText : QXLib::Str();
}

int QXFileMgr::TakeSelection()
{
    m_nSelected = GetListIndex();
    return m_nSelected;
}

void QXFileMgr::GetSelectedPath(QXLib::Str& path)
{
    path.Empty();
    const Entry* entry = GetEntry(GetListIndex());
    if (entry && (entry->eKind == eEntryPlain || entry->eKind == eEntryData))
        GetItemPath(path, entry->strName, eCurrentFolder);
}

bool QXFileMgr::IsDataFile(const QXLib::Str& folder, const WIN32_FIND_DATA& entry)
{
    const std::uint64_t size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    if (size <= m_nDataSizeMin || size > m_nDataSizeMax)
        return false;
    const QXLib::Str path = QXLib::FileSys::Join(folder, entry.cFileName);
    return !QXMtCsv::IsCsvFileName(path) || QXMtCsv::IsValidCsvFile(path);
}

bool QXFileMgr::AcceptFile(const QXLib::Str&, const QXLib::Str&) { return true; }

bool QXFileMgr::DeletePath(const QXLib::Str& path, bool) { return QXLib::FileSys::DeleteFile(path); }

bool QXFileMgr::CanCopy(const QXLib::Str&) { return true; }

bool QXFileMgr::ShowStorages() { return true; }

QXLib::Array<QXLib::Str> QXFileMgr::GetStorageNames()
{
    QXLib::Array<QXLib::Str> names;
    names.Append(QXLib::Str(kInternalDiskName));
    for (const QXLib::Str& card : {GetSdCardName(), GetStorageCardName()}) {
        if (IsCardPresent(card))
            names.Append(card);
    }
    return names;
}

bool QXFileMgr::RedirectToStorage(QXLib::Str& path)
{
    if (!ShowStorages())
        return false;
    // A storage entry is a whole name after the first one: "Internal Disk\FRF\SD Card\x".
    const std::vector<QXLib::Str> names = SplitPath(path);
    QXLib::Array<QXLib::Str> storages = GetStorageNames();
    for (int s = 0; s < storages.GetNumElements(); ++s) {
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (names[i].CompareIC(storages[s]) != 0)
                continue;
            QXLib::Str redirected = storages[s] + L"\\" + GetModuleFolder(eFileData);
            for (std::size_t j = i + 1; j < names.size(); ++j)
                redirected += QXLib::Str(L"\\") + names[j];
            // Create the folders, not a search pattern's last name.
            QXLib::Str folder = redirected;
            if (folder.Find(L'*') >= 0 || folder.Find(L'?') >= 0)
                folder = QXLib::FileSys::GetFolder(folder);
            QXLib::FileSys::CreateFolder(QXLib::Str(L"\\") + folder);
            path = redirected;
            return true;
        }
    }
    return false;
}

void QXFileMgr::AddStorageFolders(std::vector<QXLib::Str>& storages, QXLib::Str& pattern)
{
    if (!ShowStorages())
        return;
    if (RedirectToStorage(pattern))
        return;
    const std::vector<QXLib::Str> names = SplitPath(pattern);
    QXLib::Array<QXLib::Str> all = GetStorageNames();
    for (int s = 0; s < all.GetNumElements(); ++s) {
        const bool bInPattern =
            std::any_of(names.begin(), names.end(), [&](const QXLib::Str& n) { return n.CompareIC(all[s]) == 0; });
        if (!bInPattern && QXLib::FileSys::IsFolder(QXLib::Str(L"\\") + all[s]))
            storages.push_back(all[s]);
    }
}

void QXFileMgr::GetFolderPath(QXLib::Str& path, int which)
{
    const std::vector<QXLib::Str>& folder = which == eCopyDestination ? m_copyFolder : m_folder;
    path.Empty();
    for (const QXLib::Str& component : folder)
        path += component;
    RedirectToStorage(path);
}

void QXFileMgr::GetItemPath(QXLib::Str& path, const QXLib::Str& name, int which)
{
    GetFolderPath(path, which);
    path += QXLib::Str(L"\\") + name;
}

void QXFileMgr::GetFilePath(QXLib::Str& path, const QXLib::Str& name, int which)
{
    GetItemPath(path, name, which);
    if (m_strFilter.Find(L'*') < 0)
        path += m_strFilter;
}

void QXFileMgr::ReadFolder(std::vector<Entry>& storages, std::vector<Entry>& folders, std::vector<Entry>& plain,
                           std::vector<Entry>& data)
{
    QXLib::Str folder;
    for (const QXLib::Str& component : m_folder)
        folder += component;
    QXLib::Str pattern = folder + L"\\*.*";
    std::vector<QXLib::Str> storageNames;
    AddStorageFolders(storageNames, pattern);
    for (const QXLib::Str& name : storageNames)
        storages.push_back({eEntryStorage, name, name});

    const QXLib::Str listed = QXLib::Str(L"\\") + QXLib::FileSys::GetFolder(pattern);
    int count = 0;
    WIN32_FIND_DATA* list = GetSortedFileList(QXLib::Str(L"\\") + pattern, count);
    for (int i = 0; i < count; ++i) {
        const WIN32_FIND_DATA& entry = list[i];
        const QXLib::Str name = entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            folders.push_back({eEntryFolder, name, name});
            continue;
        }
        // The filter is the end of the name, never a piece inside it.
        if (!m_bShowAllFiles && !EndsWithIC(name, m_strFilter))
            continue;
        if (!AcceptFile(listed, name))
            continue;
        const QXLib::Str text = m_bShowAllFiles ? name : name.Left(name.GetLength() - m_strFilter.GetLength());
        if (IsDataFile(listed, entry))
            data.push_back({eEntryData, text, name});
        else
            plain.push_back({eEntryPlain, text, name});
    }
    FreeFileList(list);
}

int QXFileMgr::RefreshList()
{
    if (!m_list.m_hWnd)
        return 0;
    m_list.DeleteColumn(0);
    m_list.DeleteAllItems();

    std::vector<Entry> storages, folders, plain, data;
    ReadFolder(storages, folders, plain, data);

    m_entries.clear();
    m_nAllEntry = -1;
    if (m_nMode == eModeSave) {
        const QXLib::Str text = LoadText(k_nNewEntryText);
        if (!text.IsEmpty())
            m_entries.push_back({eEntryNew, text, QXLib::Str()});
    }
    // Storage entries are not part of "all": copying or deleting all never reaches them.
    const bool bAnyEntry = !folders.empty() || !plain.empty() || !data.empty();
    if (bAnyEntry && (m_nOptions & (eOptionCopy | eOptionDelete)) != 0) {
        const QXLib::Str text = LoadText(k_nAllEntryText);
        if (!text.IsEmpty()) {
            m_nAllEntry = static_cast<int>(m_entries.size());
            m_entries.push_back({eEntryAll, text, QXLib::Str()});
        }
    }
    m_nFirstFolder = static_cast<int>(m_entries.size());
    for (auto* group : {&storages, &folders, &plain, &data})
        m_entries.insert(m_entries.end(), group->begin(), group->end());
    m_nEndOfFolders = m_nFirstFolder + static_cast<int>(storages.size() + folders.size());

    int result = 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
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
        m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
        RECT client{};
        m_list.GetClientRect(&client);
        m_list.InsertColumn(0, L"item", LVCFMT_LEFT, client.right - client.left);
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_list.SetImageList(&m_smallImages, LVSIL_SMALL);
    }
    m_list.SetTextBkColor(k_crWhite);
    UpdateUpKey();
    UpdateCopyDeleteKeys();

    int index = m_selectionStack.back();
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        index = 0;
    if (!m_entries.empty()) {
        m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(index, FALSE);
    }
    UpdateActionKey(index != m_nAllEntry);
    return result;
}

bool QXFileMgr::UpdateUpKey()
{
    const bool bShow = m_folder.size() > 1;
    ChangeKeyInfoMap(eKeyUp, bShow ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, 10061);
    InfoMapToButtonText();
    UpdateButtons();
    return bShow;
}

void QXFileMgr::UpdateActionKey(bool bVisible)
{
    UINT label = 0;
    if (m_nMode >= eModeOpen && m_nMode <= eModeSave)
        label = k_nActionLabels[m_nMode];
    else
        QXLOG(2, "Invalid m_eMode: %d", m_nMode);
    ChangeKeyInfoMap(eKeyAction, bVisible ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, static_cast<int>(label));
    InfoMapToButtonText();
    UpdateButtons();
}

int QXFileMgr::FindEntry(const QXLib::Str& text, EntryKind kind) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].eKind == kind && m_entries[i].strText.CompareIC(text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void QXFileMgr::EnterFolder(const QXLib::Str& name)
{
    m_folder.push_back(QXLib::Str(L"\\") + name);
    m_copyFolder.push_back(QXLib::Str(L"\\") + name);
    m_selectionStack.back() = m_nSelected;
    m_selectionStack.push_back(0);
    RefreshList();
}

bool QXFileMgr::SelectInitialName()
{
    if (!QXLib::FileSys::IsFile(m_strInitialName))
        return false;
    QXLib::Str path = m_strInitialName;
    path.Trim(L"\\");
    const int slash = path.ReverseFind(L'\\');
    const int dot = path.ReverseFind(L'.');
    if (slash < 0 || dot < slash)
        return false;
    const QXLib::Str folder = path.Left(slash);
    const QXLib::Str fileName = path.Mid(slash + 1);
    const QXLib::Str& first = m_folder.front();
    if (folder.GetLength() < first.GetLength() || folder.Left(first.GetLength()).CompareIC(first) != 0)
        return false;
    const QXLib::Str rest = folder.Mid(first.GetLength());
    if (!rest.IsEmpty() && rest[0] != L'\\')
        return false;

    RefreshList();
    for (const QXLib::Str& name : SplitPath(rest)) {
        const int index = FindEntry(name, eEntryFolder);
        if (index < 0)
            return false;
        m_nSelected = index;
        EnterFolder(name);
    }
    for (const Entry& entry : m_entries) {
        if ((entry.eKind == eEntryPlain || entry.eKind == eEntryData) && entry.strName.CompareIC(fileName) == 0) {
            const int index = static_cast<int>(&entry - m_entries.data());
            m_selectionStack.back() = index;
            m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(index, FALSE);
            return true;
        }
    }
    return false;
}

void QXFileMgr::OnFire()
{
    const Entry* entry = GetEntry(TakeSelection());
    if (!entry)
        return;
    const Entry chosen = *entry; // the list may be rebuilt below
    switch (chosen.eKind) {
    case eEntryNew:
        EnterNewName();
        break;
    case eEntryStorage:
    case eEntryFolder:
        EnterFolder(chosen.strName);
        break;
    case eEntryPlain:
    case eEntryData:
        if (m_nMode == eModeSave) {
            OverwriteFile(chosen.strText);
        } else {
            QXLib::Str path;
            GetItemPath(path, chosen.strName, eCurrentFolder);
            DoFileAction(path);
        }
        break;
    case eEntryAll:
        break;
    }
}

void QXFileMgr::OnSelectKey() { OnFire(); }

int QXFileMgr::GoUp()
{
    if (m_folder.size() <= 1)
        return 0;
    m_folder.pop_back();
    m_copyFolder.pop_back();
    m_selectionStack.pop_back();
    RefreshList();
    return 1;
}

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

void QXFileMgr::OnSkey(KeyID key)
{
    switch (key) {
    case eKeyHelp:
        ShowModeHelp();
        break;
    case eKeyCopy:
        CopySelected();
        break;
    case eKeyUp:
        GoUp();
        break;
    case eKeyDelete:
        DeleteSelected();
        break;
    case eKeyAction:
        OnSelectKey();
        break;
    case eKeyBack:
        GoBack();
        break;
    case eKeyBrighter:
        IncreaseBrightness();
        break;
    case eKeyDarker:
        DecreaseBrightness();
        break;
    default:
        QXLOG(2, "Unsupported Fn key %d", key);
        break;
    }
}

int QXFileMgr::CountEntries(EntryKind kind) const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [kind](const Entry& e) { return e.eKind == kind; }));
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
