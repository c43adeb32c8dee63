/*
 * Shows the main menu as an icon list and opens the next page for the chosen entry. FillList
 * rebuilds the list from fixed resource entries followed by one entry per sub-folder of the
 * edition's base folder. AddItem and AddBitmap keep each item's image index equal to its item
 * index. Folder names are displayed through TranslatePreDefIconName and mapped back by
 * UntranslatePreDefIconName when an entry is fired, so the setup path is always built from the
 * untranslated name. ToolOnInitDialog resets the measurement engine and results before filling the
 * list, and ClearList runs from both PostNcDestroy and the destructor.
 */
#include "DlgMain.h"

#include <iterator>
#include <vector>

#include "CeDataExchange.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvJobData.h"
#include "KlvLocationMeasurement.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QueryDlg.h"
#include "ToolApp.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// Each command is mapped once for the six-key layout and once for the four-key layout, and the
// first field differs between the layouts, so moving a command means editing both of its rows.
const QXDialog::KeyInfo kKeys[] = {
    {0, DlgMain::eCmdHelp, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_HELP},
    {2, DlgMain::eCmdStored, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_STORED},
    {102, DlgMain::eCmdDarker, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_DARKER},
    {103, DlgMain::eCmdBrighter, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BRIGHTER},
    {5, DlgMain::eCmdExit, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BACK},
    {0, DlgMain::eCmdHelp, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_HELP},
    {100, DlgMain::eCmdStored, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_STORED},
    {101, DlgMain::eCmdDarker, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_DARKER},
    {102, DlgMain::eCmdBrighter, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BRIGHTER},
    {3, DlgMain::eCmdExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BACK},
};

// Table texts and looked-up names are both cut to this bound less one, so a 70-character folder
// name is compared by its first 63 characters only.
constexpr int k_nNameBound = 64; // wide characters, terminator included

// Loads a string resource in the given language, or in the current one when language is negative,
// and returns at most 63 characters of it.
QXLib::Str LoadText(unsigned id, int language = -1)
{
    QXLib::Str text;
    if (language < 0)
        text.LoadStringW(id);
    else
        text.LoadStringW(id, language);
    return text.Left(k_nNameBound - 1);
}

// One direction of the predefined-name translation: English and user's-language names.
struct TranslationLookup {
    // String resource id in the predefined-icon range that the row was loaded from.
    unsigned nId;
    QXLib::Str strEnglish;
    QXLib::Str strTranslated;
};

// Builds a table once per run (an empty one is retried): rows of the ids whose text in the
// keyed language is not empty. In the default language both tables stay empty.
void BuildTable(std::vector<TranslationLookup>& table, bool keyedByEnglish)
{
    QXCommonSetup* common = QXCommonSetup::Instance();
    const int user = common->GetLocale();
    const int english = common->GetDefaultLocale();
    // A filled table is reused as it is, while an empty one runs the loop again on the next call.
    if (!table.empty() || user == english)
        return;
    // Both ends of the predefined range are included.
    for (unsigned id = IDS_PREDEF_ICON_FIRST; id <= IDS_PREDEF_ICON_LAST; ++id) {
        const QXLib::Str key = LoadText(id, keyedByEnglish ? english : user);
        // Ids with no text in the keyed language add no row, so lookups in that direction can
        // never match them.
        if (key.IsEmpty())
            continue;
        // Keyed by English, the key is the English text and the user's text is loaded; otherwise
        // the reverse, so every row holds both texts.
        TranslationLookup row{id, keyedByEnglish ? key : LoadText(id, english), keyedByEnglish ? LoadText(id, user) : key};
        QXLOG(0, L"ID %d English '%s' Translated '%s'", static_cast<int>(row.nId), static_cast<const wchar_t*>(row.strEnglish),
              static_cast<const wchar_t*>(row.strTranslated));
        table.push_back(row);
    }
}

} // namespace

DlgMain::DlgMain(CWnd* parent) : ToolDialog(IDD_MAIN, parent, DLG_PAGE)
{
    // Registers the whole key table, covering both keymap layouts.
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

// Releases items and images even when PostNcDestroy has not run; ClearList copes with windows that
// are already gone.
DlgMain::~DlgMain() { ClearList(); }

void DlgMain::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    // Binds the member list so that later list calls act on the dialog's IDC_MAIN_LIST control.
    DDX_Control(dx, IDC_MAIN_LIST, m_ctlList);
}

void DlgMain::PostNcDestroy()
{
    // Clears the list before the base class handles destruction.
    ClearList();
    ToolDialog::PostNcDestroy();
}

