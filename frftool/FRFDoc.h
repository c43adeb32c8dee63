#pragma once
// FRFDoc: the FRF tool's document: the results of up to three response channels as scaled
// integers (value = integer x scale, per kind and channel), the file name the pages chose, and
// the file operations: setups and measurements are saved and loaded through QXFRFFile, one
// measurement file per response channel, its title ending in "-X", "-Y" or "-Z" (or the bare
// letter with automatic numbering). Creating the document starts the acquisition interface.

#include "CDocument.h"
#include "FRFDataFolder.h"
#include "QXFRFFile.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"

namespace FRFTool {

class FRFDoc : public CDocument {
public:
    static constexpr int k_nNumChannels = 3;

    FRFDoc();
    ~FRFDoc() override = default;

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;

    virtual void ClearResults();
    virtual bool SaveSetupFile(const QXLib::Str& path);
    virtual bool SaveDataFile(int channel, const QXLib::Str& path);
    // Loads a file into the parameter set and, for a measurement, its group of channel files.
    // Nothing of the results changes unless every file of the group was read. A loaded channel
    // file hands its channel to the view options.
    virtual bool LoadDataFile(const QXLib::Str& path);

    QXLib::Str GetFileName() const { return m_strFileName; }
    void SetFileName(const QXLib::Str& name) { m_strFileName = name; }

    double GetMagnitudeScale(int c) const { return m_adMagScale[Index(c)]; }
    double GetPhaseScale(int c) const { return m_adPhaseScale[Index(c)]; }
    double GetCoherenceScale(int c) const { return m_adCohScale[Index(c)]; }
    void SetMagnitudeScale(int c, double s) { m_adMagScale[Index(c)] = s; }
    void SetPhaseScale(int c, double s) { m_adPhaseScale[Index(c)] = s; }
    void SetCoherenceScale(int c, double s) { m_adCohScale[Index(c)] = s; }
    QXLib::Array<long>& GetMagnitude(int c) { return m_aMagnitude[Index(c)]; }
    QXLib::Array<long>& GetPhase(int c) { return m_aPhase[Index(c)]; }
    QXLib::Array<long>& GetCoherence(int c) { return m_aCoherence[Index(c)]; }

    // Points per array: lines + 1 for a multiple of 100 lines, else lines.
    void SetNumLines(int numChannels, int lines);

    static QXLib::Str GetLastMeasName() { return L"FRF_LastMeast"; }
    static QXLib::Str GetToolName() { return L"FRF"; }
    static QXLib::Str GetBlankName() { return L""; }
    static QXLib::Str GetFileExt() { return L".csv"; }
    static QXLib::Str GetLastMeasPath();
    static QXLib::Str BuildSaveFileName(int channel, const QXLib::Str& name);

    static QXLib::Str GetFolderOfPath(const QXLib::Str& path);
    static bool IsChannelFileName(const QXLib::Str& path);
    static int GetChannelFromFileName(const QXLib::Str& path);
    static QXLib::Str GetChannelLetter(int channel);
    static QXLib::Str GetChannelSuffix(int channel);
    // Whether name (without folder) belongs to the group of groupPath: the same title up to
    // the channel letter, then X, Y or Z and ".csv", case ignored.
    static bool IsSiblingName(const QXLib::Str& groupPath, const QXLib::Str& name);

    // The program's data folder (the one the file manager lists).
    FRFDataFolder& GetDataFolder() { return m_dataFolder; }

private:
    static int Index(int c) { return c >= 0 && c < k_nNumChannels ? c : 0; }
    void StoreChannel(int c, QXLib::Array<long>& mag, QXLib::Array<long>& ph, QXLib::Array<long>& coh, double ms,
                      double ps, double cs);

    QXFRFFile m_file;
    FRFDataFolder m_dataFolder;
    QXLib::Str m_strFileName;
    double m_adMagScale[k_nNumChannels];
    double m_adPhaseScale[k_nNumChannels];
    double m_adCohScale[k_nNumChannels];
    QXLib::Array<long> m_aMagnitude[k_nNumChannels];
    QXLib::Array<long> m_aPhase[k_nNumChannels];
    QXLib::Array<long> m_aCoherence[k_nNumChannels];
};

} // namespace FRFTool
