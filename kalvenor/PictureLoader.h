#pragma once
// PictureLoader: writes the setup's machine picture to the picture file on a thread of its own
// while the results page initialises; the page polls IsDone. The bytes are copied on the page's
// thread before the start, and the file is written through a temporary file renamed over it,
// so a second page's loader never meets a half-written picture.

#include <atomic>
#include <cstdint>

#include "QXKlvSetup.h"
#include "QXLibStr.h"
#include "QXLibThread.h"

namespace Kalvenor {

class PictureLoader : public QXLib::Thread {
public:
    static constexpr int k_nFormatBmp = 1;

    PictureLoader() = default;
    ~PictureLoader() override;

    void SetFileName(const QXLib::Str& fileName) { m_strFileName = fileName; }
    const QXLib::Str& GetFileName() const { return m_strFileName; }
    // Copies the setup's picture and its format for the next run.
    void SetSource(const QXKlv::Setup& setup);
    void ClearDone() { m_bDone = false; }
    bool IsDone() const { return m_bDone.load(); }
    // Whether the last run wrote the file.
    bool IsWritten() const { return m_bWritten.load(); }

    // Takes the setup's picture and starts a run that writes it to fileName (priority 2).
    bool Start(const QXKlv::Setup& setup, const QXLib::Str& fileName);
    // Waits in 100 ms steps until the run is done, at most timeoutMs; false when it is not
    // done by then (or was never started).
    bool WaitUntilDone(std::uint32_t timeoutMs = k_nDefaultWaitMs);

    static constexpr std::uint32_t k_nDefaultWaitMs = 10000;
    static constexpr std::uint32_t k_nWaitStepMs = 100;
    static constexpr int k_nPriority = 2;

protected:
    unsigned ThreadFnc() override;

private:
    QXLib::Str m_strFileName;
    QXKlv::ByteArray m_arrPicture;
    int m_nFormat = 0;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bWritten{false};
    bool m_bStarted = false;
};

} // namespace Kalvenor
