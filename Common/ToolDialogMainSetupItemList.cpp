/*
 * Fills and queries the main menu's icon list. FillList clears everything, then adds items in a
 * fixed order: the last measurement, each stored setup file whose two icons load, the new
 * measurement and the review. AddItem puts each item's large and small icons into two image lists
 * at the item's own index. It also stores an owned ItemRecord whose address becomes the item data.
 * Every lookup goes through GetRecord, which accepts item data only when it points at one of
 * m_records. Stored setups whose names match a predefined name are shown in the user's language
 * through a table built once on first use.
 */
#include "ToolDialogMainSetupItemList.h"

#include <algorithm>

#include "CeWinApi.h"
#include "Gdi.h"
#include "QXCommonSetup.h"
#include "QXDialog.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "ToolApp.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

// The image lists start with room for one image and grow sixteen at a time.
constexpr int k_nImageListInitial = 1;
constexpr int k_nImageListGrowth = 16;

// One predefined setup name: its string id, its English text and its text in the user's
// language.
struct TranslationLookup {
    std::uint32_t nId;
    QXLib::Str strEnglish;
    QXLib::Str strTranslated;
};

struct TranslationTable {
    // This is set even when no rows are built, so in the default locale every lookup returns the
    // name unchanged without rebuilding.
    bool bBuilt = false;
    std::vector<TranslationLookup> rows;
};

TranslationTable& Translations()
{
    // This is a function-local static, created on the first call and shared by every list.
    static TranslationTable table;
    return table;
}

// The predefined names that the default language has, with their texts in the current one.
void BuildTranslationTable(std::vector<TranslationLookup>& rows, int defaultLanguage)
{
    using List = ToolDialogMainSetupItemList;
    // The ids run from k_nFirstPreDefNameId upward; with a count of 3 they are first, first+1 and
    // first+2, and only ids with a string in the default language get a row.
    for (int i = 0; i < List::k_nPreDefNameCount; ++i) {
        const std::uint32_t id = List::k_nFirstPreDefNameId + static_cast<std::uint32_t>(i);
        QXLib::Str english;
        if (english.LoadStringW(id, defaultLanguage))
            rows.push_back(TranslationLookup{id, english.Left(List::k_nMaxPreDefNameChars), QXLib::Str()});
    }
    for (TranslationLookup& row : rows) {
        QXLib::Str translated = row.strEnglish; // kept when the current language lacks the id
        translated.LoadStringW(row.nId);
        // Both the English and the translated text are cut to k_nMaxPreDefNameChars characters.
        row.strTranslated = translated.Left(List::k_nMaxPreDefNameChars);
        QXLOG(0, L"ID %d English '%s' Translated '%s'", static_cast<int>(row.nId), static_cast<const wchar_t*>(row.strEnglish),
              static_cast<const wchar_t*>(row.strTranslated));
    }
}

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// Icon files are named relative to the Extensions folder unless given with their folder.
QXLib::Str IconPath(const QXLib::Str& file)
{
    // A leading backslash marks a full path, which is returned as it is; "x.bmp" becomes the
    // Extensions folder joined with "x.bmp".
    if (file.GetAt(0) == L'\\')
        return file;
    return QXLib::FileSys::Join(ToolApp::k_szExtensionsFolder, file);
}

// A bitmap file of at least size x size pixels; false when it is missing or too small.
bool LoadIcon(const QXLib::Str& file, int size, CBitmap& bitmap)
{
    // Attach fails when the file could not be loaded into a bitmap.
    if (!bitmap.Attach(::SHLoadDIBitmap(IconPath(file))))
        return false;
    BITMAP info{};
    // Larger bitmaps are accepted: with a size of 32, a 48x32 bitmap passes and a 31x40 one fails.
    if (bitmap.GetBitmap(&info) && info.bmWidth >= size && info.bmHeight >= size)
        return true;
    // A rejected bitmap is deleted, so the caller's CBitmap is left empty.
    bitmap.DeleteObject();
    return false;
}

