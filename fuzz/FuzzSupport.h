#pragma once
// Shared by the fuzz harnesses: a private device root for the readers that take device
// paths, whole-file access that bypasses the code under test, and checks that end the run
// with a message (libFuzzer then keeps the input as a finding).

#include <cstddef>
#include <cstdint>
#include <string>

namespace QXFuzz {

// Sets up the process's device root once (a fresh temporary folder with "Internal Disk").
void UseDeviceRoot();

// Writes bytes to a device path, folders created as needed; aborts when it cannot.
void PutFile(const wchar_t* devicePath, const std::uint8_t* data, std::size_t size);
void PutFile(const wchar_t* devicePath, const std::string& bytes);
// The whole file, empty when missing.
std::string GetFile(const wchar_t* devicePath);
void RemoveFile(const wchar_t* devicePath);
void MakeFolder(const wchar_t* devicePath);

// Ends the run as a finding when the condition does not hold.
void Check(bool condition, const char* what);

} // namespace QXFuzz
