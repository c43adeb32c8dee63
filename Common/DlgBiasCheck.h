#pragma once
// DlgBiasCheck: a modal message box that measures the DC bias of each input about to be used
// and lists one row per input: an OK or fault icon, the input's name, the voltage (healthy:
// strictly between 2 and 18 V). Inputs that share a channel or an input code with an earlier
// one are dropped. Each pass sets up every free channel with an open check, measures one
// block and marks those checks done; after at most three passes the checks still open show
// the fault icon and "---".

#include "CListCtrl.h"
#include "QXLibBuf.h"
#include "QueryDlg.h"

#include <cstdint>

class DlgBiasCheck : public QueryDlg {
public:
    struct InputCfg {
        std::int32_t nChannel;
        std::int32_t nInput; // DataAcquisition::Input
    };
    struct BiasChkInfo {
        std::int32_t nChannel = 0;
        std::uint32_t nMeasuringTimeMs = 0;
        std::int32_t nInput = 0;
        bool bDone = false;
        double dVoltage = 0.0;
    };
    static constexpr UINT WM_START_BIAS_CHECK = WM_APP + 10;
    static constexpr int k_nMaxPasses = 3;
    static constexpr int k_nListId = 1050;

    explicit DlgBiasCheck(QXLib::Array<InputCfg>& inputs);
    ~DlgBiasCheck() override;

    void SetMsgBoxType(UINT type) { m_nMsgBoxType = type; }
    // Shows the check with the prompt and returns the message-box result.
    int Run(CWnd* parent, UINT promptId);

    bool ToolOnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const QXLib::Array<BiasChkInfo>& GetChecks() const { return m_arrChecks; }
    CListCtrl& GetList() { return m_list; }
    bool IsBiasCheckComplete() const;
    static bool IsHealthy(double volts) { return volts > 2.0 && volts < 18.0; }

protected:
    LRESULT OnStartBiasCheck();
    bool InitialiseBiasCheck();
    bool MeasureBiasCheck();
    using QueryDlg::GetStatusText; // the page's status line stays reachable
    QXLib::Str GetStatusText(const BiasChkInfo& check) const;
    QXLib::Str GetVoltageText(const BiasChkInfo& check) const;

private:
    QXLib::Array<BiasChkInfo> m_arrChecks;
    QXLib::Array<bool> m_arrChannelFree;
    QXLib::Str m_strPrompt;
    CListCtrl m_list;
    CImageList m_icons;
    UINT m_nMsgBoxType = 0;
    int m_nOkCommand = 0;
};
