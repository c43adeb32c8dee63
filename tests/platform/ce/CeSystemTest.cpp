// System services: kernel events and waits, the power notifications reached through the
// system library, the backlight driver, and focus messages.

#include <atomic>
#include <cstring>

#include "CeBacklight.h"
#include "CeKernel.h"
#include "CePower.h"
#include "CeTestSupport.h"
#include "QXLibClock.h"
#include "QXLibEvent.h"
#include "QXLibRegistry.h"
#include "TestSupport.h"

namespace {

// Same setup as the window tests, for system calls that need the UI thread or the virtual clock.
class CeSystem : public CeTest::WindowTest {};

using PfnCreateMsgQueue = HANDLE (*)(LPCWSTR, MSGQUEUEOPTIONS*);
using PfnReadMsgQueue = BOOL (*)(HANDLE, LPVOID, DWORD, DWORD*, DWORD, DWORD*);
using PfnRequest = HANDLE (*)(HANDLE, DWORD);
using PfnStop = BOOL (*)(HANDLE);
using PfnClose = BOOL (*)(HANDLE);

// The power queue as a program opens it: library, functions by name, queue, request.
struct PowerQueue {
    // Freed last in the destructor, after the request and queue obtained through it.
    HMODULE lib = nullptr;
    PfnReadMsgQueue read = nullptr;
    PfnStop stop = nullptr;
    PfnClose close = nullptr;
    HANDLE queue = nullptr;
    // The handle from RequestPowerNotifications, which StopPowerNotifications needs.
    HANDLE notifications = nullptr;

    // Loads the system library by name and looks up the five queue and power functions. It fails
    // if any is missing. It then creates an unnamed readable queue of 16 messages of at most 80
    // bytes and asks for all power notifications on it. True only when that request gives a
    // handle. Whatever was acquired before a failure stays in the fields for the destructor.
    bool Open()
    {
        lib = LoadLibrary(L"coredll.dll");
        if (!lib)
            return false;
        auto create = reinterpret_cast<PfnCreateMsgQueue>(GetProcAddress(lib, L"CreateMsgQueue"));
        auto request = reinterpret_cast<PfnRequest>(GetProcAddress(lib, L"RequestPowerNotifications"));
        read = reinterpret_cast<PfnReadMsgQueue>(GetProcAddress(lib, L"ReadMsgQueue"));
        stop = reinterpret_cast<PfnStop>(GetProcAddress(lib, L"StopPowerNotifications"));
        close = reinterpret_cast<PfnClose>(GetProcAddress(lib, L"CloseMsgQueue"));
        if (!create || !request || !read || !stop || !close)
            return false;
        MSGQUEUEOPTIONS options;
        options.dwMaxMessages = 16;
        options.cbMaxMessage = 80;
        options.bReadAccess = TRUE;
        queue = create(nullptr, &options);
        // Without a queue there is nothing to request notifications on.
        notifications = queue ? request(queue, POWER_NOTIFY_ALL) : nullptr;
        return notifications != nullptr;
    }
    // Releases in reverse order of acquisition, each step only if that resource was obtained.
    ~PowerQueue()
    {
        if (notifications)
            stop(notifications);
        if (queue)
            close(queue);
        if (lib)
            FreeLibrary(lib);
    }
};

} // namespace

TEST_F(CeSystem, NamedEventsAreSharedWithTheFoundationLibrary)
{
    // This is an auto-reset event: bManualReset is FALSE.
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, L"BackLightChangeEvent");
    ASSERT_NE(nullptr, e);
    QXLib::Event same(L"BackLightChangeEvent");
    EXPECT_FALSE(same.IsSet());
    HANDLE opened = OpenEvent(EVENT_ALL_ACCESS, FALSE, L"BackLightChangeEvent");
    // The event is set through the handle from OpenEvent. The QXLib::Event with the same name then
    // sees the signal.
    ASSERT_TRUE(SetEvent(opened));
    EXPECT_TRUE(same.Wait(0)); // auto reset: one waiter takes it
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(e, 0));
    EXPECT_TRUE(CloseHandle(e));
    EXPECT_TRUE(CloseHandle(opened));
    // A second close of the same handle fails, and waiting on a closed handle gives WAIT_FAILED.
    EXPECT_FALSE(CloseHandle(e));
    EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(e, 0));
}

