#pragma once
// The FRF program run whole in the test's own process, headless on the virtual clock, driven
// by a key script: a fresh device root per test, and shots and tree dumps kept in the build
// folder to be looked at, one folder per test. The program runs once per process: CTest runs each test alone.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CeWinMain.h"
#include "Frontend.h"

class FrfPageRun : public ::testing::Test {
protected:
    explicit FrfPageRun(const char* outName) : m_strOutName(outName) {}

    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("qx_frf_" + m_strOutName + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::filesystem::remove_all(Out());
        std::filesystem::create_directories(Out());
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // One folder per test: a test's shots survive the tests after it.
    std::filesystem::path Out() const
    {
        return std::filesystem::path(QX_TEST_SHOTS) / m_strOutName /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::filesystem::path DeviceRoot() const { return m_dir / "DeviceRoot"; }

    int Run(const std::string& script)
    {
        const std::filesystem::path file = m_dir / "keys.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"frftool",     "--device-root", DeviceRoot().string(),
                                         "--out",       Out().string(),  "--screen-mode", "2",
                                         "--script",    file.string()};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        return QXFrontend::Run(static_cast<int>(argv.size()), argv.data(), &WinMain);
    }

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Keys(const char* key, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += std::string("key ") + key + "\n";
        return text;
    }

private:
    std::string m_strOutName;
    std::filesystem::path m_dir;
};
