#include "ResourceInstaller.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "BmpCodec.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "ResourceIcons.h"
#include "ResourceText.h"

namespace QXRes {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxSourceBytes = 16u * 1024u * 1024u;

bool Fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

// Text of a file, or empty when it is not there.
bool ReadIfPresent(const fs::path& file, std::string& out, std::string& error)
{
    out.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return true;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxSourceBytes)
        return Fail(error, "not a readable file: " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Common part, then the library's own; each ends with a line end so lines never merge.
std::string Join(const std::string& common, const std::string& own)
{
    std::string joined = common;
    if (!joined.empty() && joined.back() != '\n')
        joined += '\n';
    joined += own;
    return joined;
}

bool WriteText(const fs::path& file, const std::string& text, std::string& error)
{
    if (!QXGdi::WriteFileAtomically(file.string(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        return Fail(error, "cannot write " + file.string());
    return true;
}

// Languages with a string file in any of the folders.
std::set<std::string> StringFiles(const std::vector<fs::path>& folders)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder, ec))
            continue;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("strings_", 0) == 0 && entry.path().extension() == ".txt")
                names.insert(name);
        }
    }
    return names;
}

// Copies the regular files of a folder tree (no links followed), replacing older copies.
bool CopyTree(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return true;
    for (auto it = fs::recursive_directory_iterator(from, fs::directory_options::none, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec)
            return Fail(error, "cannot read " + from.string());
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (it->is_symlink(ec))
            continue;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->is_regular_file(ec)) {
            fs::create_directories(target.parent_path(), ec);
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec)
                return Fail(error, "cannot copy " + it->path().string());
        }
    }
    return true;
}

// Drawn bitmaps, written where the sources brought none of that name.
bool WriteIcons(const fs::path& folder, bool byId, std::string& error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const GeneratedIcon& icon : GeneratedIcons()) {
        if (icon.byId != byId || fs::exists(folder / icon.name, ec))
            continue;
        if (!QXGdi::WriteBmpFile((folder / icon.name).string(), icon.draw()))
            return Fail(error, "cannot write " + (folder / icon.name).string());
    }
    return true;
}

// The parts a library is joined from, in order: the shared part, the acceptance-check tool's
// shared part for its two editions, the library's own part.
std::vector<fs::path> LibraryParts(const fs::path& source, const std::string& name)
{
    std::vector<fs::path> parts{source / "common"};
    if (name == "Kalvenor_rc" || name == "Rotavik_rc")
        parts.push_back(source / "Klv_shared");
    parts.push_back(source / name);
    return parts;
}

// One joined text file of a library, checked before anything is written.
struct JoinedFile {
    fs::path target;
    std::string text;
};

// Lines in a text as the parser counts them (a last line without its end counts too).
std::size_t LineCount(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n' ? 1 : 0;
    return n + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Joins the parts of one file and checks it with the loader's parser; a fault names the source
// file it lies in and that file's own line.
template <class Table>
bool JoinAndCheck(const std::vector<fs::path>& parts, const std::string& file, const fs::path& source,
                  bool (*parse)(const std::string&, Table&, std::string&, std::size_t*), JoinedFile& out, std::string& error)
{
    std::vector<std::size_t> partLines;
    out.text.clear();
    for (const fs::path& part : parts) {
        std::string text;
        if (!ReadIfPresent(part / file, text, error))
            return false;
        partLines.push_back(LineCount(text));
        out.text = Join(out.text, text);
    }
    Table table;
    std::string parseError;
    std::size_t line = 0;
    if (parse(out.text, table, parseError, &line))
        return true;
    std::size_t part = 0;
    std::size_t at = line;
    while (part + 1 < parts.size() && at > partLines[part]) {
        at -= partLines[part];
        ++part;
    }
    const fs::path faulty = (parts[part] / file).lexically_relative(source);
    const std::size_t colon = parseError.find(": ");
    const std::string what = colon == std::string::npos ? parseError : parseError.substr(colon + 2);
    return Fail(error, faulty.generic_string() + ": line " + std::to_string(at) + ": " + what +
                           (part == 0 ? "" : " (after the shared parts before it)"));
}

// The joined files of one library, all checked.
bool PrepareLibrary(const fs::path& source, const std::string& name, const fs::path& target, std::vector<JoinedFile>& files,
                    std::string& error)
{
    const std::vector<fs::path> parts = LibraryParts(source, name);
    for (const std::string& file : StringFiles(parts)) {
        JoinedFile joined{target / file, {}};
        if (!JoinAndCheck<StringTable>(parts, file, source, &ParseStringTable, joined, error))
            return false;
        files.push_back(std::move(joined));
    }
    JoinedFile dialogs{target / "dialogs.txt", {}};
    if (!JoinAndCheck<DialogTable>(parts, "dialogs.txt", source, &ParseDialogTemplates, dialogs, error))
        return false;
    files.push_back(std::move(dialogs));
    return true;
}

bool WriteLibrary(const fs::path& source, const std::string& name, const fs::path& target,
                  const std::vector<JoinedFile>& files, std::string& error)
{
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec))
        return Fail(error, "cannot create " + target.string());
    for (const JoinedFile& file : files)
        if (file.target.parent_path() == target && !WriteText(file.target, file.text, error))
            return false;
    for (const fs::path& part : LibraryParts(source, name))
        if (!CopyTree(part / "bitmaps", target / "bitmaps", error))
            return false;
    return WriteIcons(target / "bitmaps", true, error);
}

} // namespace

const std::vector<std::string>& ResourceInstaller::LibraryNames()
{
    static const std::vector<std::string> names{"FRF_rc", "Kalvenor_rc", "Rotavik_rc"};
    return names;
}

bool ResourceInstaller::Install(const fs::path& source, const fs::path& extensions, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return Fail(error, "no resource source folder " + source.string());
    // Every source file is checked before the first is written: a malformed one leaves the
    // device as it was.
    std::vector<JoinedFile> files;
    for (const std::string& name : LibraryNames())
        if (!PrepareLibrary(source, name, extensions / (name + ".dll"), files, error))
            return false;
    fs::create_directories(extensions, ec);
    for (const std::string& name : LibraryNames())
        if (!WriteLibrary(source, name, extensions / (name + ".dll"), files, error))
            return false;
    return CopyTree(source / "Extensions", extensions, error) && WriteIcons(extensions, false, error);
}

bool ResourceInstaller::InstallToDevice(const fs::path& source, std::string& error)
{
    fs::path extensions;
    if (!QXLib::ToHostPath(QXLib::Device::k_szExtensionsFolder, extensions))
        return Fail(error, "the device root refuses the Extensions folder");
    return Install(source, extensions, error);
}

} // namespace QXRes
