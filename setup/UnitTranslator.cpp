/*
 * Converts one unit and its value by scanning the table for the first row whose unit on the side
 * being converted from matches. The direction comes from the unit system in the common settings,
 * which is read again for each row scanned.
 */
#include "UnitTranslator.h"

#include "QXCommonSetup.h"
#include "QXLibLog.h"

bool UnitTranslator::Translate(int& unit, double& value) const
{
    for (int i = 0; i < m_nCount && m_pTable; ++i) {
        const UnitConversion& row = m_pTable[i];
        const int unitSystem = QXCommonSetup::Instance()->GetUnitType();
        if (unitSystem == QXCommonSetup::eMetric) {
            if (unit != row.englishUnit)
                continue;
            if (unit == row.metricUnit)
                return false;
            unit = row.metricUnit;
            // Example: with a row of English 1, metric 2, factor 25.4 and offset 0, under metric a
            // call with unit 1 and value 2 becomes unit 2 and value 50.8.
            value = row.factor * value + row.offset;
            return true;
        }
        if (unitSystem == QXCommonSetup::eEnglish) {
            if (unit != row.metricUnit)
                continue;
            // A zero factor would divide by zero, so such a row refuses the conversion.
            if (unit == row.englishUnit || row.factor == 0.0)
                return false;
            unit = row.englishUnit;
            value = (value - row.offset) / row.factor;
            return true;
        }
        // An unknown unit system ends the scan at the first row without converting. An empty or
        // null table returns false at once.
        if (QXLib::Log::c_bIsEnabled)
            QXLOG(0, "Invalid Units %d", unitSystem);
        return false;
    }
    return false;
}
