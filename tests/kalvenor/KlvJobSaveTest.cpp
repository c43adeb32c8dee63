// A job saved over an earlier one of the same name, with the run ending (a kill, a power loss)
// after each change to the files in turn: when the job is next opened its results file and
// CSV export tell the same job, no file is half written, and the next start removes what the
// ended write left. A full storage names its cause.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "DlgReviewMeasurements.h"
#include "KlvJobSave.h"
#include "KlvResultsCsv.h"
#include "QXLibFileChanges.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXLibPlat.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

const QXLib::Str k_strResultsFolder = L"\\Internal Disk\\Analyser\\Kalv";
const QXLib::Str k_strSetup = L"\\Internal Disk\\Kalv\\Pumps\\P1.ccs";
const QXLib::Str k_strJob = L"\\Internal Disk\\Kalv\\Saved\\Pump.ccr";
const QXLib::Str k_strCsv = L"\\Internal Disk\\Kalv\\Saved\\Pump.csv";

class KlvJobSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\Pumps"));
        ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\Saved"));
        ASSERT_TRUE(QXLib::FileSys::CreateFolder(k_strResultsFolder));
    }

    // A job on a setup with two locations and one band; every value is exact in a float, as
    // the results file keeps it. csv: the setup asks for the export.
    void MakeJob(QXKlv::Results& job, double value, const wchar_t* operatorId, bool csv)
    {
        QXKlv::Setup setup;
        setup.SetNumLocations(2);
        setup.DisableDirection(1);
        setup.DisableDirection(2);
        setup.SetNumGrades(2);
        setup.SetGradeLabel(0, L"Good");
        setup.SetGradeLabel(1, L"Bad");
        csv ? setup.SetCsvExport() : setup.ClearCsvExport();
        EXPECT_TRUE(setup.SaveToFile(k_strSetup));
        QXKlv::Setup loaded;
        EXPECT_EQ(0, loaded.LoadFromFile(k_strSetup));
        job.SetSetup(loaded);
        job.SetOperatorID(operatorId);
        job.SetResult(0, 0, 0, value, 1);
        job.SetResult(1, 0, 0, value * 2, 0);
    }
    // One spectrum of the job waiting in the results folder.
    void AddSpectrum(const std::string& bytes)
    {
        ASSERT_TRUE(root.WriteFile(k_strResultsFolder + L"\\010000.tmp", bytes));
    }
    static KlvJobSave::Result Save(QXKlv::Results& job)
    {
        return KlvJobSave::Save(job, k_strJob, [&job](const QXLib::Str& at) { return KlvResultsCsv::Write(job, at); });
    }
    // The export without its time line, as the results at path give it.
    std::string CsvBody(const std::string& text) const { return text.substr(text.find('\n') + 1); }
    std::string ExpectedCsvBody(const QXKlv::Results& results) const
    {
        return CsvBody(KlvResultsCsv::BuildText(results, L"", QXLib::Plat::Instance()->GetUnitIdStr()).ToUtf8());
    }
    // Makes the files of the earlier job an hour old, as they would be.
    void Age(const QXLib::Str& path)
    {
        const auto host = root.HostPath(path);
        if (std::filesystem::exists(host))
            std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
    }
    std::vector<std::string> Partials() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Host()))
            if (entry.path().extension() == ".partial")
                names.push_back(entry.path().filename().string());
        return names;
    }

    QXTest::TempDeviceRoot root;
};

} // namespace

