#pragma once
// A fresh window layer on the virtual clock for one test, with this thread as its UI thread.

#include <gtest/gtest.h>

#include "CeHost.h"
#include "CeInput.h"
#include "QXLibClock.h"

class WindowLayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXLib::Clock::SetVirtual(true);
        Ce::ResetForTests();
        Ce::SetUiThread();
        Ce::SetScreenSize(240, 320);
    }
    void TearDown() override
    {
        Ce::SetInputSource(nullptr);
        Ce::ResetForTests();
        QXLib::Clock::SetVirtual(false);
    }
};
