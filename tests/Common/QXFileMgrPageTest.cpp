/*
 * Drives a file-manager page through scripted keypad input on a temporary device tree, and checks
 * what the page lists, which keys it shows and which files it acts on. TestFileMgr subclasses
 * QXFileMgr, records each DoFileAction path and each GoBack into the fixture's Record, and adds
 * helpers that select an entry by text and read back the entry texts. Each test writes files under
 * kFolder, opens a modeless page through Open, and queues steps on script: Do lambdas, Key presses
 * and Answer for message boxes. Run then plays the queued steps in order, so expectations written
 * after Run see their combined effect. The messages vector gathers the text of each box answered
 * with it, which the tests compare against Text ids.
 */
#include "QXFileMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileMgrTestSupport.h"
#include "QXLibFileSys.h"

using QXLib::Str;
using namespace FileMgrTest;

namespace {

// Every page opens on this folder, and Write places its files here. Recorded action paths carry no
// leading separator, e.g. "Internal Disk\\FRF\\a.csv".
const wchar_t* const kFolder = L"\\Internal Disk\\FRF";

// What the concrete page was asked to do; outlives the page, which deletes itself.
struct Record {
    // Paths handed to DoFileAction, as UTF-8 and in call order, so tests can compare the exact
    // sequence.
    std::vector<std::string> actions;
    int backs = 0;
};

class TestFileMgr : public QXFileMgr {
public:
    // Takes the test's arguments in its own order and reorders them into the base constructor's
    // order (mode, view, filter, folder, options, parent, initial name); the record is held by
    // reference.
    TestFileMgr(Record& record, CWnd* parent, int mode, const wchar_t* filter, std::uint32_t options, const Str& initialName,
                int view)
        : QXFileMgr(2049, mode, view, filter, kFolder, options, parent, initialName), m_record(record)
    {
    }
    // Records every path it is given. In save mode it also writes the five bytes "saved" to that
    // path and returns 0 if the write fails; in other modes it always returns 1.
    int DoFileAction(const Str& path) override
    {
        m_record.actions.push_back(path.ToUtf8());
        if (GetMode() == eModeSave)
            return QXLib::WriteFileAtomically(path, "saved", 5) ? 1 : 0;
        return 1;
    }
    // Only counts the call; returning 1 lets the page go on as if going back succeeded.
    int GoBack() override
    {
        ++m_record.backs;
        return 1;
    }
    // Makes the entry with this text the selected one, as the arrow keys would.
    void Select(const Str& text)
    {
        // Linear search with an exact, case-sensitive text match; the first match wins. Both the
        // selected and focused bits are set through the same mask, so the item is selected and
        // focused together.
        for (int i = 0; i < GetEntryCount(); ++i) {
            if (GetEntryText(i) == text) {
                m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                return;
            }
        }
        // ADD_FAILURE is non-fatal, so a missing entry fails the test but the script keeps
        // running.
        ADD_FAILURE() << "no entry " << text.ToUtf8();
    }
    // Texts come back in list order, so the tests' vector comparisons also check sorting and where
    // <All>, <New file> and folders sit.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetEntryCount(); ++i)
            texts.push_back(GetEntryText(i).ToUtf8());
        return texts;
    }
    // Reads the entry at GetListIndex; the tests only call this while an entry is selected.
    std::string Selected() const { return GetEntryText(GetListIndex()).ToUtf8(); }

private:
    Record& m_record;
};

class QXFileMgrPageTest : public PageTest {
protected:
    // Defaults to no initial name and view 1, which gives the report-style list; view 0 gives
    // icons. The page is returned even when creation fails, and it is not deleted here.
    TestFileMgr* Open(int mode, const wchar_t* filter, std::uint32_t options, const Str& initialName = Str(), int listView = 1)
    {
        TestFileMgr* page = new TestFileMgr(record, &view, mode, filter, options, initialName, listView);
        EXPECT_NE(0, page->CreateModeless());
        return page;
    }
    // Types a name into the entry field that has the focus and accepts it.
    void TypeName(const wchar_t* name)
    {
        // The lambda runs later, during Run, so it edits whichever window has the focus at that
        // step. The name pointer is captured, not the text, so the caller's string must live until
        // Run. ASSERT_NE only leaves the lambda.
        script->Do([name] {
            CWnd* edit = CWnd::GetFocus();
            ASSERT_NE(nullptr, edit);
            edit->SetWindowText(name);
        });
        // Fire accepts the typed text as the entry's value.
        script->Key(QXKeypad::kFire);
    }
    // The file holds bytes copies of 'x' (10 by default), so its size is known exactly for the
    // space and size-range tests.
    void Write(const wchar_t* name, std::size_t bytes = 10) { ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\" + name, std::string(bytes, 'x'))); }

    // Shared by every page a test opens, and read after Run once the page may already be gone.
    Record record;
    std::vector<std::string> messages;
};

} // namespace


