// PictureLoader: the setup's picture written to the picture file on its own thread.

#include "PictureLoader.h"

#include "QXLibFileSys.h"
#include "QXLibLog.h"

PictureLoader::~PictureLoader() { StopThread(0, QXLib::k_nInfinite); }

void PictureLoader::SetSource(const QXKlv::Setup& setup)
{
    m_arrPicture.RemoveAll();
    m_nFormat = 0;
    if (!setup.GetPicture(m_arrPicture, m_nFormat))
        m_arrPicture.RemoveAll();
}

unsigned PictureLoader::ThreadFnc()
{
    m_bWritten = false;
    if (m_arrPicture.GetNumElements() > 0 && m_nFormat == k_nFormatBmp) {
        m_bWritten = QXLib::WriteFileAtomically(m_strFileName, m_arrPicture.GetBufferPtrRO(),
                                                static_cast<std::size_t>(m_arrPicture.GetNumElements()));
        if (!m_bWritten)
            QXLOG(2, "PictureLoader: cannot write %s", m_strFileName.ToLPCSTR());
    }
    m_bDone = true;
    return 0;
}
