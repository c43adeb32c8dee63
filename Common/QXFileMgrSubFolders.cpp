/*
 * Lists the subfolders of a path in the order GetSortedFileList gives, dropping files and names
 * that begin with ".". The folders are moved to the front of that same array, which the caller
 * releases with FreeFileList.
 */
#include "QXFileMgr.h"

WIN32_FIND_DATA* QXFileMgr::GetSortedSubFolders(const QXLib::Str& path, int& count)
{
    count = 0;
    const bool endsInSeparator = path.GetLength() > 0 && path[path.GetLength() - 1] == L'\\';
    int found = 0;
    WIN32_FIND_DATA* all = GetSortedFileList(path + (endsInSeparator ? L"*.*" : L"\\*.*"), found);
    if (!all)
        return nullptr;
    int folders = 0;
    for (int i = 0; i < found; ++i)
        if ((all[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && all[i].cFileName[0] != L'.')
            all[folders++] = all[i];
    if (folders == 0) {
        FreeFileList(all);
        return nullptr;
    }
    count = folders;
    return all;
}

bool QXFileMgr::CheckDataDiskSpace(int mode, std::int32_t additionalBytes)
{
    return CheckDiskSpace(GetPath(eFileData), mode, additionalBytes);
}
