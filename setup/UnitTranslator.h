#pragma once
// UnitTranslator: converts a unit and a value between the English and metric member of a
// unit pair, towards the unit system of the common settings. Each user owns a constant table
// of pairs; the first row that names the unit on the side being converted from decides.

struct UnitConversion {
    int englishUnit;
    int metricUnit;
    double factor; // metric value = English value x factor + offset
    double offset;
};

class UnitTranslator {
public:
    // The table is the caller's and must outlive the translator.
    UnitTranslator(const UnitConversion* table, int count) : m_pTable(table), m_nCount(count) {}

    // Converts in place; true when unit and value were changed.
    bool Translate(int& unit, double& value) const;

private:
    const UnitConversion* m_pTable;
    int m_nCount;
};
