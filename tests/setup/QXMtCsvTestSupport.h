#pragma once
// Shared by the measurement CSV tests: the sample file behind the golden layout, and paths.

#include "QXMtCsv.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace QXMtCsvTest {

inline const wchar_t* const k_pszPath = L"\\Internal Disk\\FRF\\meas.csv";

inline std::string ReadGolden(const char* name)
{
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/mtcsv/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard rows (one and several values, empty, "N/A"), extension parameters in two column
// groups (one needing quotes), three traces with a text id, a number id and none, samples with
// the missing number, and RPM stamps on every trace but the first.
inline void BuildLayoutSample(QXMtCsv& csv)
{
    csv.SetParam("Date/Time", "17 Dec 2026 01.00.00");
    csv.SetParam("Application", "FRF");
    csv.SetParam("User ID", "");
    csv.SetParam("Unit ID", "QX-0042");
    csv.SetParam("Trigger Level", 0.5);
    csv.SetParam("Sensitivity", QXMtCsv::GetNotAvailableText());
    csv.SetParam("No. of Lines", 400.0);
    QXMtCsv::Param units("Units String");
    units.SetValue(0, QXLib::Str(L"g"));
    units.SetValue(1, QXLib::Str(QXMtCsv::GetNotAvailableText()));
    csv.SetParam(units);
    csv.SetParam("RPM", 1480.5);

    csv.SetParam("FRF Acq Mode", "Hammer");
    csv.SetParam("Note, with comma", "say \"hi\"");
    csv.AddBlankExtParams(1);
    csv.SetParam("Input Channels", "CH1&CH2");
    csv.SetParam("CH1 Sensor", "ICP Accel");

    QXMtCsv::Trace* pX = nullptr;
    QXMtCsv::Trace* pY = nullptr;
    QXMtCsv::Trace* pZ = nullptr;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("X-Axis", QXLib::Str(L"Overall")), &pX));
    for (double x : {0.0, 0.5, 1.0})
        pX->AddSample(x);
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Y-Axis", 0.707), &pY));
    for (double y : {1.25, std::numeric_limits<double>::quiet_NaN(), -3.0})
        pY->AddSample(y);
    pY->m_bHasRpmStamp = true;
    pY->m_dRpmStamp = 1480.0;
    pY->m_bHasTimeStamp = true;
    pY->m_dTimeStamp = 12.5;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Z"), &pZ));
    for (double z : {0.0000001, 2.0, 3.1234567})
        pZ->AddSample(z);
    pZ->m_bHasRpmStamp = true;
    pZ->m_dRpmStamp = 1490.25;
    // The third trace has no time stamp, so the time stamp line is left out.
}

} // namespace QXMtCsvTest
