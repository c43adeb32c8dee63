#pragma once
// Shared by the settings-store tests: a fresh device root with its System folder and fresh
// singletons for every test, and the settings file's paths.

#include "QXLibSingleton.h"
#include "QXLibStr.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace SettingsTest {

inline const wchar_t* const k_szSetupFile = L"\\Internal Disk\\System\\QXSetup.xml";

// A fixture file of tests/setup/data/settings.
inline std::string Fixture(const char* name)
{
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/settings/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture()
    {
        std::filesystem::create_directories(m_root.HostPath(L"\\Internal Disk\\System"));
        QXLib::SingletonManager::Instance()->Reset();
    }
    ~SettingsFixture() override { QXLib::SingletonManager::Instance()->Reset(); }

    bool WriteSetupFile(const std::string& bytes) const { return m_root.WriteFile(k_szSetupFile, bytes); }
    std::string ReadSetupFile() const { return m_root.ReadFile(k_szSetupFile); }
    bool SetupFileExists() const { return std::filesystem::exists(m_root.HostPath(k_szSetupFile)); }

    QXTest::TempDeviceRoot m_root;
};

} // namespace SettingsTest