bool MakeBlankIcon(int size, CBitmap& bitmap)
{
    return bitmap.Attach(QXGdi::CreateBitmapFromImage(QXGdi::Image(size, size, 0x00FFFFFF)));
}

// Adds one image; a wider bitmap is a strip of images of which only the first is kept.
int AddImage(CImageList& images, CBitmap& bitmap)
{
    // With no mask, a bitmap three images wide adds three images; the two extra ones are removed,
    // so the list grows by exactly one.
    const int index = images.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    if (index >= 0) {
        while (images.GetImageCount() > index + 1)
            images.Remove(images.GetImageCount() - 1);
    }
    return index;
}

} // namespace

ToolDialogMainSetupItemList::~ToolDialogMainSetupItemList()
{
    // The window may outlive this object for a moment; it must not keep our image lists.
    if (m_hWnd) {
        SetImageList(nullptr, LVSIL_NORMAL);
        SetImageList(nullptr, LVSIL_SMALL);
    }
}

void ToolDialogMainSetupItemList::FillList(const QXLib::Str& setupPrefix, const QXLib::Str& extension,
                                           const QXLib::Str& lastMeasName, const QXLib::Str& defaultSetupName,
                                           const QXLib::Str& reviewName)
{
    ClearList();
    // Screen mode 1 spaces icons at the small icon size; every other mode spaces them at the large
    // size.
    SetIconSpacing(QXDialog::GetScreenMode() == 1 ? k_nSmallIconSize : k_nLargeIconSize);

    // The last measurement is added first, so OnLaunchLastMeas finds it at index 0.
    AddItem(eMainSetupItemLastMeas, LoadText(IDS_LAST_MEASUREMENT), lastMeasName, L"LastMeasLargeIcon.bmp",
            L"LastMeasSmallIcon.bmp", false);
    AddStoredSetups(setupPrefix, extension);
    AddItem(eMainSetupItemNewMeas, LoadText(IDS_NEW_MEASUREMENT), defaultSetupName, L"NewMeasLargeIcon.bmp",
            L"NewMeasSmallIcon.bmp", false);
    AddItem(eMainSetupItemReview, LoadText(IDS_REVIEW), reviewName, L"ReviewLargeIcon.bmp", L"ReviewSmallIcon.bmp",
            false);
}

void ToolDialogMainSetupItemList::ClearList()
{
    if (m_hWnd) {
        SetImageList(nullptr, LVSIL_NORMAL);
        SetImageList(nullptr, LVSIL_SMALL);
        // Item data is cleared before the items go, so no item points at records freed below.
        for (int i = GetItemCount() - 1; i >= 0; --i)
            SetItemData(i, 0);
        DeleteAllItems();
    }
    // The image lists are deleted only after the control has let go of them.
    m_smallImages.DeleteImageList();
    m_largeImages.DeleteImageList();
    m_records.clear();
    m_nItemCount = 0;
    // This makes the next AddItem create the image lists again.
    m_bImageListsCreated = false;
}

