#pragma once
// KlvFileMgr: the file pages of the acceptance-check program (setup chooser, save page, stored
// results). The caption is the title of the folder shown, the status line the text of a
// "StatusBar.txt" in that folder when there is one, and going back opens a new main menu.

#include "QXFileMgr.h"

namespace Kalvenor {

class KlvFileMgr : public QXFileMgr {
public:
    static constexpr const wchar_t* k_szCaptionProbe = L"Dummy.ccs";
    static constexpr const wchar_t* k_szStatusFile = L"StatusBar.txt";

    KlvFileMgr(UINT captionId, int mode, int view, const QXLib::Str& filter, const QXLib::Str& folder,
               std::uint32_t options, CWnd* parent, const QXLib::Str& initialName);
    ~KlvFileMgr() override;

    QXLib::Str GetCaption() const override;
    QXLib::Str GetStatusText() override;
    QXLib::Str GetDefaultName() override;
    // The one way back of the three file pages: a new main menu; the page stays when it
    // cannot be made.
    int GoBack() override;

    // The text of "StatusBar.txt" in the current folder; false (text unchanged) when there is
    // none.
    bool ReadFolderStatusText(QXLib::Str& text);
    // The same for a given folder.
    static bool ReadStatusFile(const QXLib::Str& folder, QXLib::Str& text);
    // The save page and the stored-results page start with one status text and then show the
    // keys' hint of the keypad layout in use.
    bool InitWithStatus(UINT initialText);
    QXLib::Str KeypadStatusText(UINT fourKeysText, UINT sixKeysText);
    // The folder a file page of this program lists: the tool folder on the active storage
    // joined with the saved-results folder of the job.
    static QXLib::Str GetSavedResultsFolder();
};

} // namespace Kalvenor
