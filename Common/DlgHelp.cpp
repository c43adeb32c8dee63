/*
 * Shows a topic's help text as a modal page. Run stores the topic and provider and calls DoModal.
 * ToolOnInitDialog lays out the key labels, stretches the edit down to them and loads the file
 * that GetHelpFile finds. GetHelpFile builds paths in the extensions folder from the topic and a
 * language code, trying the locale's code first and English second. When a provider is given, the
 * second soft key switches between the provider's text and the help file; m_bHelpFileShown records
 * which one is shown and thus which font the edit uses.
 */
#include "DlgHelp.h"

#include <iterator>

#include "CeDataExchange.h"
#include "QXCommonSetup.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

constexpr int k_nBackKey = 0;
constexpr int k_nTitleLabelId = 1002;
constexpr int k_nEditGap = 8; // between the text and the soft-key labels
// Topic "Setup" with code "0407" gives "Setup_0407.txt" in the extensions folder.
constexpr auto kHelpFileFormat = QXLib::Device::JoinPath(QXLib::Device::k_extensionsFolder.text, L"\\%s_%s.txt");
const wchar_t* const kEnglishCode = L"0409";

// The one Back key, listed once for the six-key layout and once for the four-key layout.
const QXDialog::KeyInfo kKeys[] = {
    {5, k_nBackKey, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BACK},
    {3, k_nBackKey, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BACK},
};

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgHelp::DlgHelp(CWnd* parent) : ToolDialog(k_nTemplateId, parent, DLG_MODAL)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgHelp::~DlgHelp() = default;

INT_PTR DlgHelp::Run(const QXLib::Str& topic, const QXLib::Str& secondText, AltTextProvider* provider)
{
    m_strTopic = topic;
    m_strSecondText = secondText;
    m_pProvider = provider;
    return DoModal();
}

QXLib::Str DlgHelp::GetLanguageCode(int locale)
{
    switch (locale) {
    case 4:
        return L"0804";
    case 10:
        return L"0C0A";
    case 50:
        return L"0404";
    default:
        // Other locales become "04" followed by at least two hex digits: 7 gives "0407", 26 gives
        // "041A".
        return QXLib::FmtStr(L"04%02X", locale);
    }
}

bool DlgHelp::GetHelpFile(const QXLib::Str& topic, QXLib::Str& path)
{
    // When the user's code is already "0409", the same file is simply tried twice.
    const QXLib::Str codes[] = {GetLanguageCode(QXCommonSetup::Instance()->GetLocale()), kEnglishCode};
    for (const QXLib::Str& code : codes) {
        const QXLib::Str candidate =
            QXLib::FmtStr(kHelpFileFormat.text, static_cast<const wchar_t*>(topic), static_cast<const wchar_t*>(code));
        if (QXLib::FileSys::IsFile(candidate)) {
            QXLOG(0, L"Use '%s' for Help path", static_cast<const wchar_t*>(candidate));
            path = candidate;
            return true;
        }
    }
    return false;
}

void DlgHelp::ShowHelpText()
{
    QXLib::Str path;
    // Without a file, the edit keeps whatever text it already had.
    if (!GetHelpFile(m_strTopic, path))
        return;
    QXLib::Str text;
    if (!text.LoadFromFile(path)) {
        QXLOG_VERIFY();
        return;
    }
    m_edit.SetWindowText(text);
}

QXLib::Str DlgHelp::GetShownText() const
{
    CString text;
    m_edit.GetWindowText(text);
    return text;
}

void DlgHelp::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    // Only the first four labels, 1001 .. 1004, are bound to members; the others are reached
    // through GetDlgItem.
    for (int i = 0; i < k_nLabelCount; ++i)
        DDX_Control(dx, k_nFirstLabelId + i, m_labels[i]);
    DDX_Control(dx, k_nEditId, m_edit);
}

void DlgHelp::CaretToStart()
{
    m_edit.SetFocus();
    m_edit.SetSel(0, 0);
}

void DlgHelp::LayOutKeyLabels()
{
    RECT client{};
    GetClientRect(&client);
    const int keys = GetNumSoftKeys();
    const int width = client.right - client.left;
    for (int p = 0; p < k_nKeyLabelCount && p < keys; ++p) {
        CWnd* label = GetDlgItem(k_nFirstLabelId + p);
        if (!label)
            continue;
        RECT r{};
        label->GetWindowRect(&r);
        ScreenToClient(&r);
        // Edges are computed per cell with integer division, so the widths add up to the client
        // width. With 320 pixels and 6 keys, cell 1 runs from 53 to 106. Labels past the key count
        // are not moved.
        label->MoveWindow(client.left + width * p / keys, r.top, width * (p + 1) / keys - width * p / keys, r.bottom - r.top,
                          TRUE);
    }
    UpdateButtons();
}

bool DlgHelp::ToolOnInitDialog()
{
    SetCaption(LoadText(IDS_HELP_TITLE));
    if (CWnd* status = GetDlgItem(k_nStatusControlId))
        status->ShowWindow(SW_HIDE);
    LayOutKeyLabels();

    // The text reaches down to just above the soft-key labels.
    RECT edit{};
    RECT labels{};
    m_edit.GetWindowRect(&edit);
    m_labels[0].GetWindowRect(&labels);
    ScreenToClient(&edit);
    ScreenToClient(&labels);
    edit.bottom = labels.top - k_nEditGap;
    m_edit.MoveWindow(&edit);

    // Set before the file is loaded so that the first press of the second key switches to the
    // alternative text.
    m_bHelpFileShown = true;
    ShowHelpText();

    m_edit.SetFont(GetSecondFont());
    SetDfltControl(&m_edit);
    CaretToStart();
    return false;
}

void DlgHelp::OnSkey(KeyID key)
{
    if (key == k_nBackKey)
        EndDialog(IDOK);
    else
        QXLOG(2, "Unsupported Fn key %d", key);
}

void DlgHelp::OnSkey2()
{
    // Without a provider the second key does nothing.
    if (!m_pProvider)
        return;
    if (m_bHelpFileShown) {
        m_bHelpFileShown = false;
        // Index 1 is control 1002. While the alternative text is shown it reads the Help key text
        // and the edit uses the page font; the help file uses the second font.
        m_labels[k_nTitleLabelId - k_nFirstLabelId].SetWindowText(LoadText(IDS_KEY_HELP));
        m_edit.SetFont(GetFont());
        m_edit.SetWindowText(m_pProvider->GetAltText());
    } else {
        m_bHelpFileShown = true;
        m_labels[k_nTitleLabelId - k_nFirstLabelId].SetWindowText(LoadText(IDS_HELP_DETAILS));
        m_edit.SetFont(GetSecondFont());
        ShowHelpText();
    }
    CaretToStart();
}
