#pragma once
// The text of a measurement CSV file as it is built, before it goes to disk in one piece.
// Grows as needed, so no line is ever cut; memory comes from QXLib::Mem.

#include "QXLibBuf.h"

class QXMtCsvLineBuf {
public:
    // Takes initialSize bytes at once; IsValid tells whether that worked.
    explicit QXMtCsvLineBuf(int initialSize);

    bool IsValid() const { return m_acBuf.IsValid(); }
    const char* GetData() const { return m_acBuf.GetBufferPtrRO(); }
    int GetLength() const { return m_nLength; }

    // Raw bytes; false (nothing appended) when the buffer cannot grow.
    bool Append(const char* text, int length);
    bool Append(const char* text);
    // One cell text, quoted (RFC 4180) when it holds a comma, a quote or a line break, so that
    // it reads back whole; any other text goes out byte for byte.
    bool AppendField(const char* text);

private:
    bool Reserve(int extra);

    QXLib::Array<char> m_acBuf;
    int m_nLength;
};