TEST_F(CeSystem, WaitsTimeOutOnTheVirtualClockAndNameTheSignalledObject)
{
    HANDLE quit = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[] = {quit, go};
    std::atomic<DWORD> result{0xDEAD};
    // Taken before the waiter starts so the clock's jump can be measured exactly.
    const std::uint64_t start = QXLib::Clock::GetTickCount64();
    QXLib::ClockThread waiter("waiter", [&] { result = WaitForMultipleObjects(2, both, FALSE, 250); });
    waiter.Join(); // no other thread has anything to do: virtual time runs to the waiter's deadline
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), result.load());
    // The clock moved forward by exactly the 250 ms timeout, no more.
    EXPECT_EQ(start + 250, QXLib::Clock::GetTickCount64());

    SetEvent(go);
    // WAIT_OBJECT_0 + 1 is the index of go in both[].
    EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(2, both, FALSE, 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(go, 0)); // auto reset
    SetEvent(quit);
    // quit is index 0. It is reported even though it was set after go.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, both, FALSE, 0));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(quit, 0)); // manual reset stays set
    CloseHandle(quit);
    CloseHandle(go);
}

TEST_F(CeSystem, PowerCycleArrivesAsOneResumeRecord)
{
    auto source = std::make_shared<Ce::ScriptedPowerSource>();
    Ce::SetPowerSource(source);
    PowerQueue pq;
    ASSERT_TRUE(pq.Open());
    BYTE buffer[1280] = {};
    DWORD got = 0;
    DWORD flags = 0;
    // With nothing queued the read waits its 250 ms, fails and sets ERROR_TIMEOUT.
    EXPECT_FALSE(pq.read(pq.queue, buffer, sizeof(buffer), &got, 250, &flags)); // nothing yet
    EXPECT_EQ(ERROR_TIMEOUT, GetLastError());

    source->Resume();
    ASSERT_TRUE(pq.read(pq.queue, buffer, sizeof(buffer), &got, 250, &flags));
    // The reply must be long enough to hold the POWER_BROADCAST fields read below.
    ASSERT_GE(got, 16u);
    DWORD message = 0;
    // memcpy at the field's offset reads the Message from the byte buffer without an aligned
    // struct access.
    std::memcpy(&message, buffer + offsetof(POWER_BROADCAST, Message), sizeof(message));
    EXPECT_EQ(PBT_RESUME, message);
    // The scripted resume is used up by this one record.
    EXPECT_EQ(0u, source->Pending());
    // The scripted source is replaced with one that never resumes before the test ends.
    Ce::SetPowerSource(std::make_shared<Ce::NeverResumingPowerSource>());
}

TEST_F(CeSystem, NoPowerSourceMeansNoNotificationsAndOnlyTheSystemLibraryLoads)
{
    Ce::SetPowerSource(nullptr);
    {
        PowerQueue pq;
        EXPECT_FALSE(pq.Open());
        // With no power source, creating the queue still works but the notification request fails.
        EXPECT_NE(nullptr, pq.queue);
    }
    Ce::SetPowerSource(std::make_shared<Ce::NeverResumingPowerSource>());
    // Only the system library loads. It loads under its full path in another case too. A function
    // it does not export gives null.
    EXPECT_EQ(nullptr, LoadLibrary(L"other.dll"));
    EXPECT_NE(nullptr, LoadLibrary(L"\\Windows\\COREDLL.DLL"));
    EXPECT_EQ(nullptr, GetProcAddress(LoadLibrary(L"coredll.dll"), "TerminateThread"));
}

