// QXKlv::Setup: defaults, copy and comparison, and the plain accessors.

#include "QXKlvSetup.h"

#include <bit>

#include "QXLibFile.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "QXWinTypes.h"

namespace QXKlv {

namespace {
// Fixed names for directions 0 to 2. Triaxial setups always use these, and the defaults copy them
// into the label slots.
const wchar_t* const k_aszTriaxLabels[3] = {L"Horizontal", L"Vertical", L"Axial"};
// Returned for any direction index that has no label slot.
const wchar_t* const k_szInvalid = L"[Invalid]";
} // namespace

// ---------------------------------------------------------------------------------------------
// Band, process measurements

bool Setup::Band::operator==(const Band& other) const
{
    // Compares the frequency limits with exact double equality, unlike Setup::operator==, which
    // uses IsEqual.
    return m_strLabel == other.m_strLabel && m_dFMin == other.m_dFMin && m_dFMax == other.m_dFMax &&
           m_eUnits == other.m_eUnits && m_eEnvBand == other.m_eEnvBand &&
           m_eDetection == other.m_eDetection && m_dwFlags == other.m_dwFlags;
}

bool Setup::ProcessMeas::operator==(const ProcessMeas& other) const
{
    return m_nType == other.m_nType && m_strLabel == other.m_strLabel &&
           m_strUnits == other.m_strUnits && m_nAlarmRegion == other.m_nAlarmRegion;
}

void Setup::ProcessMeas::Reset()
{
    m_nType = 0;
    m_strLabel = L"";
    m_strUnits = L"";
    m_nAlarmRegion = 0;
}

// Out-of-range indexes all share one static item, which is reset on every call. A write through a
// bad index is therefore lost at the next bad access, and a reference kept from an earlier call
// changes under its holder.
Setup::ProcessMeas& Setup::ProcessMeasList::SharedDefault(int index, int count)
{
    if (QXLib::Log::c_bIsEnabled)
        QXLOG(0, "Index out of range: %d, %d", index, count);
    static ProcessMeas s_default;
    s_default.Reset();
    return s_default;
}

Setup::ProcessMeas& Setup::ProcessMeasList::operator[](int index)
{
    const int count = m_arrItems.GetNumElements();
    if (index < 0 || index >= count)
        return SharedDefault(index, count);
    return m_arrItems[index];
}

// Delegates to the non-const overload, so a bad index here also resets the shared default.
const Setup::ProcessMeas& Setup::ProcessMeasList::operator[](int index) const
{
    return const_cast<ProcessMeasList&>(*this)[index];
}

bool Setup::ProcessMeasList::SetNumElements(int n)
{
    return m_arrItems.SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
}

// Lists of different length are unequal. Otherwise the items are compared one by one with
// ProcessMeas::operator==.
bool Setup::ProcessMeasList::operator==(const ProcessMeasList& other) const
{
    const int count = m_arrItems.GetNumElements();
    if (count != other.m_arrItems.GetNumElements())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!(m_arrItems.GetBufferPtrRO()[i] == other.m_arrItems.GetBufferPtrRO()[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction, defaults, copy, comparison

Setup::Setup()
{
    // The labels are set before SetDefaults, which resizes these arrays.
    m_arrGradeLabels.SetDebugLabel("QXKlv::Setup::m_arrGradeLabels");
    m_arrBands.SetDebugLabel("QXKlv::Setup::m_arrBands");
    m_arrPicture.SetDebugLabel("QXKlv::Setup::m_arrPicture");
    SetDefaults();
}

Setup::~Setup() = default;

// The order matters here. m_eMeasUnits is zeroed before SetDefaultDbReferences, so the references
// come out as 1e-06. ResizeTables runs before the label loops, so the grade and band arrays
// already hold the new counts (3 grades, 4 bands) when they are named.
void Setup::SetDefaults()
{
    m_strFileName = L"";
    for (double& s : m_adSensitivity)
        s = 100.0;
    m_eMeasUnits = 0;
    // Option bits used as the default. They are compared and copied, but not interpreted, in this
    // file.
    m_dwOptionFlags = 0x84;
    m_nLocations = 1;
    m_nGrades = 3;
    m_nBands = 4;
    // Family 1 is the family UpdateUnitFamily gives units 0, which are set just above.
    m_dwUnitFamily = 1;
    // Bits 0 to 2 enable the three default directions.
    m_dwDirectionMask = 7;
    m_aeIntegUnits[0] = 0;
    m_aeIntegUnits[1] = 4;
    m_aeIntegUnits[2] = 7;
    for (int& d : m_aeIntegDetection)
        d = 0;
    m_eEnvDetection = 0;
    m_nLines = 800;
    m_nOverlap = 50;
    m_nAverages = 5;
    m_nEnvLines = 1600;
    m_dMinFMax = 1000.0;
    m_dEnvMinFMax = 1000.0;
    m_eAvgType = 0;
    m_eWindow = 0;
    m_eSpectrumUnits = 0;
    // A grade of -1 is the same value that grading returns for "no grade".
    m_nSpectrumStoreGrade = -1;
    m_nWeighting = 0;
    m_nTriaxSequence = 0;
    m_dwReservedB = 0;
    m_dReservedC = 1.0;
    m_dReservedD = 0.5;
    m_dwReservedE = 1;
    m_dwHeaderWord = 0;
    m_strAuxText = L"";

    // With the process list emptied and the count at zero, the location count of 1 is what keeps
    // the setup at one measurement row at least.
    m_lstProcessMeas.RemoveAll();
    m_nProcessMeas = 0;

    SetDefaultDbReferences();
    ClearPicture();
    ResizeTables();

    // Grade labels are numbered from 1: "Grade 1", "Grade 2", and so on.
    for (int i = 0; i < m_arrGradeLabels.GetNumElements(); ++i)
        m_arrGradeLabels[i] = QXLib::FmtStr(L"Grade %d", i + 1);
    for (int i = 0; i < m_arrBands.GetNumElements(); ++i) {
        Band& band = m_arrBands[i];
        // Each band is reset to a default Band before it gets its numbered label.
        band = Band();
        band.m_strLabel = QXLib::FmtStr(L"Band %d", i + 1);
    }
    m_tblLimits.FillWith(0.0);
    for (int d = 0; d < k_nMaxDirections; ++d)
        m_astrDirectionLabels[d] = d < 3 ? k_aszTriaxLabels[d] : L"";
    m_dRunningSpeed = 0.0;
}

void Setup::SetDefaultDbReferences()
{
    // Measurement units 16 use 2e-05 as the reference; all other units use 1e-06. The same value
    // goes to every integration entry and to the envelope.
    const double reference = m_eMeasUnits == 16 ? 2e-05 : 1e-06;
    for (double& r : m_adDbReference)
        r = reference;
    m_dEnvDbReference = reference;
}

Setup& Setup::operator=(const Setup& other)
{
    // Skips copying when a setup is assigned to itself.
    if (this != &other)
        AssignSetup(other);
    return *this;
}

// Copies the members one by one. A member added to Setup must also be added here and in
// operator==, or copies and comparisons will silently differ.
void Setup::AssignSetup(const Setup& other)
{
    m_strFileName = other.m_strFileName;
    m_dwUnitFamily = other.m_dwUnitFamily;
    m_dwOptionFlags = other.m_dwOptionFlags;
    m_dwDirectionMask = other.m_dwDirectionMask;
    for (int i = 0; i < k_nNumChannels; ++i)
        m_adSensitivity[i] = other.m_adSensitivity[i];
    m_eMeasUnits = other.m_eMeasUnits;
    m_nLocations = other.m_nLocations;
    m_nGrades = other.m_nGrades;
    m_nBands = other.m_nBands;
    for (int i = 0; i < k_nNumIntegEntries; ++i) {
        m_adDbReference[i] = other.m_adDbReference[i];
        m_aeIntegUnits[i] = other.m_aeIntegUnits[i];
        m_aeIntegDetection[i] = other.m_aeIntegDetection[i];
    }
    m_dEnvDbReference = other.m_dEnvDbReference;
    m_eEnvDetection = other.m_eEnvDetection;
    m_nLines = other.m_nLines;
    m_nOverlap = other.m_nOverlap;
    m_nAverages = other.m_nAverages;
    m_nEnvLines = other.m_nEnvLines;
    m_dMinFMax = other.m_dMinFMax;
    m_dEnvMinFMax = other.m_dEnvMinFMax;
    m_eAvgType = other.m_eAvgType;
    m_eWindow = other.m_eWindow;
    m_eSpectrumUnits = other.m_eSpectrumUnits;
    m_nSpectrumStoreGrade = other.m_nSpectrumStoreGrade;
    m_nWeighting = other.m_nWeighting;
    m_arrGradeLabels = other.m_arrGradeLabels;
    m_arrBands = other.m_arrBands;
    m_tblLimits = other.m_tblLimits;
    for (int d = 0; d < k_nMaxDirections; ++d)
        m_astrDirectionLabels[d] = other.m_astrDirectionLabels[d];
    m_nTriaxSequence = other.m_nTriaxSequence;
    m_lstProcessMeas = other.m_lstProcessMeas;
    m_nProcessMeas = other.m_nProcessMeas;
    m_dwReservedB = other.m_dwReservedB;
    m_dReservedC = other.m_dReservedC;
    m_dReservedD = other.m_dReservedD;
    m_dwReservedE = other.m_dwReservedE;
    m_dwHeaderWord = other.m_dwHeaderWord;
    m_strAuxText = other.m_strAuxText;
    m_arrPicture = other.m_arrPicture;
    m_dwPictureValid = other.m_dwPictureValid;
}

// Floating-point members are compared with IsEqual and all others exactly. Cheap scalar tests run
// before the array loops.
bool Setup::operator==(const Setup& o) const
{
    using QXLib::IsEqual;
    if (m_strFileName != o.m_strFileName)
        return false;
    if (m_dwUnitFamily != o.m_dwUnitFamily || m_dwOptionFlags != o.m_dwOptionFlags ||
        m_dwDirectionMask != o.m_dwDirectionMask)
        return false;
    for (int i = 0; i < k_nNumChannels; ++i) {
        if (!IsEqual(m_adSensitivity[i], o.m_adSensitivity[i]))
            return false;
    }
    if (m_eMeasUnits != o.m_eMeasUnits || m_nLocations != o.m_nLocations ||
        m_nGrades != o.m_nGrades || m_nBands != o.m_nBands)
        return false;
    for (int i = 0; i < k_nNumIntegEntries; ++i) {
        if (!IsEqual(m_adDbReference[i], o.m_adDbReference[i]) ||
            m_aeIntegUnits[i] != o.m_aeIntegUnits[i] ||
            m_aeIntegDetection[i] != o.m_aeIntegDetection[i])
            return false;
    }
    if (!IsEqual(m_dEnvDbReference, o.m_dEnvDbReference))
        return false;
    if (m_eEnvDetection != o.m_eEnvDetection || m_nLines != o.m_nLines ||
        m_nOverlap != o.m_nOverlap || m_nAverages != o.m_nAverages || m_nEnvLines != o.m_nEnvLines)
        return false;
    if (!IsEqual(m_dMinFMax, o.m_dMinFMax) || !IsEqual(m_dEnvMinFMax, o.m_dEnvMinFMax))
        return false;
    if (m_eAvgType != o.m_eAvgType || m_eWindow != o.m_eWindow ||
        m_eSpectrumUnits != o.m_eSpectrumUnits || m_nSpectrumStoreGrade != o.m_nSpectrumStoreGrade ||
        m_nWeighting != o.m_nWeighting || m_dwHeaderWord != o.m_dwHeaderWord ||
        m_strAuxText != o.m_strAuxText || m_dwPictureValid != o.m_dwPictureValid ||
        m_dwReservedB != o.m_dwReservedB)
        return false;
    if (!IsEqual(m_dReservedC, o.m_dReservedC) || !IsEqual(m_dReservedD, o.m_dReservedD))
        return false;
    if (m_dwReservedE != o.m_dwReservedE || m_nTriaxSequence != o.m_nTriaxSequence)
        return false;
    if (!(m_lstProcessMeas == o.m_lstProcessMeas) || m_nProcessMeas != o.m_nProcessMeas)
        return false;

    const int pictureSize = m_arrPicture.GetNumElements();
    if (pictureSize != o.m_arrPicture.GetNumElements())
        return false;
    for (int i = 0; i < pictureSize; ++i) {
        if (m_arrPicture.GetBufferPtrRO()[i] != o.m_arrPicture.GetBufferPtrRO()[i])
            return false;
    }
    const int numGradeLabels = m_arrGradeLabels.GetNumElements();
    if (numGradeLabels != o.m_arrGradeLabels.GetNumElements())
        return false;
    for (int i = 0; i < numGradeLabels; ++i) {
        if (m_arrGradeLabels.GetBufferPtrRO()[i] != o.m_arrGradeLabels.GetBufferPtrRO()[i])
            return false;
    }
    const int numBands = m_arrBands.GetNumElements();
    if (numBands != o.m_arrBands.GetNumElements())
        return false;
    for (int i = 0; i < numBands; ++i) {
        if (!(m_arrBands.GetBufferPtrRO()[i] == o.m_arrBands.GetBufferPtrRO()[i]))
            return false;
    }
    // The limit table is compared by its values.
    if (!m_tblLimits.ValuesEqual(o.m_tblLimits))
        return false;
    for (int d = 0; d < k_nMaxDirections; ++d) {
        if (m_astrDirectionLabels[d] != o.m_astrDirectionLabels[d])
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Picture

bool Setup::GetPicture(ByteArray& bytes, int& valid) const
{
    // The valid flag is copied even when there is no picture. The return value only tells whether
    // any bytes exist.
    bytes = m_arrPicture;
    valid = static_cast<int>(m_dwPictureValid);
    return m_arrPicture.GetNumElements() > 0;
}

bool Setup::SetPicture(const ByteArray& bytes, int valid)
{
    // The flag is cleared first, so a copy that comes out short leaves the picture marked invalid
    // and returns false.
    m_dwPictureValid = 0;
    m_arrPicture = bytes;
    if (m_arrPicture.GetNumElements() != bytes.GetNumElements())
        return false;
    m_dwPictureValid = static_cast<u32>(valid);
    return true;
}

bool Setup::LoadPicture(const QXLib::Str& path)
{
    // Only files with a .bmp extension are accepted, in any letter case.
    if (QXLib::FileSys::GetExtension(path).CompareIC(L"bmp") != 0)
        return false;
    QXLib::File file;
    if (!file.Open(path, QXLib::File::k_nOpenExisting, QXLib::File::k_nRead, -1))
        return false;
    // From here on, any failure leaves the picture invalid, and the buffer may be resized or
    // partly read. A zero-byte file skips the read and still counts as valid.
    m_dwPictureValid = 0;
    const std::uint64_t size = file.GetSize();
    // The picture travels inside the setup and results payloads, which have a size limit.
    if (size > 0x7FFFFFFF || !m_arrPicture.SetNumElementsWithDbgInfo(static_cast<int>(size), __FILE__, __LINE__))
        return false;
    std::uint32_t got = 0;
    if (size > 0 && (!file.Read(m_arrPicture.GetBufferPtr(), static_cast<std::uint32_t>(size), &got, -1) || got != size))
        return false;
    m_dwPictureValid = 1;
    return true;
}

void Setup::ClearPicture()
{
    m_dwPictureValid = 0;
    m_arrPicture.RemoveAll();
}

bool Setup::HasPicture() const
{
    // A picture counts only when the array holds data and the valid flag is set.
    return m_arrPicture.IsValid() && m_dwPictureValid != 0;
}

// ---------------------------------------------------------------------------------------------
// Units, sensitivities, acquisition settings

void Setup::SetMeasUnits(int units)
{
    m_eMeasUnits = units;
    // The unit family is always recomputed from the new units.
    UpdateUnitFamily();
}

void Setup::UpdateUnitFamily()
{
    // Maps units to families: 0-3 to 1, 4-6 to 2, 7-10 to 3, 16 to 4, 17-18 to 5, and 11-15 to 6.
    // Any other value is logged and also falls into family 6.
    const int u = m_eMeasUnits;
    if (u >= 0 && u <= 3)
        m_dwUnitFamily = 1;
    else if (u >= 4 && u <= 6)
        m_dwUnitFamily = 2;
    else if (u >= 7 && u <= 10)
        m_dwUnitFamily = 3;
    else if (u == 16)
        m_dwUnitFamily = 4;
    else if (u == 17 || u == 18)
        m_dwUnitFamily = 5;
    else if (u >= 11 && u <= 15)
        m_dwUnitFamily = 6;
    else {
        QXLOG(2, "Invalid m_eMeasUnits: %d", u);
        m_dwUnitFamily = 6;
    }
}

double Setup::GetSensitivity(int channel) const
{
    // A bad channel is logged and the reading falls back to channel 0's sensitivity.
    if (channel < 0 || channel >= k_nNumChannels) {
        QXLOG(2, "Setup::GetSensitivity bad channel = %d", channel);
        return m_adSensitivity[0];
    }
    return m_adSensitivity[channel];
}

void Setup::SetSensitivity(int channel, double sensitivity)
{
    // A bad channel is logged and the value is dropped.
    if (channel < 0 || channel >= k_nNumChannels) {
        QXLOG(2, "Setup::GetSensitivity bad channel = %d", channel);
        return;
    }
    m_adSensitivity[channel] = sensitivity;
}

bool Setup::IsIcpUnits() const
{
    const int u = m_eMeasUnits;
    // Units 0-3 and 16-18 count as ICP and 4-15 do not. Any other value is logged and treated as
    // not ICP.
    if ((u >= 0 && u <= 3) || (u >= 16 && u <= 18))
        return true;
    if (u >= 4 && u <= 15)
        return false;
    QXLOG(2, "Invalid m_eMeasUnits: %d", u);
    return false;
}

void Setup::SetOverlap(int percent)
{
    // Values outside 0 to 90 trip the verify and are clamped to the nearer end.
    if (percent < 0 || percent > 90) {
        QXLOG_VERIFY();
        percent = percent < 0 ? 0 : 90;
    }
    m_nOverlap = percent;
}

void Setup::SetNumAverages(int n)
{
    // Counts below 1 are ignored, and counts above 1000 are stored as 1000.
    if (n < 1)
        return;
    m_nAverages = n > 1000 ? 1000 : n;
}

int Setup::GetAcqTimeMs() const
{
    double seconds = 0.0;
    // Each envelope band with a positive maximum frequency adds one block time plus the new part
    // of each further average. For example, 800 lines at fMax 1000 give a 0.8 s block. With 50%
    // overlap the new part is 0.4 s, so 5 averages take 5·0.4 + 0.4 = 2.4 s, which is 2400 ms. The
    // result is truncated.
    for (int env = 0; env < k_nNumEnvBands; ++env) {
        double fMax = 0.0;
        if (!GetBandsFMax(env, fMax) || !(fMax > 0.0))
            continue;
        const double lines = env == 0 ? m_nLines : m_nEnvLines;
        const double blockTime = lines / fMax;
        const double newPart = (100 - m_nOverlap) * blockTime / 100.0;
        seconds += m_nAverages * newPart + (blockTime - newPart);
    }
    return static_cast<int>(seconds * 1000.0);
}

// The valid index range is 0 to k_nNumIntegEntries-1. A bad index is logged, and each accessor
// below then returns its own fallback.
bool Setup::IsIntegIndex(int i)
{
    if (i >= 0 && i < k_nNumIntegEntries)
        return true;
    QXLOG(2, "Invalid nIntegIdx: %d", i);
    return false;
}

double Setup::GetDbReference(int i) const { return IsIntegIndex(i) ? m_adDbReference[i] : 0.0; }

void Setup::SetDbReference(int i, double reference)
{
    if (IsIntegIndex(i))
        m_adDbReference[i] = reference;
}

// An invalid index yields units 11 rather than 0.
int Setup::GetIntegUnits(int i) const { return IsIntegIndex(i) ? m_aeIntegUnits[i] : 11; }

void Setup::SetIntegUnits(int i, int units)
{
    if (IsIntegIndex(i))
        m_aeIntegUnits[i] = units;
}

int Setup::GetIntegDetection(int i) const { return IsIntegIndex(i) ? m_aeIntegDetection[i] : 0; }

void Setup::SetIntegDetection(int i, int detection)
{
    if (IsIntegIndex(i))
        m_aeIntegDetection[i] = detection;
}

// ---------------------------------------------------------------------------------------------
// Directions

int Setup::GetNumDirections() const
{
    // Triaxial setups always have 3 directions, whatever the mask holds. Otherwise the count is
    // the number of set mask bits.
    if (IsTriaxial())
        return 3;
    return std::popcount(m_dwDirectionMask);
}

// Counts the slots that hold a valid label, whether or not their direction is enabled.
int Setup::GetNumDirectionLabels() const
{
    if (IsTriaxial())
        return 3;
    int count = 0;
    for (const QXLib::Str& label : m_astrDirectionLabels)
        count += label.IsValid() ? 1 : 0;
    return count;
}

bool Setup::IsDirectionEnabled(int d) const
{
    if (IsTriaxial())
        return d >= 0 && d < 3;
    return d >= 0 && d < k_nMaxDirections && (m_dwDirectionMask & (1u << d)) != 0;
}

void Setup::EnableDirection(int d)
{
    // A direction can only be enabled if its slot already holds a valid label. Triaxial setups are
    // never changed here.
    if (IsTriaxial() || d < 0 || d >= k_nMaxDirections || !m_astrDirectionLabels[d].IsValid())
        return;
    m_dwDirectionMask |= 1u << d;
    ResizeTables();
}

void Setup::DisableDirection(int d)
{
    // The last enabled direction is never disabled, so a non-triaxial setup keeps at least one
    // direction.
    if (IsTriaxial() || GetNumDirections() <= 1 || d < 0 || d >= k_nMaxDirections)
        return;
    m_dwDirectionMask &= ~(1u << d);
    ResizeTables();
}

QXLib::Str Setup::GetDirectionLabel(int d) const
{
    if (IsTriaxial())
        return d >= 0 && d < 3 ? QXLib::Str(k_aszTriaxLabels[d]) : QXLib::Str(k_szInvalid);
    if (d < 0 || d >= k_nMaxDirections)
        return k_szInvalid;
    return m_astrDirectionLabels[d];
}

// Here n is a position among the enabled directions. For example, with mask 0b1010, n=0 gives slot
// 1's label, n=1 gives slot 3's label, and n=2 gives "[Invalid]".
QXLib::Str Setup::GetEnabledDirectionLabel(int n) const
{
    if (IsTriaxial())
        return GetDirectionLabel(n);
    if (n < 0)
        return k_szInvalid;
    int seen = 0;
    for (int d = 0; d < k_nMaxDirections; ++d) {
        if ((m_dwDirectionMask & (1u << d)) == 0)
            continue;
        if (seen == n)
            return m_astrDirectionLabels[d];
        ++seen;
    }
    return k_szInvalid;
}

// The text is trimmed and cut to 255 characters. A label that stays valid enables its slot.
// Otherwise the slot is disabled and every later label moves down one slot, taking its enabled bit
// with it.
void Setup::SetDirectionLabel(int d, const QXLib::Str& text)
{
    if (IsTriaxial() || d < 0 || d >= k_nMaxDirections)
        return;
    QXLib::Str& label = m_astrDirectionLabels[d];
    label = text;
    label.Trim();
    if (label.GetLength() > 255)
        label.SetLength(255);
    if (label.IsValid()) {
        EnableDirection(d);
        return;
    }
    DisableDirection(d);
    const int last = k_nMaxDirections - 1;
    for (int k = d; k < last; ++k) {
        m_astrDirectionLabels[k] = m_astrDirectionLabels[k + 1];
        if ((m_dwDirectionMask & (1u << (k + 1))) != 0)
            EnableDirection(k);
        else
            DisableDirection(k);
    }
    // The last label has moved down; without this it would stay behind as a duplicate.
    if (d < last) {
        m_astrDirectionLabels[last] = L"";
        DisableDirection(last);
    }
}

// Restores mask 7 and the three triaxial names. The other slots are emptied, and the tables are
// resized once the mask is settled.
void Setup::SetDefaultDirections()
{
    m_dwDirectionMask = 7;
    for (int d = 0; d < 3; ++d)
        m_astrDirectionLabels[d] = k_aszTriaxLabels[d];
    for (int d = 3; d < k_nMaxDirections; ++d) {
        m_astrDirectionLabels[d] = L"";
        DisableDirection(d);
    }
    ResizeTables();
}

// ---------------------------------------------------------------------------------------------
// Counts

void Setup::SetNumLocations(int n)
{
    // Accepts 0 to k_nMaxLocations locations, as long as locations and process measurements still
    // add up to at least one.
    if (n < 0 || n > k_nMaxLocations || n + m_nProcessMeas < 1)
        return;
    m_nLocations = n;
    ResizeTables();
}

void Setup::SetNumGrades(int n)
{
    // Only negative counts are refused. The tables are resized for any accepted value.
    if (n < 0)
        return;
    m_nGrades = n;
    ResizeTables();
}

void Setup::SetNumBands(int n)
{
    if (n < 0)
        return;
    m_nBands = n;
    ResizeTables();
}

void Setup::SetNumProcessMeas(int n)
{
    // Accepts 0 to k_nMaxProcessMeas measurements, as long as at least one location or process
    // measurement remains.
    if (n < 0 || n > k_nMaxProcessMeas || n + m_nLocations < 1)
        return;
    m_nProcessMeas = n;
    ResizeTables();
}

// ---------------------------------------------------------------------------------------------
// Grade and band labels and numbers

QXLib::Str Setup::GetGradeLabel(int grade) const
{
    // An out-of-range grade gives an empty label.
    if (grade < 0 || grade >= m_arrGradeLabels.GetNumElements())
        return L"";
    return m_arrGradeLabels.GetBufferPtrRO()[grade];
}

void Setup::SetGradeLabel(int grade, const QXLib::Str& label)
{
    if (grade >= 0 && grade < m_arrGradeLabels.GetNumElements())
        m_arrGradeLabels[grade] = label;
}

QXLib::Str Setup::GetBandLabel(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_strLabel : QXLib::Str(L"");
}

void Setup::SetBandLabel(int band, const QXLib::Str& label)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_strLabel = label;
}

double Setup::GetBandFMin(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_dFMin : 0.0;
}

void Setup::SetBandFMin(int band, double fMin)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_dFMin = fMin;
}

double Setup::GetBandFMax(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_dFMax : 0.0;
}

void Setup::SetBandFMax(int band, double fMax)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_dFMax = fMax;
}

int Setup::GetBandUnits(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_eUnits : 0;
}

void Setup::SetBandUnits(int band, int units)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_eUnits = units;
}

int Setup::GetBandEnvBand(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_eEnvBand : 0;
}

// A non-zero envelope band forces the band's units to 0 before the band is stored.
void Setup::SetBandEnvBand(int band, int envBand)
{
    if (!IsBandIndex(band))
        return;
    // Envelope levels are always in the envelope's own units.
    if (envBand != 0)
        SetBandUnits(band, 0);
    m_arrBands[band].m_eEnvBand = envBand;
}

int Setup::GetBandDetection(int band) const
{
    return IsBandIndex(band) ? m_arrBands.GetBufferPtrRO()[band].m_eDetection : 0;
}

void Setup::SetBandDetection(int band, int detection)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_eDetection = detection;
}

bool Setup::IsBandPeak(int band) const
{
    // Bit 0 of the band flags marks a peak band.
    return IsBandIndex(band) && (m_arrBands.GetBufferPtrRO()[band].m_dwFlags & 1u) != 0;
}

void Setup::SetBandPeak(int band)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_dwFlags |= 1u;
}

