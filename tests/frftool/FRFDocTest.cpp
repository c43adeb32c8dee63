#include <gtest/gtest.h>

#include "FRFDoc.h"
#include "QXFileMgr.h"

using namespace FRFTool;

TEST(FRFDoc, ChannelFileNames)
{
    for (const wchar_t* name : {L"A.csv", L"-X", L"AX.csv"})
        EXPECT_FALSE(FRFDoc::IsChannelFileName(name));
    for (const wchar_t* name : {L"A-X.csv", L"dir\\A-Z.csv", L"0007Y.csv"})
        EXPECT_TRUE(FRFDoc::IsChannelFileName(name));
    EXPECT_EQ(FRFDoc::GetChannelFromFileName(L"\\a\\Beam-Y.csv"), 1);
    EXPECT_EQ(FRFDoc::GetChannelLetter(2), QXLib::Str(L"Z"));
    EXPECT_EQ(FRFDoc::GetChannelLetter(7), QXLib::Str(L"X"));
    EXPECT_EQ(FRFDoc::GetFolderOfPath(L"\\Storage Card\\FRF\\Beam-Y.csv"), QXLib::Str(L"\\Storage Card\\FRF\\"));
}

TEST(FRFDoc, SiblingsAreTheSameTitleWithAnotherLetterOnly)
{
    const QXLib::Str group = L"\\Storage Card\\FRF\\Beam-Y.csv";
    EXPECT_TRUE(FRFDoc::IsSiblingName(group, L"Beam-X.csv"));
    EXPECT_TRUE(FRFDoc::IsSiblingName(group, L"beam-z.CSV"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-Q.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-XX.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam2-X.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-X.txt"));
}

TEST(FRFDoc, NumLinesSizesTheChannelsAsked)
{
    QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
    FRFDoc doc;
    doc.SetNumLines(2, 400);
    EXPECT_EQ(doc.GetMagnitude(0).GetNumElements(), 401);
    EXPECT_EQ(doc.GetCoherence(1).GetNumElements(), 401);
    EXPECT_EQ(doc.GetPhase(2).GetNumElements(), 0);
    FRFDoc other;
    other.SetNumLines(3, 250);
    EXPECT_EQ(other.GetMagnitude(2).GetNumElements(), 250);
    EXPECT_EQ(doc.GetLastMeasPath(), QXLib::Str(L"\\Internal Disk\\System\\Extensions\\FRF\\FRF_LastMeast.csv"));
}
