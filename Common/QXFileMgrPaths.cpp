// Folder names, card names, default and time-stamp names and the last name used.

#include "QXFileMgr.h"

#include "QXCommonSetup.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXLibRegistry.h"
#include "QXLibTime.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

using namespace ToolIds;

// Selects the folder name that GetModuleFolder returns, and with it every path and registry key
// built here.
int QXFileMgr::c_nModuleId = 0;
// Holds what SetDefaultName stores, up to k_nDefaultNameChars characters; GetDefaultName reads it
// back trimmed.
wchar_t QXFileMgr::c_szDefaultName[QXFileMgr::k_nDefaultNameChars] = {};

namespace {

const wchar_t* const kInternalDisk = QXLib::Device::k_szInternalDisk;
// Each of these formats takes the module folder for its %s.
constexpr auto kProgramFolder = QXLib::Device::JoinPath(QXLib::Device::k_extensionsFolder.text, L"\\%s\\");
constexpr auto kSetupsFolder = QXLib::Device::JoinPath(QXLib::Device::k_extensionsFolder.text, L"\\%s\\Setups\\");

// The root of a storage; empty when the storage has no card name on this platform.
QXLib::Str StorageRoot(int storage)
{
    switch (storage) {
    case QXFileMgr::eStorageInternal:
        return kInternalDisk;
    case QXFileMgr::eStorageCard:
        return QXLib::Device::k_szStorageCard;
    // The SD card root is "\" followed by its name; when the platform has no name, the empty
    // result makes GetPath fall back to the internal disk.
    case QXFileMgr::eStorageSdCard: {
        const QXLib::Str name = QXFileMgr::GetSdCardName();
        return name.IsEmpty() ? QXLib::Str() : QXLib::Str(L"\\") + name;
    }
    default:
        QXLOG(2, "Unknown active memory %d", storage);
        return kInternalDisk;
    }
}

} // namespace

// Builds a path from a format whose %s becomes the module folder, so each result ends in "\". Data
// files ignore the storage argument and use the active memory from the common setup; only
// eFileOnStorage uses the storage passed in. Unknown file types are logged and handled like data.
QXLib::Str QXFileMgr::GetPath(int fileType, int storage)
{
    QXLib::Str format;
    switch (fileType) {
    case eFileProgram:
    case eFileProgramData:
        format = kProgramFolder.text;
        break;
    case eFileSetups:
        format = kSetupsFolder.text;
        break;
    default:
        QXLOG(2, "Unknown file type for GetPath(): %d", fileType);
        [[fallthrough]];
    case eFileData:
    case eFileOnStorage: {
        if (fileType != eFileOnStorage)
            storage = QXCommonSetup::Instance()->GetActiveMemory();
        QXLib::Str root = StorageRoot(storage);
        // An empty card name would name the device root itself: use the internal disk.
        if (root.IsEmpty() || !QXLib::FileSys::IsFolder(root))
            root = kInternalDisk;
        format = root + L"\\%s\\";
        break;
    }
    }
    const QXLib::Str folder = GetModuleFolder(fileType);
    return QXLib::FmtStr(static_cast<const wchar_t*>(format), static_cast<const wchar_t*>(folder));
}

// The file type is ignored: only c_nModuleId decides the name, and an unknown id is logged and
// gives an empty string.
QXLib::Str QXFileMgr::GetModuleFolder(int /*fileType*/)
{
    switch (c_nModuleId) {
    case eModuleFRF:
        return L"FRF";
    case eModuleKalv:
        return L"Kalv";
    case eModuleRotavik:
        return L"Rotavik";
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 9:
        // Other tools of the instrument; none of them is built here.
        return QXLib::FmtStr(L"Module%d", c_nModuleId);
    default:
        QXLOG(2, "Invalid eModuleId: %d", c_nModuleId);
        return QXLib::Str();
    }
}

// Platform type 3 chooses between two card names by hardware; every other type, including 5, gives
// an empty name.
QXLib::Str QXFileMgr::GetStorageCardName()
{
    QXLib::Plat* plat = QXLib::Plat::Instance();
    const int type = plat->GetPlatformType();
    switch (type) {
    case 3:
        return plat->IsAlternativeHardware() ? QXLib::Device::k_szStorageKardName : QXLib::Device::k_szStorageCardName;
    case 5:
        return QXLib::Str(); // one card slot only: the SD card
    default:
        QXLOG(2, "Platform not supported: %d", type);
        return QXLib::Str();
    }
}

