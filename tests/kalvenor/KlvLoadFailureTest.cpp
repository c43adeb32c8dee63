// One message for a setup or a results file that cannot be read: it names the file, so that
// it fits both, and says when the file comes from another version of the program.

#include "KlvLoadFailure.h"
#include "KlvTestResources.h"
#include "ToolTestFixture.h"

using namespace Kalvenor;

namespace {

class KlvLoadFailureTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        WriteLibrary("strings_9.txt", KlvResource("common/strings_9.txt") + KlvResource("Klv_shared/strings_9.txt"));
        LoadLibrary();
    }
};

} // namespace

TEST_F(KlvLoadFailureTest, TheMessageNamesTheFileOfEitherKind)
{
    struct Case {
        int result;
        const wchar_t* path;
        const wchar_t* text;
    };
    const Case cases[] = {
        {6, L"\\Internal Disk\\Kalv\\Pumps\\Pump.ccs", L"Pump.ccs could not be read: the file is damaged or not one of this program's files."},
        {8, L"\\Internal Disk\\Kalv\\Saved\\Job.ccr", L"Job.ccr could not be read: the file is damaged or not one of this program's files."},
        {-1, L"\\Internal Disk\\Kalv\\Saved\\Gone.ccr", L"Gone.ccr could not be read: the file is damaged or not one of this program's files."},
        {2, L"\\Internal Disk\\Kalv\\Saved\\Old.ccr", L"Old.ccr was made by another version of this program and cannot be read."},
        {3, L"\\Internal Disk\\Kalv\\Pumps\\New.ccs", L"New.ccs was made by another version of this program and cannot be read."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KlvLoadFailure::Text(c.result, c.path), QXLib::Str(c.text)) << c.result;
}
