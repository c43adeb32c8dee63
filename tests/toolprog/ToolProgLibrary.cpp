/*
 * Builds the program's resource library under the device's Extensions folder. Each text file is
 * written fresh as the shared version followed by the program's own, and the bitmaps are copied
 * from a shipped library. InstallLibrary stops at the first failure and reports it through the
 * error string.
 */
#include "ToolProgLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QXLibDevicePath.h"
#include "QXLibStr.h"

namespace ToolProg {

namespace fs = std::filesystem;

namespace {

const wchar_t* const kExtensions = L"\\Internal Disk\\System\\Extensions";
// Every shipped library carries the same generated bitmaps; this one borrows them.
const char* const kBitmapDonor = "FRF_rc.dll";

bool ReadText(const fs::path& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

bool WriteJoined(const fs::path& common, const fs::path& own, const fs::path& target, std::string& error)
{
    std::string first, second;
    if (!ReadText(common, first) || !ReadText(own, second)) {
        error = "cannot read " + common.string() + " or " + own.string();
        return false;
    }
    // Without this newline, the shared file's last line would run into the first line of the
    // program's own file.
    if (!first.empty() && first.back() != '\n')
        first += '\n';
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << first << second;
    out.close();
    // The stream is checked after close, so a failed flush also counts as a write failure.
    if (!out) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}

} // namespace

bool InstallLibrary(std::string& error)
{
    fs::path extensions;
    if (!QXLib::ToHostPath(kExtensions, extensions)) {
        error = "the device root refuses the Extensions folder";
        return false;
    }
    const fs::path target = extensions / QXLib::Str(k_szLibraryName).ToUtf8();
    std::error_code ec;
    // A failure here is not reported directly. It shows up instead as a write or copy failure
    // below.
    fs::create_directories(target, ec);
    const fs::path common(TOOLPROG_COMMON_RESOURCES);
    const fs::path own(TOOLPROG_OWN_RESOURCES);
    for (const char* file : {"strings_9.txt", "dialogs.txt"})
        if (!WriteJoined(common / file, own / file, target / file, error))
            return false;
    fs::copy(extensions / kBitmapDonor / "bitmaps", target / "bitmaps",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy the bitmaps: " + ec.message();
        return false;
    }
    return true;
}

} // namespace ToolProg
