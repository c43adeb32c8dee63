#pragma once
// The class library's string is the foundation library's wide string.

#include "QXLibStr.h"

using CString = QXLib::Str;
