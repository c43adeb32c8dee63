// Growing text buffer of the measurement CSV writer.

#include "QXMtCsvLineBuf.h"

#include <climits>
#include <cstring>

QXMtCsvLineBuf::QXMtCsvLineBuf(int initialSize) : m_nLength(0)
{
    // When this allocation fails, the buffer is left invalid; IsValid reports it.
    if (initialSize > 0)
        m_acBuf.SetNumElements(initialSize);
}

bool QXMtCsvLineBuf::Reserve(int extra)
{
    const int nSize = m_acBuf.GetNumElements();
    if (extra <= nSize - m_nLength)
        return true;
    if (extra > INT_MAX - m_nLength)
        return false;
    const int nNeeded = m_nLength + extra;
    // It takes whichever is larger, doubling or exact need: with size 100, length 90 and extra 50,
    // it needs 140 and grows to 200; from size 0 it takes exactly what is needed.
    const int nGrown = nSize > INT_MAX / 2 ? INT_MAX : nSize * 2;
    return m_acBuf.SetNumElements(nGrown > nNeeded ? nGrown : nNeeded);
}

bool QXMtCsvLineBuf::Append(const char* text, int length)
{
    // Nothing is appended for a zero or negative length, and that still counts as success.
    if (length <= 0)
        return true;
    if (text == nullptr || !Reserve(length))
        return false;
    std::memcpy(m_acBuf.GetBufferPtr() + m_nLength, text, static_cast<std::size_t>(length));
    m_nLength += length;
    return true;
}

bool QXMtCsvLineBuf::Append(const char* text)
{
    if (text == nullptr)
        return true;
    const std::size_t nLen = std::strlen(text);
    // Texts longer than INT_MAX are refused because lengths are ints.
    return nLen <= INT_MAX && Append(text, static_cast<int>(nLen));
}

bool QXMtCsvLineBuf::AppendField(const char* text)
{
    // For example, a"b,c is written as "a""b,c".
    if (text == nullptr || std::strpbrk(text, ",\"\r\n") == nullptr)
        return Append(text);
    if (!Append("\"", 1))
        return false;
    for (const char* p = text; *p != '\0'; ++p) {
        // A quote inside a quoted cell is doubled.
        if (*p == '"' && !Append("\"", 1))
            return false;
        if (!Append(p, 1))
            return false;
    }
    return Append("\"", 1);
}
