// The ".ccr" results file: payload layout, writer (also in size-only form), reader with its
// version gates, and the size estimate checked against the free space before a job.

#include <bit>
#include <climits>
#include <cstring>

#include "QXKlvFile.h"
#include "QXKlvResults.h"
#include "QXLibFlags.h"
#include "QXLibLog.h"
#include "QXWinTypes.h"

namespace QXKlv {

namespace {

// This is the byte count allowed for each wide string, both when the payload is sized for writing
// and when a read payload is checked for length.
constexpr long long k_nWideBlock = 512;

// Clamps byte counts that exceed int to INT_MAX, so size results stay representable.
int Saturate(long long value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Writer

long long Results::ResultsPayloadBytes() const
{
    // Mirrors the writer's layout. It counts 12 header words; 4-byte values and 4-byte grades per
    // band of each cell; one string per grade label; one string plus a units word per band; the
    // states; the picture; the direction labels; the operator ID and two sensitivities; the setup
    // location; two strings and three words per process measurement; and one speed per location.
    // For example, 6 rows, 3 directions and 5 bands give 18 cells and 720 bytes of values and
    // grades.
    const long long rows = GetNumLocations() + GetNumProcessMeas();
    const long long cells = rows * GetNumDirections();
    const long long picture = IsPictureInResults() ? PictureBytes().GetNumElements() : 0;
    return 12 * 4 + cells * GetNumBands() * 8 + GetNumGrades() * k_nWideBlock + GetNumBands() * (k_nWideBlock + 4) +
           cells * 4 + picture + k_nMaxDirections * k_nWideBlock + k_nWideBlock + 2 * 4 + k_nWideBlock +
           GetNumProcessMeas() * (2 * k_nWideBlock + 3 * 4) + GetNumLocations() * 4;
}

bool Results::BuildResultsPayload(ByteArray& payload)
{
    // Sized once: the table of a large job costs its own bytes, not twice as many.
    ByteStream p(payload);
    const long long size = ResultsPayloadBytes();
    // The reservation takes an int, so a job that would need more than 0x7FFFFFFF bytes is refused
    // before any byte is written.
    if (size > 0x7FFFFFFF || !p.Reserve(static_cast<int>(size)))
        return false;
    const int numLocations = GetNumLocations();
    const int numProcessMeas = GetNumProcessMeas();
    const int numRows = numLocations + numProcessMeas;
    const int numDirections = GetNumDirections();
    const int numBands = GetNumBands();
    const int numGrades = GetNumGrades();
    const bool withPicture = IsPictureInResults();
    const int pictureSize = withPicture ? PictureBytes().GetNumElements() : 0;
    // Every double is stored as a float, so values read back carry only float precision.
    const auto f = [](double v) { return static_cast<float>(v); };

    QXLOG(0, "Results::SaveToFile Fixed part");
    // The order of these words, and of every block below, must match ParseResultsPayload step for
    // step. The first word counts location cells only, with no process-measurement rows.
    bool ok = AppendU32(p, static_cast<u32>(numDirections * numLocations)) &&
              AppendU32(p, static_cast<u32>(numDirections)) && AppendU32(p, static_cast<u32>(numLocations)) &&
              AppendU32(p, static_cast<u32>(numBands)) && AppendU32(p, GetDirectionMask()) &&
              AppendU32(p, static_cast<u32>(numGrades)) && AppendU32(p, GetUnitFamily()) &&
              AppendU32(p, UnitsToID(GetMeasUnits(), 0)) && AppendFloat(p, f(GetSensitivity(0))) &&
              AppendU32(p, static_cast<u32>(pictureSize)) && AppendU32(p, withPicture ? GetPictureValid() : 0) &&
              AppendU32(p, static_cast<u32>(numProcessMeas));
    if (!ok)
        return false;

    // A row's values or its grades, every band of every direction; one lookup per direction.
    const auto appendBands = [&](ByteStream& row, int r, bool grades) {
        bool rowOk = true;
        for (int d = 0; rowOk && d < numDirections; ++d) {
            const Result* result = FindResult(r, d);
            const int kept = result != nullptr ? result->m_arrGrades.GetNumElements() : 0;
            for (int b = 0; rowOk && b < numBands; ++b) {
                const Result::Grade g = b < kept ? result->m_arrGrades.GetBufferPtrRO()[b] : Result::Grade();
                rowOk = grades ? AppendU32(row, static_cast<u32>(g.m_nGrade)) : AppendFloat(row, f(g.m_dValue));
            }
        }
        return rowOk;
    };
    QXLOG(0, "Results::SaveToFile Writing results");
    // All rows' values come first, then all rows' grades, each ordered row by direction by band.
    ok = AppendRows(p, numRows, [&](ByteStream& row, int r) { return appendBands(row, r, false); });
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing grades");
    ok = AppendRows(p, numRows, [&](ByteStream& row, int r) { return appendBands(row, r, true); });
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing grade labels");
    for (int g = 0; ok && g < numGrades; ++g)
        ok = AppendString(p, GetGradeLabel(g), k_nStringModeWide);
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing band labels");
    for (int b = 0; ok && b < numBands; ++b)
        ok = AppendString(p, GetBandLabel(b), k_nStringModeWide);
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing band units");
    // One word carries both the band's units and its envelope band; the reader splits it back with
    // IDToUnits and IDToEnvBand.
    for (int b = 0; ok && b < numBands; ++b)
        ok = AppendU32(p, UnitsToID(GetBandUnits(b), GetBandEnvBand(b)));
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing states");
    // States are written for every direction of every row, process-measurement rows included, to
    // match the reader's loop.
    ok = AppendRows(p, numRows, [&](ByteStream& row, int r) {
        bool rowOk = true;
        for (int d = 0; rowOk && d < numDirections; ++d)
            rowOk = AppendU32(row, static_cast<u32>(GetState(r, d)));
        return rowOk;
    });
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing picture");
    if (pictureSize > 0 && !AppendBytes(p, PictureBytes().GetBufferPtrRO(), pictureSize))
        return false;
    QXLOG(0, "Results::SaveToFile Writing direction labels");
    // The full k_nMaxDirections labels are always written, however many directions are in use.
    for (int d = 0; ok && d < k_nMaxDirections; ++d)
        ok = AppendString(p, GetDirectionLabelText(d), k_nStringModeWide);
    if (!ok)
        return false;
    QXLOG(0, "Results::SaveToFile Writing operator ID");
    // Sensitivity 0 already went into the fixed part; sensitivities 1 and 2 follow the operator
    // ID.
    if (!AppendString(p, m_strOperatorID, k_nStringModeWide) || !AppendFloat(p, f(GetSensitivity(1))) ||
        !AppendFloat(p, f(GetSensitivity(2))))
        return false;
    QXLOG(0, "Results::SaveToFile Writing setup location");
    ok = AppendString(p, m_strSetupLocation, k_nStringModeWide);
    for (int i = 0; ok && i < numProcessMeas; ++i)
        ok = AppendString(p, GetProcessMeasLabel(i), k_nStringModeWide);
    for (int i = 0; ok && i < numProcessMeas; ++i)
        ok = AppendU32(p, static_cast<u32>(GetProcessMeasType(i)));
    for (int i = 0; ok && i < numProcessMeas; ++i)
        ok = AppendString(p, GetProcessMeasUnits(i), k_nStringModeWide);
    // These values and grades come from direction 0, band 0 of each process row, already written
    // in the tables above. The reader overwrites that cell with them.
    for (int i = 0; ok && i < numProcessMeas; ++i)
        ok = AppendFloat(p, f(GetResult(numLocations + i, 0, 0, nullptr)));
    for (int i = 0; ok && i < numProcessMeas; ++i) {
        int grade = -1;
        GetResult(numLocations + i, 0, 0, &grade);
        ok = AppendU32(p, static_cast<u32>(grade));
    }
    ok = ok && AppendRows(p, numLocations, [&](ByteStream& row, int r) {
             // Rows missing from m_arrLocations write a speed of 0 so that the block keeps one
             // float per location.
             return AppendFloat(row, f(r < m_arrLocations.GetNumElements() ? m_arrLocations[r].m_dRunningSpeed : 0.0));
         });
    return ok && p.Finish();
}

bool Results::SaveToFile(const QXLib::Str& path, int* size)
{
    QXLOG(0, "Results::SaveToFile -> %s", static_cast<const wchar_t*>(path));
    // A row count that disagrees with the setup is only logged. Writing goes on, and missing cells
    // come out as defaults.
    if (m_arrLocations.GetNumElements() != GetNumLocations() + GetNumProcessMeas())
        QXLOG_VERIFY();
    // Brings the unit family up to date before its word is written into the fixed part.
    UpdateUnitFamily();

    ByteArray payload;
    if (!BuildResultsPayload(payload))
        return false;
    QXLOG(0, "Results::SaveToFile Compressing");
    ByteArray body;
    if (!CompressPayload(payload, body)) {
        QXLOG(2, "Results::SaveToFile Error compressing");
        return false;
    }
    QXLOG(0, "Results::SaveToFile Calculating checksum");
    QXLOG(0, "Results::SaveToFile Setting up header");
    FileHeader header;
    if (!MakeHeader(k_dwFileVersion, GetHeaderWord(), payload, header))
        return false;
    // In size-only mode the reported figure is the uncompressed payload plus the header, not the
    // compressed body, and nothing is written to path.
    if (QXLib::_IsValidPtr(size)) {
        *size = Saturate(static_cast<long long>(payload.GetNumElements()) + k_nFileHeaderSize);
        QXLOG(0, "Results::SaveToFile Success!");
        return true;
    }
    QXLOG(0, "Results::SaveToFile Opening file");
    QXLOG(0, "Results::SaveToFile Writing header to file");
    QXLOG(0, "Results::SaveToFile Writing compressed data to file");
    if (!WriteContainerFile(path, header, body))
        return false;
    // The file name changes only after a real write; the size-only path leaves it as it was.
    SetFileName(path);
    QXLOG(0, "Results::SaveToFile Success!");
    return true;
}

int Results::EstimateSizeOnDisk()
{
    int saveSize = 0;
    // The path is never opened because a size pointer is passed.
    if (!SaveToFile(L"Dummy", &saveSize)) {
        QXLOG(2, "Results::EstimateSizeOnDisk Could not get CCR size");
        return -1;
    }
    const long long rows = GetNumLocations() + GetNumProcessMeas();
    const long long directions = GetNumDirections();
    const long long bands = GetNumBands();
    // The total starts at three quarters of the size-only figure; 40000 becomes 30000. With CSV
    // export, 6 rows, 5 bands and 3 directions add 384 + 320 + 64*6*6*3 = 7616 bytes.
    long long size = static_cast<long long>(saveSize) * 3 / 4;
    if (IsCsvExport())
        size += 384 + 64 * bands + 64 * rows * (bands + 1) * directions;
    if (GetSpectrumStoreGrade() >= 0) {
        // The flags merge bands that share an envelope band, so each distinct envelope band adds
        // spectra only once.
        QXLib::Flags<EnvBands> envBands;
        for (int b = 0; b < GetNumBands(); ++b)
            envBands.Set(static_cast<EnvBands>(GetBandEnvBand(b)));
        QXLib::Array<EnvBands> used;
        envBands.GetSetFlags(used);
        // No envelope band means the per-location spectrum count is unknown, and the estimate
        // fails with -1.
        if (used.GetNumElements() == 0) {
            QXLOG(2, "Results::EstimateSizeOnDisk Could not get MeasPerLoc");
            return -1;
        }
        // Each cell adds 32 bytes per line plus 60 for every distinct envelope band. For example,
        // 6 rows, 3 directions, 400 lines and 2 envelope bands add 32*6*460*3*2 = 529920 bytes.
        size += 32 * rows * (GetNumLines() + 60LL) * directions * used.GetNumElements();
    }
    return Saturate(size);
}

// ---------------------------------------------------------------------------------------------
// Reader

int Results::LoadFromFile(const QXLib::Str& path) { return LoadFromFileOnto(path, nullptr); }

int Results::LoadFromFileOnSetup(const QXLib::Str& path, const Setup& setup) { return LoadFromFileOnto(path, &setup); }

bool Results::HasShapeOf(const Setup& setup) const
{
    // All six counts must match for the setup to be used; any difference makes the load ignore the
    // setup.
    return GetNumLocations() == setup.GetNumLocations() && GetNumBands() == setup.GetNumBands() &&
           GetNumGrades() == setup.GetNumGrades() && GetNumProcessMeas() == setup.GetNumProcessMeas() &&
           GetDirectionMask() == setup.GetDirectionMask() && GetNumDirections() == setup.GetNumDirections();
}

int Results::LoadFromFileOnto(const QXLib::Str& path, const Setup* setup)
{
    FileHeader header;
    ByteArray payload;
    // Versions outside k_dwMinFileVersion..k_dwMaxFileVersion are refused by the reader before any
    // parsing starts.
    const int result = ReadContainerFile(path, k_dwMinFileVersion, k_dwMaxFileVersion, true, header, payload);
    if (result != eFileOk)
        return result;

    // Parse into a fresh object: the caller's results stay as they were unless the whole file
    // reads, and nothing of them mixes with what the file holds.
    Results parsed(m_strResultsFolder);
    // The header word is applied before parsing so that the parse runs with the file's setup word.
    parsed.SetHeaderWord(header.m_dwSetupWord);
    const int parseResult = parsed.ParseResultsPayload(payload, header.m_dwVersion, false);
    if (parseResult != eFileOk)
        return parseResult;
    // A shape mismatch, or a second parse that fails, quietly falls back to the file-only result
    // of the first parse.
    if (setup != nullptr && parsed.HasShapeOf(*setup)) {
        // The file reads; read it once more over its own setup, whose limit table (bounded when
        // that setup was read) keeps its size, so the parts the file lacks come from the setup.
        Results onSetup(m_strResultsFolder);
        onSetup.SetSetup(*setup);
        onSetup.SetHeaderWord(header.m_dwSetupWord);
        if (onSetup.ParseResultsPayload(payload, header.m_dwVersion, true) == eFileOk)
            parsed = onSetup;
    }
    parsed.SetFileName(path);
    *this = parsed;
    return eFileOk;
}

int Results::ParseResultsPayload(const ByteArray& p, u32 version, bool keepSetupLimits)
{
    // The name is cleared here; LoadFromFileOnto sets it again only after a parse succeeds.
    SetFileName(L"");
    int pos = 0;
    u32 points = 0, fileDirections = 0, locations = 0, bands = 0, mask = 0, grades = 0;
    u32 family = 0, units = 0, pictureSize = 0, pictureValid = 0;
    float sensitivity0 = 0.0f;
    if (!ReadU32(p, pos, points) || !ReadU32(p, pos, fileDirections) || !ReadU32(p, pos, locations) ||
        !ReadU32(p, pos, bands) || !ReadU32(p, pos, mask) || !ReadU32(p, pos, grades) ||
        !ReadU32(p, pos, family) || !ReadU32(p, pos, units) || !ReadFloat(p, pos, sensitivity0) ||
        !ReadU32(p, pos, pictureSize))
        return eFileBadPayload;
    int numLocations = 0, numBands = 0, numGrades = 0, numPicture = 0;
    // Counts that ToCount refuses, and more locations than k_nMaxLocations, reject the file before
    // anything is sized from them.
    if (!ToCount(locations, numLocations) || !ToCount(bands, numBands) || !ToCount(grades, numGrades) ||
        !ToCount(pictureSize, numPicture) || numLocations > k_nMaxLocations)
        return eFileBadPayload;
    SetNumLocationsFromFile(numLocations);
    SetNumBandsFromFile(numBands);
    SetDirectionMaskFromFile(mask);
    SetNumGradesFromFile(numGrades);
    SetUnitFamilyFromFile(family);
    SetMeasUnitsFromFile(IDToUnits(units));
    SetSensitivity(0, sensitivity0);
    // The picture size is checked against the bytes that remain, so its buffer is never sized
    // beyond what the payload could hold.
    if (numPicture > p.GetNumElements() - pos)
        return eFileBadPayload;
    if (!PictureBytes().SetNumElementsWithDbgInfo(numPicture, __FILE__, __LINE__))
        return eFileCannotSize;
    if (!ReadU32(p, pos, pictureValid))
        return eFileBadPayload;
    SetPictureValidFromFile(pictureValid);
    // Files older than version 2 have no process-measurement word, so the process count is left as
    // it was.
    if (version >= FileVersion(2)) {
        u32 processMeas = 0;
        int numProcessMeas = 0;
        if (!ReadU32(p, pos, processMeas) || !ToCount(processMeas, numProcessMeas) ||
            numProcessMeas > k_nMaxProcessMeas)
            return eFileBadPayload;
        SetNumProcessMeasFromFile(numProcessMeas);
    }

    // The file's own direction count decides the stride; the triaxial option is not stored,
    // so it follows from that count and the mask.
    if (static_cast<u32>(GetNumDirections()) != fileDirections) {
        if (fileDirections == 3)
            SetTriaxial();
        else if (static_cast<u32>(std::popcount(mask)) == fileDirections)
            ClearTriaxial();
        else
            return eFileBadPayload;
    }
    if (GetNumDirections() < 1)
        return eFileBadPayload;
    // The length check runs before any table is sized, so a short or truncated payload cannot make
    // SetSize allocate rows the file cannot fill.
    if (!PayloadHoldsResults(p, pos, version))
        return eFileBadPayload;
    // The file holds no limits, so no limit table is sized from its counts (rows x bands x grades
    // x directions would be backed by no bytes at all); a setup of the same shape keeps its own.
    if (!ResizeOwnTables(keepSetupLimits) ||
        !SetSize(GetNumDirections(), GetNumBands(), GetNumLocations() + GetNumProcessMeas()))
        return eFileCannotSize;

    const int numRows = GetNumLocations() + GetNumProcessMeas();
    // A mismatch is only logged; FindResult's bounds checks keep the loop below within the tables.
    if (m_arrLocations.GetNumElements() != numRows)
        QXLOG_VERIFY();
    const int numDirections = GetNumDirections();
    // Every row's values, then every row's grades; one lookup per direction.
    for (const bool gradePart : {false, true})
        for (int r = 0; r < numRows; ++r)
            for (int d = 0; d < numDirections; ++d) {
                Result* result = FindResult(r, d);
                const int kept = result != nullptr ? result->m_arrGrades.GetNumElements() : 0;
                for (int b = 0; b < numBands; ++b) {
                    u32 word = 0;
                    // Every word is read even when the cell keeps fewer bands, so pos stays in
                    // step with the writer's numBands stride.
                    if (!ReadU32(p, pos, word))
                        return eFileBadPayload;
                    if (b >= kept)
                        continue;
                    Result::Grade& g = result->m_arrGrades.GetBufferPtr()[b];
                    if (gradePart) {
                        // The modular conversion turns a stored 0xFFFFFFFF back into grade -1.
                        g.m_nGrade = static_cast<int>(word);
                    } else {
                        float value = 0.0f;
                        // The 32-bit word is reinterpreted as a float without any numeric
                        // conversion.
                        std::memcpy(&value, &word, sizeof value);
                        g.m_dValue = value;
                    }
                }
            }
    for (int g = 0; g < numGrades; ++g) {
        QXLib::Str label;
        if (!ReadString(p, pos, label, k_nStringModeWide))
            return eFileBadPayload;
        SetGradeLabel(g, label);
    }
    for (int b = 0; b < numBands; ++b) {
        QXLib::Str label;
        if (!ReadString(p, pos, label, k_nStringModeWide))
            return eFileBadPayload;
        SetBandLabel(b, label);
    }
    for (int b = 0; b < numBands; ++b) {
        u32 id = 0;
        if (!ReadU32(p, pos, id))
            return eFileBadPayload;
        // One id yields both the band's units and its envelope band.
        SetBandUnits(b, IDToUnits(id));
        SetBandEnvBand(b, IDToEnvBand(id));
    }
    for (int r = 0; r < numRows; ++r)
        for (int d = 0; d < numDirections; ++d) {
            u32 state = 0;
            if (!ReadU32(p, pos, state))
                return eFileBadPayload;
            // States are stored as read; no value is checked against the State enum.
            SetState(r, d, static_cast<int>(state));
        }
    // The picture bytes land in the buffer that was sized and length-checked earlier.
    if (numPicture > 0 && !ReadBytes(p, pos, PictureBytes().GetBufferPtr(), numPicture))
        return eFileBadPayload;

    // The version blocks follow the writer's order: version 1 labels, operator and sensitivities,
    // then the version 3 setup location, then the version 2 process block, then the version 4
    // speeds.
    if (version >= FileVersion(1)) {
        for (int d = 0; d < k_nMaxDirections; ++d) {
            QXLib::Str label;
            if (!ReadString(p, pos, label, k_nStringModeWide))
                return eFileBadPayload;
            SetDirectionLabelText(d, label);
        }
        float sensitivity1 = 0.0f, sensitivity2 = 0.0f;
        if (!ReadString(p, pos, m_strOperatorID, k_nStringModeWide) || !ReadFloat(p, pos, sensitivity1) ||
            !ReadFloat(p, pos, sensitivity2))
            return eFileBadPayload;
        SetSensitivity(1, sensitivity1);
        SetSensitivity(2, sensitivity2);
    }
    if (version >= FileVersion(3) && !ReadString(p, pos, m_strSetupLocation, k_nStringModeWide))
        return eFileBadPayload;
    if (version >= FileVersion(2)) {
        const int numProcessMeas = GetNumProcessMeas();
        for (int i = 0; i < numProcessMeas; ++i) {
            QXLib::Str label;
            if (!ReadString(p, pos, label, k_nStringModeWide))
                return eFileBadPayload;
            SetProcessMeasLabel(i, label);
        }
        for (int i = 0; i < numProcessMeas; ++i) {
            u32 type = 0;
            if (!ReadU32(p, pos, type))
                return eFileBadPayload;
            SetProcessMeasType(i, static_cast<int>(type));
        }
        for (int i = 0; i < numProcessMeas; ++i) {
            QXLib::Str unitsText;
            if (!ReadString(p, pos, unitsText, k_nStringModeWide))
                return eFileBadPayload;
            SetProcessMeasUnits(i, unitsText);
        }
        for (int i = 0; i < numProcessMeas; ++i) {
            float value = 0.0f;
            if (!ReadFloat(p, pos, value))
                return eFileBadPayload;
            // The value overwrites band 0 of direction 0, which was already filled from the tables
            // above.
            Result* result = FindResult(GetNumLocations() + i, 0);
            if (result != nullptr && result->m_arrGrades.GetNumElements() > 0)
                result->m_arrGrades[0].m_dValue = value;
        }
        for (int i = 0; i < numProcessMeas; ++i) {
            u32 grade = 0;
            if (!ReadU32(p, pos, grade))
                return eFileBadPayload;
            Result* result = FindResult(GetNumLocations() + i, 0);
            if (result != nullptr && result->m_arrGrades.GetNumElements() > 0)
                result->m_arrGrades[0].m_nGrade = static_cast<int>(grade);
        }
    }
    if (version >= FileVersion(4)) {
        for (int r = 0; r < GetNumLocations(); ++r) {
            float rpm = 0.0f;
            if (!ReadFloat(p, pos, rpm))
                return eFileBadPayload;
            // A speed for a row outside m_arrLocations is read and then dropped, so pos still
            // advances.
            if (r < m_arrLocations.GetNumElements())
                m_arrLocations[r].m_dRunningSpeed = rpm;
        }
    }
    return eFileOk;
}

bool Results::PayloadHoldsResults(const ByteArray& p, int pos, u32 version) const
{
    // Every count is bounded here (rows by the model limits, directions by 32), so the
    // products stay far inside 64 bits.
    const long long rows = GetNumLocations() + GetNumProcessMeas();
    const long long directions = GetNumDirections();
    const long long bands = GetNumBands();
    const long long grades = GetNumGrades();
    // 516 per band covers a label block plus a units word. The picture is counted at the size
    // already set from the file. For example, 6 rows, 3 directions, 5 bands and 4 grades with no
    // picture need 720 + 2048 + 2580 + 72 = 5420 bytes.
    long long need = 8 * rows * directions * bands + k_nWideBlock * grades + 516 * bands + 4 * rows * directions +
                     PictureBytes().GetNumElements();
    if (version >= FileVersion(1))
        need += 32 * k_nWideBlock + k_nWideBlock + 8;
    if (version >= FileVersion(2))
        need += 1036LL * GetNumProcessMeas();
    if (version >= FileVersion(3))
        need += k_nWideBlock;
    if (version >= FileVersion(4))
        need += 4LL * GetNumLocations();
    // Only the bytes after pos count, because the fixed part has already been consumed.
    return need <= static_cast<long long>(p.GetNumElements()) - pos;
}

} // namespace QXKlv
