// Payload bytes with spare room that doubles when full.

#include "QXKlvByteStream.h"

#include <cstring>

namespace QXKlv {

namespace {

constexpr int k_nMinRoom = 256;
constexpr long long k_nMaxLength = 0x7FFFFFFF;

} // namespace

ByteStream::ByteStream(ByteArray& target) : m_pBuf(&target) { target.RemoveAll(); }

bool ByteStream::Reserve(int n)
{
    // Reserving less than the bytes already written would cut them off, so it fails.
    if (n < m_nLength)
        return false;
    // Room only grows: a reservation within the present room leaves the array as it is.
    return n <= m_pBuf->GetNumElements() || m_pBuf->SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
}

unsigned char* ByteStream::Grow(int n)
{
    const long long needed = static_cast<long long>(m_nLength) + n;
    // Negative counts and totals past the largest int fail before anything changes.
    if (n < 0 || needed > k_nMaxLength)
        return nullptr;
    const int room = m_pBuf->GetNumElements();
    // Room is taken even for no bytes, so the start handed out is never null.
    if (needed > room || room == 0) {
        // From no room, 10 bytes take 256; from 256, needing 300 takes 512; from 512, needing 1200
        // takes exactly 1200.
        long long grown = room < k_nMinRoom ? k_nMinRoom : 2LL * room;
        if (grown < needed)
            grown = needed;
        if (grown > k_nMaxLength)
            grown = k_nMaxLength;
        if (!m_pBuf->SetNumElementsWithDbgInfo(static_cast<int>(grown), __FILE__, __LINE__))
            return nullptr;
    }
    unsigned char* start = m_pBuf->GetBufferPtr() + m_nLength;
    // The length moves only after the room is had, so a failed resize leaves the stream unchanged.
    m_nLength = static_cast<int>(needed);
    return start;
}

bool ByteStream::CopyTo(ByteArray& out) const
{
    if (!out.SetNumElementsWithDbgInfo(m_nLength, __FILE__, __LINE__))
        return false;
    if (m_nLength > 0)
        std::memcpy(out.GetBufferPtr(), m_pBuf->GetBufferPtrRO(), static_cast<size_t>(m_nLength));
    return true;
}

bool ByteStream::Finish() { return m_pBuf->SetNumElementsWithDbgInfo(m_nLength, __FILE__, __LINE__); }

} // namespace QXKlv
