#pragma once
// Puts the programs' resource data into a device root: the resource source folder of the
// repository holds what all programs share ("common") and each library's own part
// ("FRF_rc", "Kalvenor_rc", "Rotavik_rc"; the two acceptance-check editions also share
// "Klv_shared"), plus files for the Extensions folder itself
// ("Extensions": help texts, caption and menu bitmaps). Installing joins the shared and own parts
// into one data folder per library ("FRF_rc.dll", ...) in "\Internal Disk\System\Extensions",
// checks every joined file with the loader's own parser, and copies the rest as it is.
// Bitmaps the sources do not bring are drawn (ResourceIcons.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QXRes {

class ResourceInstaller {
public:
    // What an install wrote.
    struct Report {
        std::size_t files = 0;
        std::uint64_t bytes = 0;
    };
    // Free space an install leaves on the storage at least (nothing is written otherwise).
    static constexpr std::uint64_t k_nReserveBytes = 2097152;

    // The libraries the programs load.
    static const std::vector<std::string>& LibraryNames();

    // Installs from a source folder into a host Extensions folder (created when missing),
    // writing only the files that are missing or differ: an up-to-date folder is not written
    // at all. False with a reason when a source file is malformed (named with its line and
    // field), when the storage lacks room for the whole install plus the reserve (nothing is
    // written then), or when a file cannot be written (its cause named); what was installed
    // before stays readable (every file is replaced whole).
    static bool Install(const std::filesystem::path& source, const std::filesystem::path& extensions, std::string& error,
                        Report* report = nullptr);
    // The same into the device root in force ("\Internal Disk\System\Extensions").
    static bool InstallToDevice(const std::filesystem::path& source, std::string& error, Report* report = nullptr);
};

} // namespace QXRes
