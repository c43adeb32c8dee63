// The picture loader: a BMP picture is written whole, any other picture or none writes
// nothing, and the done flag is set in every case.

#include <gtest/gtest.h>

#include "PictureLoader.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

// The device path the loader is told to write; each case removes its host file first, so a file
// left by an earlier case cannot pass.
const QXLib::Str k_strFile = L"\\$$$KlvMachinePicture$$$.bmp";

bool RunLoader(PictureLoader& loader, const QXKlv::Setup& setup)
{
    loader.SetFileName(k_strFile);
    loader.SetSource(setup);
    // Cleared before the thread starts, so IsDone afterwards shows this run alone.
    loader.ClearDone();
    if (!loader.StartThread(2))
        return false;
    // Waits without limit for the thread to end and only then reads the done flag.
    return loader.StopThread(0, QXLib::k_nInfinite) && loader.IsDone();
}

} // namespace

TEST(PictureLoaderTest, WritesABmpPictureAndNothingElse)
{
    QXTest::TempDeviceRoot root;
    const std::string bytes = "BM-not-checked-here";
    QXKlv::ByteArray picture;
    ASSERT_TRUE(picture.SetNumElements(static_cast<int>(bytes.size())));
    for (size_t i = 0; i < bytes.size(); ++i)
        picture[static_cast<int>(i)] = static_cast<unsigned char>(bytes[i]);

    struct Case { int format; bool withBytes; bool written; };
    // Format 1 with bytes is written; format 2 with the same bytes, and format 1 with no picture
    // set, write nothing.
    for (const Case& c : {Case{1, true, true}, Case{2, true, false}, Case{1, false, false}}) {
        std::filesystem::remove(root.HostPath(k_strFile));
        QXKlv::Setup setup;
        if (c.withBytes) {
            ASSERT_TRUE(setup.SetPicture(picture, c.format));
        }
        PictureLoader loader;
        ASSERT_TRUE(RunLoader(loader, setup)) << c.format;
        EXPECT_EQ(loader.IsWritten(), c.written);
        EXPECT_EQ(std::filesystem::exists(root.HostPath(k_strFile)), c.written) << c.format;
        if (c.written) {
            // The written file holds exactly the picture's bytes.
            EXPECT_EQ(root.ReadFile(k_strFile), bytes);
        }
    }
}