// The filter matches the extension regardless of case (B.CSV), but not a longer extension
// (x.csv.bak) or another extension. The names are shown without the extension, yet the recorded
// path keeps the file's real case.
TEST_F(QXFileMgrPageTest, FilterMatchesTheExtensionAndTheFileActedOnIsTheOneShown)
{
    Write(L"a.csv");
    Write(L"B.CSV");
    Write(L"x.csv.bak");
    Write(L"notes.txt");
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\sub\\inner.csv", "x"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 0);
    // The folder comes first, then the files. Options 0 give no <All> entry.
    EXPECT_EQ((std::vector<std::string>{"sub", "a", "B"}), page->Entries());
    // Without copy and delete there is no all entry and no copy or delete key.
    EXPECT_EQ(-1, page->GetAllEntryIndex());
    EXPECT_FALSE(page->IsCopyKeyShown());
    EXPECT_FALSE(page->IsDeleteKeyShown());
    // At the starting folder there is no up key.
    EXPECT_FALSE(page->IsUpKeyShown());

    script->Do([page] { page->Select(L"a"); });
    script->Key(QXKeypad::kFire);
    script->Do([page] { page->Select(L"B"); });
    // Fire and the action key F(5) both act on the selected entry, so two actions are recorded in
    // key order.
    script->Key(F(5)); // the action key
    Run();
    EXPECT_EQ((std::vector<std::string>{"Internal Disk\\FRF\\a.csv", "Internal Disk\\FRF\\B.CSV"}), record.actions);
}

// With "*.*" no extension is stripped, so full names show. Options 3 add <All> as the first entry.
TEST_F(QXFileMgrPageTest, AllFilesFilterListsFullNames)
{
    Write(L"a.csv");
    Write(L"b.txt");
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.*", 3);
    EXPECT_EQ((std::vector<std::string>{"<All>", "a.csv", "b.txt"}), page->Entries());
    script->Do([page] { page->Select(L"b.txt"); });
    script->Key(QXKeypad::kFire);
    script->Do([page] { page->Select(L"<All>"); });
    // While <All> is selected the action key is hidden, and Fire records nothing.
    script->Do([page] { EXPECT_FALSE(page->IsActionKeyShown()); });
    script->Key(QXKeypad::kFire); // the all entry does nothing
    Run();
    EXPECT_EQ((std::vector<std::string>{"Internal Disk\\FRF\\b.txt"}), record.actions);
}

// Fire on a folder lists its contents and shows the up key. F(2) goes back to the parent and
// selects the folder just left, even though y was selected inside it.
TEST_F(QXFileMgrPageTest, EnteringAndLeavingFoldersKeepsTheSelection)
{
    Write(L"a.csv");
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\one\\x.csv", "x"));
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\two\\y.csv", "x"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);
    EXPECT_EQ((std::vector<std::string>{"<All>", "one", "two", "a"}), page->Entries());
    script->Do([page] { page->Select(L"two"); });
    script->Key(QXKeypad::kFire);
    script->Do([page] {
        EXPECT_EQ((std::vector<std::string>{"<All>", "y"}), page->Entries());
        EXPECT_TRUE(page->IsUpKeyShown());
        page->Select(L"y");
    });
    script->Key(F(2)); // up
    script->Do([page] {
        EXPECT_EQ("two", page->Selected());
        EXPECT_FALSE(page->IsUpKeyShown());
    });
    Run();
}

