// PictureLoader: the setup's picture written to the picture file on its own thread.

#include "PictureLoader.h"

#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXWinTypes.h"

namespace Kalvenor {

// Stops the thread before the members that ThreadFnc reads are destroyed.
PictureLoader::~PictureLoader() { StopThread(0, QXLib::k_nInfinite); }

void PictureLoader::SetSource(const QXKlv::Setup& setup)
{
    // A setup whose GetPicture fails leaves an empty array, so the next run writes nothing.
    m_arrPicture.RemoveAll();
    m_nFormat = 0;
    if (!setup.GetPicture(m_arrPicture, m_nFormat))
        m_arrPicture.RemoveAll();
}

bool PictureLoader::Start(const QXKlv::Setup& setup, const QXLib::Str& fileName)
{
    SetFileName(fileName);
    SetSource(setup);
    // Done is cleared before the thread starts, so WaitUntilDone cannot see the previous run's
    // flag.
    ClearDone();
    m_bStarted = StartThread(k_nPriority);
    if (!m_bStarted)
        QXLOG_VERIFY();
    return m_bStarted;
}

bool PictureLoader::WaitUntilDone(std::uint32_t timeoutMs)
{
    if (!m_bStarted)
        return false;
    // waited counts sleeps, not real time. With timeoutMs 250, it sleeps at 0, 100 and 200 and
    // returns false at 300; with timeoutMs 0, it returns false at once unless the run is already
    // done.
    for (std::uint32_t waited = 0; !IsDone(); waited += k_nWaitStepMs) {
        if (waited >= timeoutMs)
            return false;
        QXLOG(0, "Waiting for image to load...");
        QXLib::Plat::Instance()->Sleep(k_nWaitStepMs);
    }
    QXLOG(0, "Image is loaded");
    return true;
}

unsigned PictureLoader::ThreadFnc()
{
    m_bWritten = false;
    // Only BMP data is written. Any other format, or no picture, leaves m_bWritten false and still
    // marks the run done.
    if (m_arrPicture.GetNumElements() > 0 && m_nFormat == k_nFormatBmp) {
        m_bWritten = QXLib::WriteFileAtomically(m_strFileName, m_arrPicture.GetBufferPtrRO(),
                                                static_cast<std::size_t>(m_arrPicture.GetNumElements()));
        if (!m_bWritten)
            QXLOG(2, "PictureLoader: cannot write %s", m_strFileName.ToLPCSTR());
    }
    // Done is set last, so a caller that sees IsDone true then reads this run's IsWritten.
    m_bDone = true;
    return 0;
}

} // namespace Kalvenor
