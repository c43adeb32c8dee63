// The common settings: the 47 keys with their defaults as written to the settings file,
// enum labels, limits of the numeric settings and the legacy language item.

#include "QXCommonSetup.h"
#include "QXLibPlat.h"
#include "QXSetupManager.h"
#include "SettingsTestSupport.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <map>

namespace {

using SettingsTest::Fixture;
using SettingsTest::SettingsFixture;

using ItemMap = std::map<std::string, std::pair<std::string, std::string>>; // name -> (type word, text)

// Every setting as the defaults write it (on a model of type 3).
const ItemMap k_defaults = {
    {"batterytimeout", {"Integer", "0"}},     {"irda", {"Enum", "False"}},
    {"baudrate", {"Integer", "115200"}},      {"lasertacho", {"Enum", "False"}},
    {"unittype", {"Enum", "metric"}},         {"channelsetup", {"Enum", "copy to all"}},
    {"inputrange", {"Enum", "maximum"}},      {"speedmeas", {"Enum", "inactive"}},
    {"speedrefnum", {"Integer", "1"}},        {"speedrefdenom", {"Integer", "1"}},
    {"filterentry", {"Enum", "stepwise"}},    {"triggersetup", {"Enum", "fixed"}},
    {"fixedtriggerlevel", {"Float", "2"}},    {"triggerslope", {"Enum", "positive"}},
    {"activememory", {"Enum", "internal"}},   {"dateformat", {"Enum", "dd/mm/yyyy"}},
    {"icpmode", {"Enum", "automatic"}},       {"frequencyunits", {"Enum", "cpm"}},
    {"autostore", {"Enum", "False"}},         {"autostoretime", {"Integer", "5"}},
    {"autostorepercent", {"Integer", "30"}},  {"autoadvance", {"Enum", "False"}},
    {"autoadvancedithertime", {"Float", "0.5"}}, {"machinespeed", {"Enum", "auto"}},
    {"displayupdates", {"Enum", "single"}},   {"settlingdelay", {"Float", "5"}},
    {"yaxismode", {"Enum", "as database"}},   {"exceptionreport", {"Enum", "True"}},
    {"exceptionreboot", {"Enum", "True"}},    {"mpainaflashminsize", {"Integer", "3"}},
    {"dbaseadvance", {"Enum", "True"}},       {"routeicpmode", {"Enum", "as database"}},
    {"histcollectmode", {"Enum", "always append"}}, {"disableicpcheck", {"Enum", "False"}},
    {"sensorchangewarning", {"Enum", "False"}}, {"biascheck", {"Enum", "False"}},
    {"hierarchyinfo", {"Enum", "full"}},      {"routefont", {"Enum", "large"}},
    {"fillsignature", {"Enum", "False"}},     {"showgrid", {"Enum", "True"}},
    {"i2cdebug", {"Enum", "False"}},          {"translationdebug", {"Enum", "False"}},
    {"mpa view option", {"Enum", "first"}},   {"locale", {"Integer", "9"}},
    {"navigationmode", {"Enum", "standardnav"}}, {"headphonedisplaymode", {"Enum", "normal"}},
    {"offroutestrategy", {"Enum", "moduleoffroute"}},
};

// Maps the store's numeric item type to the type word the settings file uses, so items read from
// the store and from the file can sit in the same ItemMap and be compared directly. For example, 4
// gives "Enum" and 1 gives "Integer".
const char* TypeWord(int type)
{
    static const char* const k_words[] = {"None", "Integer", "Float", "String", "Enum"};
    // The range check sends negative or too-large types, such as -1 or 7, to "None" instead of
    // indexing past the five words.
    return type >= 0 && type <= 4 ? k_words[type] : "None";
}

// The platform singleton is reset both on construction and on destruction. A model type set by one
// test, such as SetModelType(6) below, therefore cannot change the defaults seen by the next test.
class QXCommonSetupTest : public SettingsFixture {
protected:
    QXCommonSetupTest() { QXLib::Plat::Instance()->Reset(); }
    ~QXCommonSetupTest() override { QXLib::Plat::Instance()->Reset(); }

    // This is the setup manager singleton that QXCommonSetup reads and writes. Tests call SetItem
    // on it to plant raw texts and types that the typed setters would never produce.
    static QXSetupManager* Store() { return QXSetupManager::Instance(); }

