#pragma once
// DlgHelp: the help text of a topic in the user's language (English when that file is
// missing), shown read-only over the current page until its one soft key closes it.

#include "CEdit.h"
#include "CStatic.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class DlgHelp : public ToolDialog {
public:
    // Gives a second text that the second soft key shows instead of the help file.
    class AltTextProvider {
    public:
        virtual ~AltTextProvider() = default;
        virtual QXLib::Str GetAltText() = 0;
    };

    static constexpr UINT k_nTemplateId = 122;
    static constexpr int k_nEditId = 1040;
    static constexpr int k_nFirstLabelId = 1001;
    static constexpr int k_nLabelCount = 4;
    // Template controls 1001 .. 1006: one label per soft key of either keypad layout.
    static constexpr int k_nKeyLabelCount = 6;

    explicit DlgHelp(CWnd* parent = nullptr);
    ~DlgHelp() override;

    // Shows the topic modally; the second text is kept, not shown.
    INT_PTR Run(const QXLib::Str& topic, const QXLib::Str& secondText, AltTextProvider* provider);

    // The help file of a topic: the user's language first, then English ("0409").
    static bool GetHelpFile(const QXLib::Str& topic, QXLib::Str& path);
    // The four-character language code of a locale.
    static QXLib::Str GetLanguageCode(int locale);

    virtual void ShowHelpText();

    void DoDataExchange(CDataExchange* dx) override;
    void OnSkey2() override;
    void OnSkey(KeyID key) override;
    // Enter and escape leave the help as its one soft key does.
    void OnEnterButton() override { EndDialog(IDOK); }
    void OnEscButton() override { EndDialog(IDOK); }
    bool ToolOnInitDialog() override;
    // The help covers the whole page: its own caption ("Help") stands in the caption bar.
    bool HasOwnCaptionBar() const override { return true; }

    // What the edit control shows (for tests and the window tree).
    QXLib::Str GetShownText() const;

private:
    void CaretToStart();
    // Lays the key labels side by side in equal cells, one per soft key of the current layout.
    void LayOutKeyLabels();

    CStatic m_labels[k_nLabelCount];
    CEdit m_edit;
    QXLib::Str m_strTopic;
    QXLib::Str m_strSecondText;
    AltTextProvider* m_pProvider = nullptr;
    bool m_bHelpFileShown = false;
};