bool DlgMain::ToolOnInitDialog()
{
    EnableMemoryDebug(ToolApp::IsMemDB());
    const bool result = ToolDialog::ToolOnInitDialog();
    // The edition's name heads the menu, as the other pages are headed by where the user is.
    QXLib::Str name;
    name.LoadStringW(IDS_APP_NAME);
    SetWindowText(name);
    // Each return to the menu resets the location engine and empties the app's results, so a setup
    // opened next starts with no measurements.
    KlvLocationMeasurement::ResetEngine();
    KlvApp* app = GetKlvApp();
    app->ResetResults();

    QXLib::Str status;
    const KlvApp::JobFields job = KlvApp::GetJobFields();
    // The job line is used only in the Rotavik edition and only when at least one job field is
    // set; it fills client, machine and technician, in that order, into the IDS_JOB_STATUS format.
    if (app->IsRotavikEdition() && job.AnySet()) {
        QXLib::Str format;
        format.LoadStringW(IDS_JOB_STATUS);
        status.Format(static_cast<const wchar_t*>(format), static_cast<const wchar_t*>(job.strClient),
                      static_cast<const wchar_t*>(job.strMachine), static_cast<const wchar_t*>(job.strTechnician));
    } else {
        status.LoadStringW(IDS_MAIN_STATUS);
    }
    SetDlgItemText(k_nStatusControlId, status);

    // The list is rebuilt on every initialisation, and the first item is selected and focused so
    // the fire key works without navigation.
    FillList();
    if (m_nItemCount > 0) {
        m_ctlList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        GotoDlgCtrl(&m_ctlList);
    }
    return result;
}

void DlgMain::OnSkey(KeyID command)
{
    switch (command) {
    case eCmdHelp:
        ShowHelpId(IDS_HELP_TOPIC);
        break;
    case eCmdStored:
        OpenStoredMeasurements();
        break;
    case eCmdExit:
        ExitTool();
        break;
    case eCmdBrighter:
        IncreaseBrightness();
        break;
    case eCmdDarker:
        DecreaseBrightness();
        break;
    default:
        break;
    }
}

void DlgMain::OpenStoredMeasurements()
{
    ToolDialog* next = nullptr;
    // In the Rotavik edition with no job set, the job information page comes before the stored
    // results.
    if (GetKlvApp()->IsRotavikEdition() && !KlvJobData::IsJobSet())
        next = KlvPages::CreateJobInfoBeforeStoredResults(ToolView::GetToolView());
    else
        next = KlvPages::CreateStoredResults(ToolView::GetToolView());
    HandOverPage(this, next);
}

void DlgMain::OnFire()
{
    // Without a selection the fire key does nothing.
    const int item = m_ctlList.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return;
    // The displayed text is mapped back to English so it can be compared with the fixed entries
    // and joined to the base folder as the sub-folder name.
    const QXLib::Str text = UntranslatePreDefIconName(QXLib::Str(m_ctlList.GetItemText(item, 0)));
    QXLib::Str stored, jobInfo;
    stored.LoadStringW(IDS_STORED_MEAS);
    jobInfo.LoadStringW(IDS_JOB_INFO);
    // Fixed entries are recognised by their resource text, not by their list position.
    if (text == stored) {
        OpenStoredMeasurements();
    } else if (text == jobInfo) {
        HandOverPage(this, KlvPages::CreateJobInfo(ToolView::GetToolView()));
    } else if (GetKlvApp()->IsRotavikEdition() && !KlvJobData::IsJobSet()) {
        QueryDlg::MsgBoxId(IDS_JOB_FIRST, MB_OK);
    } else {
        // The base folder joined with the untranslated entry name is the group folder passed to
        // the setup chooser.
        OpenSetupGroup(QXLib::FileSys::Join(GetKlvApp()->GetBaseFolder(), text));
    }
}

void DlgMain::OpenSetupGroup(const QXLib::Str& folder)
{
    HandOverPage(this, KlvPages::CreateSetupChooser(ToolView::GetToolView(), folder));
}

// Screen mode 1 uses 32-pixel icons and every other mode 48; the same test picks small or large
// bitmaps elsewhere.
int DlgMain::GetIconSize() { return GetScreenMode() == 1 ? 32 : 48; }

void DlgMain::CreateImageList()
{
    // The image list is created at most once between ClearList calls, which reset the flag.
    if (m_bImageListCreated)
        return;
    const int size = GetIconSize();
    // 24-bit colour, starting with room for 1 image and growing by 16. On failure the flag stays
    // false, so the next call tries again.
    if (!m_imageList.Create(size, size, ILC_COLOR24, 1, 16)) {
        QXLOG_VERIFY();
        return;
    }
    m_ctlList.SetImageList(&m_imageList, LVSIL_NORMAL);
    m_bImageListCreated = true;
}

