// The viewport background image: the frame shown at a time, the settings'
// refusals, the target size, loading a file into the pixel block, a failed
// load, the large-image question and the placement of a locked image.
#include <viewport/BkgImage.h>
#include <viewport/ViewportSubsystem.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/testing/RecordingGW.h>
#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/Gamma.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <testsupport/BmpImage.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class BkgImageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetTopOrthoView(m_vp, 8, 6);
        m_vp.gw = &m_gw;
        m_gw.project = [](const Point3& p, IPoint3& out) {
            out.x = static_cast<int>(p.x) + 4;
            out.y = static_cast<int>(p.y) + 3;
            out.z = 0;
            return DWORD(0);
        };
    }
    void TearDown() override
    {
        m_vp.gw = nullptr;
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    // A 24-bit BMP of width x height whose pixel (x, y) has the colour
    // (40 x, 30 y, 200).
    std::string WriteBmp(const wchar_t* name, int width, int height)
    {
        lumotest::BmpImage image;
        image.width = width;
        image.height = height;
        image.rows.assign(static_cast<size_t>(image.Stride() * height), '\0');
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are bottom-up, pixels blue, green, red.
                char* p = &image.rows[static_cast<size_t>((height - 1 - y) * image.Stride() + x * 3)];
                p[0] = static_cast<char>(200);
                p[1] = static_cast<char>(30 * y);
                p[2] = static_cast<char>(40 * x);
            }
        }
        const std::wstring path = m_dir.File(name);
        EXPECT_TRUE(lumotest::WriteFileBytes(path, lumotest::EncodeBmp(image)));
        return lumotest::Narrow(path);
    }
    ViewportBackground& Bkg() { return *m_vp.background; }

    BatchModeShellServices m_shell;
    Viewport m_vp;
    drawsytest::RecordingGW m_gw;
    lumotest::TempDir m_dir;
};

TEST_F(BkgImageTest, TheFrameAtATimeFollowsTheRangeAndItsOutOfRangeModes)
{
    const int tpf = GetTicksPerFrame();
    const struct {
        int animate, first, last, step, startFrame, sync, before, after, frame, expected;
    } cases[] = {
        {0, 0, 30, 1, 0, 7, 0, 0, 35, 7},  // a still image shows the sync frame
        {1, 0, 30, 1, 0, 0, 0, 2, 35, 4},  // loop after the range
        {1, 0, 30, 1, 0, 0, 0, 1, 35, 30}, // hold the last frame
        {1, 0, 30, 1, 0, 0, 0, 0, 35, -1}, // blank after the range
        {1, 0, 30, 1, 10, 2, 0, 0, 5, -1}, // blank before the start
        {1, 0, 30, 1, 10, 2, 1, 0, 5, 2},  // hold the sync frame before it
        {1, 0, 30, 3, 0, 0, 0, 0, 2, 0},   // a step of 3 shows 0, 0, 0, 3, ...
        {1, 0, 30, 3, 0, 0, 0, 0, 3, 3},   {1, 0, 30, 3, 0, 0, 0, 0, 5, 3}, {1, 0, 30, 3, 0, 0, 0, 0, 6, 6},
        {1, 0, 30, 1, 10, 2, 0, 0, 13, 5}, // frames count from the sync frame at the start
    };
    for (const auto& c : cases) {
        ViewportBackground& b = Bkg();
        b.animate = c.animate;
        b.first = c.first;
        b.last = c.last;
        b.step = c.step;
        b.startTime = c.startFrame * tpf;
        b.syncFrame = c.sync;
        b.outOfRange[0] = c.before;
        b.outOfRange[1] = c.after;
        EXPECT_EQ(c.expected, GetBkgFrameAtTime(m_vp, c.frame * tpf)) << "frame " << c.frame << " after " << c.after;
    }
}

