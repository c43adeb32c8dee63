#pragma once
// Puts the programs' resource data into a device root: the resource source folder of the
// repository holds what all programs share ("common") and each library's own part
// ("FRF_rc", "Kalvenor_rc", "Rotavik_rc"; the two acceptance-check editions also share
// "Klv_shared"), plus files for the Extensions folder itself
// ("Extensions": help texts, caption and menu bitmaps). Installing joins the shared and own parts
// into one data folder per library ("FRF_rc.dll", ...) in "\Internal Disk\System\Extensions",
// checks every joined file with the loader's own parser, and copies the rest as it is.
// Bitmaps the sources do not bring are drawn (ResourceIcons.h).

#include <filesystem>
#include <string>
#include <vector>

namespace QXRes {

class ResourceInstaller {
public:
    // The libraries the programs load.
    static const std::vector<std::string>& LibraryNames();

    // Installs from a source folder into a host Extensions folder (created when missing).
    // False with a reason when a source file is malformed (named with its line and field;
    // nothing is written then) or a file cannot be written; what was installed before stays
    // readable (every file is replaced whole).
    static bool Install(const std::filesystem::path& source, const std::filesystem::path& extensions, std::string& error);
    // The same into the device root in force ("\Internal Disk\System\Extensions").
    static bool InstallToDevice(const std::filesystem::path& source, std::string& error);
};

} // namespace QXRes
