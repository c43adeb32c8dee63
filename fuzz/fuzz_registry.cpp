// The registry and application profile store "\QXRegistry.txt". Whatever it holds, values
// read without harm, and a store that is loaded and saved saves again to the same bytes.

#include "FuzzSupport.h"
#include "QXLibRegistry.h"

namespace {

const wchar_t* const k_szStore = L"\\QXRegistry.txt";

// Opens the fixed key for writing and sets one value: the store is loaded and saved.
void TouchStore()
{
    QXLib::Registry key;
    QXFuzz::Check(key.Open(QXLib::Registry::eCurrentUser, L"Software\\Quorvane\\Fuzz", QXLib::Registry::eReadWrite),
                  "the fixed key does not open");
    QXFuzz::Check(key.SetValue(L"Touched", 1u), "the fixed value is not set");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szStore, data, size);
    QXLib::Registry key;
    if (key.Open(QXLib::Registry::eCurrentUser, L"Software\\Quorvane\\FRF", QXLib::Registry::eRead)) {
        std::uint32_t number = 0;
        QXLib::Str text;
        key.GetValue(L"Language", number);
        key.GetValue(L"Path", text);
    }
    QXLib::Profile::GetInt(L"Quorvane", L"FRF", L"Settings", L"Contrast", 5);
    TouchStore();
    const std::string first = QXFuzz::GetFile(k_szStore);
    TouchStore();
    QXFuzz::Check(QXFuzz::GetFile(k_szStore) == first, "load and save of a saved store give other bytes");
    return 0;
}
