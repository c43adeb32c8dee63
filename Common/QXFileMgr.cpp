// The file-manager page: its keys, moving between folders and acting on the chosen entry.

#include "QXFileMgr.h"

#include <iterator>

#include "CeDataExchange.h"
#include "QXFileMgrText.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

using namespace ToolIds;

using QXFileMgrText::LoadText;
using QXFileMgrText::SplitPath;

namespace {

// UpdateActionKey indexes this by m_nMode, so the order must stay eModeOpen, eModeSelect,
// eModeSave (0, 1, 2).
constexpr UINT k_nActionLabels[] = {IDS_KEY_OPEN, IDS_KEY_SELECT, IDS_KEY_SAVE};
// CreateImageLists loads these four ids in order into m_largeImages, and the one at index 1 sets
// the image size of the whole list.
constexpr UINT k_nLargeBitmaps[] = {507, 504, 502, 510};
constexpr UINT k_nSmallBitmaps[] = {506, 503, 501, 510};
// The mask colour CreateImageLists passes to CImageList::Add with each bitmap.
constexpr COLORREF k_crImageMask = 0xFFFFFF;
const wchar_t* const kCopyDestinationRoot = L"External Card";

constexpr int S2 = QXDialog::KEYMAP_SIX_KEYS;
constexpr int S1 = QXDialog::KEYMAP_FOUR_KEYS;
// Each key has one row for the six-key map and one for the four-key map. IsKeyShown uses only the
// row whose key and keymap both match the current keymap, so the two halves can place and show a
// key differently.
const QXDialog::KeyInfo kKeys[] = {
    {0, QXFileMgr::eKeyHelp, S2, true, true, IDS_KEY_HELP},
    {1, QXFileMgr::eKeyUp, S2, false, true, IDS_KEY_UP},
    {2, QXFileMgr::eKeyCopy, S2, true, true, IDS_KEY_COPY},
    {102, QXFileMgr::eKeyDarker, S2, false, true, IDS_KEY_DARKER},
    {3, QXFileMgr::eKeyDelete, S2, true, true, IDS_KEY_DELETE},
    {103, QXFileMgr::eKeyBrighter, S2, false, true, IDS_KEY_BRIGHTER},
    {4, QXFileMgr::eKeyAction, S2, true, true, IDS_KEY_OPEN},
    {5, QXFileMgr::eKeyBack, S2, true, true, IDS_KEY_BACK},
    {0, QXFileMgr::eKeyHelp, S1, true, true, IDS_KEY_HELP},
    {100, QXFileMgr::eKeyCopy, S1, true, true, IDS_KEY_COPY},
    {1, QXFileMgr::eKeyUp, S1, false, true, IDS_KEY_UP},
    {101, QXFileMgr::eKeyDarker, S1, false, true, IDS_KEY_DARKER},
    {2, QXFileMgr::eKeyAction, S1, true, true, IDS_KEY_OPEN},
    {102, QXFileMgr::eKeyBrighter, S1, false, true, IDS_KEY_BRIGHTER},
    {3, QXFileMgr::eKeyBack, S1, true, true, IDS_KEY_BACK},
    {103, QXFileMgr::eKeyDelete, S1, true, true, IDS_KEY_DELETE},
};

} // namespace

