// The open dialog an image is chosen with and the size query of a chosen
// file, over a picture the library wrote.
#include <services/BitmapFileChooser.h>

#include <modal/ModalQuestion.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(BitmapFileChooserTest, AChosenImageNamesTheInfoAndItsSizeIsReadWithoutChangingItOnFailure)
{
    Modal::TakeTranscript();
    lumotest::TempDir dir;
    const std::string path = Narrow(dir.File(L"sky.bmp"));
    BitmapInfo written;
    written.SetWidth(7);
    written.SetHeight(5);
    written.SetType(kBitmapTypeRGBA64);
    Bitmap* bitmap = TheManager->Create(&written);
    ASSERT_NE(nullptr, bitmap);
    written.SetName(path.c_str());
    ASSERT_TRUE(bitmap->OpenOutput(&written));
    ASSERT_TRUE(bitmap->Write(&written));
    bitmap->Close(&written);
    bitmap->DeleteThis();

    BitmapInfo info;
    ModalAnswer cancel;
    cancel.result = 0;
    Modal::QueueAnswer(cancel);
    EXPECT_FALSE(ChooseBitmapInputFile(nullptr, info, "Select Background Image"));
    EXPECT_STREQ("", info.Name());

    ModalAnswer chosen;
    chosen.result = 1;
    chosen.text = std::wstring(path.begin(), path.end());
    Modal::QueueAnswer(chosen);
    ASSERT_TRUE(ChooseBitmapInputFile(nullptr, info, "Select Background Image"));
    EXPECT_EQ(path, info.Name());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(L"Select Background Image", asked[1].caption);

    ASSERT_TRUE(FetchBitmapImageInfo(info));
    EXPECT_EQ(7, info.Width());
    EXPECT_EQ(5, info.Height());

    // A name that reads nothing keeps what the info had.
    info.SetName(Narrow(dir.File(L"missing.bmp")).c_str());
    EXPECT_FALSE(FetchBitmapImageInfo(info));
    EXPECT_EQ(7, info.Width());
    // No device offers images without a file.
    EXPECT_FALSE(ChooseBitmapInputDevice(nullptr, info));
}

} // namespace