    // Parses the settings file on disk and collects every ITEM child of the root element into a
    // map from its Name attribute to its Type attribute and element text. A load failure is only a
    // nonfatal expectation, so the test goes on with an empty map, and the later map comparison
    // then fails as well.
    ItemMap FileItems() const
    {
        pugi::xml_document doc;
        const std::string text = ReadSetupFile();
        EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
        ItemMap items;
        // Only elements named ITEM are collected. A repeated Name keeps the last one read.
        for (pugi::xml_node item : doc.document_element().children("ITEM"))
            items[item.attribute("Name").value()] = {item.attribute("Type").value(), item.child_value()};
        return items;
    }

    // Only the names of the given map are looked up, so the result has exactly the same keys.
    // Comparing the two maps then checks the type word and text of just those items.
    static ItemMap StoreItems(const ItemMap& names)
    {
        ItemMap items;
        for (const auto& [name, unused] : names) {
            const QXLib::Str key = QXLib::Str::FromUtf8(name);
            items[name] = {TypeWord(Store()->GetItemType(key)), Store()->GetItemValue(key).ToUtf8()};
        }
        return items;
    }

    // Converts the stored text to UTF-8 so it can be compared with narrow string literals.
    static std::string Text(const wchar_t* key) { return Store()->GetItemValue(key).ToUtf8(); }
};

// Runs two passes, one with no file and one with a file cut off inside its first ITEM tag that
// cannot parse. In both passes, constructing QXCommonSetup must write every default into the store
// and save all of them to the file.
TEST_F(QXCommonSetupTest, WithoutAUsableFileEveryDefaultIsWrittenAndSaved)
{
    // The nullptr entry stands for "no file". The cast gives both entries the same type so the
    // braced list can deduce const char*.
    for (const char* content : {static_cast<const char*>(nullptr), "<SETUP><ITEM Name=\"unittype\""}) {
        // Resetting the singletons makes each pass start with an empty store rather than the items
        // left by the previous pass.
        QXLib::SingletonManager::Instance()->Reset();
        // Removing the file first means the corrupt pass sees only the content written below.
        std::filesystem::remove(m_root.HostPath(SettingsTest::k_szSetupFile));
        if (content) {
            ASSERT_TRUE(WriteSetupFile(content));
        }
        // A local object is used rather than Instance(), because the constructor is what loads the
        // file or writes the defaults.
        QXCommonSetup setup;
        // The whole map is compared, so a missing, extra, mistyped or changed item fails. The
        // streamed text names the pass that failed.
        EXPECT_EQ(k_defaults, FileItems()) << (content ? "corrupt file" : "no file");
        EXPECT_EQ(k_defaults, StoreItems(k_defaults)) << (content ? "corrupt file" : "no file");
    }

    // Other models start without the dither time.
    QXLib::SingletonManager::Instance()->Reset();
    std::filesystem::remove(m_root.HostPath(SettingsTest::k_szSetupFile));
    // The model type is set after the file is removed and before construction, since the defaults
    // depend on it. Here the dither time starts at "0", where k_defaults (model type 3) has "0.5".
    QXLib::Plat::Instance()->SetModelType(6);
    QXCommonSetup setup;
    // The mixed-case key finds the item that the file writes in lower case.
    EXPECT_EQ("0", Text(L"AutoAdvanceDitherTime"));
}

TEST_F(QXCommonSetupTest, ALoadableFileIsKeptAsItIs)
{
    // Fixture reads a prepared settings file. It is written to disk before Instance() is first
    // called, so construction loads it instead of writing defaults.
    const std::string original = Fixture("QXSetup.xml");
    ASSERT_TRUE(WriteSetupFile(original));
    QXCommonSetup* setup = QXCommonSetup::Instance();
    EXPECT_EQ(QXCommonSetup::eEnglish, setup->GetUnitType());
    EXPECT_EQ(QXCommonSetup::eIcpOff, setup->GetIcpMode());
    EXPECT_DOUBLE_EQ(2.5, setup->GetSettlingDelay());
    // A missing setting is given its getter's default in memory only.
    EXPECT_EQ(QXCommonSetup::eMemoryInternal, setup->GetActiveMemory());
    EXPECT_EQ("internal", Text(L"ActiveMemory"));
    // A byte-for-byte comparison proves that loading the file did not save it again.
    EXPECT_EQ(original, ReadSetupFile());
}

TEST_F(QXCommonSetupTest, EnumSettersStoreLowerCaseLabelsThatGettersReadBack)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    setup->SetUnitType(QXCommonSetup::eEnglish);
    setup->SetChannelSetup(QXCommonSetup::eIndependent);
    setup->SetSpeedMeas(QXCommonSetup::eSpeedMeasHz);
    setup->SetFilterEntry(QXCommonSetup::eFilterFreeEntry);
    setup->SetTriggerSetup(QXCommonSetup::eTriggerAutomatic);
    setup->SetTriggerSlope(QXCommonSetup::eSlopeNegative);
    setup->SetActiveMemory(QXCommonSetup::eMemorySDCard);
    setup->SetDateFormat(QXCommonSetup::eDateYYYYMMDD);
    setup->SetIcpMode(QXCommonSetup::eIcpOn);
    setup->SetHeadphoneDisplayMode(QXCommonSetup::eHeadphoneNoDisplay);
    setup->SetInputRange(QXCommonSetup::eEUUserSpecified);
    setup->SetYAxisMode(QXCommonSetup::eYAxisLogDB);
    setup->SetMpaViewOption(QXCommonSetup::eMpaViewAll);
    setup->SetHierarchyInfo(QXCommonSetup::eHierInfoSummary);
    setup->SetRouteFont(QXCommonSetup::eRouteFontSmall);
    setup->SetOffrouteStrategy(QXCommonSetup::eLegacyOffroute);

