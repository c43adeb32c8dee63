#pragma once
// QXLib::Exception: the exception log. Catch-all handlers record an exception here and carry
// on; a logged exception makes the next power cycle reboot the instrument while reboot on
// exception is enabled, and too many of them ask for a reboot at once.

#include <cstdint>

namespace QXLib {

class Exception {
public:
    // Records one exception: the system's last error and where it was caught.
    static void Log(std::uint32_t lastError, const char* file, int line);
    // Asks the platform for a reboot when reboot is enabled and the count has reached the
    // limit; returns the count.
    static int CheckExceptionCount();
    static int GetCount();
    static bool IsRebootEnabled();

    // Seams.
    static void SetRebootEnabled(bool bEnabled);
    static void SetRebootLimit(int count); // 10 unless set
    static void Reset();                   // count 0, reboot enabled, limit 10
};

} // namespace QXLib
