#pragma once
// DlgManualEntry: one number from the keypad - the running speed needed before a location
// with bands in orders is measured (then on to the measurement page), or the value of a
// process measurement (graded, stored, back to the results page). For speeds the live
// tachometer reading fills the field every 500 ms until the user types.

#include "AfxGdi.h"
#include "CNumEdit.h"
#include "CStatic.h"
#include "ToolDialog.h"

namespace QXKlv {
class Results;
}

namespace Kalvenor {

class DlgManualEntry : public ToolDialog {
public:
    enum Kind : int { eKindProcessTacho = 0, eKindProcessUser = 1, eKindRunningSpeed = 2 };
    enum AlarmRegion : int { eRegionOrdinary = 0, eRegionLow = 1, eRegionLowReversed = 2 };
    enum Key : int { eKeyCancel = 0, eKeyAccept = 1, eKeyBackspace = 2 };
    static constexpr UINT k_nTemplateId = 2089;
    static constexpr int k_nEditId = 2084;
    static constexpr int k_nUnitsId = 2085;
    static constexpr int k_nLabelId = 2086;
    static constexpr UINT k_nTimerMs = 500;
    static constexpr int k_nReturnResults = 2026;

    DlgManualEntry(int nMeasIdx, int nReturnID, CWnd* pParent, int eKind, int eAlarmRegion, const QXLib::Str& strUnits);
    ~DlgManualEntry() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnFire() override;
    void OnSkey(KeyID key) override;
    void OnPowerCycled() override { OnSkey(eKeyCancel); }
    QXLib::Str GetCaption() const override;
    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;
    void OnTimer(UINT_PTR nID) override;

    virtual void DoReturn(bool bAccepted);

    // The whole trimmed text as one number; false for anything else ("1.2.3", "12abc", "-").
    static bool ParseValue(const QXLib::Str& text, double& value);
    // Whether the number may be accepted for the kind: a running speed must be above 0.
    static bool IsAcceptable(int eKind, double value);
    // The stored grade of a process value by its alarm region.
    static int GradeProcessValue(const QXKlv::Results& results, int nMeasIdx, int eAlarmRegion, double value);

    CNumEdit& GetEdit() { return m_editValue; }
    double GetValue() const { return m_fValue; }

private:
    bool ShowsLiveSpeed() const { return m_eKind == eKindProcessTacho || m_eKind == eKindRunningSpeed; }
    void StopTimer();

    CNumEdit m_editValue;
    CStatic m_stcUnits;
    CStatic m_stcLabel;
    CFont m_fntValue;
    int m_nReturnID;
    int m_nMeasIdx;
    bool m_bInTimer = false;
    UINT_PTR m_nTimerID = 0;
    int m_eKind;
    QXLib::Str m_strUnits;
    double m_fValue = 0.0;
    int m_eAlarmRegion;
    QXKlv::Results* m_pResults;
};

} // namespace Kalvenor
