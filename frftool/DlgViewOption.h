#pragma once
// The view-options page: a modal settings list with one item, the trace view options that fit
// the display's view mode and the input channels. Only OK hands the choice to the handler.

#include <cstdint>

#include "LabelledEnum.h"
#include "QxConfigListCtrl2.h"
#include "ToolSetupDialog.h"

namespace FRFTool {

class DlgViewOption : public ToolSetupDialog {
public:
    static constexpr UINT k_nTemplateId = 305;
    static constexpr UINT k_nListId = 1506;
    static constexpr UINT k_nPlaceholderId = 1038;
    static constexpr UINT k_nHintId = 1508;
    enum Function { eFirstOption = 0, eOk = 1, eCancel = 2, eEditorBackspace = 3, eEditorEnter = 4 };

    explicit DlgViewOption(CWnd* parent);
    ~DlgViewOption() override = default;

    void OnOK() override;
    void OnFire() override { OnOK(); }
    // Escape closes an open editor, else leaves as the Back key does.
    void OnEscButton() override;
    // It covers a whole page, so it shows its caption in a bar of its own.
    bool HasOwnCaptionBar() const override { return true; }
    void OnSkey(KeyID key) override;
    bool ToolOnInitDialog() override;
    bool IsEnterKey(UINT vk) override { return IsSoftKey(vk, eEditorEnter); }
    void OnEditorOpened(int item) override;
    void OnEditorClosed(int item) override;

    void CreateViewOptions();
    void SetViewOptions();
    void SelectFirstOption();

    QxConfigListCtrl2& GetList() { return m_list; }

private:
    QXLib::Str ItemLabel() const;

    QxConfigListCtrl2 m_list;
    std::int32_t m_eSelectedOption = 0;
    LabelledEnum<std::int32_t> m_options;
};

} // namespace FRFTool