// The initial name's folder (sub) is listed instead of kFolder, and its file is selected. The up
// key shows because the page is below the starting folder.
TEST_F(QXFileMgrPageTest, InitialNameOpensItsFolderAndSelectsIt)
{
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\sub\\b.csv", "x"));
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\sub\\c.csv", "x"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 0, L"\\Internal Disk\\FRF\\sub\\c.csv");
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), page->Entries());
    EXPECT_EQ("c", page->Selected());
    EXPECT_TRUE(page->IsUpKeyShown());
}

// In save mode an empty folder lists only <New file>. Fire on it opens a name entry filled with
// the name given to SetDefaultName. The typed name gets the filter's extension ("Run 1" becomes
// "Run 1.csv"), while GetLastName keeps the name without it.
TEST_F(QXFileMgrPageTest, SaveUnderATypedNameAndTheOverwriteQuestionBothWays)
{
    QXFileMgr::SetDefaultName(L"Proposal");
    TestFileMgr* page = Open(QXFileMgr::eModeSave, L"*.csv", 3);
    EXPECT_EQ((std::vector<std::string>{"<New file>"}), page->Entries());
    script->Key(QXKeypad::kFire);
    script->Do([] {
        CString text;
        ASSERT_NE(nullptr, CWnd::GetFocus());
        CWnd::GetFocus()->GetWindowText(text);
        EXPECT_EQ(Str(L"Proposal"), text);
    });
    TypeName(L"Run 1");
    Run();
    ASSERT_EQ((std::vector<std::string>{"Internal Disk\\FRF\\Run 1.csv"}), record.actions);
    EXPECT_EQ("saved", root.ReadFile(L"\\Internal Disk\\FRF\\Run 1.csv"));
    Str last;
    ASSERT_TRUE(QXFileMgr::GetLastName(last));
    EXPECT_EQ(Str(L"Run 1"), last);

    // The same name again: No keeps the file, Yes saves.
    record.actions.clear();
    // Refreshing first makes the saved file appear as an entry, so the second half can select "Run
    // 1".
    script->Do([page] { page->RefreshList(); });
    script->Do([page] { page->Select(L"<New file>"); });
    script->Key(QXKeypad::kFire);
    TypeName(L"Run 1");
    // Typing an existing name raises the overwrite question; No writes nothing and records no
    // action. Selecting the existing entry asks the same question, and Yes saves. So two boxes
    // with the same text appear and one action is recorded.
    Answer(F(4), &messages); // No
    script->Do([page] { page->Select(L"Run 1"); });
    script->Key(QXKeypad::kFire);
    Answer(F(3), &messages); // Yes
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10053), Text(10053)}), messages);
    EXPECT_EQ((std::vector<std::string>{"Internal Disk\\FRF\\Run 1.csv"}), record.actions);
}

TEST_F(QXFileMgrPageTest, TypedNamesNeverLeaveTheFolder)
{
    TestFileMgr* page = Open(QXFileMgr::eModeSave, L"*.csv", 0);
    (void)page;
    // A 300-character name is one of the rejected inputs.
    const std::wstring tooLong(300, L'n');
    // The inputs are a parent step with a separator, a forward slash, a colon, a question mark, a
    // bare parent reference and an over-long name.
    const wchar_t* bad[] = {L"..\\evil", L"a/b", L"x:y", L"q?", L"..", tooLong.c_str()};
    script->Key(QXKeypad::kFire);
    for (const wchar_t* name : bad) {
        TypeName(name);
        // Each rejection shows the same box, and OK reopens the entry for the next name.
        Answer(F(6), &messages); // OK; the entry opens again
    }
    script->Key(F(4)); // cancel the entry
    Run();
    EXPECT_TRUE(record.actions.empty());
    EXPECT_EQ(std::vector<std::string>(std::size(bad), Text(10331)), messages);
    // Shows that "..\\evil" wrote nothing outside the starting folder.
    EXPECT_FALSE(Exists(L"\\Internal Disk\\evil.csv"));
    Str last;
    // A rejected name is not stored as the last name.
    EXPECT_FALSE(QXFileMgr::GetLastName(last));
}

