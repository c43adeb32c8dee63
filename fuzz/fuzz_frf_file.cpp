// FRF data files: the file reader, and the loading of a measurement's group of channel files
// by the document. A refused file leaves the parameter set, the arrays and the document as
// they were; an accepted file writes, reads and writes again to the same bytes, and every
// channel of an accepted group saves and loads back as a group. Time stands still (virtual
// clock), so the written date is the same in every file.

#include <string>

#include "FRFDoc.h"
#include "FRFParams.h"
#include "FuzzSupport.h"
#include "QXFRFFile.h"
#include "QXLibClock.h"

namespace {

const wchar_t* const k_szInput = L"\\Internal Disk\\FRF\\Input.csv";
const wchar_t* const k_szFirst = L"\\Internal Disk\\FRF\\First.csv";
const wchar_t* const k_szSecond = L"\\Internal Disk\\FRF\\Second.csv";
const wchar_t* const k_szScratch = L"\\Internal Disk\\FRF\\Scratch.csv";
// The group: the input as the Y file beside a measured X file.
const wchar_t* const k_szGroupX = L"\\Internal Disk\\FRF\\Beam-X.csv";
const wchar_t* const k_szGroupY = L"\\Internal Disk\\FRF\\Beam-Y.csv";
const wchar_t* const k_aszSaved[FRFDoc::k_nNumChannels] = {L"\\Internal Disk\\FRF\\Saved-X.csv",
                                                           L"\\Internal Disk\\FRF\\Saved-Y.csv",
                                                           L"\\Internal Disk\\FRF\\Saved-Z.csv"};

struct Curves {
    QXLib::Array<double> points, magnitude, phase, coherence;
};

std::string Written(QXFRFFile& file, FRFParams& params, const Curves& c, const wchar_t* path)
{
    QXFuzz::RemoveFile(path);
    if (!file.Write(path, params, c.points, c.magnitude, c.phase, c.coherence))
        return std::string();
    return QXFuzz::GetFile(path);
}

void Prefill(Curves& c)
{
    for (QXLib::Array<double>* a : {&c.points, &c.magnitude, &c.phase, &c.coherence}) {
        QXFuzz::Check(a->SetNumElements(3), "prefilled curve");
        for (int i = 0; i < 3; ++i)
            (*a)[i] = 0.5 * i;
    }
}

void CheckFileReader(QXFRFFile& file)
{
    FRFParams params;
    params.m_dTrigLevel = 0.25;
    Curves curves;
    Prefill(curves);
    const std::string before = Written(file, params, curves, k_szScratch);
    QXFuzz::Check(!before.empty(), "a prefilled file does not write");
    if (!file.Read(k_szInput, params, curves.points, curves.magnitude, curves.phase, curves.coherence)) {
        QXFuzz::Check(Written(file, params, curves, k_szScratch) == before, "a refused file changed the object");
        return;
    }
    const std::string first = Written(file, params, curves, k_szFirst);
    QXFuzz::Check(!first.empty(), "an accepted file cannot be written");
    FRFParams again;
    Curves read;
    QXFuzz::Check(file.Read(k_szFirst, again, read.points, read.magnitude, read.phase, read.coherence),
                  "a written file does not read");
    QXFuzz::Check(Written(file, again, read, k_szSecond) == first, "write, read and write give other bytes");
}

// Every channel of the document saved, the parameter set with it.
std::string Saved(FRFDoc& doc)
{
    std::string all;
    for (int c = 0; c < FRFDoc::k_nNumChannels; ++c) {
        QXFuzz::RemoveFile(k_aszSaved[c]);
        QXFuzz::Check(doc.SaveDataFile(c, k_aszSaved[c]), "a channel of the document cannot be saved");
        all += QXFuzz::GetFile(k_aszSaved[c]) + '\n';
    }
    return all;
}

void CheckGroupLoading(const std::uint8_t* data, std::size_t size)
{
    FRFDoc doc;
    doc.SetNumLines(3, 100);
    doc.GetMagnitude(0)[4] = 1234;
    doc.SetMagnitudeScale(0, 0.001);
    // The measured X file of the group, from the document as it stands.
    QXFuzz::Check(doc.SaveDataFile(0, k_szGroupX), "the group's X file cannot be saved");
    QXFuzz::PutFile(k_szGroupY, data, size);
    const std::string before = Saved(doc);
    if (!doc.LoadDataFile(k_szGroupY)) {
        QXFuzz::Check(Saved(doc) == before, "a refused group changed the document");
        return;
    }
    Saved(doc);
    FRFDoc reloaded;
    QXFuzz::Check(reloaded.LoadDataFile(k_aszSaved[1]), "a saved group does not load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bVirtual = [] {
        QXLib::Clock::SetVirtual(true);
        QXLib::Clock::ResetVirtual();
        return true;
    }();
    (void)s_bVirtual;
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szInput, data, size);
    QXFRFFile file(L"FRF");
    CheckFileReader(file);
    CheckGroupLoading(data, size);
    return 0;
}
