#pragma once
// QXFileMgr: the abstract file-manager page of both tools, and the storage path rules every
// file goes through (the folder of a file type on a storage, the tool's folder name, free
// space before a save, sorted folder listings, the data-file test, default and time-stamp
// names, card names, the last name used).
//
// The page lists a folder of the tool: a new-file entry (save mode), an all entry (when copy
// or delete is offered), the other storages and the sub-folders as folders, then the files
// that match the filter. It opens folders, acts on files through the concrete page's
// DoFileAction, goes up, copies to a card and deletes. Names typed by the user never leave
// the folder; storage entries are never part of an "all" command; nothing is copied from a
// card onto itself.

#include <cstdint>
#include <vector>

#include "AfxGdi.h"
#include "CeFiles.h"
#include "CeKernel.h"
#include "QXCListCtrlCustomDraw.h"
#include "QXCListCtrlCustomDrawHandler.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class QXFileMgr : public ToolDialog, public QXCListCtrlCustomDrawHandler {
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
    // The sub-folders of a folder (names starting with "." left out), sorted as the file
    // list; null and count 0 when there are none; free with FreeFileList.
    static WIN32_FIND_DATA* GetSortedSubFolders(const QXLib::Str& path, int& count);
    // CheckDiskSpace on the active storage's tool folder.
    static bool CheckDataDiskSpace(int mode, std::int32_t additionalBytes);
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

    // The page.
    enum Mode : int { eModeOpen = 0, eModeSelect = 1, eModeSave = 2 };
    enum Options : std::uint32_t { eOptionCopy = 1, eOptionDelete = 2 };
    // Which folder GetFolderPath and friends build.
    enum Which : int { eCurrentFolder = 0, eCopyDestination = 1 };
    // Soft keys.
    enum Key : int { eKeyHelp = 0, eKeyCopy = 1, eKeyUp = 2, eKeyDelete = 3, eKeyAction = 4, eKeyBack = 5,
                     eKeyBrighter = 6, eKeyDarker = 7 };
    static constexpr UINT k_nTemplateId = 201;
    static constexpr int k_nListId = 1045;

    QXFileMgr(UINT captionId, int mode, int view, const QXLib::Str& filter, const QXLib::Str& folder,
              std::uint32_t options, CWnd* parent, const QXLib::Str& initialName);
    ~QXFileMgr() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnFire() override;
    void OnSkey(KeyID key) override;
    QXLib::Str GetCaption() const override;
    bool ToolOnInitDialog() override;
    void OnItemChanged(int item) override;

    virtual void SetDataFileSizeRange(std::uint32_t minimum, std::uint32_t maximum);
    virtual void GetSelectedPath(QXLib::Str& path);
    virtual int DoFileAction(const QXLib::Str& path) = 0;
    virtual int GoBack() = 0;
    virtual bool IsDataFile(const QXLib::Str& folder, const WIN32_FIND_DATA& entry);
    virtual int GoUp();
    virtual int DeleteSelected();
    virtual int CopySelected();
    virtual bool AcceptFile(const QXLib::Str& folder, const QXLib::Str& name);
    virtual bool DeletePath(const QXLib::Str& path, bool bBulk);
    virtual void AddStorageFolders(std::vector<QXLib::Str>& storages, QXLib::Str& pattern);
    virtual bool RedirectToStorage(QXLib::Str& path);
    virtual bool CanCopy(const QXLib::Str& path);
    virtual int OverwriteFile(const QXLib::Str& name);
    virtual void GetFolderPath(QXLib::Str& path, int which);
    virtual void GetItemPath(QXLib::Str& path, const QXLib::Str& name, int which);
    virtual void GetFilePath(QXLib::Str& path, const QXLib::Str& name, int which);
    virtual bool ShowStorages();
    virtual QXLib::Array<QXLib::Str> GetStorageNames();
    virtual int RefreshList();
    virtual bool UpdateUpKey();
    virtual void ShowModeHelp() {}
    virtual void OnSelectKey();
    virtual void UpdateActionKey(bool bVisible);

    // What the page shows (tests, the window tree).
    int GetMode() const { return m_nMode; }
    int GetSelectedIndex() const { return m_nSelected; }
    int GetAllEntryIndex() const { return m_nAllEntry; }
    int GetListIndex() const;
    QXLib::Str GetEntryText(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    bool IsCopyKeyShown() const { return IsKeyShown(eKeyCopy); }
    bool IsUpKeyShown() const { return IsKeyShown(eKeyUp); }
    bool IsDeleteKeyShown() const { return IsKeyShown(eKeyDelete); }
    bool IsActionKeyShown() const { return IsKeyShown(eKeyAction); }

protected:
    // One list entry: what it is, the text shown and the name on disk.
    enum EntryKind { eEntryNew, eEntryAll, eEntryStorage, eEntryFolder, eEntryPlain, eEntryData };
    struct Entry {
        EntryKind eKind;
        QXLib::Str strText;
        QXLib::Str strName;
    };
    const Entry* GetEntry(int index) const;
    // The list index that fire and the soft keys act on.
    int TakeSelection();
    void FocusList();
    bool IsOnCard();
    void UpdateCopyDeleteKeys();

    // Copy and delete.
    int CopyToCard(const QXLib::Str& cardName);
    int CopyFile(const QXLib::Str& name, bool bCheckSpace);
    int CopyFolder(const QXLib::Str& name, bool bCheckSpace);
    int CopyAll();
    bool ClearDestination();
    std::uint64_t DestinationFreeBytes();
    static std::uint64_t FolderSize(const QXLib::Str& path, bool bRecursive);
    static bool CreateFolderPath(const QXLib::Str& path);
    static bool CopyFolderTree(const QXLib::Str& source, const QXLib::Str& destination, bool bRecursive);
    static bool DeleteFolderTree(const QXLib::Str& path, bool bRecursive);
    bool DeleteFolder(const QXLib::Str& name);
    bool DeleteFile(const QXLib::Str& name, bool bBulk);
    int ChooseDeleteAllKind();
    bool DeleteAll(int kind);

    QXCListCtrlCustomDraw m_list;
    UINT m_nCaptionId;
    int m_nMode;
    int m_nView;
    QXLib::Str m_strFilter;
    bool m_bShowAllFiles = false;
    std::vector<QXLib::Str> m_folder;
    std::vector<QXLib::Str> m_copyFolder;
    std::vector<int> m_selectionStack;
    int m_nSelected = -1;
    QXLib::Str m_strInitialName;
    std::uint32_t m_nOptions;
    std::vector<Entry> m_entries;
    int m_nAllEntry = -1;
    int m_nFirstFolder = 0;
    int m_nEndOfFolders = 0;
    std::uint32_t m_nDataSizeMin = 0;
    std::uint32_t m_nDataSizeMax = 0xFFFFFFFF;
    CImageList m_largeImages;
    CImageList m_smallImages;

private:
    static QXLib::Str GetRegistryKey();
    bool IsKeyShown(int key) const;
    void ReadFolder(std::vector<Entry>& storages, std::vector<Entry>& folders, std::vector<Entry>& plain,
                    std::vector<Entry>& data);
    bool SelectInitialName();
    int FindEntry(const QXLib::Str& text, EntryKind kind) const;
    void EnterFolder(const QXLib::Str& name);
    void EnterNewName();
    // A typed name that stays inside the folder; false (with a message) otherwise.
    bool CheckNewName(const QXLib::Str& name);
    void CreateImageLists();
    int CountEntries(EntryKind kind) const;

    static int c_nModuleId;
    static wchar_t c_szDefaultName[k_nDefaultNameChars];
};
