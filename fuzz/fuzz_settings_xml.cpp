// The settings file "\Internal Disk\System\QXSetup.xml": XML parsing, the node tree and the
// store's items. What loads saves, and loads and saves again to the same bytes.

#include "FuzzSupport.h"
#include "QXSetupManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(QXSetupManager::k_szSetupFile, data, size);
    QXSetupManager* store = QXSetupManager::Instance();
    if (!store->Reload())
        return 0;
    store->GetItemValue(L"KlvFileDigestKey");
    store->GetInt(L"Language", 9);
    if (!store->Save())
        return 0;
    const std::string first = QXFuzz::GetFile(QXSetupManager::k_szSetupFile);
    QXFuzz::Check(store->Reload(), "a saved settings file does not load");
    QXFuzz::Check(store->Save(), "a loaded saved settings file does not save");
    QXFuzz::Check(QXFuzz::GetFile(QXSetupManager::k_szSetupFile) == first, "save, load and save give other bytes");
    return 0;
}