QXFileMgr::QXFileMgr(UINT captionId, int mode, int view, const QXLib::Str& filter, const QXLib::Str& folder,
                     std::uint32_t options, CWnd* parent, const QXLib::Str& initialName)
    : ToolDialog(k_nTemplateId, parent, DLG_PAGE), m_nCaptionId(captionId), m_nMode(mode), m_nView(view),
      m_strInitialName(initialName), m_nOptions(options)
{
    // The root level is kept without outer backslashes, and one backslash is added at file-system
    // calls. For example, "\Disk\Tool\" is stored as "Disk\Tool" and the folder "\Disk\Tool" is
    // created.
    QXLib::Str first = folder;
    first.Trim(L"\\");
    m_folder.push_back(first);
    QXLib::FileSys::CreateFolder(QXLib::Str(L"\\") + first);

    // The copy destination: the same tool folder on a card, named when a copy starts.
    const int slash = first.Find(L'\\');
    // This keeps everything after the first segment, so the copy tree mirrors the tool folder.
    // "Disk\Tool" gives "Tool" and a copy root of kCopyDestinationRoot + "\Tool"; "Disk" alone
    // gives the bare root.
    QXLib::Str rest = slash < 0 ? QXLib::Str() : first.Mid(slash + 1);
    rest.Trim(L"\\");
    m_copyFolder.push_back(rest.IsEmpty() ? QXLib::Str(kCopyDestinationRoot) : QXLib::Str(kCopyDestinationRoot) + L"\\" + rest);

    // m_folder, m_copyFolder and m_selectionStack grow and shrink together in EnterFolder and
    // GoUp, so each folder level has its own selection slot.
    m_selectionStack.push_back(0);

    m_strFilter = filter;
    // "*.*" and "*" list every file. Any other filter is kept with its '*' trimmed off, so "*.dat"
    // becomes ".dat".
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
        // Without its sizing bitmap, a list is never created and stays empty.
        if (!sizing.LoadBitmap(ids[1]) || !sizing.GetBitmap(&info)) {
            QXLOG(2, "File manager bitmap %u is missing", ids[1]);
            continue;
        }
        if (!list->Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 4, 0))
            continue;
        // A bitmap that fails to load is skipped, and later images then move down one index.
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

QXLib::Str QXFileMgr::GetCaption() const { return LoadText(m_nCaptionId); }

bool QXFileMgr::IsKeyShown(int key) const
{
    // Only the first row matching both the key and the current keymap counts; no match means
    // hidden.
    for (const KeyInfo& row : GetKeyInfoMap()) {
        if (row.nKeyID == key && row.nKeyMap == GetKeymapType())
            return row.bVisible;
    }
    return false;
}

void QXFileMgr::UpdateCopyDeleteKeys()
{
    // Copy also needs the folder not to be on a card. Delete depends only on the option.
    const bool bCopy = (m_nOptions & eOptionCopy) != 0 && !IsOnCard();
    const bool bDelete = (m_nOptions & eOptionDelete) != 0;
    ChangeKeyInfoMap(eKeyCopy, bCopy ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, IDS_KEY_COPY);
    ChangeKeyInfoMap(eKeyDelete, bDelete ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, IDS_KEY_DELETE);
    InfoMapToButtonText();
    UpdateButtons();
}

bool QXFileMgr::ToolOnInitDialog()
{
    SetCaption(GetCaption());
    UpdateActionKey(true);
    m_list.SetHandler(this);
    // When SelectInitialName fails after entering some folders, the page stays in the deepest
    // folder reached and is listed there.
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

// The action key is hidden only while the item is the all entry; any other index shows it.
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
    // The selected item is preferred, then the focused one. The result is -1 before the list
    // window exists or when neither is set.
    int index = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (index < 0)
        index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    return index;
}

const QXFileMgr::Entry* QXFileMgr::GetEntry(int index) const
{
    // Out-of-range indexes, including -1, give null, so callers can pass GetListIndex straight in.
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
    // CopyToCard reads m_nSelected later, and EnterFolder saves it as the parent folder's
    // selection.
    m_nSelected = GetListIndex();
    return m_nSelected;
}

void QXFileMgr::GetSelectedPath(QXLib::Str& path)
{
    path.Empty();
    const Entry* entry = GetEntry(GetListIndex());
    // Only file entries give a path; new, all, storage and folder entries leave it empty.
    if (entry && (entry->eKind == eEntryPlain || entry->eKind == eEntryData))
        GetItemPath(path, entry->strName, eCurrentFolder);
}

// DeleteFile passes a path with its leading backslash. The bulk flag is ignored here.
bool QXFileMgr::DeletePath(const QXLib::Str& path, bool) { return QXLib::FileSys::DeleteFile(path); }

bool QXFileMgr::CanCopy(const QXLib::Str&) { return true; }

bool QXFileMgr::UpdateUpKey()
{
    // Up is offered only below the root level.
    const bool bShow = m_folder.size() > 1;
    ChangeKeyInfoMap(eKeyUp, bShow ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, IDS_KEY_UP);
    InfoMapToButtonText();
    UpdateButtons();
    return bShow;
}

