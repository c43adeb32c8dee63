#pragma once
// The acceptance-check program's resource files in the source tree, for tests that load its
// texts and page templates.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A resource file ("Klv_shared/strings_9.txt"), ended by a line end so that parts join.
inline std::string KlvResource(const char* relative)
{
    std::ifstream in(std::filesystem::path(KLV_RESOURCES) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
}