    // The labels keep their spaces and hyphens, and one key itself contains spaces ("mpa view
    // option").
    const ItemMap expected = {
        {"unittype", {"Enum", "english"}},          {"channelsetup", {"Enum", "independent"}},
        {"speedmeas", {"Enum", "hz"}},              {"filterentry", {"Enum", "free entry"}},
        {"triggersetup", {"Enum", "automatic"}},    {"triggerslope", {"Enum", "negative"}},
        {"activememory", {"Enum", "sd card"}},      {"dateformat", {"Enum", "yyyy/mm/dd"}},
        {"icpmode", {"Enum", "on"}},                {"headphonedisplaymode", {"Enum", "nodisplay"}},
        {"inputrange", {"Enum", "eu user-specified"}}, {"yaxismode", {"Enum", "log db"}},
        {"mpa view option", {"Enum", "all"}},       {"hierarchyinfo", {"Enum", "summary"}},
        {"routefont", {"Enum", "small"}},           {"offroutestrategy", {"Enum", "legacyoffroute"}},
    };
    // Only these 16 names are compared. Each must now hold its label with type Enum.
    EXPECT_EQ(expected, StoreItems(expected));

    // The log is captured only around the getters, so the error count below measures whether each
    // stored label was found in its table.
    QXTest::LogCapture log;
    EXPECT_EQ(QXCommonSetup::eEnglish, setup->GetUnitType());
    EXPECT_EQ(QXCommonSetup::eIndependent, setup->GetChannelSetup());
    EXPECT_EQ(QXCommonSetup::eSpeedMeasHz, setup->GetSpeedMeas());
    EXPECT_EQ(QXCommonSetup::eFilterFreeEntry, setup->GetFilterEntry());
    EXPECT_EQ(QXCommonSetup::eTriggerAutomatic, setup->GetTriggerSetup());
    EXPECT_EQ(QXCommonSetup::eSlopeNegative, setup->GetTriggerSlope());
    EXPECT_EQ(QXCommonSetup::eMemorySDCard, setup->GetActiveMemory());
    EXPECT_EQ(QXCommonSetup::eDateYYYYMMDD, setup->GetDateFormat());
    EXPECT_EQ(QXCommonSetup::eIcpOn, setup->GetIcpMode());
    EXPECT_EQ(QXCommonSetup::eHeadphoneNoDisplay, setup->GetHeadphoneDisplayMode());
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(QXCommonSetupTest, StoredTextsAreReadByLabel)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    // Each case plants a raw text and names the enum value the getter should return for it.
    struct Case {
        const wchar_t* text;
        QXCommonSetup::IcpMode expected;
    };
    // "On" is tried before "Of"; neither name covers the other.
    for (const Case& c : {Case{L"off", QXCommonSetup::eIcpOff}, Case{L"on", QXCommonSetup::eIcpOn},
                          Case{L"automatic", QXCommonSetup::eIcpAutomatic}, Case{L"Off", QXCommonSetup::eIcpAutomatic},
                          Case{L"of", QXCommonSetup::eIcpAutomatic}, Case{L"offx", QXCommonSetup::eIcpAutomatic}}) {
        // Writing straight to the store bypasses SetIcpMode, so the getter must match whatever
        // text is found there. Matching is exact and case-sensitive: "Off", "of" and "offx" all
        // fall back to value 0, which for IcpMode is eIcpAutomatic.
        Store()->SetItem(L"IcpMode", c.text, QXSetupManager::eTypeEnum);
        // The streamed text names the failing case.
        EXPECT_EQ(c.expected, setup->GetIcpMode()) << QXLib::Str(c.text).ToUtf8();
    }
    // A bare short name or a label with more after it is not a label: 0, and the text stays.
    for (const wchar_t* text : {L"eng", L"englishx"}) {
        // eMetric is the UnitType value 0 that an unmatched text falls back to.
        Store()->SetItem(L"UnitType", text, QXSetupManager::eTypeEnum);
        EXPECT_EQ(QXCommonSetup::eMetric, setup->GetUnitType());
        // The getter leaves the unmatched text in the store; it does not overwrite it with the
        // fallback's label.
        EXPECT_EQ(QXLib::Str(text).ToUtf8(), Text(L"UnitType"));
    }
    // A label containing slashes is matched whole, giving the MMDDYYYY value rather than the
    // default.
    Store()->SetItem(L"DateFormat", L"mm/dd/yyyy", QXSetupManager::eTypeEnum);
    EXPECT_EQ(QXCommonSetup::eDateMMDDYYYY, setup->GetDateFormat());
}

