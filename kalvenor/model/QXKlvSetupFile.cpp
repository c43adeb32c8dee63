// The ".ccs" setup file: payload layout, writer and reader. Older versions are read by
// their version gates; the writer always writes the newest layout.

#include "QXKlvFile.h"
#include "QXKlvSetup.h"

namespace QXKlv {

namespace {

// Bytes the size arithmetic counts for each wide-mode string: grade, band and direction labels,
// and process measurement labels and units.
constexpr int k_nWideBlock = 512;
// Size of the area that follows the version 3 fields. Later versions take their fields from its
// start, and the rest is zero-filled on writing and skipped on reading.
constexpr int k_nReservedArea = 512;
// What is left of the reserved area after versions 5 to 7 take 12, 64 and 4 bytes: 512 - 80 = 432.
constexpr int k_nReservedRestV7 = 432;
// Everything before the reserved area: counts, flags, the narrow text block, dB references.
constexpr long long k_nFixedPartBytes = 340 + k_nReservedArea;
// Per band: two edges, units, detection, label, flags.
constexpr long long k_nBandBytes = 5 * 4 + k_nWideBlock;
// Per process measurement: label, type and region, units.
constexpr long long k_nProcessBytes = 2 * k_nWideBlock + 4;


} // namespace

// ---------------------------------------------------------------------------------------------
// Writer

long long Setup::PayloadBytes(long long locations, long long processMeas, long long grades, long long bands,
                              long long directions, long long pictureBytes)
{
    // Example: 1 location, no process measurements, 3 grades, 4 bands, 3 directions and no picture
    // give 852 + 1536 + 2128 + 144 + 16384 = 21044 bytes. The 32 direction labels make up most of
    // that.
    return k_nFixedPartBytes + grades * k_nWideBlock + bands * k_nBandBytes +
           4 * (locations + processMeas) * grades * bands * directions + pictureBytes + k_nMaxDirections * k_nWideBlock +
           processMeas * k_nProcessBytes;
}

bool Setup::BuildPayload(ByteArray& payload) const
{
    // Rows of the limit table: locations plus process measurements, each with grades × bands ×
    // directions limits.
    const int numRows = m_nLocations + m_nProcessMeas;
    const int numDirections = GetNumDirections();
    const int pictureSize = m_arrPicture.GetNumElements();
    // Doubles are narrowed to float for the file, so a value beyond float precision or range
    // changes on a round trip.
    const auto f = [](double v) { return static_cast<float>(v); };
    const long long size = PayloadBytes(m_nLocations, m_nProcessMeas, m_nGrades, m_nBands, numDirections, pictureSize);
    ByteStream p(payload);
    // The whole size is reserved up front. More than 0x7FFFFFFF bytes cannot be addressed by the
    // int-sized stream, so the save fails instead.
    if (size > 0x7FFFFFFF || !p.Reserve(static_cast<int>(size)))
        return false;

    // Every Append is chained with &&, so the first failure stops all later writes. The order here
    // is the file layout and must match ParseFixedPart field for field.
    bool ok = AppendU32(p, m_dwUnitFamily) && AppendU32(p, m_dwOptionFlags) &&
              AppendU32(p, m_dwDirectionMask) && AppendFloat(p, f(m_adSensitivity[0])) &&
              AppendU32(p, UnitsToID(m_eMeasUnits, 0)) && AppendU32(p, static_cast<u32>(m_nLocations)) &&
              AppendU32(p, static_cast<u32>(m_nGrades)) && AppendU32(p, static_cast<u32>(m_nBands)) &&
              AppendU32(p, static_cast<u32>(pictureSize)) && AppendU32(p, m_dwPictureValid) &&
              AppendString(p, m_strAuxText, k_nStringModeNarrow) && AppendU32(p, m_dwHeaderWord);
    // Version 2 and 3 fields.
    ok = ok && AppendFloat(p, f(m_adDbReference[0])) && AppendU32(p, m_dwReservedB) &&
         AppendFloat(p, f(m_dReservedC)) && AppendFloat(p, f(m_dReservedD)) && AppendU32(p, m_dwReservedE) &&
         AppendFloat(p, f(m_adDbReference[1])) && AppendFloat(p, f(m_adDbReference[2]));
    // Integration units are encoded with envelope band 0.
    for (int i = 0; ok && i < k_nNumIntegEntries; ++i)
        ok = AppendU32(p, UnitsToID(m_aeIntegUnits[i], 0));
    // The reserved area, used from its start by versions 5 to 7.
    for (int i = 0; ok && i < k_nNumIntegEntries; ++i)
        ok = AppendU32(p, DetectionToID(m_aeIntegDetection[i]));
    // The 16 version 6 fields and the process count, then zeros up to the end of the 512-byte
    // reserved area.
    ok = ok && AppendU32(p, static_cast<u32>(m_nLines)) && AppendU32(p, static_cast<u32>(m_nOverlap)) &&
         AppendU32(p, static_cast<u32>(m_nAverages)) && AppendU32(p, UnitsToID(m_eSpectrumUnits, 0)) &&
         AppendU32(p, static_cast<u32>(m_nSpectrumStoreGrade)) && AppendU32(p, static_cast<u32>(m_nWeighting)) &&
         AppendU32(p, static_cast<u32>(m_nTriaxSequence)) && AppendFloat(p, f(m_dEnvDbReference)) &&
         AppendU32(p, DetectionToID(m_eEnvDetection)) && AppendU32(p, static_cast<u32>(m_nEnvLines)) &&
         AppendFloat(p, f(m_dMinFMax)) && AppendFloat(p, f(m_dEnvMinFMax)) &&
         AppendU32(p, static_cast<u32>(m_eAvgType)) && AppendU32(p, static_cast<u32>(m_eWindow)) &&
         AppendFloat(p, f(m_adSensitivity[1])) && AppendFloat(p, f(m_adSensitivity[2])) &&
         AppendU32(p, static_cast<u32>(m_nProcessMeas)) && AppendFill(p, 0, k_nReservedRestV7);

    // Variable part.
    for (int g = 0; ok && g < m_nGrades; ++g)
        ok = AppendString(p, GetGradeLabel(g), k_nStringModeWide);
    // Bands are written as parallel columns rather than band by band: all edges, then all unit
    // codes, then all detections, then all labels. ParseVariablePart reads the same columns.
    for (int b = 0; ok && b < m_nBands; ++b)
        ok = AppendFloat(p, f(GetBandFMin(b))) && AppendFloat(p, f(GetBandFMax(b)));
    for (int b = 0; ok && b < m_nBands; ++b)
        ok = AppendU32(p, UnitsToID(GetBandUnits(b), GetBandEnvBand(b)));
    for (int b = 0; ok && b < m_nBands; ++b)
        ok = AppendU32(p, DetectionToID(GetBandDetection(b)));
    for (int b = 0; ok && b < m_nBands; ++b)
        ok = AppendString(p, GetBandLabel(b), k_nStringModeWide);
    // Limits go row by row, and inside each row by grade, then band, then direction. This is the
    // same nesting ParseVariablePart uses to read them back.
    ok = ok && AppendRows(p, numRows, [&](ByteStream& row, int r) {
             bool rowOk = true;
             for (int g = 0; rowOk && g < m_nGrades; ++g)
                 for (int b = 0; rowOk && b < m_nBands; ++b)
                     for (int d = 0; rowOk && d < numDirections; ++d)
                         rowOk = AppendFloat(row, f(GetLimit(r, d, g, b)));
             return rowOk;
         });
    // The picture bytes sit between the limit table and the direction labels. Their count comes
    // from the fixed part.
    if (ok && pictureSize > 0)
        ok = AppendBytes(p, m_arrPicture.GetBufferPtrRO(), pictureSize);
    // Version 6 section: all 32 direction labels, then one flags word per band.
    for (int d = 0; ok && d < k_nMaxDirections; ++d)
        ok = AppendString(p, m_astrDirectionLabels[d], k_nStringModeWide);
    for (int b = 0; ok && b < m_nBands; ++b)
        ok = AppendU32(p, m_arrBands.GetBufferPtrRO()[b].m_dwFlags);
    for (int i = 0; ok && i < m_nProcessMeas; ++i)
        ok = AppendString(p, GetProcessMeasLabel(i), k_nStringModeWide);
    for (int i = 0; ok && i < m_nProcessMeas; ++i) {
        // Type goes in the low 16 bits and alarm region in the high 16: type 1 with region 2
        // becomes 0x00020001.
        const u32 type = static_cast<u32>(GetProcessMeasType(i)) & 0xFFFFu;
        const u32 region = static_cast<u32>(GetProcessMeasAlarmRegion(i)) & 0xFFFFu;
        ok = AppendU32(p, type | (region << 16));
    }
    for (int i = 0; ok && i < m_nProcessMeas; ++i)
        ok = AppendString(p, GetProcessMeasUnits(i), k_nStringModeWide);
    return ok && p.Finish();
}

bool Setup::SaveToFile(const QXLib::Str& path)
{
    // Cleared first, so a failed save leaves no file name. It is set only after the container has
    // been written.
    m_strFileName = L"";
    ByteArray payload;
    FileHeader header;
    ByteArray body;
    // The header is made from the uncompressed payload, before CompressPayload runs.
    if (!BuildPayload(payload) || !MakeHeader(k_dwFileVersion, m_dwHeaderWord, payload, header) ||
        !CompressPayload(payload, body) || !WriteContainerFile(path, header, body))
        return false;
    m_strFileName = path;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reader

int Setup::LoadFromFile(const QXLib::Str& path)
{
    FileHeader header;
    ByteArray payload;
    // Only versions within the minimum and maximum are accepted. header.m_dwVersion then selects
    // which gated fields the parser reads.
    const int result = ReadContainerFile(path, k_dwMinFileVersion, k_dwMaxFileVersion, false, header, payload);
    if (result != eFileOk)
        return result;

    // Parse into a copy so that a bad payload leaves this setup as it was; sections the
    // file's version lacks keep what this setup held.
    Setup parsed;
    // parsed is a plain Setup, so virtual calls made while parsing, such as ResizeTables, resolve
    // to Setup's own versions even when this object is a derived type.
    parsed = *this;
    const int parseResult = parsed.ParsePayload(payload, header.m_dwVersion);
    if (parseResult != eFileOk)
        return parseResult;
    parsed.m_strFileName = path;
    // AssignSetup copies the parsed fields back and leaves this setup's running speed as it was.
    AssignSetup(parsed);
    return eFileOk;
}

int Setup::ParsePayload(const ByteArray& payload, u32 version)
{
    // Cleared here, so a parsed copy carries no name until LoadFromFile sets it after success.
    m_strFileName = L"";
    int pos = 0;
    const int fixedResult = ParseFixedPart(payload, pos, version);
    if (fixedResult != eFileOk)
        return fixedResult;
    // A setup with no enabled directions is accepted only in triaxial mode. Otherwise the file is
    // rejected.
    if (!IsTriaxial() && m_dwDirectionMask == 0)
        return eFileBadPayload;
    if (!PayloadHoldsCounts(payload, pos, version))
        return eFileBadPayload;
    if (!ResizeTables())
        return eFileCannotSize;
    return ParseVariablePart(payload, pos, version);
}

int Setup::ParseFixedPart(const ByteArray& p, int& pos, u32 version)
{
    u32 units = 0;
    u32 locations = 0;
    u32 grades = 0;
    u32 bands = 0;
    u32 pictureSize = 0;
    float sensitivity0 = 0.0f;
    if (!ReadU32(p, pos, m_dwUnitFamily) || !ReadU32(p, pos, m_dwOptionFlags) ||
        !ReadU32(p, pos, m_dwDirectionMask) || !ReadFloat(p, pos, sensitivity0) || !ReadU32(p, pos, units) ||
        !ReadU32(p, pos, locations) || !ReadU32(p, pos, grades) || !ReadU32(p, pos, bands) ||
        !ReadU32(p, pos, pictureSize))
        return eFileBadPayload;
    m_adSensitivity[0] = sensitivity0;
    // Decoded before the version 3 integration units are read. Codes 14 to 16 here therefore refer
    // to the integration units copied from the setup being replaced.
    m_eMeasUnits = IDToUnits(units);
    int picture = 0;
    // The picture must fit in the bytes left after pos. A corrupt size fails here, before the
    // picture array is allocated.
    if (!ToCount(locations, m_nLocations) || !ToCount(grades, m_nGrades) || !ToCount(bands, m_nBands) ||
        !ToCount(pictureSize, picture) || picture > p.GetNumElements() - pos)
        return eFileBadPayload;
    if (!m_arrPicture.SetNumElementsWithDbgInfo(picture, __FILE__, __LINE__))
        return eFileCannotSize;
    if (!ReadU32(p, pos, m_dwPictureValid) || !ReadString(p, pos, m_strAuxText, k_nStringModeNarrow) ||
        !ReadU32(p, pos, m_dwHeaderWord))
        return eFileBadPayload;

    // Defaults for files before version 6, which lack these fields. The version 6 block overwrites
    // them.
    m_eSpectrumUnits = m_eMeasUnits;
    m_nSpectrumStoreGrade = 0;

    // Bytes of the reserved area still to skip. It stays 0 for files before version 3, which have
    // no reserved area.
    int reserved = 0;
    float value = 0.0f;
    if (version >= FileVersion(2)) {
        float c = 0.0f;
        float d = 0.0f;
        if (!ReadFloat(p, pos, value) || !ReadU32(p, pos, m_dwReservedB) || !ReadFloat(p, pos, c) ||
            !ReadFloat(p, pos, d) || !ReadU32(p, pos, m_dwReservedE))
            return eFileBadPayload;
        m_adDbReference[0] = value;
        m_dReservedC = c;
        m_dReservedD = d;
    }
    if (version >= FileVersion(3)) {
        float ref1 = 0.0f;
        float ref2 = 0.0f;
        u32 ids[k_nNumIntegEntries] = {};
        if (!ReadFloat(p, pos, ref1) || !ReadFloat(p, pos, ref2) || !ReadU32(p, pos, ids[0]) ||
            !ReadU32(p, pos, ids[1]) || !ReadU32(p, pos, ids[2]))
            return eFileBadPayload;
        m_adDbReference[1] = ref1;
        m_adDbReference[2] = ref2;
        // Decoded one by one: codes 14 to 16 refer to entries already held.
        for (int i = 0; i < k_nNumIntegEntries; ++i)
            m_aeIntegUnits[i] = IDToUnits(ids[i]);
        reserved = k_nReservedArea;
    }
    if (version >= FileVersion(5)) {
        for (int i = 0; i < k_nNumIntegEntries; ++i) {
            u32 id = 0;
            if (!ReadU32(p, pos, id))
                return eFileBadPayload;
            m_aeIntegDetection[i] = IDToDetection(id);
        }
        reserved -= 12;
    }
    // For files before version 6, the ICP-powered flag is forced on when the measurement units are
    // ICP units. This is added on top of the flags word read above.
    if (version < FileVersion(6)) {
        if (IsIcpUnits())
            SetIcpPowered();
    } else {
        u32 lines = 0, overlap = 0, averages = 0, spectrumUnits = 0, storeGrade = 0, weighting = 0;
        u32 triax = 0, envDetection = 0, envLines = 0, avgType = 0, window = 0;
        float envRef = 0.0f, minFMax = 0.0f, envMinFMax = 0.0f, sensitivity1 = 0.0f, sensitivity2 = 0.0f;
        if (!ReadU32(p, pos, lines) || !ReadU32(p, pos, overlap) || !ReadU32(p, pos, averages) ||
            !ReadU32(p, pos, spectrumUnits) || !ReadU32(p, pos, storeGrade) || !ReadU32(p, pos, weighting) ||
            !ReadU32(p, pos, triax) || !ReadFloat(p, pos, envRef) || !ReadU32(p, pos, envDetection) ||
            !ReadU32(p, pos, envLines) || !ReadFloat(p, pos, minFMax) || !ReadFloat(p, pos, envMinFMax) ||
            !ReadU32(p, pos, avgType) || !ReadU32(p, pos, window) || !ReadFloat(p, pos, sensitivity1) ||
            !ReadFloat(p, pos, sensitivity2))
            return eFileBadPayload;
        m_nLines = static_cast<int>(lines);
        m_nOverlap = static_cast<int>(overlap);
        m_nAverages = static_cast<int>(averages);
        m_eSpectrumUnits = IDToUnits(spectrumUnits);
        m_nSpectrumStoreGrade = static_cast<int>(storeGrade);
        m_nWeighting = static_cast<int>(weighting);
        m_nTriaxSequence = static_cast<int>(triax);
        m_dEnvDbReference = envRef;
        m_eEnvDetection = IDToDetection(envDetection);
        m_nEnvLines = static_cast<int>(envLines);
        m_dMinFMax = minFMax;
        m_dEnvMinFMax = envMinFMax;
        m_eAvgType = static_cast<int>(avgType);
        m_eWindow = static_cast<int>(window);
        m_adSensitivity[1] = sensitivity1;
        m_adSensitivity[2] = sensitivity2;
        // 16 fields of 4 bytes each.
        reserved -= 64;
    }
    if (version >= FileVersion(7)) {
        u32 processMeas = 0;
        if (!ReadU32(p, pos, processMeas) || !ToCount(processMeas, m_nProcessMeas))
            return eFileBadPayload;
        reserved -= 4;
    }
    // Version 7 leaves 512 - 12 - 64 - 4 = 432 bytes. Version 3 and 4 files skip all 512.
    if (reserved > 0 && !Skip(p, pos, reserved))
        return eFileBadPayload;
    return eFileOk;
}

bool Setup::PayloadHoldsCounts(const ByteArray& p, int pos, u32 version) const
{
    // Only the row counts are capped here. Grades and bands are bounded only by the payload size
    // below.
    if (m_nLocations > k_nMaxLocations || m_nProcessMeas > k_nMaxProcessMeas)
        return false;
    // The bytes each count needs; a count the payload cannot hold is corrupt, and checking
    // before sizing keeps a bad count from asking for a huge table.
    const long long numRows = m_nLocations + m_nProcessMeas;
    const long long grades = m_nGrades;
    const long long bands = m_nBands;
    const long long directions = GetNumDirections();
    // A band takes 528 bytes before version 6: two edges, a unit code and a detection code at 4
    // bytes each, plus a 512-byte label. Version 6 adds a 4-byte flags word.
    const long long perBand = version >= FileVersion(6) ? 532 : 528;
    long long need = grades * k_nWideBlock + bands * perBand + m_arrPicture.GetNumElements();
    if (version >= FileVersion(6))
        need += k_nMaxDirections * k_nWideBlock;
    if (version >= FileVersion(7))
        need += static_cast<long long>(m_nProcessMeas) * (2 * k_nWideBlock + 4);
    // The picture bytes are already counted in need, using the size ParseFixedPart read.
    const long long left = p.GetNumElements() - pos;
    if (need > left)
        return false;
    // Limit table: 4 bytes per value, each factor at most the payload size, so no overflow
    // when the product is built against what is left.
    long long table = 4 * numRows;
    // table starts at no more than 4 × 1100 = 4400. After each multiply it is either at most left,
    // which is below 2^31, or the check returns. The next factor is an int, so no product exceeds
    // 2^62.
    for (long long factor : {grades, bands, directions}) {
        table *= factor;
        if (table > left)
            return false;
    }
    // need and table were each checked on their own. Adding them rejects a payload that could hold
    // either part but not both.
    return need + table <= left;
}

int Setup::ParseVariablePart(const ByteArray& p, int& pos, u32 version)
{
    for (int g = 0; g < m_nGrades; ++g) {
        if (!ReadString(p, pos, m_arrGradeLabels[g], k_nStringModeWide))
            return eFileBadPayload;
    }
    // Same column order as BuildPayload: edges, unit codes, detections, labels.
    for (int b = 0; b < m_nBands; ++b) {
        float fMin = 0.0f;
        float fMax = 0.0f;
        if (!ReadFloat(p, pos, fMin) || !ReadFloat(p, pos, fMax))
            return eFileBadPayload;
        m_arrBands[b].m_dFMin = fMin;
        m_arrBands[b].m_dFMax = fMax;
    }
    for (int b = 0; b < m_nBands; ++b) {
        u32 id = 0;
        if (!ReadU32(p, pos, id))
            return eFileBadPayload;
        // One code yields both the units and the envelope band of the band.
        m_arrBands[b].m_eUnits = IDToUnits(id);
        m_arrBands[b].m_eEnvBand = IDToEnvBand(id);
    }
    for (int b = 0; b < m_nBands; ++b) {
        u32 id = 0;
        if (!ReadU32(p, pos, id))
            return eFileBadPayload;
        m_arrBands[b].m_eDetection = IDToDetection(id);
    }
    for (int b = 0; b < m_nBands; ++b) {
        if (!ReadString(p, pos, m_arrBands[b].m_strLabel, k_nStringModeWide))
            return eFileBadPayload;
    }
    const int numRows = m_nLocations + m_nProcessMeas;
    const int numDirections = GetNumDirections();
    // Read in r, g, b, d order and stored through SetLimit, whose argument order is row,
    // direction, grade, band.
    for (int r = 0; r < numRows; ++r)
        for (int g = 0; g < m_nGrades; ++g)
            for (int b = 0; b < m_nBands; ++b)
                for (int d = 0; d < numDirections; ++d) {
                    float limit = 0.0f;
                    if (!ReadFloat(p, pos, limit))
                        return eFileBadPayload;
                    SetLimit(r, d, g, b, limit);
                }
    const int pictureSize = m_arrPicture.GetNumElements();
    // The picture array was sized in ParseFixedPart from the fixed-part count.
    if (pictureSize > 0 && !ReadBytes(p, pos, m_arrPicture.GetBufferPtr(), pictureSize))
        return eFileBadPayload;

    // Files before version 6 keep the direction labels and band flags of the setup being replaced.
    if (version >= FileVersion(6)) {
        for (int d = 0; d < k_nMaxDirections; ++d) {
            if (!ReadString(p, pos, m_astrDirectionLabels[d], k_nStringModeWide))
                return eFileBadPayload;
        }
        for (int b = 0; b < m_nBands; ++b) {
            if (!ReadU32(p, pos, m_arrBands[b].m_dwFlags))
                return eFileBadPayload;
        }
    }
    // Files before version 7 have no process measurement section. Labels, types, regions and units
    // stay as the setup being replaced held them.
    if (version >= FileVersion(7)) {
        for (int i = 0; i < m_nProcessMeas; ++i) {
            if (!ReadString(p, pos, m_lstProcessMeas[i].m_strLabel, k_nStringModeWide))
                return eFileBadPayload;
        }
        for (int i = 0; i < m_nProcessMeas; ++i) {
            u32 word = 0;
            if (!ReadU32(p, pos, word))
                return eFileBadPayload;
            // The reverse of the packing in BuildPayload: 0x00020001 gives type 1 and region 2.
            m_lstProcessMeas[i].m_nType = static_cast<int>(word & 0xFFFFu);
            m_lstProcessMeas[i].m_nAlarmRegion = static_cast<int>(word >> 16);
        }
        for (int i = 0; i < m_nProcessMeas; ++i) {
            if (!ReadString(p, pos, m_lstProcessMeas[i].m_strUnits, k_nStringModeWide))
                return eFileBadPayload;
        }
    }
    return eFileOk;
}

} // namespace QXKlv
