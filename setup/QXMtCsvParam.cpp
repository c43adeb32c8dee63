// Parameter rows of the measurement CSV file and their values.

#include "QXMtCsv.h"

namespace {

// Text that IsEmptyOrNA accepts, in any letter case, as "no value"; GetNotAvailableText hands out
// the same pointer.
const char* const k_pszNotAvailable = "N/A";

// Numbers this close to zero count as equal.
constexpr double k_dZeroBand = 0.001;

// The band is open, so 0.0005 and -0.0009 count as zero but 0.001 does not.
bool IsNearZero(double x) { return -k_dZeroBand < x && x < k_dZeroBand; }

} // namespace

// ---- Value ------------------------------------------------------------------------------

QXMtCsv::Param::Value::Value() : m_dValue(0.0), m_bIsText(true), m_bIsSet(false) {}

// Trims the text and marks the value set, then tries to read it as a number: on success the value
// keeps both the text and the number, otherwise it stays text with number 0. A blank text is left
// as text without parsing.
void QXMtCsv::Param::Value::SetText(const QXLib::Str& text)
{
    m_strText = text;
    m_strText.Trim();
    m_bIsSet = true;
    // Both are reset first, so a number from an earlier call cannot outlive a new text that does
    // not parse.
    m_dValue = 0.0;
    m_bIsText = true;
    if (m_strText.IsValid()) {
        bool bOk = false;
        const double d = QXMtCsv::ParseNumber(m_strText.ToLPCSTR(), &bOk);
        if (bOk)
            m_dValue = d;
        m_bIsText = !bOk;
    }
}

// Trims again because SetValue(int, double) writes m_strText directly, without SetText's trim.
bool QXMtCsv::Param::Value::IsEmptyOrNA() const
{
    QXLib::Str strTrimmed(m_strText);
    strTrimmed.Trim();
    return !strTrimmed.IsValid() || strTrimmed.CompareIC(QXLib::Str(k_pszNotAvailable)) == 0;
}

// This side's kind decides the comparison. Text compares without regard to case. A number within
// the zero band equals any other number in the band, so 0.0002 == -0.0004; other numbers must
// match exactly.
bool QXMtCsv::Param::Value::operator==(const Value& other) const
{
    if (m_bIsText)
        return m_strText.CompareIC(other.m_strText) == 0;
    if (IsNearZero(m_dValue))
        return IsNearZero(other.m_dValue);
    return m_dValue == other.m_dValue;
}

// ---- Param ------------------------------------------------------------------------------

QXMtCsv::Param::Param() = default;

QXMtCsv::Param::Param(const Param& other)
    : m_strLabel(other.m_strLabel), m_astrAliases(other.m_astrAliases), m_astcValues(other.m_astcValues)
{
}

QXMtCsv::Param::Param(const char* label) : m_strLabel(label) {}

QXMtCsv::Param::Param(const char* label, const QXLib::Str& value) : m_strLabel(label) { SetValue(value); }

QXMtCsv::Param::Param(const char* label, double value) : m_strLabel(label) { SetValue(value); }

QXMtCsv::Param& QXMtCsv::Param::operator=(const Param& other)
{
    if (this != &other) {
        m_strLabel = other.m_strLabel;
        m_astrAliases = other.m_astrAliases;
        m_astcValues = other.m_astcValues;
    }
    return *this;
}

QXMtCsv::Param::~Param() = default;

bool QXMtCsv::Param::Matches(const char* label) const { return Matches(QXLib::Str(label)); }

// A label matches when it equals the main label or any alias, ignoring case.
bool QXMtCsv::Param::Matches(const QXLib::Str& label) const
{
    if (m_strLabel.CompareIC(label) == 0)
        return true;
    for (int i = 0; i < m_astrAliases.GetNumElements(); ++i) {
        if (m_astrAliases[i].CompareIC(label) == 0)
            return true;
    }
    return false;
}

QXLib::Str QXMtCsv::Param::GetLabel() const { return m_strLabel; }

// Testing against Matches first keeps an alias from duplicating the label or another alias.
void QXMtCsv::Param::AddAlias(const char* alias)
{
    if (!Matches(alias))
        m_astrAliases.Append(QXLib::Str(alias));
}

QXLib::Str QXMtCsv::Param::GetValueText() const { return GetValueText(0); }

// An index outside the held values yields an empty text rather than failing.
QXLib::Str QXMtCsv::Param::GetValueText(int index) const
{
    if (index < 0 || index >= m_astcValues.GetNumElements())
        return QXLib::Str();
    return m_astcValues[index].m_strText;
}

void QXMtCsv::Param::SetValue(const QXLib::Str& text) { SetValue(0, text); }

// Grows the value array to index + 1 when needed. A negative index or a failed growth leaves the
// parameter unchanged without reporting it.
void QXMtCsv::Param::SetValue(int index, const QXLib::Str& text)
{
    if (index < 0)
        return;
    if (index >= m_astcValues.GetNumElements() && !m_astcValues.SetNumElements(index + 1))
        return;
    m_astcValues[index].SetText(text);
}

void QXMtCsv::Param::SetValue(double number) { SetValue(0, number); }

// Stores the formatted text next to the exact number, so a later write gives this text while
// comparisons use the number; SetText's parsing is skipped.
void QXMtCsv::Param::SetValue(int index, double number)
{
    if (index < 0)
        return;
    if (index >= m_astcValues.GetNumElements() && !m_astcValues.SetNumElements(index + 1))
        return;
    Value& value = m_astcValues[index];
    value.m_strText = QXLib::Str(QXMtCsv::FormatNumber(number));
    value.m_dValue = number;
    value.m_bIsText = false;
    value.m_bIsSet = true;
}

// The other side's label may match this label or one of this side's aliases; the other's aliases
// are not consulted. The value counts must be equal, and each pair must compare equal under
// Value::operator==.
bool QXMtCsv::Param::operator==(const Param& other) const
{
    if (!Matches(other.m_strLabel))
        return false;
    const int n = m_astcValues.GetNumElements();
    if (n != other.m_astcValues.GetNumElements())
        return false;
    for (int i = 0; i < n; ++i) {
        if (!(m_astcValues[i] == other.m_astcValues[i]))
            return false;
    }
    return true;
}

bool QXMtCsv::Param::operator!=(const Param& other) const { return !(*this == other); }

const char* QXMtCsv::GetNotAvailableText() { return k_pszNotAvailable; }