TEST_F(QXCommonSetupTest, EnumSetterOutsideTheTableWritesValueZero)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    // Storing "off" first means that the later "automatic" can only come from the write made for
    // the bad value.
    setup->SetIcpMode(QXCommonSetup::eIcpOff);
    QXTest::LogCapture log;
    // 5 is not in the IcpMode label table. Both errors are logged, and the label of value 0 is
    // written in its place.
    setup->SetIcpMode(static_cast<QXCommonSetup::IcpMode>(5));
    EXPECT_TRUE(log.Contains("Enum value 5 not found"));
    EXPECT_TRUE(log.Contains("Cannot set enum to 5"));
    EXPECT_EQ("automatic", Text(L"IcpMode"));
}

TEST_F(QXCommonSetupTest, SpeedRefIsLimited)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    QXTest::LogCapture log;
    // Both arguments are out of range and each is logged. The denominator is clamped to its upper
    // end, 5000 becoming 1000, and the numerator ends at "1".
    setup->SetSpeedRef(0, 5000);
    EXPECT_TRUE(log.Contains("Invalid numerator value 0"));
    EXPECT_TRUE(log.Contains("Invalid denominator value 5000"));
    EXPECT_EQ("1", Text(L"SpeedRefNum"));
    EXPECT_EQ("1000", Text(L"SpeedRefDenom"));
    // Clearing the log lets the next error count cover only the second call.
    log.Clear();
    // 1000 and 1 are the ends of the accepted range for numerator and denominator, so no error is
    // logged and both are stored as given.
    setup->SetSpeedRef(1000, 1);
    EXPECT_EQ(0, log.CountErrors());
    EXPECT_EQ("1000", Text(L"SpeedRefNum"));
    EXPECT_EQ("1", Text(L"SpeedRefDenom"));
}

TEST_F(QXCommonSetupTest, DelaysAreLimitedAndNonNumbersGiveTheDefault)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* stored;
    };
    // Each setter clamps to 0..20: -3 becomes "0", 25 becomes "20", and 20 and 19.5 are kept. NaN
    // and infinity give the setting's default.
    for (const Case& c : {Case{-3.0, "0"}, Case{20.0, "20"}, Case{19.5, "19.5"}, Case{25.0, "20"}, Case{nan, "5"},
                          Case{inf, "5"}}) {
        setup->SetSettlingDelay(c.value);
        EXPECT_EQ(c.stored, Text(L"SettlingDelay")) << c.value;
        setup->SetAutoAdvanceDitherTime(c.value);
        // Only the defaults differ between the two settings: 5 for the settling delay and 0.5 for
        // the dither time. An expected "5" is therefore read as "0.5" for the dither time.
        EXPECT_EQ(std::string(c.stored) == "5" ? "0.5" : c.stored, Text(L"AutoAdvanceDitherTime")) << c.value;
    }

    struct Read {
        const wchar_t* text;
        double settling;
        double trigger;
    };
    // Getters clamp raw stored texts as well. The settling delay is limited to 0..20 and the fixed
    // trigger level to -25..25, so "30" gives 20 and 25 and "-40" gives 0 and -25. Texts that are
    // not finite numbers give the defaults, 5 and 2.
    for (const Read& r : {Read{L"30", 20.0, 25.0}, Read{L"-40", 0.0, -25.0}, Read{L"-25", 0.0, -25.0},
                          Read{L"3.5", 3.5, 3.5}, Read{L"nan", 5.0, 2.0}, Read{L"-inf", 5.0, 2.0}}) {
        Store()->SetItem(L"SettlingDelay", r.text, QXSetupManager::eTypeFloat);
        Store()->SetItem(L"FixedTriggerLevel", r.text, QXSetupManager::eTypeFloat);
        EXPECT_DOUBLE_EQ(r.settling, setup->GetSettlingDelay()) << QXLib::Str(r.text).ToUtf8();
        EXPECT_DOUBLE_EQ(r.trigger, setup->GetFixedTriggerLevel()) << QXLib::Str(r.text).ToUtf8();
    }
    // An item with no type and empty text reads as missing, so the getter returns the same 2.0 as
    // GetDefaultFixedTriggerLevel.
    Store()->SetItem(L"FixedTriggerLevel", L"", QXSetupManager::eTypeNone);
    EXPECT_DOUBLE_EQ(2.0, setup->GetFixedTriggerLevel());
    EXPECT_DOUBLE_EQ(2.0, setup->GetDefaultFixedTriggerLevel());
}

