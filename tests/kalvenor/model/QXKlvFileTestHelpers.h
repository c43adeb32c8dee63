#pragma once
// Shared by the setup and results file tests: a device root per test, raw access to the
// container, and hand-built payloads for layouts the writers no longer produce.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QXKlvFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

namespace QXKlvTest {

using QXKlv::ByteArray;
using QXKlv::u32;

class FileTest : public ::testing::Test {
protected:
    FileTest()
    {
        QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Setups");
        QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Analyser\\Kalv");
    }

    QXTest::TempDeviceRoot m_root;

    // Writes a container around payload exactly as the writers do, with the given version.
    bool WriteRaw(const QXLib::Str& path, u32 version, const ByteArray& payload)
    {
        QXKlv::FileHeader header;
        ByteArray body;
        return QXKlv::MakeHeader(version, 0, payload, header) && QXKlv::CompressPayload(payload, body) &&
               QXKlv::WriteContainerFile(path, header, body);
    }

    std::string Read(const QXLib::Str& path) const { return m_root.ReadFile(path); }
    void Write(const QXLib::Str& path, const std::string& bytes) const { ASSERT_TRUE(m_root.WriteFile(path, bytes)); }

    static u32 U32At(const std::string& bytes, size_t offset)
    {
        u32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<size_t>(i)));
        return v;
    }
    static void PutU32At(std::string& bytes, size_t offset, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.at(offset + static_cast<size_t>(i)) = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

    // The inflated payload of a file written by the code under test.
    static ByteArray PayloadOf(const QXLib::Str& path)
    {
        QXKlv::FileHeader header;
        ByteArray payload;
        EXPECT_EQ(QXKlv::ReadContainerFile(path, 0, 0xFFFFFFFFu, true, header, payload), QXKlv::eFileOk);
        return payload;
    }
    static void PutU32(ByteArray& payload, int offset, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            payload[offset + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    }
    // A copy of bytes [from, from + n) of a payload, appended to out.
    static void Take(ByteArray& out, const ByteArray& in, int from, int n)
    {
        ASSERT_LE(from + n, in.GetNumElements());
        out.Append(in.GetBufferPtrRO() + from, n);
    }
};

} // namespace QXKlvTest
