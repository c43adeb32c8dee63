#include "QXLibInit.h"

#include "QXLibDevicePath.h"
#include "QXLibLog.h"
#include "QXLibSingleton.h"

#include <atomic>

namespace QXLib {
namespace {
std::atomic<bool> g_bUp{false};
} // namespace

void LibUp()
{
    DeviceRoot::Get(); // settles the device root before any thread uses it
    g_bUp = true;
    Log::Instance()->Printf(0, __FILE__, __LINE__, "QXLib up");
}

void LibDown()
{
    Log::Instance()->Printf(0, __FILE__, __LINE__, "QXLib down");
    SingletonManager::Instance()->DestroyAll();
    g_bUp = false;
}

bool IsLibUp() { return g_bUp.load(); }

} // namespace QXLib
