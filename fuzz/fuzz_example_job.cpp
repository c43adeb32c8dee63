// The example job description: a refused description leaves the caller's setups and names
// its line; every setup of an accepted one saves, loads as it was described, and saves again
// to the same bytes.

#include <sstream>
#include <string>
#include <vector>

#include "ExampleJobReader.h"
#include "KlvReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::MakeFolder(QXFuzz::k_szKlvFolder);
    std::vector<ExampleJob::NamedSetup> setups;
    setups.push_back(ExampleJob::NamedSetup{{L"kept.ccs"}, std::make_unique<QXKlv::Setup>()});
    const QXKlv::Setup* kept = setups.front().spSetup.get();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (!ExampleJob::Read(in, setups, error)) {
        QXFuzz::Check(setups.size() == 1 && setups.front().spSetup.get() == kept, "a refused description changed the setups");
        QXFuzz::Check(!error.empty(), "a refused description gives no reason");
        return 0;
    }
    for (ExampleJob::NamedSetup& named : setups) {
        QXKlv::Setup& built = *named.spSetup;
        QXFuzz::RemoveFile(QXFuzz::k_szKlvFirst);
        QXFuzz::Check(built.SaveToFile(QXFuzz::k_szKlvFirst), "a described setup cannot be saved");
        QXKlv::Setup loaded;
        QXFuzz::Check(loaded.LoadFromFile(QXFuzz::k_szKlvFirst) == QXKlv::eFileOk, "a saved setup does not load");
        QXFuzz::Check(loaded == built, "a setup loads otherwise than it was described");
        QXFuzz::RemoveFile(QXFuzz::k_szKlvSecond);
        QXFuzz::Check(loaded.SaveToFile(QXFuzz::k_szKlvSecond), "a loaded setup cannot be saved");
        QXFuzz::Check(QXFuzz::GetFile(QXFuzz::k_szKlvSecond) == QXFuzz::GetFile(QXFuzz::k_szKlvFirst),
                      "save, load and save give other bytes");
    }
    return 0;
}
