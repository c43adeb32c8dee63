#pragma once
// The bytes of a setup or results payload as the writers build it. Unlike an array, which
// holds exactly its elements, the stream keeps spare room and doubles it when full, so a
// payload built from many small fields costs time in proportion to its size.

#include "QXLibBuf.h"

namespace QXKlv {

using ByteArray = QXLib::Array<unsigned char>;

class ByteStream {
public:
    // Room for n more bytes at the end; null (stream unchanged) when it cannot grow.
    unsigned char* Grow(int n);
    int GetLength() const { return m_nLength; }
    // The bytes written so far, exactly; false when out cannot be sized.
    bool CopyTo(ByteArray& out) const;

private:
    ByteArray m_arrBuf;
    int m_nLength = 0;
};

} // namespace QXKlv
