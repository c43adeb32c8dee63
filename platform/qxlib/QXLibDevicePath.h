#pragma once
// The instrument's paths ("\Internal Disk\...", "\Storage Card\...", "\SD Card\...") live in
// folders under one device root on the host. Every file operation of the system maps its path
// here. Rules: "\" and "/" both separate; the leading "\" is optional; each name is matched
// ignoring case against what exists; "." is skipped; ".." and reserved characters are refused;
// a symbolic link anywhere on the way is refused, so nothing resolves outside the root.
// The top-level folders are the volumes: a card is present when its folder exists, and only
// the front end (or a test) creates or removes a volume.

#include "QXLibStr.h"

#include <filesystem>
#include <vector>

namespace QXLib {

class DeviceRoot {
public:
    // Chosen at start (front end option; a temporary folder in tests). Created when missing.
    static bool Set(const std::filesystem::path& hostFolder);
    // The root in force; when none was set, $QX_DEVICE_ROOT, else "DeviceRoot" in the
    // working folder.
    static std::filesystem::path Get();

    // Volumes: card insertion and removal. Names as the device knows them ("Storage Card").
    static bool AddVolume(const Str& name);
    static bool RemoveVolume(const Str& name);
};

// Host path of a device path. False (with nothing written) when the path is malformed,
// climbs out or crosses a symbolic link. The part that does not exist yet keeps the
// caller's spelling, so a new file gets the name the caller gave it.
bool ToHostPath(const Str& devicePath, std::filesystem::path& hostPath);

// The names of a device path, in order, after the rules above (false when refused).
bool SplitDevicePath(const Str& devicePath, std::vector<Str>& names);

// The longest name a host file system takes, in bytes of the name's UTF-8 form (the device's
// names map to the host in UTF-8).
constexpr int k_nMaxNameBytes = 255;

// A single name is acceptable on the device: not empty, no separator, no reserved character,
// not "." or "..". Callers that build paths from typed or read names use it too.
bool IsValidFileName(const Str& name);

} // namespace QXLib
