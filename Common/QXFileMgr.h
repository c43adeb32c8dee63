#pragma once
// QXFileMgr: the storage path rules every file of both tools goes through (the folder of a
// file type on a storage, the tool's folder name, free space before a save, sorted folder
// listings, data-file test, default and time-stamp names, card names, the last name used).

#include <cstdint>

#include "CeFiles.h"
#include "CeKernel.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class QXFileMgr : public ToolDialog {
public:
    // The program-wide number of the running tool; it picks the tool's folder and registry key.
    enum ModuleId : int { eModuleFRF = 6, eModuleKalv = 8, eModuleRotavik = 10 };
    // The argument of GetPath.
    enum FileType : int {
        eFileProgram = 0,      // the program folder in the Extensions folder
        eFileProgramData = 1,  // the same folder
        eFileSetups = 2,       // its "Setups" sub-folder
        eFileData = 3,         // the tool folder on the active storage
        eFileOnStorage = 4     // the tool folder on the storage given to GetPath
    };
    // Storages, as the common setting "ActiveMemory" numbers them.
    enum Storage : int { eStorageInternal = 0, eStorageCard = 1, eStorageSdCard = 2 };
    // What CheckDiskSpace does when space is low.
    enum DiskSpaceMode : int { eAskToGoOn = 0, eReportAndStop = 1, eStopSilently = 2 };

    static constexpr std::uint64_t k_nMinFreeBytes = 0x200000;  // kept free on every volume
    static constexpr std::uint32_t k_nMinDataFileBytes = 2048;  // a data file is larger
    static constexpr int k_nDefaultNameChars = 512;

    static void SetModuleId(int moduleId) { c_nModuleId = moduleId; }
    static int GetModuleId() { return c_nModuleId; }

    // The folder of a file type, ending in "\". The storage is used by eFileOnStorage only;
    // the others take the active storage. A missing storage falls back to the internal disk.
    static QXLib::Str GetPath(int fileType, int storage = eStorageInternal);
    static QXLib::Str GetModuleFolder(int fileType);
    // Whether there is room to write additionalBytes (plus the minimum) where path lies.
    static bool CheckDiskSpace(const QXLib::Str& path, int mode, std::int32_t additionalBytes);
    static bool CheckDiskSpaceOnMemory(int storage, int mode, std::int32_t additionalBytes);

    // The entries of a search pattern, folders first, time-stamp names by time, others by name
    // (case ignored). Null and count 0 when nothing matches; free with FreeFileList.
    static WIN32_FIND_DATA* GetSortedFileList(const QXLib::Str& pattern, int& count);
    static void FreeFileList(WIN32_FIND_DATA* list);
    static bool IsValidDataFile(const QXLib::Str& folder, const QXLib::Str& name);

    // The name the next save prompt proposes (null empties it).
    static void SetDefaultName(const wchar_t* name);
    virtual QXLib::Str GetDefaultName();
    virtual QXLib::Str MakeTimeStampName();
    // The time of a name that MakeTimeStampName made (extension ignored); false otherwise.
    static bool ParseTimeStampName(const QXLib::Str& name, FILETIME& time);

    static QXLib::Str GetStorageCardName();
    static QXLib::Str GetSdCardName();
    // Present when its name is not empty and its folder exists.
    static bool IsCardPresent(const QXLib::Str& cardName);

    // The registry value "LastName" of the tool's key.
    static bool GetLastName(QXLib::Str& name);
    static bool SetLastName(const QXLib::Str& name);

protected:
    using ToolDialog::ToolDialog;

private:
    static QXLib::Str GetRegistryKey();

    static int c_nModuleId;
    static wchar_t c_szDefaultName[k_nDefaultNameChars];
};
