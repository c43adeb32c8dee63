/*
 * Loads one resource folder into a single process-wide instance and routes string, bitmap and
 * dialog-template lookups to it. The folder needs a strings file for the language and may have a
 * dialogs.txt. Load maps a device path to a host folder and hands it to LoadFolder. LoadFolder
 * parses everything first, then takes the mutex to replace the held state, registers the three
 * loader callbacks and sets the current language. Lookups take the same mutex: strings of other
 * languages are read into m_strings on first use, while bitmaps are read from disk on every call.
 * Unload clears the state and removes the loaders.
 */
#include "ResourceLibrary.h"

#include <fstream>
#include <sstream>

#include "BmpCodec.h"
#include "Gdi.h"
#include "QXLibDevicePath.h"
#include "QXLibLog.h"

namespace QXRes {

namespace {

// Files above 16 MiB (16 * 1024 * 1024 bytes) are refused before any byte is read.
constexpr std::uintmax_t kMaxResourceFileBytes = 16u * 1024u * 1024u;

std::filesystem::path StringsFile(const std::filesystem::path& folder, int language)
{
    // Language 9 gives "strings_9.txt"; the number is written in plain decimal.
    return folder / ("strings_" + std::to_string(language) + ".txt");
}

// Whole file as bytes; false when missing, unreadable or implausibly large.
bool ReadText(const std::filesystem::path& path, std::string& out)
{
    std::error_code ec;
    // A folder of that name, or an error from the query, counts as missing.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxResourceFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A stream that failed without reaching end of file, such as one that could not be opened, is
    // refused.
    if (!in && !in.eof())
        return false;
    out = text.str();
    return true;
}

} // namespace

ResourceLibrary& ResourceLibrary::Instance()
{
    // Built on the first call; with the constructor private, this is the only instance.
    static ResourceLibrary library;
    return library;
}

bool ResourceLibrary::Load(const QXLib::Str& devicePath, const QXLib::Str& toolTag, int language)
{
    std::filesystem::path host;
    // A path the device mapping rejects fails here and leaves the library in force untouched.
    if (!QXLib::ToHostPath(devicePath, host)) {
        QXLOG(2, L"Resource path refused: %s", static_cast<const wchar_t*>(devicePath));
        return false;
    }
    return LoadFolder(host, toolTag, language);
}

bool ResourceLibrary::LoadFolder(const std::filesystem::path& folder, const QXLib::Str& toolTag, int language)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        QXLOG(2, "Resource folder missing: %s", folder.string().c_str());
        return false;
    }
    // Everything is read first and committed only when all of it is sound.
    StringTable strings;
    // A missing strings file fails the load, but an absent dialogs.txt leaves the dialog table
    // empty.
    if (!ReadStrings(folder, language, strings))
        return false;
    DialogTable dialogs;
    std::string text, error;
    const std::filesystem::path dialogFile = folder / "dialogs.txt";
    if (std::filesystem::exists(dialogFile, ec)) {
        // When ReadText fails, error is still empty in the log, since only the parser fills it.
        if (!ReadText(dialogFile, text) || !ParseDialogTemplates(text, dialogs, error)) {
            QXLOG(2, "Bad dialog templates %s: %s", dialogFile.string().c_str(), error.c_str());
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folder = folder;
        m_toolTag = toolTag;
        m_language = language;
        // Tables of other languages cached from the previous folder are dropped, so they are read
        // again from the new folder when asked for.
        m_strings.clear();
        m_strings[language] = std::move(strings);
        m_dialogs = std::move(dialogs);
        m_loaded = true;
    }
    // Registered after the lock is released; each lambda goes back through Instance and takes the
    // lock itself when called.
    InstallLoaders();
    QXLib::Str::SetCurrentLanguage(language);
    QXLOG(0, "Resources loaded from %s, language %d", folder.string().c_str(), language);
    return true;
}

bool ResourceLibrary::ReadStrings(const std::filesystem::path& folder, int language, StringTable& out) const
{
    const std::filesystem::path file = StringsFile(folder, language);
    std::string text, error;
    if (!ReadText(file, text)) {
        QXLOG(2, "No strings for language %d in %s", language, folder.string().c_str());
        return false;
    }
    // out is only assigned when the whole file parses, so a bad file leaves it as it was.
    if (!ParseStringTable(text, out, error)) {
        QXLOG(2, "Bad string file %s: %s", file.string().c_str(), error.c_str());
        return false;
    }
    return true;
}

void ResourceLibrary::InstallLoaders()
{
    QXLib::Str::SetStringLoader([](unsigned id, int language, QXLib::Str& out) {
        return ResourceLibrary::Instance().GetString(id, language, out);
    });
    QXGdi::SetBitmapResourceLoader([](unsigned id, QXGdi::Image& out) {
        return ResourceLibrary::Instance().GetBitmap(id, out);
    });
    Ce::SetDialogTemplateLoader([](UINT id, Ce::DialogTemplate& out) {
        return ResourceLibrary::Instance().GetDialog(id, out);
    });
}

void ResourceLibrary::Unload()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loaded = false;
        m_folder.clear();
        m_toolTag = QXLib::Str();
        m_language = -1;
        m_strings.clear();
        m_dialogs.clear();
    }
    // Once the loaders are removed, lookups from the string, drawing and dialog layers stop
    // reaching this instance.
    QXLib::Str::SetStringLoader(nullptr);
    QXGdi::SetBitmapResourceLoader(nullptr);
    Ce::SetDialogTemplateLoader(nullptr);
    QXLib::Str::SetCurrentLanguage(-1);
}

bool ResourceLibrary::IsLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded;
}

int ResourceLibrary::GetLanguage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_language;
}

QXLib::Str ResourceLibrary::GetToolTag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_toolTag;
}

bool ResourceLibrary::GetString(unsigned id, int language, QXLib::Str& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_loaded)
        return false;
    // -1 after loading language 9 looks in table 9.
    if (language < 0)
        language = m_language;
    auto table = m_strings.find(language);
    if (table == m_strings.end()) {
        StringTable other;
        // A language that is not there answers "absent" now and on later calls.
        if (!ReadStrings(m_folder, language, other))
            other.clear();
        // Even an empty table is stored, so each language's file is read at most once until the
        // next load.
        table = m_strings.emplace(language, std::move(other)).first;
    }
    auto it = table->second.find(id);
    if (it == table->second.end())
        return false;
    out = QXLib::Str(it->second);
    return true;
}

bool ResourceLibrary::GetDialog(unsigned id, Ce::DialogTemplate& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_dialogs.find(id);
    // After Unload the table is empty, so an unknown id and an unloaded library give the same
    // false.
    if (!m_loaded || it == m_dialogs.end())
        return false;
    out = it->second;
    return true;
}

bool ResourceLibrary::GetBitmap(unsigned id, QXGdi::Image& out) const
{
    std::filesystem::path file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_loaded)
            return false;
        // Only the path is built under the lock (id 12 gives bitmaps/12.bmp). The file is read
        // after the lock is released, so disk access never holds the mutex.
        file = m_folder / "bitmaps" / (std::to_string(id) + ".bmp");
    }
    std::string error;
    if (!QXGdi::ReadBmpFile(file.string(), out, &error)) {
        QXLOG(2, "Bitmap %u not loaded from %s: %s", id, file.string().c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace QXRes
