// FRF data files: the file reader, and the loading of a measurement's group of channel files
// by the document. A refused file leaves the parameter set, the arrays and the document as
// they were; an accepted file writes, reads and writes again to the same bytes, and every
// channel of an accepted group saves and loads back as a group. Time stands still (virtual
// clock, back at its start for each input), so the written date is the same in every file.

#include <string>
#include <vector>

#include "FRFDoc.h"
#include "FRFParams.h"
#include "FuzzSupport.h"
#include "QXFRFFile.h"
#include "QXLibClock.h"

using namespace FRFTool;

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

// What the prefilled reader state writes; the same for every input.
const std::string& PrefilledBytes(QXFRFFile& file)
{
    static const std::string s_bytes = [&file] {
        FRFParams params;
        params.m_dTrigLevel = 0.25;
        Curves curves;
        Prefill(curves);
        return Written(file, params, curves, k_szScratch);
    }();
    return s_bytes;
}

void CheckFileReader(QXFRFFile& file)
{
    const std::string& before = PrefilledBytes(file);
    QXFuzz::Check(!before.empty(), "a prefilled file does not write");
    FRFParams params;
    params.m_dTrigLevel = 0.25;
    Curves curves;
    Prefill(curves);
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

// The document as the user sees it: the parameter set (as its setup file) and every channel's
// arrays and scales.
struct DocState {
    std::string strParams;
    std::vector<long> values;
    std::vector<double> scales;
    bool operator==(const DocState&) const = default;
};

DocState Snapshot(FRFDoc& doc)
{
    DocState state;
    QXFuzz::RemoveFile(k_szScratch);
    QXFuzz::Check(doc.SaveSetupFile(k_szScratch), "the document's setup cannot be saved");
    state.strParams = QXFuzz::GetFile(k_szScratch);
    for (int c = 0; c < FRFDoc::k_nNumChannels; ++c) {
        for (QXLib::Array<long>* a : {&doc.GetMagnitude(c), &doc.GetPhase(c), &doc.GetCoherence(c)}) {
            state.values.push_back(a->GetNumElements());
            for (int i = 0; i < a->GetNumElements(); ++i)
                state.values.push_back((*a)[i]);
        }
        state.scales.insert(state.scales.end(), {doc.GetMagnitudeScale(c), doc.GetPhaseScale(c), doc.GetCoherenceScale(c)});
    }
    return state;
}

void CheckGroupLoading(const std::uint8_t* data, std::size_t size)
{
    FRFDoc doc;
    doc.SetNumLines(3, 100);
    doc.GetMagnitude(0)[4] = 1234;
    doc.SetMagnitudeScale(0, 0.001);
    // The measured X file of the group, from the document as it stands; the same every time.
    static const bool s_bGroupX = [&doc] { return doc.SaveDataFile(0, k_szGroupX); }();
    QXFuzz::Check(s_bGroupX, "the group's X file cannot be saved");
    QXFuzz::PutFile(k_szGroupY, data, size);
    const DocState before = Snapshot(doc);
    if (!doc.LoadDataFile(k_szGroupY)) {
        QXFuzz::Check(Snapshot(doc) == before, "a refused group changed the document");
        return;
    }
    for (int c = 0; c < FRFDoc::k_nNumChannels; ++c) {
        QXFuzz::RemoveFile(k_aszSaved[c]);
        QXFuzz::Check(doc.SaveDataFile(c, k_aszSaved[c]), "a channel of the document cannot be saved");
    }
    FRFDoc reloaded;
    QXFuzz::Check(reloaded.LoadDataFile(k_aszSaved[1]), "a saved group does not load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bVirtual = [] {
        QXLib::Clock::SetVirtual(true);
        return true;
    }();
    (void)s_bVirtual;
    QXLib::Clock::ResetVirtual(); // the same date in every written file of every input
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szInput, data, size);
    QXFRFFile file(L"FRF");
    CheckFileReader(file);
    CheckGroupLoading(data, size);
    return 0;
}