TEST_F(KlvJobSaveTest, AfterAKillAtAnyPointTheResultsAndTheirExportTellOneJob)
{
    struct Story {
        bool csvBefore, csvNow;
    };
    // The earlier job with its export, replaced by one with and one without; and a first save.
    for (const Story story : {Story{true, true}, Story{true, false}, Story{false, true}}) {
        for (int changes = 0;; ++changes) {
            SCOPED_TRACE("csv before " + std::to_string(story.csvBefore) + ", now " + std::to_string(story.csvNow) +
                         ", killed after " + std::to_string(changes) + " changes");
            QXLib::FileSys::DeleteFile(k_strJob);
            QXLib::FileSys::DeleteFile(k_strCsv);
            if (story.csvBefore) {
                QXKlv::Results before(k_strResultsFolder);
                MakeJob(before, 1.5, L"Ann", true);
                ASSERT_EQ(KlvJobSave::eSaved, Save(before).outcome);
                Age(k_strJob);
                Age(k_strCsv);
            }
            QXKlv::Results job(k_strResultsFolder);
            MakeJob(job, 2.25, L"Bob", story.csvNow);
            AddSpectrum("spectrum of Bob's job");

            QXLib::FileChanges::EndRunAfter(changes);
            Save(job);
            const bool killed = QXLib::FileChanges::HasRunEnded();
            QXLib::FileChanges::EndRunAfter(-1);

            // The next start, then the job opened for review.
            QXLib::FileSys::RemoveStaleTemporaries(L"\\Internal Disk", true);
            EXPECT_TRUE(Partials().empty());
            QXKlv::Results review(k_strResultsFolder);
            const int loaded = DlgReviewMeasurements::LoadForReview(review, k_strJob);
            if (loaded == 0) {
                const bool isNew = review.GetOperatorID() == L"Bob";
                EXPECT_EQ(isNew ? 2.25 : 1.5, review.GetResult(0, 0, 0, nullptr));
                const bool csvWanted = isNew ? story.csvNow : story.csvBefore;
                ASSERT_EQ(csvWanted, QXLib::FileSys::Exists(k_strCsv));
                if (csvWanted) {
                    EXPECT_EQ(ExpectedCsvBody(review), CsvBody(root.ReadFile(k_strCsv)));
                }
            } else {
                EXPECT_FALSE(story.csvBefore); // only a first save can leave no results file
                EXPECT_FALSE(QXLib::FileSys::Exists(k_strCsv));
            }
            // Exported spectra are whole.
            QXKlv::Results::DeleteTempFiles(k_strResultsFolder);
            const auto spectra = QXLib::FileFind::Find(k_strResultsFolder + L"\\Pump_Loc1*.csv", 0);
            for (int i = 0; i < spectra.GetNumElements(); ++i)
                EXPECT_EQ("spectrum of Bob's job", root.ReadFile(k_strResultsFolder + L"\\" + spectra[i].GetName()));
            QXLib::FileSys::DeleteFolder(k_strResultsFolder, true);
            ASSERT_TRUE(QXLib::FileSys::CreateFolder(k_strResultsFolder));
            if (!killed)
                break; // every change of the save has had its turn
        }
    }
}

TEST_F(KlvJobSaveTest, AFullStorageIsNamedAndTheEarlierFilesStayWhole)
{
    QXKlv::Results before(k_strResultsFolder);
    MakeJob(before, 1.5, L"Ann", true);
    ASSERT_EQ(KlvJobSave::eSaved, Save(before).outcome);
    const std::string oldResults = root.ReadFile(k_strJob);
    const std::string oldCsv = root.ReadFile(k_strCsv);

    QXKlv::Results job(k_strResultsFolder);
    MakeJob(job, 2.25, L"Bob", true);
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 100);
    const KlvJobSave::Result full = Save(job);
    EXPECT_EQ(KlvJobSave::eResultsFailed, full.outcome);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), full.error);
    EXPECT_EQ(oldResults, root.ReadFile(k_strJob));
    EXPECT_EQ(oldCsv, root.ReadFile(k_strCsv));

    // Room for the new results file (the old one gone) but not for its export.
    std::filesystem::remove(root.HostPath(k_strJob));
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", -1);
    ASSERT_TRUE(job.SaveToFile(L"\\Internal Disk\\Size.ccr", nullptr));
    const auto size = static_cast<std::int64_t>(root.ReadFile(L"\\Internal Disk\\Size.ccr").size());
    std::filesystem::remove(root.HostPath(L"\\Internal Disk\\Size.ccr"));
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", size + 10);
    const KlvJobSave::Result csvFull = Save(job);
    EXPECT_EQ(KlvJobSave::eCsvFailed, csvFull.outcome);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), csvFull.error);
    EXPECT_EQ(oldCsv, root.ReadFile(k_strCsv));
}
