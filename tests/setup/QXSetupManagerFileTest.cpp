// The settings file: loading a device file, a missing, empty, corrupt or read-only file, and
// saving without ever losing the file already there.

#include "QXSetupManager.h"
#include "SettingsTestSupport.h"

#include <pugixml.hpp>

#include <map>
#include <sys/stat.h>

namespace {

using SettingsTest::Fixture;
using SettingsTest::SettingsFixture;

// ExpectItem checks the stored text and the type code of one item, streaming the name so a failure
// says which item.
class QXSetupManagerFileTest : public SettingsFixture {
protected:
    void ExpectItem(const wchar_t* name, const wchar_t* value, int type)
    {
        EXPECT_EQ(QXLib::Str(value), m_store.GetItemValue(name)) << QXLib::Str(name).ToUtf8();
        EXPECT_EQ(type, m_store.GetItemType(name)) << QXLib::Str(name).ToUtf8();
    }

    // name -> (Type attribute, body) of the ITEMs of the file on disk.
    std::map<std::string, std::pair<std::string, std::string>> FileItems() const
    {
        pugi::xml_document doc;
        const std::string text = ReadSetupFile();
        // parse_ws_pcdata_single keeps a body made only of blanks, so leading and trailing blanks
        // written by Save can be checked.
        EXPECT_TRUE(doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single));
        EXPECT_STREQ("SETUP", doc.document_element().name());
        std::map<std::string, std::pair<std::string, std::string>> items;
        // Every child of SETUP must be an ITEM; items are keyed by their Name attribute, and a
        // later duplicate would overwrite an earlier one.
        for (pugi::xml_node item : doc.document_element().children()) {
            EXPECT_STREQ("ITEM", item.name());
            items[item.attribute("Name").value()] = {item.attribute("Type").value(), item.child_value()};
        }
        return items;
    }

    QXSetupManager m_store;
};

TEST_F(QXSetupManagerFileTest, LoadsADeviceFile)
{
    ASSERT_TRUE(WriteSetupFile(Fixture("QXSetup.xml")));
    QXTest::LogCapture log;
    // An item without a label only logs a message; the load still succeeds.
    ASSERT_TRUE(m_store.Load());
    EXPECT_TRUE(log.Contains("SetupItem has no label"));

    ExpectItem(L"UnitType", L"english", QXSetupManager::eTypeEnum);
    ExpectItem(L"baudrate", L"115200", QXSetupManager::eTypeInteger);
    EXPECT_DOUBLE_EQ(2.5, m_store.GetFloat(L"SettlingDelay", 5.0));
    ExpectItem(L"showgrid", L"True", QXSetupManager::eTypeEnum);
    ExpectItem(L"icpmode", L"off", QXSetupManager::eTypeEnum);
    ExpectItem(L"jobname", L"Pump <2> & fan", QXSetupManager::eTypeString); // trimmed when read
    ExpectItem(L"oldflag", L"True", QXSetupManager::eTypeNone);             // "Bool" is no type word
    ExpectItem(L"untyped", L"12", QXSetupManager::eTypeNone);
    ExpectItem(L"nothing", L"x", QXSetupManager::eTypeNone);
    ExpectItem(L"?", L"3", QXSetupManager::eTypeInteger);
    ExpectItem(L"locale", L"10", QXSetupManager::eTypeInteger); // the later of two wins
}

TEST_F(QXSetupManagerFileTest, SaveWritesOneItemPerSetting)
{
    // Names are written lower case, the Float text uses the store's format, and the unknown type
    // code 7 is written as "None".
    m_store.SetItem(L"UnitType", L"english", QXSetupManager::eTypeEnum);
    m_store.SetInt(L"BaudRate", 115200);
    m_store.SetFloat(L"Delay", 0.5);
    m_store.SetItem(L"Job", L"  a<b & \"c\"  ", QXSetupManager::eTypeString);
    m_store.SetItem(L"Odd", L"v", 7);
    ASSERT_TRUE(m_store.Save());

    const auto items = FileItems();
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"unittype", {"Enum", "english"}}, {"baudrate", {"Integer", "115200"}}, {"delay", {"Float", "0.5"}},
        {"job", {"String", "  a<b & \"c\"  "}}, {"odd", {"None", "v"}},
    };
    EXPECT_EQ(expected, items);

    // What was saved comes back; the unknown type code as 0.
    QXSetupManager other;
    ASSERT_TRUE(other.Load());
    // The blanks saved around the Job text are trimmed when it is read back.
    EXPECT_EQ(QXLib::Str(L"a<b & \"c\""), other.GetItemValue(L"job"));
    EXPECT_EQ(QXSetupManager::eTypeString, other.GetItemType(L"job"));
    EXPECT_EQ(115200, other.GetInt(L"baudrate", 0));
    EXPECT_EQ(QXLib::Str(L"english"), other.GetItemValue(L"unittype"));
    EXPECT_EQ(QXSetupManager::eTypeNone, other.GetItemType(L"odd"));
}

