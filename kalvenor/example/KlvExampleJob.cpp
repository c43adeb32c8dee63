// Writes the bundled example job's setup files (".ccs") from its readable description, with
// the acceptance-check model's own writer.
//
//   klv_example_job DESCRIPTION OUTPUT_FOLDER
//
// OUTPUT_FOLDER becomes a device root: every "setup EDITION\GROUP\NAME.ccs" of the description
// is written to "\Internal Disk\EDITION\GROUP\NAME.ccs" under it.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ExampleJobReader.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: klv_example_job DESCRIPTION OUTPUT_FOLDER\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::error_code ec;
    // The internal disk is a volume: it must be there before folders are made on it.
    std::filesystem::create_directories(std::filesystem::path(argv[2]) / "Internal Disk", ec);
    if (!QXLib::DeviceRoot::Set(argv[2])) {
        std::cerr << "cannot use " << argv[2] << " as the device root\n";
        return 1;
    }
    std::vector<ExampleJob::NamedSetup> setups;
    std::string error;
    if (!ExampleJob::Read(in, setups, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    for (ExampleJob::NamedSetup& named : setups) {
        for (const QXLib::Str& relative : named.astrPaths) {
            const QXLib::Str path = QXLib::Str(QXLib::Device::k_szInternalDisk) + L"\\" + relative;
            QXLib::FileSys::CreateFolder(QXLib::FileSys::GetFolder(path));
            if (!named.spSetup->SaveToFile(path)) {
                std::cerr << "cannot write " << path.ToUtf8() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