TEST_F(BkgImageTest, SettersRefuseABadRangeAndIgnoreTheSameNameInAnotherCase)
{
    SetBkgFrameRange(m_vp, 2, 20, 2);
    SetBkgFrameRange(m_vp, 0, 30, 0);  // a step of 0 would divide by zero
    SetBkgFrameRange(m_vp, 30, 10, 1); // a reversed range would loop for ever
    EXPECT_EQ(2, Bkg().first);
    EXPECT_EQ(20, Bkg().last);
    EXPECT_EQ(2, Bkg().step);

    EXPECT_TRUE(SetBkgFileName(m_vp, "C:\\maps\\Sky.bmp"));
    Bkg().reload = 0;
    EXPECT_TRUE(SetBkgFileName(m_vp, "c:\\MAPS\\sky.BMP"));
    EXPECT_EQ(0, Bkg().reload);
    EXPECT_EQ("C:\\maps\\Sky.bmp", Bkg().fileName);

    Bkg().shown = 1;
    EXPECT_TRUE(SetBkgFileName(m_vp, nullptr));
    EXPECT_EQ("", Bkg().fileName);
    EXPECT_EQ(0, Bkg().shown);
    EXPECT_EQ(1, Bkg().reload);
}

TEST_F(BkgImageTest, TheSafeFrameTargetsTheRenderShapeOnePixelInside)
{
    const struct {
        int width, height;
        BOOL safeFrame;
        LONG cx, cy;
    } cases[] = {
        {400, 200, TRUE, 265, 199}, // wider than the render shape
        {300, 400, TRUE, 299, 224}, // taller
        {400, 200, FALSE, 400, 200},
    };
    for (const auto& c : cases) {
        const SIZE size = BkgTargetSize(c.width, c.height, c.safeFrame, kBkgDefaultRenderAspect);
        EXPECT_EQ(c.cx, size.cx) << c.width << " x " << c.height;
        EXPECT_EQ(c.cy, size.cy) << c.width << " x " << c.height;
    }
}

TEST_F(BkgImageTest, AFileLoadsIntoATopDownBlockThroughTheDisplayGamma)
{
    gammaMgr.SetDisplayGamma(2.2f);
    gammaMgr.Enable(TRUE);
    const std::string path = WriteBmp(L"sky.bmp", 8, 6);
    SetBkgFileName(m_vp, path.c_str());
    EXPECT_TRUE(SetBkgDisplay(m_vp, TRUE));

    ASSERT_EQ(8, m_gw.bkgWidth);
    ASSERT_EQ(6, m_gw.bkgHeight);
    ASSERT_EQ(48u, m_gw.bkgPixels.size());
    BitmapInfo info;
    info.SetName(path.c_str());
    Bitmap* read = TheManager->Load(&info);
    ASSERT_TRUE(read);
    for (int y = 0; y < 6; ++y) {
        BMM_Color_64 row[8];
        ASSERT_TRUE(read->GetPixels(0, y, 8, row));
        for (int x = 0; x < 8; ++x) {
            const DWORD expected = 0xFF000000u | DWORD(gammaMgr.disp_gamtab8[row[x].r / 8]) << 16 |
                                   DWORD(gammaMgr.disp_gamtab8[row[x].g / 8]) << 8 |
                                   gammaMgr.disp_gamtab8[row[x].b / 8];
            EXPECT_EQ(expected, m_gw.bkgPixels[static_cast<size_t>(y * 8 + x)]) << x << ", " << y;
        }
    }
    read->DeleteThis();
    // Gamma really moved the values: the block is not the file's bytes.
    EXPECT_NE(0xFF0000C8u, m_gw.bkgPixels[0]);
    gammaMgr.Enable(FALSE);
    EXPECT_EQ(0, Bkg().loadedFrame);
    EXPECT_EQ(0, Bkg().reload);
}

