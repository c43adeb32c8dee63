#pragma once
// QXKlv::Results: the outcome of one acceptance-check job on top of the setup it was measured
// with - per row (locations, then process measurements) and direction a state, and per band a
// value and its grade; per location the running speed; the operator ID and the setup's path.
// Stored as ".ccr"; spectra kept during the job live in temporary files of the results folder.

#include "QXKlvSetup.h"

namespace QXKlv {

class Results : public Setup {
public:
    class Result {
    public:
        struct Grade {
            double m_dValue = 0.0;
            int m_nGrade = -1; // -1: no grade
        };

        Result() = default;
        Result(const Result&) = default;
        Result& operator=(const Result&) = default;
        virtual ~Result() = default;

        QXLib::Array<Grade> m_arrGrades; // one per band
        int m_eState = 0;
    };

    class Location {
    public:
        Location() = default;
        Location(const Location&) = default;
        Location& operator=(const Location&) = default;
        virtual ~Location() = default;

        QXLib::Array<Result> m_arrResults; // one per direction index
        double m_dRunningSpeed = 0.0;
    };

    enum State { StateNotTaken = 0, StateTaken = 1, StateSkipped = 2 };

    static constexpr u32 k_dwFileVersion = 0x01000004;
    static constexpr u32 k_dwMinFileVersion = 0x01000000;
    static constexpr u32 k_dwMaxFileVersion = 0x01000004;

    // Results folders of the two storages, and the one of the active storage (the card
    // folder when "ActiveMemory" is the storage card, else the internal one).
    static const wchar_t* const k_szInternalResultsFolder;
    static const wchar_t* const k_szCardResultsFolder;
    static QXLib::Str GetActiveResultsFolder();

    explicit Results(const QXLib::Str& resultsFolder);
    Results(const Results&) = delete;
    ~Results() override;

    // A plain setup comes in through SetSetup, which sizes the results after it.
    Results& operator=(const Results& other);

    int LoadFromFile(const QXLib::Str& path) override;
    // Loads a results file on the setup it was taken with: what the file holds comes from the
    // file, the rest (limits, band edges, options) from the setup, which is used only when its
    // shape matches the file's. A refused file changes nothing.
    int LoadFromFileOnSetup(const QXLib::Str& path, const Setup& setup);
    bool ResizeTables() override;

    void Clear();
    void SetSetup(const Setup& setup);
    bool IsActive() const { return m_bActive; }
    QXLib::Str GetSetupLocation() const { return m_strSetupLocation; }
    QXLib::Str GetOperatorID() const { return m_strOperatorID; }
    void SetOperatorID(const QXLib::Str& id) { m_strOperatorID = id; }
    // The folder of this object's temporary spectrum files, fixed at construction.
    QXLib::Str GetTempFilesFolder() const { return m_strResultsFolder; }

    bool IsAnyMeasurementDone() const;
    bool AreAllMeasurementsDone() const;
    bool IsNotTaken(int row, int dir) const { return GetState(row, dir) == StateNotTaken; }
    bool IsNotTaken(int meas) const;
    bool IsSkipped(int row, int dir) const { return GetState(row, dir) == StateSkipped; }
    bool IsSkipped(int meas) const;
    bool IsTaken(int row, int dir) const { return GetState(row, dir) == StateTaken; }
    bool IsTaken(int meas) const;
    int GetNumNotTaken() const { return CountStates(StateNotTaken); }
    int GetNumSkipped() const { return CountStates(StateSkipped); }
    int GetNumTaken() const { return CountStates(StateTaken); }
    void SkipMeasurement(int row, int dir);
    void SkipMeasurement(int meas);

    void SetResult(int row, int dir, int band, double value, int grade);
    void SetResult(int meas, int band, double value, int grade);
    double GetResult(int row, int dir, int band, int* grade) const;
    double GetResult(int meas, int band, int* grade) const;
    double GetWorstResult(int row, int dir, int* grade) const;
    double GetWorstResult(int meas, int* grade) const;
    void SetLocationRunningSpeed(int meas, double rpm);
    double GetLocationRunningSpeed(int meas) const;

    // Writes the ".ccr" at path; with a valid size pointer only computes the file's size.
    using Setup::SaveToFile; // the one-argument form stays the setup writer
    bool SaveToFile(const QXLib::Str& path, int* size);
    int EstimateSizeOnDisk();
    // The bytes of the payload the writer makes of this object.
    long long ResultsPayloadBytes() const;

    // Grade of a value against the one-sided limit ladder; -1 when none (also for NaN).
    int CalcGrade(int row, int dir, int band, double value) const;
    int CalcGrade(int meas, int band, double value) const;
    // Grade of a value against limits mirrored about a centre (the last limit).
    int CalcGradeAroundCentre(int row, int dir, int band, double value) const;
    int CalcGradeAroundCentre(int meas, int band, double value) const;
    // Grade of a process measurement by its alarm region (0 one-sided, 1 about a centre,
    // 2 about a centre with the order reversed); no grade stays -1.
    int CalcProcessMeasGrade(int p, double value) const;

    QXLib::Str GetTempFileName(int envBand, int meas);
    static void DeleteTempFiles(const QXLib::Str& folder);
    // True when every temporary file was copied to its export name.
    bool ExportTempFiles(const QXLib::Str& resultsFile);
    bool ExportTempFile(const QXLib::Str& base, const QXLib::Str& tempName, const QXLib::Str& folder);
    bool ExportTempFile(const QXLib::Str& base, const QXLib::Str& tempName, const QXLib::Str& folder,
                        int locationNumber, int dir, int envBand);
    QXLib::Str GetExportFolder(const QXLib::Str& path) const;

    bool SetSize(int directions, int bands, int rows);
    int GetState(int row, int dir) const;
    void SetState(int row, int dir, int state);

private:
    const Result* FindResult(int row, int dir) const;
    Result* FindResult(int row, int dir);
    int CountStates(int state) const;
    bool BuildResultsPayload(ByteArray& payload);
    int LoadFromFileOnto(const QXLib::Str& path, const Setup* setup);
    int ParseResultsPayload(const ByteArray& payload, u32 version, bool keepSetupLimits);
    bool HasShapeOf(const Setup& setup) const;
    bool PayloadHoldsResults(const ByteArray& payload, int pos, u32 version) const;

    QXLib::Array<Location> m_arrLocations;
    bool m_bActive = true;
    QXLib::Str m_strOperatorID;
    QXLib::Str m_strSetupLocation;
    const QXLib::Str m_strResultsFolder;
};

} // namespace QXKlv
