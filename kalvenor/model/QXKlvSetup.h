/*
 * Holds one acceptance-check setup in memory and moves it to and from the ".ccs" container.
 * BuildPayload lays the fields out as a little-endian payload. ParsePayload reads one back: first
 * the fixed part, then the counted variable part. ParsePayload sets the counts first and sizes the
 * tables from them with ResizeTables, and only then reads grade labels, bands and limits. The
 * limit table has m_nLocations + m_nProcessMeas rows, each holding grades × bands × directions
 * values. Option flags pack several booleans into one word that is saved and loaded as-is.
 */
#pragma once
// QXKlv::Setup: one acceptance check of a machine - locations, directions, bands, grades and
// their limits, process measurements, acquisition settings and a picture. Stored as ".ccs".
// Unit, detection, window and averaging codes are the acquisition engine's; the setup keeps
// them as plain numbers.

#include <cstdint>

#include "QXKlvByteStream.h"
#include "QXKlvEnvBands.h"
#include "QXLibBuf.h"
#include "QXLibSmartPtrEnabled.h"
#include "QXLibStr.h"

namespace QXKlv {

using u32 = std::uint32_t;

// Copying goes only through operator=. LoadFromFile relies on it to seed a scratch copy before
// parsing.
class Setup : public QXLib::SmartPtrEnabled {
public:
    // One frequency band. Edges below 0 are minus the edge in orders of the running speed.
    struct Band {
        QXLib::Str m_strLabel;
        // Both edges are written to the file as 32-bit floats, so a value the double holds more
        // precisely is rounded by a save and reload.
        double m_dFMin = 0.0;
        double m_dFMax = 0.0;
        // Written together with m_eEnvBand as one file code by UnitsToID. On reading it is split
        // again by IDToUnits and IDToEnvBand.
        int m_eUnits = 0;
        int m_eEnvBand = 0;
        int m_eDetection = 0;
        u32 m_dwFlags = 0; // bit 0: peak instead of overall

        bool operator==(const Band& other) const;
    };

    // One process measurement: a value typed in (type 0) or the running speed (type 1).
    class ProcessMeas {
    public:
        ProcessMeas() = default;
        ProcessMeas(const ProcessMeas&) = default;
        ProcessMeas& operator=(const ProcessMeas&) = default;
        virtual ~ProcessMeas() = default;

        bool operator==(const ProcessMeas& other) const;
        void Reset();

        // Saved in the low 16 bits of a word whose high 16 bits carry m_nAlarmRegion, so only the
        // low 16 bits of either value survive a save.
        int m_nType = 0;
        QXLib::Str m_strLabel;
        QXLib::Str m_strUnits;
        int m_nAlarmRegion = 0; // 0 ordinary, 1 about a centre, 2 about a centre reversed
    };

    class ProcessMeasList {
    public:
        ProcessMeasList() = default;
        ProcessMeasList(const ProcessMeasList&) = default;
        ProcessMeasList& operator=(const ProcessMeasList&) = default;
        virtual ~ProcessMeasList() = default;

        // A bad index answers the shared default, reset first, so a stray write goes nowhere.
        ProcessMeas& operator[](int index);
        const ProcessMeas& operator[](int index) const;
        int GetNumElements() const { return m_arrItems.GetNumElements(); }
        bool SetNumElements(int n);
        void RemoveAll() { m_arrItems.RemoveAll(); }
        bool operator==(const ProcessMeasList& other) const;

    private:
        static ProcessMeas& SharedDefault(int index, int count);
        QXLib::Array<ProcessMeas> m_arrItems;
    };

    // The limit table: one limit per (row, grade, band, direction), row-major in that order.
    class Location {
    public:
        Location() = default;
        Location(const Location&) = default;
        Location& operator=(const Location&) = default;
        virtual ~Location() = default;