// On platform type 5 the SD card takes the storage card name, which GetStorageCardName leaves
// empty there.
QXLib::Str QXFileMgr::GetSdCardName()
{
    const int type = QXLib::Plat::Instance()->GetPlatformType();
    switch (type) {
    case 3:
        return QXLib::Device::k_szSdCardName;
    case 5:
        return QXLib::Device::k_szStorageCardName;
    default:
        QXLOG(2, "Platform not supported: %d", type);
        return QXLib::Str();
    }
}

// A card counts as present only when its name is nonempty and "\" plus the name is an existing
// folder.
bool QXFileMgr::IsCardPresent(const QXLib::Str& cardName)
{
    return !cardName.IsEmpty() && QXLib::FileSys::IsFolder(QXLib::Str(L"\\") + cardName);
}

void QXFileMgr::SetDefaultName(const wchar_t* name)
{
    // A null name clears the stored default, so EnterNewName falls back to a time-stamp name.
    if (!name) {
        c_szDefaultName[0] = L'\0';
        return;
    }
    QXLib::Str(name).CopyTo(c_szDefaultName, k_nDefaultNameChars);
}

QXLib::Str QXFileMgr::GetDefaultName()
{
    QXLib::Str name(c_szDefaultName);
    // Trimming turns a name of only spaces into an empty one.
    name.Trim();
    return name;
}

// Builds names that ParseTimeStampName reads back, so listings sort them by time; day, hour,
// minute and second are padded to two digits.
QXLib::Str QXFileMgr::MakeTimeStampName()
{
    const QXLib::Time now = QXLib::Time::Now().ToLocal();
    return QXLib::FmtStr(L"%02d %s %d %02d.%02d.%02d", now.GetDay(), QXLib::Time::MonthName(now.GetMonth()), now.GetYear(),
                         now.GetHour(), now.GetMinute(), now.GetSecond());
}

// The key is under the current user, one per module folder; GetLastName and SetLastName share it.
QXLib::Str QXFileMgr::GetRegistryKey() { return QXLib::Str(L"\\Software\\Quorvane\\") + GetModuleFolder(eFileData); }

bool QXFileMgr::GetLastName(QXLib::Str& name)
{
    QXLib::Registry registry;
    if (!registry.Open(QXLib::Registry::eCurrentUser, GetRegistryKey(), QXLib::Registry::eRead))
        return false;
    // False when the key cannot be opened or the value cannot be read.
    return registry.GetValue(L"LastName", name);
}

bool QXFileMgr::SetLastName(const QXLib::Str& name)
{
    QXLib::Registry registry;
    if (!registry.Open(QXLib::Registry::eCurrentUser, GetRegistryKey(), QXLib::Registry::eReadWrite))
        return false;
    return registry.SetValue(L"LastName", name);
}

bool QXFileMgr::CheckDiskSpace(const QXLib::Str& path, int mode, std::int32_t additionalBytes)
{
    // The folder of path is created first, so the free-space query is made on a folder that
    // exists.
    QXLib::FileSys::CreateFolder(QXLib::FileSys::GetFolder(path));
    // A volume that cannot tell its free space counts as full.
    const std::uint64_t freeBytes = QXLib::FileSys::GetFreeBytes(path);
    QXLOG(0, L"Disk space available on '%s' = %llu kB", static_cast<const wchar_t*>(path),
          static_cast<unsigned long long>(freeBytes / 1024));
    // The need is the fixed minimum plus additionalBytes; a negative additionalBytes lowers it,
    // and a need of 0 or less always passes.
    const std::int64_t needed = static_cast<std::int64_t>(k_nMinFreeBytes) + additionalBytes;
    if (needed <= 0 || freeBytes >= static_cast<std::uint64_t>(needed))
        return true;

    QXLOG(2, "Not enough disk space: Avail(%llu) !< Minimum(%llu) + Additional(%d)",
          static_cast<unsigned long long>(freeBytes), static_cast<unsigned long long>(k_nMinFreeBytes), additionalBytes);
    // Only the mode decides the result once space is short; an unknown mode is logged and reported
    // like eReportAndStop.
    switch (mode) {
    case eAskToGoOn:
        // Only an explicit Yes goes on; a cancelled or refused question stops the save.
        return QueryDlg::MsgBoxId(IDS_SPACE_LOW_GO_ON, MB_YESNO) == IDYES;
    case eStopSilently:
        return false;
    default:
        QXLOG(2, "Invalid eMode: %d", mode);
        [[fallthrough]];
    case eReportAndStop:
        QueryDlg::MsgBoxId(IDS_SPACE_TOO_LOW, MB_OK);
        return false;
    }
}

bool QXFileMgr::CheckDiskSpaceOnMemory(int storage, int mode, std::int32_t additionalBytes)
{
    // Checks the folder of the given storage rather than the active memory.
    return CheckDiskSpace(GetPath(eFileOnStorage, storage), mode, additionalBytes);
}