TEST_F(BkgImageTest, AFileThatCannotBeReadHidesTheBackgroundAndKeepsItsName)
{
    const std::string path = lumotest::Narrow(m_dir.File(L"missing.bmp"));
    SetBkgFileName(m_vp, path.c_str());
    EXPECT_FALSE(SetBkgDisplay(m_vp, TRUE));
    EXPECT_EQ(0, Bkg().shown);
    EXPECT_EQ(path, Bkg().fileName);
    EXPECT_TRUE(m_gw.bkgPixels.empty());

    // Once the file is there, showing it again loads it.
    WriteBmp(L"missing.bmp", 8, 6);
    EXPECT_TRUE(SetBkgDisplay(m_vp, TRUE));
    EXPECT_EQ(48u, m_gw.bkgPixels.size());
}

TEST_F(BkgImageTest, AHugeImageIsMadeOnlyWhenTheUserAgreesAndNeverInABatchRun)
{
    const std::string path = WriteBmp(L"plan.bmp", 8, 6);
    // A zoom key of 0.00005 makes the image 20000 times the viewport: its
    // area does not fit 32 bits; one of 1e-30 makes sides past 64 bits.
    const struct {
        BOOL batch;
        INT_PTR answer; // 0: no question expected
        float zoomKey;
    } cases[] = {{TRUE, 0, 0.00005f},
                 {FALSE, IDNO, 0.00005f},
                 {FALSE, IDYES, 0.00005f},
                 {FALSE, IDNO, 1e-30f},
                 {FALSE, IDYES, 1e-30f}};
    const bool scripted = Modal::IsScripted();
    Modal::SetScripted(true);
    for (const auto& c : cases) {
        m_shell.batch = c.batch;
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        SetBkgFileName(m_vp, path.c_str());
        SetBkgAspect(m_vp, kBkgAspectBitmap);
        Bkg().scalePerZoom = c.zoomKey / m_vp.projWords[2];
        Bkg().reload = 1;
        Bkg().shown = 1;
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.zoomKey);
        EXPECT_FALSE(UpdateBkgImage(m_vp, 0));
        // No, or no room for what was agreed to: the background is hidden.
        EXPECT_EQ(0, Bkg().shown);
        EXPECT_EQ(c.answer ? 1u : 0u, Modal::TakeTranscript().size());
        EXPECT_EQ(0u, Modal::PendingAnswers());
    }
    Modal::SetScripted(scripted);
}

TEST_F(BkgImageTest, LockingResettingAndFittingPlaceTheImage)
{
    ViewportBackground& b = Bkg();
    ResetBkgPlacement(m_vp);
    EXPECT_EQ(kBkgPixelUnset, b.pixelX);
    EXPECT_EQ(0, b.locked);
    ASSERT_TRUE(m_gw.Last("setBkgOffset"));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), m_gw.Last("setBkgOffset")->values);

    // Locking an unplaced image puts its centre in the middle of the view.
    SetBkgLock(m_vp, TRUE);
    EXPECT_EQ(4, b.pixelX);
    EXPECT_EQ(3, b.pixelY);
    EXPECT_FLOAT_EQ(1.0f / m_vp.projWords[2], b.scalePerZoom);

    // A locked image of its own shape follows the world origin.
    b.aspect = kBkgAspectBitmap;
    m_gw.project = [](const Point3&, IPoint3& out) {
        out.x = 6;
        out.y = 5;
        out.z = 0;
        return DWORD(0);
    };
    EXPECT_TRUE(UpdateBkgPosition(m_vp));
    EXPECT_EQ((std::vector<float>{float(b.pixelX - 4), float(b.pixelY - 3)}), m_gw.Last("setBkgOffset")->values);
    EXPECT_FALSE(UpdateBkgPosition(m_vp)); // it did not move again

    SetBkgLock(m_vp, FALSE);
    FitBkgImage(m_vp);
    EXPECT_EQ(1, b.reload);
    EXPECT_FLOAT_EQ(6.0f / 8.0f - 0.5f, b.offsets[0]);
    EXPECT_FLOAT_EQ(5.0f / 6.0f - 0.5f, b.offsets[1]);
}

} // namespace