// A present card is listed as a folder entry between <All> and the files. Entering it browses the
// card's tool folder (\\Storage Card\\FRF), not the card's root.
TEST_F(QXFileMgrPageTest, StoragesAreFoldersAndACardIsBrowsedInItsToolFolder)
{
    Write(L"a.csv");
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(root.WriteFile(L"\\Storage Card\\FRF\\card.csv", "x"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);
    EXPECT_EQ((std::vector<std::string>{"<All>", "Storage Card", "a"}), page->Entries());
    EXPECT_TRUE(page->IsCopyKeyShown());
    script->Do([page] { page->Select(L"Storage Card"); });
    script->Key(QXKeypad::kFire);
    script->Do([page] {
        EXPECT_EQ((std::vector<std::string>{"<All>", "card"}), page->Entries());
        // Nothing is copied from a card onto itself.
        EXPECT_FALSE(page->IsCopyKeyShown());
        page->Select(L"<All>");
        // CopySelected on the card returns 0 and shows a refusal box, which the next Answer
        // closes.
        EXPECT_EQ(0, page->CopySelected());
    });
    Answer(F(6), &messages); // the refusal
    script->Do([page] { page->Select(L"card"); });
    script->Key(QXKeypad::kFire);
    // Up from the card's tool folder returns to the internal disk, with the card entry selected
    // and the copy key back.
    script->Key(F(2)); // up: back to the internal disk
    script->Do([page] {
        EXPECT_EQ("Storage Card", page->Selected());
        EXPECT_TRUE(page->IsCopyKeyShown());
    });
    Run();
    EXPECT_EQ((std::vector<std::string>{"Storage Card\\FRF\\card.csv"}), record.actions);
    EXPECT_EQ((std::vector<std::string>{Text(10202)}), messages);
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\card.csv"));

    // A removed card is no longer offered.
    ASSERT_TRUE(root.RemoveCard(L"Storage Card"));
    // Runs outside the script, after Run, so the removal is picked up directly.
    page->RefreshList();
    EXPECT_EQ((std::vector<std::string>{"<All>", "a"}), page->Entries());
}

// F(3) copies. With no card there is only a message. With only the SD card there is no question,
// and FRF is created on it. With both cards a question picks the target, and only the chosen card
// gets the file.
TEST_F(QXFileMgrPageTest, CopyGoesToThePresentCardOrTheChosenOne)
{
    Write(L"a.csv", 100);
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);

    // No card.
    script->Do([page] { page->Select(L"a"); });
    // The copy with no card ends at the message; nothing is written.
    script->Key(F(3));
    Answer(F(6), &messages);
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10056)}), messages);

    // Only the SD card: no question, the tool folder is made.
    ASSERT_TRUE(root.InsertCard(L"SD Card"));
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(3));
    Run();
    EXPECT_EQ(std::string(100, 'x'), root.ReadFile(L"\\SD Card\\FRF\\a.csv"));

    // Both cards: the question decides.
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(root.RemoveCard(L"SD Card"));
    ASSERT_TRUE(root.InsertCard(L"SD Card"));
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(3));
    Answer(F(4), &messages); // button 3: the SD card
    Run();
    EXPECT_FALSE(Exists(L"\\Storage Card\\FRF\\a.csv"));
    EXPECT_TRUE(Exists(L"\\SD Card\\FRF\\a.csv"));
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(3));
    Answer(F(3), &messages); // button 2: the storage card
    Run();
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\a.csv"));
    EXPECT_EQ((std::vector<std::string>{Text(10056), Text(10119), Text(10119)}), messages);
}

// Free space must be at least the file's size. With 99 free bytes for a 100-byte file there is a
// space box and then a failure box; with exactly 100 the copy goes through.
TEST_F(QXFileMgrPageTest, CopyNeedsTheSpaceOfTheFileOnTheCard)
{
    Write(L"a.csv", 100);
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);
    QXLib::FileSys::SetFreeBytesOverride(L"Storage Card", 99);
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(3));
    Answer(F(6), &messages); // not enough space
    Answer(F(6), &messages); // the copy failed
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10055), Text(10202)}), messages);
    EXPECT_FALSE(Exists(L"\\Storage Card\\FRF\\a.csv"));

    QXLib::FileSys::SetFreeBytesOverride(L"Storage Card", 100);
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(3));
    Run();
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\a.csv"));
}