        // Arguments run row, band, grade, direction. This differs from Setup::GetLimit (row, dir,
        // grade, band) and from the storage order above, so map each index by name.
        double GetAt(int row, int band, int grade, int direction) const;
        void SetAt(int row, int band, int grade, int direction, double value);
        double GetAtIndex(int index) const;
        bool Resize(int rows, int bands, int grades, int directions);
        bool CopyRow(const Location& source, int sourceRow, int targetRow);

        int GetNumRows() const { return m_nRows; }
        int GetNumBands() const { return m_nBands; }
        int GetNumGrades() const { return m_nGrades; }
        int GetNumDirections() const { return m_nDirections; }
        int GetNumValues() const { return m_arrValues.GetNumElements(); }
        void FillWith(double value) { m_arrValues.FillWith(value); }
        bool ValuesEqual(const Location& other) const;

        // Number of values of a table of these dimensions; -1 when negative or too large.
        static long long CountValues(int rows, int bands, int grades, int directions);

    private:
        long long IndexOf(int row, int band, int grade, int direction) const;

        QXLib::Array<double> m_arrValues;
        int m_nRows = 0;
        int m_nBands = 0;
        int m_nGrades = 0;
        int m_nDirections = 0;
    };

    // Every save writes exactly this many direction labels, whether or not a direction is enabled.
    // Version 6 and later files are read with the same count.
    static constexpr int k_nMaxDirections = 32;
    // Checked by PayloadHoldsCounts while loading. A file with more locations or more process
    // measurements than these is rejected as a bad payload.
    static constexpr int k_nMaxLocations = 1000;
    static constexpr int k_nMaxProcessMeas = 100;
    static constexpr int k_nNumChannels = 3;
    static constexpr int k_nNumIntegEntries = 3;
    // Written into the header of every save. LoadFromFile accepts only files whose version lies
    // between the minimum and maximum below.
    static constexpr u32 k_dwFileVersion = 0x01000007;
    static constexpr u32 k_dwMinFileVersion = 0x01000001;
    static constexpr u32 k_dwMaxFileVersion = 0x010000FF;

    Setup();
    Setup(const Setup&) = delete; // copies go through operator=
    ~Setup() override;

    Setup& operator=(const Setup& other);
    bool operator==(const Setup& other) const;
    bool operator!=(const Setup& other) const { return !(*this == other); }

    void SetDefaults();
    void SetDefaultDbReferences();
    u32 GetHeaderWord() const { return m_dwHeaderWord; }
    void SetHeaderWord(u32 word) { m_dwHeaderWord = word; }
    QXLib::Str GetAuxText() const { return m_strAuxText; }
    void SetAuxText(const QXLib::Str& text) { m_strAuxText = text; }

    bool GetPicture(ByteArray& bytes, int& valid) const;
    bool SetPicture(const ByteArray& bytes, int valid);
    bool LoadPicture(const QXLib::Str& path);
    void ClearPicture();
    bool HasPicture() const;

    bool SaveToFile(const QXLib::Str& path);
    // Returns eFileOk or the error code of the container or the parser. On any error this setup is
    // left untouched, because parsing happens in a separate copy.
    virtual int LoadFromFile(const QXLib::Str& path);
    // The bytes of the payload of a ".ccs" file with these counts, as the writer lays it out.
    static long long PayloadBytes(long long locations, long long processMeas, long long grades, long long bands,
                                  long long directions, long long pictureBytes);
    QXLib::Str GetFileName() const { return m_strFileName; }

    // The running speed is not stored in the file. It survives LoadFromFile, since AssignSetup
    // leaves it as it was.
    void SetRunningSpeed(double rpm) { m_dRunningSpeed = rpm; }
    double GetRunningSpeed() const { return m_dRunningSpeed; }
    bool GetBandsFMax(int envBand, double& fMax) const;
    bool GetBandsFMin(int envBand, double& fMin) const;

    int GetMeasUnits() const { return m_eMeasUnits; }
    void SetMeasUnits(int units);
    double GetSensitivity(int channel) const;
    void SetSensitivity(int channel, double sensitivity);
    bool IsIcpUnits() const;