int DlgMain::AddBitmap(CBitmap& bitmap)
{
    CreateImageList();
    BITMAP info{};
    // A null or unreadable bitmap gives -1, which AddItem answers with a blank image.
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return -1;
    QXLOG(0, "Loaded bmp size = (%d, %d)", static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight));
    int index = -1;
    // Only the height is checked. A bitmap of the right height that is wider is added as it is,
    // the image list splits it into several images, and the loop below trims the extra ones.
    if (info.bmHeight == GetIconSize()) {
        QXLOG(0, "Bmp is right size already");
        index = m_imageList.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    } else {
        QXLOG(0, "Bmp needs resized");
        CBitmap resized;
        // A failed resize is logged, and the result is still added.
        if (!ResizeBitmap(bitmap, GetIconSize(), resized))
            QXLOG_VERIFY();
        index = m_imageList.Add(&resized, static_cast<CBitmap*>(nullptr));
    }
    // A strip of images keeps only its first.
    while (index >= 0 && m_imageList.GetImageCount() > index + 1)
        m_imageList.Remove(m_imageList.GetImageCount() - 1);
    QXLOG(0, "bmp index = %d", index);
    return index;
}

void DlgMain::AddItem(const QXLib::Str& text, CBitmap& bitmap)
{
    QXLOG(0, "Item count = %d", m_nItemCount);
    // The image index must equal the item index, because InsertItem below uses the item number as
    // its image index.
    int index = AddBitmap(bitmap);
    if (index < 0) {
        // A blank image keeps image and item numbers equal.
        CBitmap blank;
        if (CreateBlankBitmap(GetIconSize(), blank))
            index = AddBitmap(blank);
    }
    // A mismatch is only logged; the item still uses m_nItemCount as its image.
    if (index != m_nItemCount)
        QXLOG_VERIFY();
    // The item data holds the item's position at insertion.
    if (m_ctlList.InsertItem(m_nItemCount, text, m_nItemCount) < 0)
        QXLOG_VERIFY();
    else
        m_ctlList.SetItemData(m_nItemCount, static_cast<DWORD_PTR>(m_nItemCount));
    // The count rises even when insertion failed.
    ++m_nItemCount;
}

void DlgMain::FillList()
{
    // Starts from an empty list and image list, so indexes restart at 0.
    ClearList();
    m_ctlList.SetFont(GetFont());
    // Items are added in report view, and the list is switched to icon view once filling is done.
    m_ctlList.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    m_ctlList.SetIconSpacing(GetIconSize());

    // Fixed entries come first: stored measurements as item 0, then job information in the Rotavik
    // edition, then the setup groups in the sorted order returned.
    AddStoredMeasurementsItem();
    KlvApp* app = GetKlvApp();
    if (app->IsRotavikEdition())
        AddJobInfoItem();

    const QXLib::Str base = app->GetBaseFolder();
    int count = 0;
    // count receives the number of entries, and the array is released with FreeFileList after the
    // loop.
    WIN32_FIND_DATA* folders = QXFileMgr::GetSortedSubFolders(base, count);
    for (int i = 0; i < count; ++i) {
        const QXLib::Str name(folders[i].cFileName);
        // The folder of saved results is not a setup group.
        if (name == QXLib::Str(KlvApp::k_szSavedFolder))
            continue;
        // A group may supply its own small or large icon file inside its folder, chosen by screen
        // mode. When it has none, the generic group bitmap is used.
        const QXLib::Str iconFile = QXLib::FileSys::Join(base, name + (GetScreenMode() == 1 ? L"\\SmallIcon.bmp" : L"\\LargeIcon.bmp"));
        CBitmap icon;
        if (icon.Attach(::SHLoadDIBitmap(iconFile)))
            AddItem(TranslatePreDefIconName(name), icon);
        else
            AddDefaultItem(name);
    }
    QXFileMgr::FreeFileList(folders);
    m_ctlList.ModifyStyle(LVS_TYPEMASK, LVS_ICON);
}

void DlgMain::ClearList()
{
    // The handles are checked because this also runs from the destructor after the windows are
    // gone; the image list and the counters are reset either way.
    if (m_hWnd && m_ctlList.m_hWnd) {
        m_ctlList.DeleteAllItems();
        m_ctlList.SetImageList(nullptr, LVSIL_NORMAL);
    }
    m_imageList.DeleteImageList();
    m_bImageListCreated = false;
    m_nItemCount = 0;
}

bool DlgMain::CreateBlankBitmap(int size, CBitmap& bitmap)
{
    // Creates a white square of the given size. The logged figure assumes 3 bytes per pixel, so a
    // size of 48 reports 6912 bytes.
    if (!bitmap.Attach(QXGdi::CreateBitmapFromImage(QXGdi::Image(size, size, 0x00FFFFFF)))) {
        QXLOG(2, "Failed to alloc %d bytes for bitmap", size * size * 3);
        return false;
    }
    return true;
}