void Setup::ClearBandPeak(int band)
{
    if (IsBandIndex(band))
        m_arrBands[band].m_dwFlags &= ~1u;
}

bool Setup::HasOrderBands() const
{
    for (int b = 0; b < m_arrBands.GetNumElements(); ++b) {
        const Band& band = m_arrBands.GetBufferPtrRO()[b];
        // A band whose minimum and maximum frequency are both negative counts as an order band.
        if (band.m_dFMin < 0.0 && band.m_dFMax < 0.0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Measurement indexes

void Setup::MeasToRowDir(int meas, int& row, int& dir) const
{
    // A setup without directions (mask 0, refused from files) is treated as having one.
    const int numDirections = GetNumDirections() > 0 ? GetNumDirections() : 1;
    // A process measurement p is moved to the start of row m_nLocations + p, so its dir is always
    // 0. For example, with 2 locations and 3 directions, meas 7 gives p 1 and cell 9, which is row
    // 3 and dir 0.
    if (IsProcessMeasIndex(meas))
        meas = ProcessMeasToCell(MeasToProcessMeas(meas));
    row = meas / numDirections;
    dir = meas % numDirections;
}

bool Setup::IsProcessMeasIndex(int meas) const
{
    // Process measurement indexes begin right after the last location cell, at m_nLocations × the
    // number of directions.
    return meas >= m_nLocations * GetNumDirections();
}

int Setup::MeasToProcessMeas(int meas) const { return meas - m_nLocations * GetNumDirections(); }

int Setup::ProcessMeasToCell(int p) const { return (m_nLocations + p) * GetNumDirections(); }

// ---------------------------------------------------------------------------------------------
// Process measurements

QXLib::Str Setup::GetProcessMeasLabel(int p) const { return m_lstProcessMeas[p].m_strLabel; }

// An out-of-range p writes into the shared default item, and the value is lost.
void Setup::SetProcessMeasLabel(int p, const QXLib::Str& label) { m_lstProcessMeas[p].m_strLabel = label; }

int Setup::GetProcessMeasType(int p) const { return m_lstProcessMeas[p].m_nType; }

void Setup::SetProcessMeasType(int p, int type) { m_lstProcessMeas[p].m_nType = type; }

QXLib::Str Setup::GetProcessMeasUnits(int p) const { return m_lstProcessMeas[p].m_strUnits; }

void Setup::SetProcessMeasUnits(int p, const QXLib::Str& units) { m_lstProcessMeas[p].m_strUnits = units; }

int Setup::GetProcessMeasAlarmRegion(int p) const { return m_lstProcessMeas[p].m_nAlarmRegion; }

void Setup::SetProcessMeasAlarmRegion(int p, int region) { m_lstProcessMeas[p].m_nAlarmRegion = region; }

// ---------------------------------------------------------------------------------------------
// File codes

u32 Setup::UnitsToID(int units, int envBand)
{
    switch (units) {
    case 0:
        // Units 0 with envelope band 1-4 map to codes 18-21. Any other non-zero band is logged and
        // treated as no envelope, which gives code 1.
        if (envBand >= 1 && envBand <= 4)
            return 17 + static_cast<u32>(envBand);
        if (envBand != 0)
            QXLOG(2, "Invalid eEnvBand: %d", envBand);
        return 1;
    case 2: return 2;
    case 4: return 3;
    case 6: return 4;
    case 9: return 5;
    case 10: return 6;
    case 7: return 7;
    case 16: return 8;
    case 17: return 9;
    case 18: return 10;
    case 11: return 11;
    case 12: return 12;
    case 13: return 13;
    case 33: return 14;
    case 34: return 15;
    case 35: return 16;
    // Unknown units are logged and get code 0.
    default:
        QXLOG(2, "Invalid eUnits: %d", units);
        return 0;
    }
}

int Setup::IDToUnits(u32 id) const
{
    switch (id) {
    // Codes 18-21 all mean units 0. The band they carry is read back with IDToEnvBand.
    case 1: case 18: case 19: case 20: case 21: return 0;
    case 2: return 2;
    case 3: return 4;
    case 4: return 6;
    case 5: return 9;
    case 6: return 10;
    case 7: return 7;
    case 8: return 16;
    case 9: return 17;
    case 10: return 18;
    case 11: case 12: case 13: return static_cast<int>(id);
    // Codes 14-16 are resolved through this setup's integration units, so the result depends on
    // the instance.
    case 14: case 15: case 16: return m_aeIntegUnits[id - 14];
    default:
        QXLOG(2, "Setup::IDToUnits(%d)", static_cast<int>(id));
        return 0;
    }
}

int Setup::IDToEnvBand(u32 id)
{
    // Maps code 18 to band 1 up to code 21 to band 4. Every other code means no envelope band.
    return id >= 18 && id <= 21 ? static_cast<int>(id) - 17 : 0;
}

u32 Setup::DetectionToID(int detection)
{
    // Detections 1 and 2 swap places in the code. Unknown detections get 0 without a log entry,
    // unlike the reverse mapping.
    switch (detection) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 5: return 4;
    default: return 0;
    }
}

int Setup::IDToDetection(u32 id)
{
    switch (id) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    case 4: return 5;
    default:
        QXLOG(2, "Invalid nID: %d", static_cast<int>(id));
        return 0;
    }
}

int Setup::CompressModeToID(int mode)
{
    // Modes 0 to 4 map to codes 0, 2, 5, 7 and 9. Unknown modes are logged and get the code for
    // mode 4.
    switch (mode) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 5;
    case 3: return 7;
    case 4: return 9;
    default:
        QXLOG(2, "Invalid eMode: %d", mode);
        return 9;
    }
}

int Setup::IDToCompressMode(int id)
{
    // Halving inverts CompressModeToID: 2 gives 1, 5 gives 2, 7 gives 3, and 9 gives 4. The unused
    // codes in between fall into the neighbouring mode.
    if (id >= 0 && id <= 9)
        return id / 2;
    QXLOG(2, "Invalid nID: %d", id);
    return 4;
}

} // namespace QXKlv
