#include "ResourceInstaller.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "BmpCodec.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXLibFileSys.h"
#include "QXWinTypes.h"
#include "ResourceIcons.h"
#include "ResourceText.h"

namespace QXRes {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxSourceBytes = 16u * 1024u * 1024u;

// One file of the install: where it goes and what it holds.
struct PlannedFile {
    fs::path target;
    std::string bytes;
};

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

// The regular files of a folder tree (no links followed), each for the same place below to.
bool CollectTree(const fs::path& from, const fs::path& to, std::vector<PlannedFile>& plan, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return true;
    for (auto it = fs::recursive_directory_iterator(from, fs::directory_options::none, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec)
            return Fail(error, "cannot read " + from.string());
        if (it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        PlannedFile file{to / fs::relative(it->path(), from, ec), {}};
        if (!ReadIfPresent(it->path(), file.bytes, error))
            return false;
        plan.push_back(std::move(file));
    }
    return true;
}

// Drawn bitmaps, for the names in folder that the sources bring no bitmap of.
void CollectIcons(const fs::path& folder, bool byId, std::vector<PlannedFile>& plan)
{
    std::set<fs::path> brought;
    for (const PlannedFile& file : plan)
        brought.insert(file.target);
    for (const GeneratedIcon& icon : GeneratedIcons()) {
        if (icon.byId != byId || brought.count(folder / icon.name) != 0)
            continue;
        const std::vector<std::uint8_t> bmp = QXGdi::EncodeBmp(icon.draw());
        plan.push_back(PlannedFile{folder / icon.name, std::string(bmp.begin(), bmp.end())});
    }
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
                  bool (*parse)(const std::string&, Table&, std::string&, std::size_t*), PlannedFile& out, std::string& error)
{
    std::vector<std::size_t> partLines;
    out.bytes.clear();
    for (const fs::path& part : parts) {
        std::string text;
        if (!ReadIfPresent(part / file, text, error))
            return false;
        partLines.push_back(LineCount(text));
        out.bytes = Join(out.bytes, text);
    }
    Table table;
    std::string parseError;
    std::size_t line = 0;
    if (parse(out.bytes, table, parseError, &line))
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

// The files of one library: its joined texts, all checked, and its bitmaps.
bool PlanLibrary(const fs::path& source, const std::string& name, const fs::path& target, std::vector<PlannedFile>& plan,
                 std::string& error)
{
    const std::vector<fs::path> parts = LibraryParts(source, name);
    for (const std::string& file : StringFiles(parts)) {
        PlannedFile joined{target / file, {}};
        if (!JoinAndCheck<StringTable>(parts, file, source, &ParseStringTable, joined, error))
            return false;
        plan.push_back(std::move(joined));
    }
    PlannedFile dialogs{target / "dialogs.txt", {}};
    if (!JoinAndCheck<DialogTable>(parts, "dialogs.txt", source, &ParseDialogTemplates, dialogs, error))
        return false;
    plan.push_back(std::move(dialogs));
    for (const fs::path& part : parts)
        if (!CollectTree(part / "bitmaps", target / "bitmaps", plan, error))
            return false;
    CollectIcons(target / "bitmaps", true, plan);
    return true;
}

// The installed file holds these bytes already.
bool IsInstalled(const PlannedFile& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file.target, ec)) || fs::file_size(file.target, ec) != file.bytes.size())
        return false;
    std::string installed;
    std::string unused;
    return ReadIfPresent(file.target, installed, unused) && installed == file.bytes;
}

std::string WriteProblem()
{
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
        return "the storage is full";
    case ERROR_WRITE_PROTECT:
        return "the storage is read-only";
    case ERROR_ACCESS_DENIED:
        return "access is denied";
    default:
        return "system error " + std::to_string(GetLastError());
    }
}

} // namespace

const std::vector<std::string>& ResourceInstaller::LibraryNames()
{
    static const std::vector<std::string> names{"FRF_rc", "Kalvenor_rc", "Rotavik_rc"};
    return names;
}

bool ResourceInstaller::Install(const fs::path& source, const fs::path& extensions, std::string& error, Report* report)
{
    if (report)
        *report = Report{};
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return Fail(error, "no resource source folder " + source.string());
    // Every source file is read and checked before the first is written: a malformed one
    // leaves the device as it was.
    std::vector<PlannedFile> plan;
    for (const std::string& name : LibraryNames())
        if (!PlanLibrary(source, name, extensions / (name + ".dll"), plan, error))
            return false;
    if (!CollectTree(source / "Extensions", extensions, plan, error))
        return false;
    CollectIcons(extensions, false, plan);

    // Only what is missing or differs is written: an installed device root is left alone, so
    // a read-only or full one still starts.
    std::vector<const PlannedFile*> changes;
    std::uint64_t bytes = 0;
    for (const PlannedFile& file : plan)
        if (!IsInstalled(file)) {
            changes.push_back(&file);
            bytes += file.bytes.size();
        }
    if (changes.empty())
        return true;
    // Never fill the storage: a reserve stays free, and nothing is written without room for all.
    const std::uint64_t free = QXLib::FileChanges::FreeBytesAt(extensions);
    if (free < bytes + k_nReserveBytes)
        return Fail(error, "not enough free space for the resource data in " + extensions.string() + ": " +
                               std::to_string(bytes) + " bytes to write and " + std::to_string(k_nReserveBytes) +
                               " to keep free, " + std::to_string(free) + " free");
    for (const PlannedFile* file : changes) {
        fs::create_directories(file->target.parent_path(), ec);
        if (!QXLib::WriteHostFileAtomically(file->target, file->bytes.data(), file->bytes.size()))
            return Fail(error, "cannot write " + file->target.string() + ": " + WriteProblem());
        if (report) {
            ++report->files;
            report->bytes += file->bytes.size();
        }
    }
    return true;
}

bool ResourceInstaller::InstallToDevice(const fs::path& source, std::string& error, Report* report)
{
    fs::path extensions;
    if (!QXLib::ToHostPath(QXLib::Device::k_szExtensionsFolder, extensions))
        return Fail(error, "the device root refuses the Extensions folder");
    return Install(source, extensions, error, report);
}

} // namespace QXRes