// Copying <All> first asks whether to erase the card. No keeps other tools' folders (Kalv) and
// overwrites same-named files with the internal content ("old" becomes "new"). Yes erases the
// whole card, Kalv included, before copying. The internal source stays in both cases.
TEST_F(QXFileMgrPageTest, CopyAllKeepsOrErasesTheCardAsAnswered)
{
    Write(L"a.csv");
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\sub\\b.csv", "new"));
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(root.WriteFile(L"\\Storage Card\\Kalv\\other.ccr", "other tool"));
    ASSERT_TRUE(root.WriteFile(L"\\Storage Card\\FRF\\sub\\b.csv", "old"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);

    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(3));
    Answer(F(4), &messages); // No: keep what is on the card
    Answer(F(6), &messages); // all copied
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10054), Text(10249)}), messages);
    EXPECT_EQ("other tool", root.ReadFile(L"\\Storage Card\\Kalv\\other.ccr"));
    EXPECT_EQ("new", root.ReadFile(L"\\Storage Card\\FRF\\sub\\b.csv"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\a.csv"));

    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(3));
    // Answered without a vector, so these box texts are not collected.
    Answer(F(3)); // Yes: erase the card first
    Answer(F(6));
    Run();
    EXPECT_FALSE(Exists(L"\\Storage Card\\Kalv"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\a.csv"));
    EXPECT_TRUE(Exists(L"\\Internal Disk\\FRF\\a.csv"));
}

// The card is pulled after the copy key but before the erase question is answered. Three boxes
// follow; only the first (the question) and the last (the failure) are checked, and the source
// file remains.
TEST_F(QXFileMgrPageTest, CardRemovedDuringTheCopyReportsAFailureAndKeepsTheSource)
{
    Write(L"a.csv");
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);
    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(3));
    script->Do([this] { ASSERT_TRUE(root.RemoveCard(L"Storage Card")); });
    Answer(F(4), &messages); // keep the card's content
    Answer(F(6), &messages);
    Answer(F(6), &messages);
    Run();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(Text(10054), messages[0]);
    EXPECT_EQ(Text(10202), messages.back());
    EXPECT_TRUE(Exists(L"\\Internal Disk\\FRF\\a.csv"));
    EXPECT_FALSE(Exists(L"\\Storage Card"));
}