void QXFileMgr::UpdateActionKey(bool bVisible)
{
    UINT label = 0;
    // A mode outside 0..2 is logged and gets label 0.
    if (m_nMode >= eModeOpen && m_nMode <= eModeSave)
        label = k_nActionLabels[m_nMode];
    else
        QXLOG(2, "Invalid m_eMode: %d", m_nMode);
    ChangeKeyInfoMap(eKeyAction, bVisible ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, static_cast<int>(label));
    InfoMapToButtonText();
    UpdateButtons();
}

void QXFileMgr::EnterFolder(const QXLib::Str& name)
{
    // Sub-levels carry a leading backslash, unlike the root. Both trees gain the same name.
    m_folder.push_back(QXLib::Str(L"\\") + name);
    m_copyFolder.push_back(QXLib::Str(L"\\") + name);
    // This records where the user was in the folder being left before the new level starts at
    // entry 0.
    m_selectionStack.back() = m_nSelected;
    m_selectionStack.push_back(0);
    RefreshList();
}

bool QXFileMgr::SelectInitialName()
{
    // The name must be an existing file.
    if (!QXLib::FileSys::IsFile(m_strInitialName))
        return false;
    QXLib::Str path = m_strInitialName;
    path.Trim(L"\\");
    const int slash = path.ReverseFind(L'\\');
    const int dot = path.ReverseFind(L'.');
    // There must be a folder part and a dot after the last backslash. "Disk\Tool\a.dat" splits
    // into folder "Disk\Tool" and file "a.dat"; a name without a dot fails.
    if (slash < 0 || dot < slash)
        return false;
    const QXLib::Str folder = path.Left(slash);
    const QXLib::Str fileName = path.Mid(slash + 1);
    const QXLib::Str& first = m_folder.front();
    // The folder must begin with the root level, case ignored.
    if (folder.GetLength() < first.GetLength() || folder.Left(first.GetLength()).CompareIC(first) != 0)
        return false;
    const QXLib::Str rest = folder.Mid(first.GetLength());
    // The match must end at a backslash, so root "Disk\Tool" rejects "Disk\Tools\a.dat".
    // "Disk\Tool\Sub" leaves rest "\Sub".
    if (!rest.IsEmpty() && rest[0] != L'\\')
        return false;

    // The root list is built first so that FindEntry can find the first sub-folder. Each
    // EnterFolder then rebuilds the list for the next name.
    RefreshList();
    for (const QXLib::Str& name : SplitPath(rest)) {
        const int index = FindEntry(name, eEntryFolder);
        if (index < 0)
            return false;
        // EnterFolder stores this as the parent's selection, so going up returns to the folder
        // that was entered.
        m_nSelected = index;
        EnterFolder(name);
    }
    for (const Entry& entry : m_entries) {
        if ((entry.eKind == eEntryPlain || entry.eKind == eEntryData) && entry.strName.CompareIC(fileName) == 0) {
            const int index = static_cast<int>(&entry - m_entries.data());
            // The file's index becomes the current level's selection. The method still fails when
            // no file entry of that name is listed, for example because the filter hides it.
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
        // A save onto an existing file passes the shown text, not the disk name. Other modes hand
        // the full path to the concrete page.
        if (m_nMode == eModeSave) {
            OverwriteFile(chosen.strText);
        } else {
            QXLib::Str path;
            GetItemPath(path, chosen.strName, eCurrentFolder);
            DoFileAction(path);
        }
        break;
    // The all entry is acted on only by copy and delete.
    case eEntryAll:
        break;
    }
}

void QXFileMgr::OnSelectKey() { OnFire(); }

int QXFileMgr::GoUp()
{
    // At the root this returns 0 and nothing changes; otherwise all three level stacks drop their
    // top together.
    if (m_folder.size() <= 1)
        return 0;
    m_folder.pop_back();
    m_copyFolder.pop_back();
    m_selectionStack.pop_back();
    RefreshList();
    return 1;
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
    // A key missing from this switch is only logged.
    default:
        QXLOG(2, "Unsupported Fn key %d", key);
        break;
    }
}
