// Measurement CSV files: the full read and the header-only read. A refused file leaves a
// prefilled object as it was; after a full read, a file that writes reads back to the same
// bytes. (The writer refuses traces of different lengths, which a read may give; those files
// are only read. A header-only read keeps traces without their samples; no caller writes it.)

#include "FuzzSupport.h"
#include "QXMtCsv.h"

namespace {

const wchar_t* const k_szInput = L"\\Internal Disk\\input.csv";
const wchar_t* const k_szScratch = L"\\Internal Disk\\scratch.csv";
const wchar_t* const k_szFirst = L"\\Internal Disk\\first.csv";
const wchar_t* const k_szSecond = L"\\Internal Disk\\second.csv";

void Prefill(QXMtCsv& csv)
{
    csv.SetParam("Application", "prefilled");
    csv.SetParam("Gain", 2.0);
    QXMtCsv::Trace* trace = nullptr;
    QXFuzz::Check(csv.AddTrace(QXMtCsv::Param("Y-Axis", 1.0), &trace), "prefilled trace");
    trace->AddSample(0.5);
    trace->AddSample(1.5);
}

std::string Written(QXMtCsv& csv, const wchar_t* path)
{
    QXFuzz::RemoveFile(path);
    if (!csv.Write(path))
        return std::string();
    return QXFuzz::GetFile(path);
}

void CheckRead(bool headerOnly)
{
    QXMtCsv target;
    Prefill(target);
    const std::string before = Written(target, k_szScratch);
    QXFuzz::Check(!before.empty(), "a prefilled object does not write");
    if (!target.Read(k_szInput, headerOnly)) {
        QXFuzz::Check(Written(target, k_szScratch) == before, "a refused file changed the object");
        return;
    }
    if (headerOnly)
        return;
    const std::string first = Written(target, k_szFirst);
    if (first.empty())
        return;
    QXMtCsv again;
    QXFuzz::Check(again.Read(k_szFirst, headerOnly), "a written file does not read");
    QXFuzz::Check(Written(again, k_szSecond) == first, "write, read and write give other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szInput, data, size);
    CheckRead(false);
    CheckRead(true);
    return 0;
}
