#pragma once
// The resource data of a program: our stand-in for its resource library ("FRF_rc.dll",
// "Kalvenor_rc.dll", "Rotavik_rc.dll"): a folder of that name in
// "\Internal Disk\System\Extensions" holding
//   strings_<language>.txt   numbered strings of one language (language 9: English)
//   dialogs.txt              page templates
//   bitmaps/<id>.bmp         bitmaps by id
// (formats in ResourceText.h). Loading installs the library as the string loader of
// QXLib::Str (LoadStringW), the bitmap loader of the drawing layer (LoadBitmap by id) and the
// source of dialog templates. A missing folder or a missing language fails the load and
// leaves the library in force unchanged.

#include <filesystem>
#include <map>
#include <mutex>

#include "CeDialogTemplate.h"
#include "Image.h"
#include "QXLibStr.h"
#include "ResourceText.h"

namespace QXRes {

class ResourceLibrary {
public:
    static ResourceLibrary& Instance();

    // Loads the folder at a device path for a language.
    bool Load(const QXLib::Str& devicePath, const QXLib::Str& toolTag, int language);
    // The same for a host folder (tests, tools).
    bool LoadFolder(const std::filesystem::path& hostFolder, const QXLib::Str& toolTag, int language);
    // Forgets the library and uninstalls its loaders.
    void Unload();

    bool IsLoaded() const;
    int GetLanguage() const;
    QXLib::Str GetToolTag() const;

    // Text of a string id in a language (-1: the loaded one). Another language's strings are
    // read from the same folder on first use. False when the id or the language is missing.
    bool GetString(unsigned id, int language, QXLib::Str& out);
    // Page template by id; false when the id is unknown.
    bool GetDialog(unsigned id, Ce::DialogTemplate& out) const;
    // Bitmap by id, read from the folder's bitmaps; false when missing or not a valid BMP.
    bool GetBitmap(unsigned id, QXGdi::Image& out) const;

private:
    ResourceLibrary() = default;
    bool ReadStrings(const std::filesystem::path& folder, int language, StringTable& out) const;
    void InstallLoaders();

    mutable std::mutex m_mutex;
    bool m_loaded = false;
    std::filesystem::path m_folder;
    QXLib::Str m_toolTag;
    int m_language = -1;
    std::map<int, StringTable> m_strings; // by language
    DialogTable m_dialogs;
};

} // namespace QXRes