    bool IsIcpPowered() const { return TestFlag(k_dwFlagIcpPowered); }
    void SetIcpPowered() { SetFlag(k_dwFlagIcpPowered); }
    void ClearIcpPowered() { ClearFlag(k_dwFlagIcpPowered); }
    bool IsDbScale() const { return TestFlag(k_dwFlagDbScale); }
    void SetDbScale() { SetFlag(k_dwFlagDbScale); }
    void ClearDbScale() { ClearFlag(k_dwFlagDbScale); }
    bool IsOperatorIdAsked() const { return TestFlag(k_dwFlagOperatorId); }
    void SetOperatorIdAsked() { SetFlag(k_dwFlagOperatorId); }
    void ClearOperatorIdAsked() { ClearFlag(k_dwFlagOperatorId); }
    bool IsCsvExport() const { return TestFlag(k_dwFlagCsvExport); }
    void SetCsvExport() { SetFlag(k_dwFlagCsvExport); }
    void ClearCsvExport() { ClearFlag(k_dwFlagCsvExport); }
    bool IsPictureInResults() const { return TestFlag(k_dwFlagPictureInResults); }
    void SetPictureInResults() { SetFlag(k_dwFlagPictureInResults); }
    void ClearPictureInResults() { ClearFlag(k_dwFlagPictureInResults); }
    bool IsValueFirst() const { return TestFlag(k_dwFlagValueFirst); }
    void SetValueFirst() { SetFlag(k_dwFlagValueFirst); }
    void ClearValueFirst() { ClearFlag(k_dwFlagValueFirst); }
    bool IsTriaxial() const { return TestFlag(k_dwFlagTriaxial); }
    void SetTriaxial() { SetFlag(k_dwFlagTriaxial); }
    void ClearTriaxial() { ClearFlag(k_dwFlagTriaxial); }

    int GetWeighting() const { return m_nWeighting; }
    void SetWeighting(int weighting) { m_nWeighting = weighting; }
    int GetNumLines() const { return m_nLines; }
    // Rounds toward zero to a multiple of 25: 810 becomes 800, 24 becomes 0, and -30 becomes -25.
    // SetEnvNumLines does the same.
    void SetNumLines(int n) { m_nLines = (n / 25) * 25; }
    int GetEnvNumLines() const { return m_nEnvLines; }
    void SetEnvNumLines(int n) { m_nEnvLines = (n / 25) * 25; }
    double GetMinFMax() const { return m_dMinFMax; }
    void SetMinFMax(double fMax) { m_dMinFMax = fMax; }
    double GetEnvMinFMax() const { return m_dEnvMinFMax; }
    void SetEnvMinFMax(double fMax) { m_dEnvMinFMax = fMax; }
    int GetOverlap() const { return m_nOverlap; }
    void SetOverlap(int percent);
    int GetNumAverages() const { return m_nAverages; }
    void SetNumAverages(int n);
    int GetAvgType() const { return m_eAvgType; }
    void SetAvgType(int type) { m_eAvgType = type; }
    int GetWindow() const { return m_eWindow; }
    void SetWindow(int window) { m_eWindow = window; }
    int GetAcqTimeMs() const;
    int GetSpectrumUnits() const { return m_eSpectrumUnits; }
    void SetSpectrumUnits(int units) { m_eSpectrumUnits = units; }
    int GetSpectrumStoreGrade() const { return m_nSpectrumStoreGrade; }
    void SetSpectrumStoreGrade(int grade) { m_nSpectrumStoreGrade = grade; }

    int GetNumDirections() const;
    int GetNumDirectionLabels() const;
    bool IsDirectionEnabled(int d) const;
    void EnableDirection(int d);
    void DisableDirection(int d);
    QXLib::Str GetDirectionLabel(int d) const;
    QXLib::Str GetEnabledDirectionLabel(int n) const;
    void SetDirectionLabel(int d, const QXLib::Str& text);
    void SetDefaultDirections();
    u32 GetDirectionMask() const { return m_dwDirectionMask; }