bool DlgMain::ResizeBitmap(CBitmap& source, int size, CBitmap& target)
{
    BITMAP info{};
    // Needs the source dimensions and a blank target of the new size before stretching.
    if (!source.GetBitmap(&info) || !CreateBlankBitmap(size, target))
        return false;
    CDC from, to;
    from.CreateCompatibleDC(nullptr);
    to.CreateCompatibleDC(nullptr);
    // Both bitmaps are selected into memory DCs, and the previous objects are restored afterwards
    // so that neither bitmap stays selected.
    CBitmap* oldFrom = from.SelectObject(&source);
    CBitmap* oldTo = to.SelectObject(&target);
    // The whole source is stretched onto the square, so a 64 × 32 source becomes 48 × 48 and loses
    // its proportions.
    const BOOL done = to.StretchBlt(0, 0, size, size, &from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    from.SelectObject(oldFrom);
    to.SelectObject(oldTo);
    return done != FALSE;
}

void DlgMain::AddResourceItem(unsigned textId, unsigned smallBitmapId, unsigned largeBitmapId)
{
    CBitmap bitmap;
    // Loads the small or large resource by screen mode; if loading fails, AddItem falls back to a
    // blank image.
    bitmap.LoadBitmap(GetScreenMode() == 1 ? smallBitmapId : largeBitmapId);
    QXLib::Str text;
    text.LoadStringW(textId);
    QXLOG(0, L"Add icon for '%s'", static_cast<const wchar_t*>(text));
    AddItem(text, bitmap);
}

void DlgMain::AddStoredMeasurementsItem()
{
    // Model types 6 and 3 have their own stored-measurements icons, and every other model uses one
    // bitmap for both sizes.
    switch (QXLib::Plat::Instance()->GetModelType()) {
    case 6:
        AddResourceItem(IDS_STORED_MEAS, IDB_STORED_MODEL6_SMALL, IDB_STORED_MODEL6_LARGE);
        break;
    case 3:
        AddResourceItem(IDS_STORED_MEAS, IDB_STORED_MODEL3_SMALL, IDB_STORED_MODEL3_LARGE);
        break;
    default:
        AddResourceItem(IDS_STORED_MEAS, IDB_STORED_OTHER, IDB_STORED_OTHER);
        break;
    }
}

void DlgMain::AddJobInfoItem() { AddResourceItem(IDS_JOB_INFO, IDB_JOB_SMALL, IDB_JOB_LARGE); }

void DlgMain::AddDefaultItem(const QXLib::Str& name)
{
    CBitmap bitmap;
    // Groups without their own icon get the generic group bitmap, and their name is still
    // translated for display.
    bitmap.LoadBitmap(GetScreenMode() == 1 ? IDB_GROUP_SMALL : IDB_GROUP_LARGE);
    QXLOG(0, L"Add icon for '%s'", static_cast<const wchar_t*>(name));
    AddItem(TranslatePreDefIconName(name), bitmap);
}

QXLib::Str DlgMain::TranslatePreDefIconName(const QXLib::Str& name)
{
    QXLib::LogBlock block("DlgMain::TranslatePreDefIconName");
    // Function-local table keyed by English text, built on the first call and kept for the run.
    static std::vector<TranslationLookup> table;
    BuildTable(table, true);
    QXLOG(0, L"Name to translate = '%s'...", static_cast<const wchar_t*>(name));
    const QXLib::Str bounded = name.Left(k_nNameBound - 1);
    for (const TranslationLookup& row : table) {
        // Matching ignores case and the first matching row wins; a name with no matching row is
        // returned as given.
        if (row.strEnglish.CompareNoCase(bounded) == 0) {
            QXLOG(0, L"Translated to '%s'", static_cast<const wchar_t*>(row.strTranslated));
            return row.strTranslated;
        }
    }
    return name;
}

QXLib::Str DlgMain::UntranslatePreDefIconName(const QXLib::Str& name)
{
    // A separate table keyed by the translated text, so only ids that have text in the user's
    // language can be reversed.
    static std::vector<TranslationLookup> table;
    BuildTable(table, false);
    const QXLib::Str bounded = name.Left(k_nNameBound - 1);
    for (const TranslationLookup& row : table)
        if (row.strTranslated.CompareNoCase(bounded) == 0)
            return row.strEnglish;
    return name;
}

namespace KlvPages {

// Page factory used to return to the menu, as DlgMeasurementResults::OpenMainMenu does.
ToolDialog* CreateMainMenu(CWnd* parent) { return new DlgMain(parent); }

} // namespace KlvPages

} // namespace Kalvenor
