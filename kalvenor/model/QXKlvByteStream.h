#pragma once
// The bytes of a setup or results payload as the writers build it. Unlike an array, which
// holds exactly its elements, the stream keeps spare room and doubles it when full, so a
// payload built from many small fields costs time in proportion to its size. A writer that
// knows its payload's size reserves it once and builds in place in its own array: no room
// beyond the payload and no copy at the end.

#include "QXLibBuf.h"

namespace QXKlv {

using ByteArray = QXLib::Array<unsigned char>;

class ByteStream {
public:
    ByteStream() : m_pBuf(&m_arrOwn) {}
    // Builds in target (emptied first); Finish leaves it holding exactly the bytes written.
    explicit ByteStream(ByteArray& target);
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // Room for n bytes in all; false (room as it was) when it cannot be had.
    bool Reserve(int n);
    // Room for n more bytes at the end; null (stream unchanged) when it cannot grow.
    unsigned char* Grow(int n);
    int GetLength() const { return m_nLength; }
    // The bytes written so far, exactly; false when out cannot be sized.
    bool CopyTo(ByteArray& out) const;
    // Trims the room to the bytes written, without a copy when the reservation was exact;
    // false when the array cannot be resized.
    bool Finish();

private:
    ByteArray m_arrOwn;
    ByteArray* m_pBuf;
    int m_nLength = 0;
};

} // namespace QXKlv