    int GetNumLocations() const { return m_nLocations; }
    void SetNumLocations(int n);
    int GetNumGrades() const { return m_nGrades; }
    void SetNumGrades(int n);
    int GetNumBands() const { return m_nBands; }
    void SetNumBands(int n);
    bool DeleteBands(const QXLib::Array<int>& bands);
    bool DeleteLocations(const QXLib::Array<int>& rows);

    double GetDbReference(int i) const;
    void SetDbReference(int i, double reference);
    int GetIntegUnits(int i) const;
    void SetIntegUnits(int i, int units);
    int GetIntegDetection(int i) const;
    void SetIntegDetection(int i, int detection);
    double GetEnvDbReference() const { return m_dEnvDbReference; }
    void SetEnvDbReference(double reference) { m_dEnvDbReference = reference; }
    int GetEnvDetection() const { return m_eEnvDetection; }
    void SetEnvDetection(int detection) { m_eEnvDetection = detection; }

    int GetTriaxSequence() const { return m_nTriaxSequence; }
    void SetTriaxSequence(int sequence) { m_nTriaxSequence = sequence; }

    QXLib::Str GetGradeLabel(int grade) const;
    void SetGradeLabel(int grade, const QXLib::Str& label);
    QXLib::Str GetBandLabel(int band) const;
    void SetBandLabel(int band, const QXLib::Str& label);
    double GetBandFMin(int band) const;
    void SetBandFMin(int band, double fMin);
    double GetBandFMax(int band) const;
    void SetBandFMax(int band, double fMax);
    int GetBandUnits(int band) const;
    void SetBandUnits(int band, int units);
    int GetBandEnvBand(int band) const;
    void SetBandEnvBand(int band, int envBand);
    int GetBandDetection(int band) const;
    void SetBandDetection(int band, int detection);
    bool IsBandPeak(int band) const;
    void SetBandPeak(int band);
    void ClearBandPeak(int band);
    bool HasOrderBands() const;
    bool GetBandFreqRange(int band, int envBand, double& fMin, double& fMax) const;

    double GetLimit(int row, int dir, int grade, int band) const;
    double GetLimitByMeas(int meas, int grade, int band) const;
    void SetLimit(int row, int dir, int grade, int band, double value);
    void SetLimitByMeas(int meas, int grade, int band, double value);
    void MeasToRowDir(int meas, int& row, int& dir) const;

    int GetNumProcessMeas() const { return m_nProcessMeas; }
    void SetNumProcessMeas(int n);
    QXLib::Str GetProcessMeasLabel(int p) const;
    void SetProcessMeasLabel(int p, const QXLib::Str& label);
    int GetProcessMeasType(int p) const;
    void SetProcessMeasType(int p, int type);
    QXLib::Str GetProcessMeasUnits(int p) const;
    void SetProcessMeasUnits(int p, const QXLib::Str& units);
    int GetProcessMeasAlarmRegion(int p) const;
    void SetProcessMeasAlarmRegion(int p, int region);
    bool DeleteProcessMeas(const QXLib::Array<int>& items);
    bool IsProcessMeasIndex(int meas) const;
    int MeasToProcessMeas(int meas) const;
    int ProcessMeasToCell(int p) const;

    // File codes of units and detections.
    static u32 UnitsToID(int units, int envBand);
    int IDToUnits(u32 id) const; // codes 14 to 16 stand for the integration units held now
    static int IDToEnvBand(u32 id);
    static u32 DetectionToID(int detection);
    static int IDToDetection(u32 id);
    static int CompressModeToID(int mode);
    static int IDToCompressMode(int id);

    // Called by ParsePayload after the counts are read. A false return is reported by the loader
    // as eFileCannotSize.
    virtual bool ResizeTables();
    void UpdateUnitFamily();
    u32 GetUnitFamily() const { return m_dwUnitFamily; }

