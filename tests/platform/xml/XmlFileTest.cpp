// XML files on device paths: round trip of text, reading errors, and writes that never
// damage the file they replace.

#include "TestSupport.h"
#include "XmlElement.h"
#include "XmlFile.h"
#include "XmlNodeFactory.h"
#include "XmlSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// SetUp writes keep.txt into the same folder so the folder exists and every listing has a fixed
// entry to compare against.
const wchar_t* const k_szPath = L"\\Internal Disk\\System\\test.xml";

class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\System\\keep.txt", "x")); }

    // Registers element prototypes on `file` for the tags the tests use.
    static void RegisterPrototypes(XmlFile& file)
    {
        // The factory keeps prototypes globally and these refer to this test's file, so every test
        // that registers them must unregister them again.
        XmlNodeFactory::Instance()->RegisterPrototype(L"ROOT", new XmlSet(nullptr, file));
        XmlNodeFactory::Instance()->RegisterPrototype(L"V", new XmlElement(nullptr, file));
    }
    static void UnregisterPrototypes()
    {
        // Registering null removes the prototype for that tag.
        XmlNodeFactory::Instance()->RegisterPrototype(L"ROOT", nullptr);
        XmlNodeFactory::Instance()->RegisterPrototype(L"V", nullptr);
    }

    // Writes a ROOT set holding one V element per text, each text as attribute and body.
    bool WriteTexts(const std::vector<std::wstring>& texts)
    {
        XmlFile file(k_szPath);
        XmlSet root(nullptr, file);
        root.SetTag(L"ROOT");
        for (const auto& text : texts) {
            // Each element gets root as parent and is handed to Add, after which the set holds it.
            auto* v = new XmlElement(&root, file);
            v->SetTag(L"V");
            v->SetAttribute(L"a", text.c_str());
            v->SetBody(text.c_str());
            EXPECT_TRUE(root.Add(v));
        }
        // Writing takes three calls in this order: StartWrite, the tree's Write, then FinishWrite,
        // which puts the result in place. The first failure stops the chain.
        return file.StartWrite() && root.Write() && file.FinishWrite();
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        // Lists the host folder behind the device path, sorted so results do not depend on
        // directory order. A leftover temporary file from a write would show up here.
        for (const auto& e : std::filesystem::directory_iterator(m_root.HostPath(L"\\Internal Disk\\System")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QXTest::TempDeviceRoot m_root;
};

TEST_F(XmlFileTest, TextsSurviveWriteAndRead)
{
    // The texts cover markup characters, quotes, leading and trailing blanks, whitespace-only and
    // empty text, CR and LF, non-ASCII characters, and text resembling a CDATA end or an entity.
    // Each must come back unchanged as both attribute and body.
    const std::vector<std::wstring> texts = {
        L"plain", L"  blanks around  ", L"   ", L"", L"a<b & c>d \"q\" 'a'", L"tab\tline\nbreak", L"cr\r\nlf\r", L"\u00fc\u00df \u20ac",
        L"]]> &amp;",
    };
    ASSERT_TRUE(WriteTexts(texts));

    XmlFile file(k_szPath);
    RegisterPrototypes(file);
    QXLib::Str tag;
    // SeekNextTag returns 1 when it finds a tag and puts its name in tag.
    ASSERT_EQ(1, file.SeekNextTag(tag));
    EXPECT_EQ(QXLib::Str(L"ROOT"), tag);
    // The factory clones the ROOT prototype. Its Parse reads the children from the position just
    // found and clones V for each.
    std::unique_ptr<XmlNode> root(XmlNodeFactory::Instance()->CreateNode(tag, nullptr));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->Parse());
    // Removed before the checks, since a failing ASSERT below would return early and leave them
    // registered.
    UnregisterPrototypes();

    ASSERT_EQ(static_cast<int>(texts.size()), root->GetNumChildren());
    for (int i = 0; i < root->GetNumChildren(); ++i) {
        const auto* v = dynamic_cast<const XmlElement*>(root->GetChild(i));
        ASSERT_NE(nullptr, v);
        QXLib::Str attribute;
        ASSERT_TRUE(v->GetAttribute(L"a", attribute));
        EXPECT_EQ(texts[i], attribute.W()) << "attribute " << i;
        EXPECT_EQ(texts[i], v->GetBody().W()) << "body " << i;
    }
}

TEST_F(XmlFileTest, SeekNextTagWalksDocumentOrderAndSkipsReadSubtrees)
{
    // The declaration and the comment are skipped, and self-closing C and D count like any other
    // tag.
    ASSERT_TRUE(m_root.WriteFile(k_szPath, "<?xml version=\"1.0\"?><!-- c --><A><B><C/></B><D/></A>"));
    XmlFile file(k_szPath);
    QXLib::Str tag;
    std::wstring order;
    while (file.SeekNextTag(tag) == 1)
        order += tag.W();
    EXPECT_EQ(L"ABCD", order);

    // After B's children were read, the next tag is D.
    XmlFile again(k_szPath);
    ASSERT_EQ(1, again.SeekNextTag(tag));
    ASSERT_EQ(1, again.SeekNextTag(tag));
    ASSERT_EQ(QXLib::Str(L"B"), tag);
    // NextChild is called until it stops returning 1, and LeaveChildren must follow to step back
    // out of B.
    ASSERT_TRUE(again.EnterChildren());
    while (again.NextChild(tag) == 1) {
    }
    again.LeaveChildren();
    ASSERT_EQ(1, again.SeekNextTag(tag));
    EXPECT_EQ(QXLib::Str(L"D"), tag);
}

// depth elements, each inside the one before.
std::string Nested(int depth)
{
    // Builds the text only; 100000 levels make 700000 characters.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<S>";
    for (int i = 0; i < depth; ++i)
        text += "</S>";
    return text;
}

TEST_F(XmlFileTest, ReadingReportsMissingEmptyAndMalformedFiles)
{
    // Nesting far past any settings file is refused before a recursive parse sees it.
    const std::string deep = Nested(100000);
    // 32 levels still read normally.
    const std::string shallow = Nested(32);
    struct Case {
        const char* content; // null: no file
        int status;
        int cause;
    };
    // Status is -1 for an error, 0 for no tag and 1 for a tag found, and an empty or blank file is
    // not an error. The malformed cases are an unclosed element, an unterminated attribute value
    // and a mismatched end tag. They fail on the first SeekNextTag, before any tag is returned.
    const Case cases[] = {
        {nullptr, -1, XmlFile::eFileNotFound},
        {"", 0, XmlFile::eNone},
        {"   \n", 0, XmlFile::eNone},
        {"<SETUP><ITEM Name=\"a\">1</ITEM>", -1, XmlFile::eInvalidFile},
        {"<SETUP><ITEM Name=\"a>1</ITEM></SETUP>", -1, XmlFile::eInvalidFile},
        {"<SETUP></ITEM></SETUP>", -1, XmlFile::eInvalidFile},
        {deep.c_str(), -1, XmlFile::eInvalidFile},
        {shallow.c_str(), 1, XmlFile::eNone},
    };
    for (const Case& c : cases) {
        // Removing the file first makes each case start from its own content, or from no file.
        std::filesystem::remove(m_root.HostPath(k_szPath));
        if (c.content) {
            ASSERT_TRUE(m_root.WriteFile(k_szPath, c.content));
        }
        XmlFile file(k_szPath);
        QXLib::Str tag;
        EXPECT_EQ(c.status, file.SeekNextTag(tag)) << (c.content ? c.content : "(missing)");
        EXPECT_EQ(c.cause, file.GetCause()) << (c.content ? c.content : "(missing)");
    }
}

TEST_F(XmlFileTest, ReadOnlyTargetIsRefusedAndKept)
{
    ASSERT_TRUE(m_root.WriteFile(k_szPath, "<OLD/>"));
    const auto host = m_root.HostPath(k_szPath);
    // Read-only for everyone: the write must fail without touching the old content or leaving a
    // temporary file beside it.
    ASSERT_EQ(0, ::chmod(host.c_str(), 0444));

    EXPECT_FALSE(WriteTexts({L"new"}));
    EXPECT_EQ("<OLD/>", m_root.ReadFile(k_szPath));
    EXPECT_EQ((std::vector<std::string>{"keep.txt", "test.xml"}), FolderEntries());
}

TEST_F(XmlFileTest, FailedWriteLeavesNoTraceAndSuccessReplacesWhole)
{
    // A folder in the target's place cannot be replaced.
    std::filesystem::create_directories(m_root.HostPath(k_szPath));
    EXPECT_FALSE(WriteTexts({L"x"}));
    // The folder is removed so the listing shows whether the failed write left anything else
    // behind.
    std::filesystem::remove(m_root.HostPath(k_szPath));
    EXPECT_EQ((std::vector<std::string>{"keep.txt"}), FolderEntries());

    // A missing folder fails the write.
    XmlFile nowhere(L"\\Internal Disk\\Missing\\test.xml");
    XmlElement e(nullptr, nowhere);
    e.SetTag(L"E");
    // StartWrite and Write succeed without the folder, so the failure only appears at FinishWrite,
    // which also sets a cause.
    ASSERT_TRUE(nowhere.StartWrite());
    ASSERT_TRUE(e.Write());
    EXPECT_FALSE(nowhere.FinishWrite());
    EXPECT_NE(XmlFile::eNone, nowhere.GetCause());

    // A longer old file is replaced, not overwritten in place.
    ASSERT_TRUE(m_root.WriteFile(k_szPath, std::string(10000, ' ') + "<OLD/>"));
    ASSERT_TRUE(WriteTexts({L"new"}));
    const std::string written = m_root.ReadFile(k_szPath);
    EXPECT_EQ(std::string::npos, written.find("OLD"));
    EXPECT_NE(std::string::npos, written.find("new"));
    EXPECT_EQ((std::vector<std::string>{"keep.txt", "test.xml"}), FolderEntries());
}

TEST_F(XmlFileTest, UnbalancedOrUnstartedWritesFail)
{
    XmlFile file(k_szPath);
    // Writes need StartWrite first, at least one element, and every BeginElement matched by an
    // EndElement before FinishWrite. After a finished write EndElement fails.
    EXPECT_FALSE(file.BeginElement(L"A")); // no StartWrite
    ASSERT_TRUE(file.StartWrite());
    EXPECT_FALSE(file.FinishWrite()); // nothing written
    ASSERT_TRUE(file.BeginElement(L"A"));
    EXPECT_FALSE(file.FinishWrite()); // A still open
    ASSERT_TRUE(file.EndElement());
    EXPECT_TRUE(file.FinishWrite());
    EXPECT_FALSE(file.EndElement());
}

} // namespace
