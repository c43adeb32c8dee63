/*
 * Tests the help dialog: which language file it shows for the locale setting, falling back to
 * English and then to an empty page, how its second soft key toggles to a provider's text, which
 * keys close it, and what its caption and back label look like in two key layouts. Each test
 * queues script steps before calling Run, because Run blocks in the modal loop and the queued
 * actions execute inside it when the loop polls for input.
 */
#include "DlgHelp.h"

#include <gtest/gtest.h>

#include "CeWindowDC.h"
#include "FileMgrTestSupport.h"
#include "QXCommonSetup.h"
#include "QXSetupManager.h"

using QXLib::Str;
using namespace FileMgrTest;

namespace {

class DlgHelpTest : public PageTest {
protected:
    static void SetLocale(int locale)
    {
        QXCommonSetup::Instance(); // loads the settings before the change
        QXSetupManager::Instance()->SetInt(L"Locale", locale);
    }
    // Opens the help of a topic, remembers what it shows, closes it with its one key.
    Str Show(const wchar_t* topic, DlgHelp::AltTextProvider* provider = nullptr, std::vector<std::string>* shown = nullptr)
    {
        // Steps are queued before Run: the first action captures the initial text; with a
        // provider, F2 is pressed twice with the text recorded after each press; F6 then closes.
        DlgHelp dlg;
        Str text;
        script->Do([&] { text = dlg.GetShownText(); });
        if (provider) {
            script->Key(F(2));
            script->Do([&] { shown->push_back(dlg.GetShownText().ToUtf8()); });
            script->Key(F(2));
            script->Do([&] { shown->push_back(dlg.GetShownText().ToUtf8()); });
        }
        script->Key(F(6));
        // Run blocks until F6 closes the dialog and must return IDOK.
        EXPECT_EQ(IDOK, dlg.Run(topic, Str(), provider));
        return text;
    }
    static Str FileText(const wchar_t* code)
    {
        // Loads the expected help file directly from the extension folder, e.g. code 0409 gives
        // FileManager_0409.txt.
        Str text;
        EXPECT_TRUE(text.LoadFromFile(Str(L"\\Internal Disk\\System\\Extensions\\FileManager_") + code + L".txt"));
        return text;
    }
};

class Provider : public DlgHelp::AltTextProvider {
public:
    // Returns a fixed text that no help file holds, so the toggle can be told apart from the file
    // text.
    Str GetAltText() override { return L"second text"; }
};

TEST_F(DlgHelpTest, LanguageCodes)
{
    // The codes are not a plain hex of the input: 10 gives 0C0A and 50 gives 0404.
    EXPECT_EQ(Str(L"0804"), DlgHelp::GetLanguageCode(4));
    EXPECT_EQ(Str(L"0C0A"), DlgHelp::GetLanguageCode(10));
    EXPECT_EQ(Str(L"0404"), DlgHelp::GetLanguageCode(50));
    EXPECT_EQ(Str(L"0409"), DlgHelp::GetLanguageCode(9));
    EXPECT_EQ(Str(L"0407"), DlgHelp::GetLanguageCode(7));
    EXPECT_EQ(Str(L"040C"), DlgHelp::GetLanguageCode(12));
}

TEST_F(DlgHelpTest, TheUsersLanguageFirstThenEnglish)
{
    SetLocale(7);
    EXPECT_EQ(FileText(L"0407"), Show(L"FileManager"));
    SetLocale(10); // Spanish: no such file, and never the 040A spelling
    EXPECT_EQ(FileText(L"0409"), Show(L"FileManager"));
    SetLocale(9);
    EXPECT_EQ(FileText(L"0409"), Show(L"FileManager"));
    // Makes the checks above meaningful: with an empty file, the fallback and a missing topic
    // would compare equal.
    EXPECT_FALSE(FileText(L"0409").IsEmpty());
    // No file in either language: an empty page that still closes.
    EXPECT_EQ(Str(), Show(L"NoSuchTopic"));
}

TEST_F(DlgHelpTest, SecondKeySwitchesToTheProvidersTextAndBack)
{
    SetLocale(9);
    Provider provider;
    std::vector<std::string> shown;
    Show(L"FileManager", &provider, &shown);
    // The first F2 shows the provider's text, the second returns to the file's text.
    EXPECT_EQ((std::vector<std::string>{"second text", FileText(L"0409").ToUtf8()}), shown);
    // Without a provider the second key does nothing.
    std::vector<std::string> none;
    DlgHelp dlg;
    Str text;
    // F2 is queued before the capture, so the text is read after the key was handled.
    script->Key(F(2));
    script->Do([&] { text = dlg.GetShownText(); });
    script->Key(F(6));
    EXPECT_EQ(IDOK, dlg.Run(L"FileManager", Str(), nullptr));
    EXPECT_EQ(FileText(L"0409"), text);
}

TEST_F(DlgHelpTest, EnterAndEscapeCloseTheHelpAsBackDoes)
{
    SetLocale(9);
    // Both keys end the loop with IDOK, the same result as the back key.
    for (BYTE key : {QXKeypad::kEnter, QXKeypad::kEscape}) {
        DlgHelp dlg;
        script->Key(key);
        EXPECT_EQ(IDOK, dlg.Run(L"FileManager", Str(), nullptr)) << key;
    }
}

TEST_F(DlgHelpTest, TheUserSeesHelpInTheCaptionAndBackOverItsKey)
{
    SetLocale(9);
    struct Case { int layout; BYTE key; int backLabel; };
    // Each layout has its own back key and back label: layout 2 closes with F6, layout 1 with F4.
    for (const Case c : {Case{2, F(6), 1006}, Case{1, F(4), 1004}}) {
        QXDialog::SetKeymapType(c.layout);
        DlgHelp dlg;
        Str caption, back;
        bool captionBarShown = false, backShown = false, fits = false;
        script->Do([&] {
            caption = dlg.GetCaption();
            // EnumWindows visits top-level windows; one counts only if its class is QXCaptionBar
            // and its owner is this dialog, and its visibility is written through the pair.
            std::pair<HWND, bool*> find{dlg.m_hWnd, &captionBarShown};
            ::EnumWindows(
                [](HWND w, LPARAM param) -> BOOL {
                    auto* f = reinterpret_cast<std::pair<HWND, bool*>*>(param);
                    wchar_t cls[64] = {};
                    ::GetClassName(w, cls, 64);
                    if (std::wstring(cls) == L"QXCaptionBar" && ::GetWindow(w, GW_OWNER) == f->first)
                        *f->second = ::IsWindowVisible(w) != FALSE;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            CWnd* label = dlg.GetDlgItem(c.backLabel);
            ASSERT_NE(nullptr, label);
            CString text;
            label->GetWindowText(text);
            back = static_cast<const wchar_t*>(text);
            backShown = ::IsWindowVisible(label->m_hWnd) != FALSE;
            RECT r{}, client{};
            label->GetWindowRect(&r);
            dlg.GetWindowRect(&client);
            // The back text is measured in the dialog's font, selected into the label's DC and
            // restored afterwards; it must fit the label's width, and the label must end inside
            // the dialog.
            CClientDC dc(label);
            CFont* old = dc.SelectObject(dlg.GetFont());
            fits = r.right <= client.right && dc.GetTextExtent(back).cx <= r.right - r.left;
            dc.SelectObject(old);
        });
        script->Key(c.key);
        EXPECT_EQ(IDOK, dlg.Run(L"FileManager", Str(), nullptr)) << c.layout;
        EXPECT_EQ(Str(L"Help"), caption);
        EXPECT_TRUE(captionBarShown) << c.layout;
        EXPECT_EQ(Str(L"Back"), back) << c.layout;
        EXPECT_TRUE(backShown) << c.layout;
        EXPECT_TRUE(fits) << c.layout;
    }
}

} // namespace