    // Byte-stream units of the setup and results files (little-endian). Writers append to buf
    // and leave it as it was when it cannot grow; readers check the whole unit lies inside
    // buf and move pos past it only on success.
    static constexpr int k_nStringModeWide = 1;
    static constexpr int k_nStringModeNarrow = 0;
    static bool AppendFill(ByteStream& buf, unsigned char value, int n);
    static bool AppendString(ByteStream& buf, const QXLib::Str& text, int mode);
    static bool AppendFloat(ByteStream& buf, float value);
    static bool AppendU32(ByteStream& buf, u32 value);
    static bool AppendBytes(ByteStream& buf, const void* data, int n);
    static bool ReadString(const ByteArray& buf, int& pos, QXLib::Str& text, int mode);
    static bool ReadFloat(const ByteArray& buf, int& pos, float& value);
    static bool ReadU32(const ByteArray& buf, int& pos, u32& value);
    static bool ReadBytes(const ByteArray& buf, int& pos, void* dest, int n);
    static bool Skip(const ByteArray& buf, int& pos, int n);

protected:
    // The payload of a ".ccs" file, and its parser into this object (a fresh copy of the
    // caller's, see LoadFromFile). ParsePayload returns a result code of the container.
    bool BuildPayload(ByteArray& payload) const;
    // Runs four steps in order: read the fixed part, check the counts against the bytes left, size
    // the tables, read the variable part. The first failing step ends the parse with its code.
    int ParsePayload(const ByteArray& payload, u32 version);

    void SetFileName(const QXLib::Str& path) { m_strFileName = path; }
    // Each FromFile setter stores the value exactly as given, with no rounding, clamping or table
    // resizing.
    void SetNumLocationsFromFile(int n) { m_nLocations = n; }
    void SetNumGradesFromFile(int n) { m_nGrades = n; }
    void SetNumBandsFromFile(int n) { m_nBands = n; }
    void SetNumProcessMeasFromFile(int n) { m_nProcessMeas = n; }
    void SetDirectionMaskFromFile(u32 mask) { m_dwDirectionMask = mask; }
    void SetUnitFamilyFromFile(u32 family) { m_dwUnitFamily = family; }
    void SetMeasUnitsFromFile(int units) { m_eMeasUnits = units; }
    void SetPictureValidFromFile(u32 valid) { m_dwPictureValid = valid; }
    // Writable access to the picture bytes, for code that sizes or fills them directly.
    ByteArray& PictureBytes() { return m_arrPicture; }
    const ByteArray& PictureBytes() const { return m_arrPicture; }
    u32 GetPictureValid() const { return m_dwPictureValid; }
    // The stored label of direction d (0 to 31), whatever the triaxial option says.
    const QXLib::Str& GetDirectionLabelText(int d) const { return m_astrDirectionLabels[d]; }
    void SetDirectionLabelText(int d, const QXLib::Str& text) { m_astrDirectionLabels[d] = text; }

    // Copies the setup's own fields; the running speed stays.
    void AssignSetup(const Setup& other);
    // Sizes the setup's own arrays to its counts; without limits the limit table is emptied
    // (its limits then all read 0), for an object read from a file that holds none.
    bool ResizeOwnTables(bool withLimits);

private:
    static constexpr u32 k_dwFlagDbScale = 0x01;
    static constexpr u32 k_dwFlagTriaxial = 0x02;
    static constexpr u32 k_dwFlagIcpPowered = 0x04;
    static constexpr u32 k_dwFlagOperatorId = 0x20;
    static constexpr u32 k_dwFlagCsvExport = 0x40;
    static constexpr u32 k_dwFlagPictureInResults = 0x80;
    static constexpr u32 k_dwFlagValueFirst = 0x100;

