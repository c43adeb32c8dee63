#pragma once
// The few fixed-width system types and the thread's last-error code that the foundation
// library and the code above it use. Widths follow the device (32-bit DWORD and BOOL).

#include <cstdint>

#include "QXWinErrors.h"

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using UINT = unsigned int;
using LONG = std::int32_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Last error of the calling thread, as the system keeps it.
DWORD GetLastError();
void SetLastError(DWORD code);