TEST_F(QXSetupManagerFileTest, UnreadableFilesFailTheLoadWithoutTouchingTheFile)
{
    struct Case {
        const char* what;
        std::string content;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", Fixture("QXSetupTruncated.xml"), "Error 0x6 opening / reading XML setup file"},
        {"not XML", "\x01\x02garbage<<", "Error 0x6 opening / reading XML setup file"},
        {"empty", "", "No tag found in XML file"},
        {"unknown root", "<OTHER><ITEM Name=\"a\" Type=\"Integer\">1</ITEM></OTHER>", "parsing root node"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteSetupFile(c.content));
        QXSetupManager store;
        QXTest::LogCapture log;
        // Each unreadable file makes Reload fail, logs at least one error, leaves the store
        // without the file's items and leaves the file bytes unchanged.
        EXPECT_FALSE(store.Reload()) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_GE(log.CountErrors(), 1) << c.what;
        EXPECT_EQ(0, store.GetItemType(L"unittype")) << c.what;
        EXPECT_EQ(0, store.GetItemType(L"a")) << c.what;
        EXPECT_EQ(c.content, ReadSetupFile()) << c.what;
    }
}

TEST_F(QXSetupManagerFileTest, MissingFileLeavesTheStoreWorkingInMemory)
{
    QXTest::LogCapture log;
    // A missing file fails Load but logs no error, and the store still takes settings in memory.
    EXPECT_FALSE(m_store.Load());
    EXPECT_TRUE(log.Contains("Setup file not present"));
    EXPECT_EQ(0, log.CountErrors());
    m_store.SetInt(L"Later", 4);
    EXPECT_EQ(4, m_store.GetInt(L"Later", 0));
    EXPECT_FALSE(SetupFileExists());

    // Save creates the file, and a second store reads the value without an explicit Load.
    ASSERT_TRUE(m_store.Save());
    QXSetupManager other;
    EXPECT_EQ(4, other.GetInt(L"Later", 0));
}

TEST_F(QXSetupManagerFileTest, ReadOnlyFileLoadsButIsNeverReplaced)
{
    const std::string original = Fixture("QXSetup.xml");
    ASSERT_TRUE(WriteSetupFile(original));
    // Makes the settings file read-only on the host so that Save cannot replace it.
    ASSERT_EQ(0, ::chmod(m_root.HostPath(SettingsTest::k_szSetupFile).c_str(), 0444));

    ASSERT_TRUE(m_store.Load());
    m_store.SetInt(L"BaudRate", 9600);
    QXTest::LogCapture log;
    // Save fails and logs, but the file keeps its old content and memory keeps the new value.
    EXPECT_FALSE(m_store.Save());
    EXPECT_TRUE(log.Contains("opening / writing XML setup file"));
    EXPECT_EQ(original, ReadSetupFile());
    EXPECT_EQ(9600, m_store.GetInt(L"BaudRate", 0)); // memory keeps the change
}

TEST_F(QXSetupManagerFileTest, FailedSaveLeavesNoPartialFile)
{
    m_store.SetInt(L"BaudRate", 9600);
    const auto folder = m_root.HostPath(L"\\Internal Disk\\System");
    const auto host = m_root.HostPath(SettingsTest::k_szSetupFile);
    // A folder where the file should go makes Save fail; once it is removed the System folder is
    // empty, so no temporary file was left.
    std::filesystem::create_directory(host); // a folder in the file's place
    EXPECT_FALSE(m_store.Save());
    std::filesystem::remove(host);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    std::filesystem::remove_all(folder);
    // With the whole folder gone Save fails too, and the in-memory value survives.
    EXPECT_FALSE(m_store.Save());
    EXPECT_EQ(9600, m_store.GetInt(L"BaudRate", 0));
}

} // namespace
