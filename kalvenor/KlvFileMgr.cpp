// KlvFileMgr: caption, status line, default name and the way back of the file pages.

#include "KlvFileMgr.h"

#include "KlvApp.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXCommonSetup.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "ToolView.h"

namespace Kalvenor {

namespace {
// "StatusBar.txt" is one status line; a larger file is not one.
constexpr std::uint64_t k_nMaxStatusFileBytes = 4096;
} // namespace

// All arguments go unchanged to the file-page base.
KlvFileMgr::KlvFileMgr(UINT captionId, int mode, int view, const QXLib::Str& filter, const QXLib::Str& folder,
                       std::uint32_t options, CWnd* parent, const QXLib::Str& initialName)
    : QXFileMgr(captionId, mode, view, filter, folder, options, parent, initialName)
{
}

KlvFileMgr::~KlvFileMgr() = default;

QXLib::Str KlvFileMgr::GetCaption() const
{
    // Reading the folder path changes nothing; the file-page base only declares it non-const
    // because programs may redirect it to their storage.
    QXLib::Str folder;
    const_cast<KlvFileMgr*>(this)->GetFolderPath(folder, eCurrentFolder);
    // The probe file name is joined so that the folder part GetSetupTitle reads is the current
    // folder itself. The base caption is the fallback.
    return KlvApp::GetSetupTitle(QXLib::FileSys::Join(folder, k_szCaptionProbe), QXFileMgr::GetCaption());
}

bool KlvFileMgr::ReadFolderStatusText(QXLib::Str& text)
{
    QXLib::Str folder;
    GetFolderPath(folder, eCurrentFolder);
    return ReadStatusFile(folder, text);
}

bool KlvFileMgr::ReadStatusFile(const QXLib::Str& folder, QXLib::Str& text)
{
    const QXLib::Str path = QXLib::FileSys::Join(folder, k_szStatusFile);
    // Only an existing file of at most 4096 bytes is read; the result of the read is returned.
    if (!QXLib::FileSys::IsFile(path) || QXLib::FileSys::GetFileSize(path) > k_nMaxStatusFileBytes)
        return false;
    return text.LoadFromFile(path);
}

QXLib::Str KlvFileMgr::GetStatusText()
{
    QXLib::Str text;
    return ReadFolderStatusText(text) ? text : ToolDialog::GetStatusText();
}

QXLib::Str KlvFileMgr::GetDefaultName()
{
    // Only the Kalvenor edition on model type 3 with a setup behind the results proposes "setup
    // title + space + time stamp". All other cases keep the base name.
    QXLib::Str name = QXFileMgr::GetDefaultName();
    QXKlv::Results* results = GetKlvResults();
    if (!GetKlvApp()->IsRotavikEdition() && QXLib::Plat::Instance()->GetModelType() == 3 && results != nullptr &&
        !results->GetSetupLocation().IsEmpty()) {
        QXLib::Str title = QXLib::FileSys::GetFileTitle(results->GetSetupLocation());
        name = title.Trim() + L" " + MakeTimeStampName();
    }
    return name;
}

// Returns 0 when the hand-over fails, and the page stays.
int KlvFileMgr::GoBack() { return HandOverPage(this, KlvPages::CreateMainMenu(ToolView::GetToolView())) ? 1 : 0; }

QXLib::Str KlvFileMgr::GetSavedResultsFolder()
{
    // The storage index is the active memory, so the folder follows the current memory choice.
    const int storage = static_cast<int>(QXCommonSetup::Instance()->GetActiveMemory());
    return QXLib::FileSys::Join(QXFileMgr::GetPath(eFileOnStorage, storage), GetKlvApp()->GetSavedFolder());
}

bool KlvFileMgr::InitWithStatus(UINT initialText)
{
    // The base start-up runs first; the given text then replaces whatever status it set.
    const bool result = QXFileMgr::ToolOnInitDialog();
    QXLib::Str text;
    text.LoadStringW(initialText);
    SetStatusText(text);
    return result;
}

QXLib::Str KlvFileMgr::KeypadStatusText(UINT fourKeysText, UINT sixKeysText)
{
    UINT id = fourKeysText;
    const int keymap = GetKeymapType();
    // Six-key keypads get their own text. Any other unknown layout is logged and shown with the
    // four-key text.
    if (keymap == KEYMAP_SIX_KEYS)
        id = sixKeysText;
    else if (keymap != KEYMAP_FOUR_KEYS)
        QXLOG(2, "Invalid keymap: %d", keymap);
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace Kalvenor