TEST_F(CeSystem, BacklightDriverAppliesTheLevelsWhenSignalled)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(Ce::BacklightDriver::InstallDefaults(8, 3));
    {
        QXLib::Registry key;
        ASSERT_TRUE(key.Open(QXLib::Registry::eCurrentUser, L"\\ControlPanel\\BackLight", QXLib::Registry::eReadWrite));
        ASSERT_TRUE(key.SetValue(L"OnLevel", 5));
    }
    // This second call must not overwrite existing values: OnLevel stays 5 and the dim level stays
    // the 3 from the first call.
    EXPECT_TRUE(Ce::BacklightDriver::InstallDefaults(9, 9)); // keeps what is there
    Ce::BacklightDriver driver;
    ASSERT_TRUE(driver.Start());
    HANDLE change = OpenEvent(EVENT_ALL_ACCESS, FALSE, L"BackLightChangeEvent");
    SetEvent(change);
    QXTest::Settle(); // the driver's turn
    driver.Stop();
    CloseHandle(change);
    // One signal of the change event leads to exactly one apply.
    EXPECT_EQ(1, driver.GetApplyCount());
    EXPECT_EQ(5, driver.GetOnLevel());
    EXPECT_EQ(3, driver.GetDimLevel());
}

TEST_F(CeSystem, FocusMovesWithKillAndSetFocusMessages)
{
    CeTest::RecordingWindow a;
    CeTest::RecordingWindow b;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop(10, 10));
    // The first SetFocus returns the previous focus, null, and it also makes a the active window.
    EXPECT_EQ(nullptr, ::SetFocus(a.hwnd));
    EXPECT_EQ(a.hwnd, ::GetActiveWindow());
    // Moving the focus sends WM_KILLFOCUS to a and WM_SETFOCUS to b, once each. SetFocus returns
    // the window that had the focus.
    EXPECT_EQ(a.hwnd, ::SetFocus(b.hwnd));
    EXPECT_EQ(1, a.Count(WM_SETFOCUS));
    EXPECT_EQ(1, a.Count(WM_KILLFOCUS));
    EXPECT_EQ(1, b.Count(WM_SETFOCUS));
    EXPECT_EQ(b.hwnd, ::GetFocus());
    ::SetFocus(b.hwnd); // no change, no messages
    EXPECT_EQ(1, b.Count(WM_SETFOCUS));
    ::EnableWindow(b.hwnd, FALSE); // a disabled window loses the focus and cannot take it
    EXPECT_EQ(nullptr, ::GetFocus());
    EXPECT_EQ(nullptr, ::SetFocus(b.hwnd));
    EXPECT_EQ(nullptr, ::GetFocus());
    ::SetFocus(a.hwnd);
    ::DestroyWindow(a.hwnd); // destroying the focus window leaves no stale focus
    EXPECT_EQ(nullptr, ::GetFocus());
}

TEST_F(CeSystem, SystemColoursTakeTheIndexFlagAndRefuseUnknownIndexes)
{
    const int flag = SYS_COLOR_INDEX_FLAG;
    const int indexes[] = {COLOR_ACTIVECAPTION | flag, COLOR_INACTIVECAPTION | flag, COLOR_INACTIVECAPTIONTEXT | flag};
    const COLORREF colours[] = {0x00112233, 0x00112233, 0x00445566};
    COLORREF before = GetSysColor(COLOR_WINDOW);
    // Saved so the colours can be restored at the end of the test.
    const COLORREF original[] = {GetSysColor(indexes[0]), GetSysColor(indexes[1]), GetSysColor(indexes[2])};
    ASSERT_TRUE(SetSysColors(3, indexes, colours));
    EXPECT_EQ(0x00112233u, GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(0x00445566u, GetSysColor(COLOR_INACTIVECAPTIONTEXT | flag));
    EXPECT_EQ(before, GetSysColor(COLOR_WINDOW));
    const int bad[] = {COLOR_WINDOW, 99};
    // The whole call is refused because index 99 is unknown, and even the valid COLOR_WINDOW entry
    // before it is not applied.
    EXPECT_FALSE(SetSysColors(2, bad, colours));
    EXPECT_EQ(before, GetSysColor(COLOR_WINDOW)); // nothing changed
    // These sizes come from the 320 by 240 screen set in the fixture's SetUp.
    EXPECT_EQ(320, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(240, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(1, GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(13, GetSystemMetrics(SM_CXVSCROLL));
    SetSysColors(3, indexes, original);
}