    bool TestFlag(u32 flag) const { return (m_dwOptionFlags & flag) != 0; }
    void SetFlag(u32 flag) { m_dwOptionFlags |= flag; }
    void ClearFlag(u32 flag) { m_dwOptionFlags &= ~flag; }
    bool IsBandIndex(int band) const { return band >= 0 && band < m_arrBands.GetNumElements(); }
    static bool IsIntegIndex(int i);
    // Lowest and highest edge of the bands of an envelope band; false when it has none.
    bool GetEnvBandEdges(int envBand, double& lowest, double& highest) const;
    // Reads in version gates. From version 3 on, each gate subtracts the bytes it read from the
    // 512-byte reserved area, and whatever remains is skipped.
    int ParseFixedPart(const ByteArray& payload, int& pos, u32 version);
    int ParseVariablePart(const ByteArray& payload, int& pos, u32 version);
    // Compares the bytes the counts imply for the variable part with the bytes left after pos. It
    // takes pos by value, so the read position does not move.
    bool PayloadHoldsCounts(const ByteArray& payload, int pos, u32 version) const;

    QXLib::Str m_strFileName;
    u32 m_dwUnitFamily = 1;
    // 0x84 is k_dwFlagIcpPowered | k_dwFlagPictureInResults. The word is written and read whole,
    // so bits with no named flag survive a load and save.
    u32 m_dwOptionFlags = 0x84;
    // The low three bits are set by default. ParsePayload rejects a file whose mask is 0 unless
    // the triaxial flag is set.
    u32 m_dwDirectionMask = 7;
    // Channel 0 is stored among the first fields of the payload, channels 1 and 2 in the version 6
    // block. Loading an older file keeps channels 1 and 2 from the setup being replaced.
    double m_adSensitivity[k_nNumChannels] = {100.0, 100.0, 100.0};
    int m_eMeasUnits = 0;
    // Together with m_nProcessMeas this sets the row count of the limit table.
    int m_nLocations = 1;
    int m_nGrades = 3;
    int m_nBands = 4;
    // Entry i pairs with m_aeIntegUnits[i] and m_aeIntegDetection[i]. Entry 0 is read from version
    // 2 files, entries 1 and 2 from version 3 files.
    double m_adDbReference[k_nNumIntegEntries] = {1e-06, 1e-06, 1e-06};
    double m_dEnvDbReference = 1e-06;
    int m_aeIntegUnits[k_nNumIntegEntries] = {0, 4, 7};
    int m_aeIntegDetection[k_nNumIntegEntries] = {0, 0, 0};
    int m_eEnvDetection = 0;
    int m_nLines = 800;
    int m_nOverlap = 50;
    int m_nAverages = 5;
    int m_nEnvLines = 1600;
    double m_dMinFMax = 1000.0;
    double m_dEnvMinFMax = 1000.0;
    int m_eAvgType = 0;
    int m_eWindow = 0;
    int m_eSpectrumUnits = 0;
    // -1 is saved as the u32 0xFFFFFFFF and read back through a cast to int as -1. Files before
    // version 6 load it as 0.
    int m_nSpectrumStoreGrade = -1;
    int m_nWeighting = 0;
    QXLib::Array<QXLib::Str> m_arrGradeLabels;
    QXLib::Array<Band> m_arrBands;
    Location m_tblLimits;
    // Always 32 entries, independent of m_dwDirectionMask.
    QXLib::Str m_astrDirectionLabels[k_nMaxDirections];
    int m_nTriaxSequence = 0;
    ProcessMeasList m_lstProcessMeas;
    // Read only from version 7 files. Older files keep the count of the setup being replaced.
    int m_nProcessMeas = 0;
    // These four values are written and read back at fixed places in the version 2 block of the
    // fixed part.
    u32 m_dwReservedB = 0;
    double m_dReservedC = 1.0;
    double m_dReservedD = 0.5;
    u32 m_dwReservedE = 1;
    // Passed to MakeHeader on save and also stored inside the payload.
    u32 m_dwHeaderWord = 0;
    QXLib::Str m_strAuxText;
    // Its length is stored near the start of the payload, and its bytes follow the limit table.
    ByteArray m_arrPicture;
    u32 m_dwPictureValid = 0;
    double m_dRunningSpeed = 0.0;
};

} // namespace QXKlv
