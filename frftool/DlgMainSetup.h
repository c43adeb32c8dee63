#pragma once
// DlgMainSetup: the page on which one FRF setup is edited, as one settings list bound to the
// program's parameter set. Every change is read back into the set at once and the whole list
// is built again, because which items show and what they offer depend on other items. The
// response channels' sensor items (and the hammer's input range) are built in
// DlgMainSetupChannels.cpp. From here the user starts, saves the setup, reloads it, shows or
// hides the sensor details, or goes back to the main menu.

#include <array>
#include <cstdint>

#include "FRFParams.h"
#include "LabelledEnum.h"
#include "QxConfigListCtrl2.h"
#include "SensorDefinition.h"
#include "ToolSetupDialog.h"

namespace FRFTool {

class DlgMainSetup : public ToolSetupDialog {
public:
    static constexpr UINT k_nTemplate = 302;
    static constexpr UINT k_nListId = 1502;
    static constexpr UINT k_nPlaceholderId = 1038;
    static constexpr UINT k_nBlockTimeId = 1501;
    enum Function { eHelp = 0, eBack = 1, eSaveSetup = 2, eStart = 3, eReload = 4, eDetailsOn = 5, eDetailsOff = 6,
                    eEditorBackspace = 7, eEditorEnter = 8 };
    // The kinds of a channel's items, for the rows kept per physical input.
    enum ChannelItem { eSensorItem = 0, eUnitsItem, eSensitivityItem, eIcpItem, eRangeItem, eNumChannelItems };

    // setupName may be empty: the page is then titled with the text for an unnamed setup.
    DlgMainSetup(CWnd* parent, const QXLib::Str& setupName);
    ~DlgMainSetup() override;

    void OnFire() override;
    void OnSkey(KeyID key) override;
    bool ToolOnInitDialog() override;
    bool IsBackspaceKey(UINT vk) override { return IsSoftKey(vk, eEditorBackspace); }
    bool IsEnterKey(UINT vk) override { return IsSoftKey(vk, eEditorEnter); }

    void OnChangeConfigList(int row) override;
    void OnEditorOpened(int row) override;
    void OnEditorClosed(int row) override;

    void RebuildList();
    // RebuildList, the chosen setting chosen again by its label (the first row when it went).
    void RebuildListKeepingChoice();
    // Every value of the list back into the parameter set.
    void ReadItems();
    double GetFrequencyRange();
    void ApplyChannelSetup(int channel);

    // Channels shown and the physical input of each (channel items of the page).
    void CountChannels();
    int GetPhysicalChannelIndex(int shown) const;
    QXLib::Str MakeChannelLabel(UINT textId, int physical) const;
    bool IsHammerChannel(int physical) const;
    int GetChannelCount() const { return m_nChannelCount; }
    bool AreDetailsShown() const { return m_bDetails; }
    // The row of an item (-1 when it is not in the list).
    int GetChannelItemRow(ChannelItem item, int physical) const;

    QxConfigListCtrl2& GetList() { return m_list; }

private:
    void FillFixedChoices();
    void AddChoiceItem(int& row, std::int32_t& rowField, UINT labelId);
    template <class T>
    void AddChoiceItem(int& row, std::int32_t& rowField, UINT labelId, LabelledEnum<T>& choices);
    void AddFrequencyRangeItem(int& row);
    void PopulateMeasurementItem();
    void PopulateFrfUnitsItem();
    void PopulateLinesItem();
    void PopulateWindowItem();
    void UpdateHammerSensitivityLabel();
    void UpdateHammerSensitivityValue();
    void UpdateBlockTimeText();
    void SetDataFolderFromSaveTo();
    void SetDetails(bool on);
    bool HandOver(ToolDialog* next);

    void AddChannelItems(int& row);
    void AddSensorItem(int& row, int physical);
    void AddUnitsItem(int& row, int physical);
    void AddSensitivityItem(int& row, int physical);
    void AddIcpItem(int& row, int physical);
    void AddInputRangeItem(int& row, int physical);
    void PopulateInputRangeItem(const QXLib::Str& label, int physical, int row);
    void ReadChannelItems();
    bool IsUserSensor(int physical) const;

    QxConfigListCtrl2 m_list;
    // Rows of the items that are not per channel, in the order the list shows them.
    std::int32_t m_nInputChannelsRow = -1, m_nAcqModeRow = -1, m_nHammerUnitsRow = -1, m_nHammerSensRow = -1,
                 m_nHammerIcpRow = -1, m_nMeasurementRow = -1, m_nFrfUnitsRow = -1, m_nHammerRangeRow = -1,
                 m_nLinesRow = -1, m_nWindowRow = -1, m_nAveragesRow = -1, m_nPreviewRow = -1, m_nInvertRow = -1,
                 m_nSaveToRow = -1, m_nFreqRangeRow = -1, m_nYAxisRow = -1, m_nCoherenceRow = -1,
                 m_nAutoIncRow = -1;
    bool m_bNextNumberShown = false;
    int m_nChannelCount = 1;
    bool m_bChannelPrefix = false;
    bool m_bDetails = false;
    std::array<std::array<std::int32_t, FRFParams::k_nNumInputs>, eNumChannelItems> m_aChannelRows{};
    // Units a user's sensor had when its item was built: only a change by the user is written back.
    std::array<int, FRFParams::k_nNumInputs> m_aShownUnitsIndex{};
    QXLib::Str m_strLinesLabel;
    QXLib::Str m_strHammerSensLabel;

    LabelledEnum<FRFParams::InputChannels> m_leInputChannels;
    LabelledEnum<FRFParams::ACQUISITION_MODE> m_leAcqMode;
    LabelledEnum<SensorDefinition::SensorUnits> m_leHammerUnits;
    LabelledEnum<FRFParams::MEASUREMENT> m_leMeasurement;
    LabelledEnum<FRFParams::FRF_MEAS_UNITS> m_leFrfUnits;
    LabelledEnum<FRFParams::INPUT_RANGE> m_leHammerRange;
    LabelledEnum<FRFParams::PREVIEW> m_lePreview;
    LabelledEnum<FRFParams::INVERT_PHASE> m_leInvertPhase;
    LabelledEnum<FRFParams::SAVETO> m_leSaveTo;
    LabelledEnum<FRFParams::LINES> m_leLines;
    LabelledEnum<FRFParams::WINDOWMODE> m_leWindow;
    LabelledEnum<FRFParams::DispAxis> m_leYAxis;
    LabelledEnum<SensorDefinition::ICPPower> m_leChannelIcp;
    LabelledEnum<SensorDefinition::ICPPower> m_leHammerIcp;
    LabelledEnum<FRFParams::AutoIncrementMode> m_leAutoIncrement;
    std::array<LabelledEnum<FRFParams::INPUT_RANGE>, FRFParams::k_nNumInputs> m_aleChannelRanges;
    QXLib::Str m_strSetupName;
};

} // namespace FRFTool