// F(4) deletes. For one file, No keeps it and Yes deletes it, with the same question both times.
// <All> over files and folders first asks which kind: cancel (F(2)) deletes nothing, while files
// (F(3)) and then Yes deletes only files. Subfolders and the card's content are untouched.
TEST_F(QXFileMgrPageTest, DeleteOneEntryOrAllOfOneKind)
{
    Write(L"a.csv");
    Write(L"b.csv");
    ASSERT_TRUE(root.WriteFile(Str(kFolder) + L"\\sub\\c.csv", "x"));
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(root.WriteFile(L"\\Storage Card\\FRF\\card.csv", "x"));
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.csv", 3);

    script->Do([page] { page->Select(L"a"); });
    script->Key(F(4));
    Answer(F(4), &messages); // No
    script->Do([page] { page->Select(L"a"); });
    script->Key(F(4));
    Answer(F(3), &messages); // Yes
    // Folders and files: the kind question; cancel deletes nothing.
    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(4));
    Answer(F(2), &messages); // button 1: cancel
    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(4));
    Answer(F(3), &messages); // button 2: files
    Answer(F(3), &messages); // Yes
    Run();
    // Expected boxes in order: two single-file questions, two kind questions (one cancelled), and
    // one confirm for deleting all files.
    EXPECT_EQ((std::vector<std::string>{Text(10057), Text(10057), Text(10219), Text(10219), Text(10210)}), messages);
    EXPECT_FALSE(Exists(L"\\Internal Disk\\FRF\\a.csv"));
    EXPECT_FALSE(Exists(L"\\Internal Disk\\FRF\\b.csv"));
    EXPECT_TRUE(Exists(L"\\Internal Disk\\FRF\\sub\\c.csv"));
    // The storage entry is no part of "all".
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\card.csv"));
    // The card entry stays, and the sub folder is still listed after the files are deleted.
    EXPECT_EQ((std::vector<std::string>{"<All>", "Storage Card", "sub"}), page->Entries());

    // Folders only: no kind question.
    messages.clear();
    // With only folders left there is no kind question, just one confirm, which deletes sub with
    // its content.
    script->Do([page] { page->Select(L"<All>"); });
    script->Key(F(4));
    Answer(F(3), &messages);
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10211)}), messages);
    EXPECT_FALSE(Exists(L"\\Internal Disk\\FRF\\sub"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\FRF\\card.csv"));
    // Once nothing of the folder's own is left, <All> is gone and only the card entry remains.
    EXPECT_EQ((std::vector<std::string>{"Storage Card"}), page->Entries());
}

TEST_F(QXFileMgrPageTest, DataFilesAreThoseInTheSizeRange)
{
    Write(L"small.txt", 2048);
    Write(L"large.txt", 2049);
    TestFileMgr* page = Open(QXFileMgr::eModeOpen, L"*.txt", 0);
    // The lower bound is inclusive: with a range starting at 2048, files of 2048 and 2049 bytes
    // are both listed. RefreshList is needed for the new range to apply to a page that is already
    // open.
    page->SetDataFileSizeRange(2048, 0xFFFFFFFF);
    page->RefreshList();
    EXPECT_EQ((std::vector<std::string>{"small", "large"}), page->Entries());
}

TEST_F(QXFileMgrPageTest, LowSpaceQuestionGoesOnOnlyOnYes)
{
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 1000);
    // With 1000 free bytes, eAskToGoOn asks a question. Yes (F(3)) returns true and No (F(4))
    // returns false; each answer closes the box opened by the preceding Do.
    for (BYTE key : {F(3), F(4)}) {
        script->Do([key] {
            const bool bGoOn = QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eAskToGoOn, 0);
            EXPECT_EQ(key == F(3), bGoOn);
        });
        Answer(key, &messages);
    }
    // A question that cannot be shown (another one is open) does not go on.
    script->Do([] { QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eAskToGoOn, 0); });
    script->Do([] { EXPECT_FALSE(QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eAskToGoOn, 0)); });
    Answer(F(3), &messages);
    // eStopSilently returns false without a box, so it adds nothing to messages.
    script->Do([] { EXPECT_FALSE(QXFileMgr::CheckDiskSpaceOnMemory(0, QXFileMgr::eStopSilently, 0)); });
    // eReportAndStop shows a different box and returns false. This makes the fourth collected
    // text.
    script->Do([] { EXPECT_FALSE(QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eReportAndStop, 0)); });
    Answer(F(6), &messages);
    Run();
    EXPECT_EQ((std::vector<std::string>{Text(10255), Text(10255), Text(10255), Text(10254)}), messages);

    // Exactly the minimum plus the addition passes; a byte less does not.
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 0x200000 + 500);
    EXPECT_TRUE(QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eStopSilently, 500));
    EXPECT_FALSE(QXFileMgr::CheckDiskSpace(L"\\Internal Disk\\FRF\\", QXFileMgr::eStopSilently, 501));
}

TEST_F(QXFileMgrPageTest, ActionKeyLabelFollowsTheModeAndTheViewPicksTheImages)
{
    QXTest::LogCapture log;
    // Modes 0 to 2 each give the action key a different label id. Mode 7 is invalid: it logs and
    // leaves the label id 0.
    const std::pair<int, UINT> modes[] = {{0, 10212}, {1, 10213}, {2, 10214}, {7, 0}};
    for (const auto& [mode, label] : modes) {
        // View 0 is used only for mode 0, so the list style should be icons there and report style
        // for the others.
        TestFileMgr* page = Open(mode, L"*.csv", 0, Str(), mode == 0 ? 0 : 1);
        for (const QXDialog::KeyInfo& row : page->GetKeyInfoMap()) {
            if (row.nKeyID == QXFileMgr::eKeyAction) {
                EXPECT_EQ(label, row.nTextID) << "mode " << mode;
            }
        }
        const DWORD type = page->GetDlgItem(QXFileMgr::k_nListId)->GetStyle() & LVS_TYPEMASK;
        EXPECT_EQ(mode == 0 ? LVS_ICON : LVS_REPORT, type);
        // Each page is destroyed before the next one opens, so only one page exists at a time.
        page->DestroyWindow();
    }
    EXPECT_TRUE(log.Contains("Invalid m_eMode: 7"));
}
