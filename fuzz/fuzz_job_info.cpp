// The job information: three typed fields (the input's UTF-8 text, split at NUL bytes) are
// kept in the registry and come back from it as typed, a store saved again saves to the same
// bytes, and the saved-results folder named after them is a name the file system takes.

#include <string>

#include "DlgJobInfo.h"
#include "FuzzSupport.h"
#include "KlvApp.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibRegistry.h"

using namespace Kalvenor;

namespace {

void SetFields(DlgJobInfo::JobData& job, const KlvApp::JobFields& fields)
{
    job.SetClient(fields.strClient);
    job.SetMachine(fields.strMachine);
    job.SetTechnician(fields.strTechnician);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    const std::string input(reinterpret_cast<const char*>(data), size);
    QXLib::Str typed[3];
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= input.size(); ++i) {
        const std::size_t end = i < 2 ? input.find('\0', start) : std::string::npos;
        typed[i] = QXLib::Str::FromUtf8(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    const KlvApp::JobFields fields{typed[0], typed[1], typed[2]};

    DlgJobInfo::JobData& job = *DlgJobInfo::JobData::Instance();
    SetFields(job, fields);
    const QXLib::Str store = QXLib::Registry::GetStorePath();
    const std::string saved = QXFuzz::GetFile(store);
    job.Clear();
    job.Load();
    QXFuzz::Check(job.GetClient() == fields.strClient && job.GetMachine() == fields.strMachine &&
                      job.GetTechnician() == fields.strTechnician,
                  "a job field does not come back from the registry");
    SetFields(job, KlvApp::JobFields{job.GetClient(), job.GetMachine(), job.GetTechnician()});
    QXFuzz::Check(QXFuzz::GetFile(store) == saved, "save, load and save of the job give other bytes");

    const QXLib::Str name = KlvApp::MakeJobFolderName(fields, L"07Mar2025");
    QXFuzz::Check(QXLib::IsValidFileName(name), "the job folder name is no file name");
    QXFuzz::Check(name.ToUtf8().size() <= static_cast<std::size_t>(QXLib::k_nMaxNameBytes), "the job folder name is too long");
    const QXLib::Str folder = QXLib::Str(L"\\Internal Disk\\Saved\\") + name;
    QXFuzz::Check(QXLib::FileSys::CreateFolder(folder) && QXLib::FileSys::IsFolder(folder), "the job folder cannot be made");
    QXLib::FileSys::DeleteFolder(folder, true);
    return 0;
}