TEST_F(QXCommonSetupTest, LocaleMigratesTheLegacyLanguageItem)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    struct Case {
        const wchar_t* locale;     // null: missing
        const wchar_t* languageId; // null: missing
        int expected;
        const char* storedLocale;
    };
    // A Locale item present is used as it stands. Otherwise Language ID is mapped to a locale,
    // which is then stored under Locale (1033 gives 9, 1028 gives 50, 1031 gives 7). With neither
    // item, or the id 0, the getter returns 9 but the store holds "65535".
    const Case cases[] = {
        {L"7", nullptr, 7, "7"},           {nullptr, L"1033", 9, "9"},  {nullptr, L"1028", 50, "50"},
        {nullptr, L"1031", 7, "7"},        {nullptr, nullptr, 9, "65535"}, {nullptr, L"0", 9, "65535"},
    };
    for (const Case& c : cases) {
        // Type 0 with empty text stands for a missing item. Both items are written on every pass,
        // so a case never inherits the previous case's items or the Locale stored by its
        // migration.
        Store()->SetItem(L"Locale", c.locale ? c.locale : L"", c.locale ? QXSetupManager::eTypeInteger : 0);
        Store()->SetItem(L"Language ID", c.languageId ? c.languageId : L"",
                         c.languageId ? QXSetupManager::eTypeInteger : 0);
        // The streamed number identifies the case that failed.
        EXPECT_EQ(c.expected, setup->GetLocale()) << c.expected;
        EXPECT_EQ(c.storedLocale, Text(L"Locale")) << c.expected;
    }
    // The default locale is the same 9 that the getter falls back to.
    EXPECT_EQ(9, setup->GetDefaultLocale());
}

TEST_F(QXCommonSetupTest, TranslationDebugIsABoolean)
{
    QXCommonSetup* setup = QXCommonSetup::Instance();
    // With the default "False" the flag reads false.
    EXPECT_FALSE(setup->GetTranslationDebug());
    Store()->SetBool(L"TranslationDebug", true);
    EXPECT_TRUE(setup->GetTranslationDebug());
    // A text that is not a boolean label reads as false rather than keeping the true that was set
    // before.
    Store()->SetItem(L"TranslationDebug", L"perhaps", QXSetupManager::eTypeEnum);
    EXPECT_FALSE(setup->GetTranslationDebug());
}

} // namespace

namespace {

TEST_F(QXCommonSetupTest, FallbackInstanceWhenRegistrationFails)
{
    // With singleton registration failing, Instance() has to fall back to static objects for both
    // the setup and its store.
    QXLib::SingletonManager::Instance()->FailRegistrations(true);
    QXTest::LogCapture log;
    QXCommonSetup* setup = QXCommonSetup::Instance();
    // Two calls must return the same fallback object, so settings made through one are seen
    // through the other.
    EXPECT_EQ(setup, QXCommonSetup::Instance());
    EXPECT_TRUE(log.Contains("Using fallback static QXCommonSetup instance"));
    EXPECT_TRUE(log.Contains("Using fallback static QXSetupManager instance"));
    setup->SetIcpMode(QXCommonSetup::eIcpOn);
    EXPECT_EQ(QXCommonSetup::eIcpOn, QXCommonSetup::Instance()->GetIcpMode());
    // The fallback store still saves the settings file.
    EXPECT_TRUE(SetupFileExists());
    // Registrations are turned back on at the end. The EXPECTs above are nonfatal, so this line is
    // always reached and later tests register normally.
    QXLib::SingletonManager::Instance()->FailRegistrations(false);
}

} // namespace
