// The storages of the instrument as folders of the page, and the paths of its entries.

#include "QXFileMgr.h"

#include <algorithm>

#include "QXFileMgrText.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"

using QXFileMgrText::SplitPath;

namespace {

const wchar_t* const kInternalDiskName = QXLib::Device::k_szInternalDiskName;

} // namespace

// Is true when the first name of the current folder, after any redirect into a storage, equals a
// card name ignoring case.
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

// Returns true here, so the storage entries and redirects below always take effect.
bool QXFileMgr::ShowStorages() { return true; }

// The internal disk always comes first, then the SD card and the storage card when present.
// RedirectToStorage tries the storages in this order, so the first match in it wins.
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

// Names from the second one on are searched for a storage. Example: "Internal Disk\FRF\SD Card\x"
// finds "SD Card" at index 2 and becomes "SD Card\FRF\x" when the module folder is FRF. A path
// that starts with a storage is left as it is, and the result has no leading "\".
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
            // For a pattern such as "SD Card\FRF\*.*", only "SD Card\FRF" is created.
            if (folder.Find(L'*') >= 0 || folder.Find(L'?') >= 0)
                folder = QXLib::FileSys::GetFolder(folder);
            QXLib::FileSys::CreateFolder(QXLib::Str(L"\\") + folder);
            path = redirected;
            return true;
        }
    }
    return false;
}

// Inside a redirected storage, no storage entries are offered. Elsewhere each storage is added
// unless the pattern already names it or its root folder is missing.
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
    // Any value other than eCopyDestination selects the folder shown.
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
    // A filter with no wildcard is the file's ending: "run1" with ".csv" gives "run1.csv".
    if (m_strFilter.Find(L'*') < 0)
        path += m_strFilter;
}
