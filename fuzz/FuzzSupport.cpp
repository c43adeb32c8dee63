// Device root and file helpers of the fuzz harnesses.

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "QXLibDevicePath.h"
#include "QXLibLog.h"

namespace QXFuzz {

namespace {

// The path is empty until UseDeviceRoot sets it. RemoveRoot reads it at exit.
std::filesystem::path& Root()
{
    static std::filesystem::path s_root;
    return s_root;
}

void RemoveRoot()
{
    std::error_code ec;
    // The error_code overload means cleanup at exit never throws.
    std::filesystem::remove_all(Root(), ec);
}

std::filesystem::path Host(const wchar_t* devicePath)
{
    std::filesystem::path host;
    Check(QXLib::ToHostPath(QXLib::Str(devicePath), host), "device path does not map to the root");
    return host;
}

} // namespace

void UseDeviceRoot()
{
    // The harnesses call this for every input, so only the first call builds the root.
    if (!Root().empty())
        return;
    // In memory when the system offers it: every save syncs its file, which on a disk would
    // bound the harnesses to a few runs a second.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    // The process id keeps parallel fuzzing processes in separate folders.
    Root() = base / ("qxfuzz_" + std::to_string(getpid()));
    // This clears anything left under the same name before the folder is rebuilt.
    std::filesystem::remove_all(Root());
    std::filesystem::create_directories(Root() / "Internal Disk");
    Check(QXLib::DeviceRoot::Set(Root()), "device root not set");
    QXLib::Log::c_bIsEnabled = false;
    // This is registered only after the root exists, so RemoveRoot always has a path to remove.
    std::atexit(RemoveRoot);
}

void PutFile(const wchar_t* devicePath, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path host = Host(devicePath);
    std::filesystem::create_directories(host.parent_path());
    // trunc keeps a shorter input from leaving the tail of the previous one.
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out), "input file not written");
}

void PutFile(const wchar_t* devicePath, const std::string& bytes)
{
    PutFile(devicePath, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string GetFile(const wchar_t* devicePath)
{
    std::ifstream in(Host(devicePath), std::ios::binary);
    // A missing file leaves the stream failed, and the iterators then yield an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveFile(const wchar_t* devicePath)
{
    std::error_code ec;
    std::filesystem::remove(Host(devicePath), ec);
}

void MakeFolder(const wchar_t* devicePath)
{
    std::error_code ec;
    std::filesystem::create_directories(Host(devicePath), ec);
}

void Check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // abort ends the process abnormally, which libFuzzer records as a crash with the input kept.
    std::abort();
}

} // namespace QXFuzz
