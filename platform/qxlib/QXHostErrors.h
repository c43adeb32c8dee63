#pragma once
// Host errors (errno values, std::error_code values of the host's category) as the system's
// named codes, so that the thread's last error always speaks the device's language.

#include "QXWinTypes.h"

namespace QXLib {

// The system code for a host error; 0 (a failure that left no host error) and codes without a
// closer match become ERROR_GEN_FAILURE.
SystemError SystemErrorFromHost(int hostError);

// Sets the thread's last error to the system code of a host error.
void SetLastErrorFromHost(int hostError);

} // namespace QXLib
