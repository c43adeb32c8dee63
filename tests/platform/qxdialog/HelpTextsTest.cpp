// Every help topic the two programs can show has an English help text with something in it:
// the topics named by resource strings (the FRF pages' and file modes', the acceptance-check
// pages') and the ones the pages name directly, and the framework's own file-manager topic.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QXLibStr.h"
#include "ResourceText.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The topic names that the strings of a program part give to the ids.
std::vector<std::string> TopicsOf(const char* part, std::initializer_list<unsigned> ids)
{
    QXRes::StringTable strings;
    std::string error;
    EXPECT_TRUE(QXRes::ParseStringTable(Read(fs::path(QX_RESOURCE_SOURCE) / part / "strings_9.txt"), strings, error))
        << error;
    std::vector<std::string> topics;
    for (unsigned id : ids) {
        const auto it = strings.find(id);
        EXPECT_NE(it, strings.end()) << part << " has no topic string " << id;
        if (it != strings.end())
            topics.push_back(QXLib::Str(it->second.c_str()).ToUtf8());
    }
    return topics;
}

} // namespace

TEST(HelpTexts, EveryTopicHasAnEnglishText)
{
    std::vector<std::string> topics = {"FRF_Display", "FRF_Setup", "FileManager"};
    for (const std::string& t : TopicsOf("FRF_rc", {2028, 2096, 2097, 2098, 2099, 2100}))
        topics.push_back(t);
    for (const std::string& t : TopicsOf("Klv_shared", {2053, 2054, 2055, 2074}))
        topics.push_back(t);
    for (const std::string& topic : topics) {
        const fs::path file = fs::path(QX_RESOURCE_SOURCE) / "Extensions" / (topic + "_0409.txt");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string text = Read(file);
        // A title line, an empty line, then the text.
        EXPECT_GT(text.size(), 200u) << file;
        EXPECT_NE(text.find("\r\n\r\n"), std::string::npos) << file;
    }
}