void ToolDialogMainSetupItemList::AddStoredSetups(const QXLib::Str& setupPrefix, const QXLib::Str& extension)
{
    const QXLib::Str folder = QXFileMgr::GetPath(QXFileMgr::eFileSetups, QXFileMgr::eStorageInternal);
    QXLib::Str pattern = folder;
    pattern += L"*";
    pattern += extension;
    int count = 0;
    // The folder's files come back sorted, so stored setups appear in that order; the list is
    // freed at the end.
    WIN32_FIND_DATA* files = QXFileMgr::GetSortedFileList(pattern, count);
    for (int i = 0; i < count; ++i) {
        if (files[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const QXLib::Str fileName(files[i].cFileName);
        // The extension is cut at the last dot: "$A Pump.set" gives "$A Pump".
        const int dot = fileName.ReverseFind(L'.');
        const QXLib::Str base = dot >= 0 ? fileName.Left(dot) : fileName;
        QXLib::Str prefix;
        // "$A Pump" gives prefix "$A " and shown "Pump"; a setup prefix "VIB_" then turns
        // "vib_Pump" into "Pump", since the comparison ignores case.
        QXLib::Str shown = SplitPrefix(base, prefix);
        if (setupPrefix.IsValid() && shown.Left(setupPrefix.GetLength()).CompareIC(setupPrefix) == 0)
            shown = shown.Mid(setupPrefix.GetLength());
        // The icon names keep the prefix but drop the setup prefix: the folder + "$A Pump" +
        // "LargeIcon.bmp".
        const QXLib::Str iconStem = folder + prefix + shown;
        // The item text is the translated display name, while the item name keeps the full base
        // name for building the setup path; a setup without both icons is skipped.
        AddItem(eMainSetupItemStoredSetup, TranslatePreDefIconName(shown), base, iconStem + L"LargeIcon.bmp",
                iconStem + L"SmallIcon.bmp", true);
    }
    QXFileMgr::FreeFileList(files);
}

bool ToolDialogMainSetupItemList::AddItem(MainSetupItemType type, const QXLib::Str& text, const QXLib::Str& name,
                                          const QXLib::Str& largeIcon, const QXLib::Str& smallIcon, bool bIconsRequired)
{
    CBitmap large;
    CBitmap small;
    // The small icon is not loaded when the large one fails.
    const bool loaded = LoadIcon(largeIcon, k_nLargeIconSize, large) && LoadIcon(smallIcon, k_nSmallIconSize, small);
    if (!loaded) {
        if (bIconsRequired)
            return false;
        // A fixed item stays reachable without its icons.
        QXLOG(2, L"Menu icon missing: '%s' or '%s'", static_cast<const wchar_t*>(largeIcon),
              static_cast<const wchar_t*>(smallIcon));
        // Both bitmaps are emptied so that each can take a blank icon, even if one of them loaded.
        large.DeleteObject();
        small.DeleteObject();
        if (!MakeBlankIcon(k_nLargeIconSize, large) || !MakeBlankIcon(k_nSmallIconSize, small)) {
            QXLOG_VERIFY();
            return false;
        }
    }

    // The record is owned by the unique_ptr until it is moved into m_records, so every early
    // return frees it.
    auto record = std::make_unique<ItemRecord>(ItemRecord{type, name});
    // The image lists are created with the first item and tried again with each later item until
    // they exist.
    if (!m_bImageListsCreated && !CreateImageLists())
        QXLOG_VERIFY();

    const int largeIndex = AddImage(m_largeImages, large);
    const int smallIndex = AddImage(m_smallImages, small);
    // The image index must equal the item index, because InsertItem below uses m_nItemCount as the
    // item's image.
    if (largeIndex != smallIndex || largeIndex != m_nItemCount)
        QXLOG_VERIFY();

    const int index = InsertItem(m_nItemCount, text, m_nItemCount);
    if (index < 0) {
        QXLOG_VERIFY();
        return false;
    }
    // The address stays valid after the move, because moving a unique_ptr keeps the object where
    // it is.
    SetItemData(index, reinterpret_cast<DWORD_PTR>(record.get()));
    m_records.push_back(std::move(record));
    ++m_nItemCount;
    return true;
}

bool ToolDialogMainSetupItemList::CreateImageLists()
{
    if (!m_smallImages.Create(k_nSmallIconSize, k_nSmallIconSize, ILC_COLOR24, k_nImageListInitial, k_nImageListGrowth) ||
        !m_largeImages.Create(k_nLargeIconSize, k_nLargeIconSize, ILC_COLOR24, k_nImageListInitial, k_nImageListGrowth)) {
        // Both or neither: the next item tries again from scratch.
        m_smallImages.DeleteImageList();
        m_largeImages.DeleteImageList();
        return false;
    }
    SetImageList(&m_smallImages, LVSIL_SMALL);
    // In screen mode 1 the icon view uses the small images as well.
    SetImageList(QXDialog::GetScreenMode() == 1 ? &m_smallImages : &m_largeImages, LVSIL_NORMAL);
    m_bImageListsCreated = true;
    return true;
}

const ToolDialogMainSetupItemList::ItemRecord* ToolDialogMainSetupItemList::GetRecord(int index) const
{
    // An index out of range gives nullptr, which the getters turn into eMainSetupItemNone or an
    // empty name.
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    const auto* record = reinterpret_cast<const ItemRecord*>(GetItemData(index));
    // Only records of this list are read through the item data.
    auto owned = std::find_if(m_records.begin(), m_records.end(), [record](const auto& r) { return r.get() == record; });
    return owned != m_records.end() ? record : nullptr;
}

int ToolDialogMainSetupItemList::GetSelectedIndex() const
{
    // With no selection, every selected-item query reads item 0.
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    return selected >= 0 ? selected : 0;
}

MainSetupItemType ToolDialogMainSetupItemList::GetItemType(int index)
{
    const ItemRecord* record = GetRecord(index);
    return record ? record->eType : eMainSetupItemNone;
}

MainSetupItemType ToolDialogMainSetupItemList::GetSelectedItemType() { return GetItemType(GetSelectedIndex()); }

QXLib::Str ToolDialogMainSetupItemList::GetItemName(int index)
{
    const ItemRecord* record = GetRecord(index);
    return record ? record->strName : QXLib::Str();
}

QXLib::Str ToolDialogMainSetupItemList::GetSelectedItemName() { return GetItemName(GetSelectedIndex()); }

QXLib::Str ToolDialogMainSetupItemList::GetItemText(int index)
{
    // This is the column-0 label as shown, which for stored setups is the translated name and not
    // the item name.
    return QXLib::Str(static_cast<const wchar_t*>(CListCtrl::GetItemText(index, 0)));
}

QXLib::Str ToolDialogMainSetupItemList::GetSelectedItemText() { return GetItemText(GetSelectedIndex()); }

QXLib::Str ToolDialogMainSetupItemList::SplitPrefix(const QXLib::Str& text, QXLib::Str& prefix)
{
    // Only a text that starts with '$' and contains a blank is split: "$A Pump" gives prefix "$A "
    // and returns "Pump"; "Pump" comes back unchanged with an empty prefix.
    prefix.Empty();
    const int blank = text.Find(L' ');
    if (text.GetAt(0) != L'$' || blank < 0)
        return text;
    prefix = text.Left(blank + 1);
    return text.Mid(blank + 1);
}

QXLib::Str ToolDialogMainSetupItemList::TranslatePreDefIconName(const QXLib::Str& name)
{
    QXLOG_BLOCK("ToolDialogMainSetupItemList::TranslatePreDefIconName");
    TranslationTable& table = Translations();
    if (!table.bBuilt) {
        // The flag is set before building, so the table is built at most once until it is reset.
        table.bBuilt = true;
        QXCommonSetup* setup = QXCommonSetup::Instance();
        // Rows are built only when the current locale differs from the default one.
        if (setup->GetLocale() != setup->GetDefaultLocale())
            BuildTranslationTable(table.rows, setup->GetDefaultLocale());
    }
    QXLOG(0, L"Name to translate = '%s'...", static_cast<const wchar_t*>(name));
    for (const TranslationLookup& row : table.rows) {
        // The name is matched without case against the default-language text, and the first match
        // returns its translation.
        if (name.CompareIC(row.strEnglish) == 0) {
            QXLOG(0, L"Translated to '%s'", static_cast<const wchar_t*>(row.strTranslated));
            return row.strTranslated;
        }
    }
    return name;
}

// The table is emptied and bBuilt cleared, so the next TranslatePreDefIconName builds it again
// from the locales current at that time.
void ToolDialogMainSetupItemList::ResetTranslationTable() { Translations() = TranslationTable(); }
