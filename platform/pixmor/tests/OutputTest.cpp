/*
 * Checks how a Bitmap sends frames to its outputs and whether picture files read back as they were
 * written. MakePicture fills bitmaps from the formula in PictureAt, so CheckReadBack can work out
 * an expected pixel again without keeping a copy. The fixture registers two recording devices with
 * TheManager to show which output got which frame, while the format, apartment and movie tests
 * write real files into a temporary folder. An output is opened, written and closed through a
 * BitmapInfo, and that record is what finds it again between the calls.
 */
#include <pixmor/BitmapManager.h>
#include <pixmor/testing/RecordingDevice.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <orvane/TimeUnits.h>

#include <vfw.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using pixmortest::RecordingDevice;

// Releases a bitmap through DeleteThis instead of delete, also when an ASSERT leaves a test early.
struct OutputBitmapDeleter {
    void operator()(Bitmap* b) const
    {
        if (b)
            b->DeleteThis();
    }
};
using OutputBitmapPtr = std::unique_ptr<Bitmap, OutputBitmapDeleter>;

// 16-bit ramps that do not fall on 8-bit steps, and an alpha that varies,
// so that rounding and alpha both show.
BMM_Color_64 PictureAt(int x, int y)
{
    // The ramps must stay within 16 bits, which limits the picture size. At x = 36 red is 36 *
    // 1777 + 100 = 64072, and x = 37 would wrap. Green holds up to y = 23. The largest picture
    // used here, 37 by 23, fits both.
    return BMM_Color_64{static_cast<WORD>(x * 1777 + 100), static_cast<WORD>(y * 2801 + 50), 0x4321,
                        static_cast<WORD>(0xFFFF - (x + y) * 997)};
}

OutputBitmapPtr MakePicture(int w, int h, bool alpha)
{
    BitmapInfo bi;
    bi.SetWidth(w);
    bi.SetHeight(h);
    bi.SetType(kBitmapTypeRGBA64);
    bi.SetFlags(alpha ? DWORD{kBitmapFlagAlpha} : 0u);
    OutputBitmapPtr b(TheManager->Create(&bi));
    // A failed Create skips the loop, so the caller gets null and can assert on it.
    for (int y = 0; b && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BMM_Color_64 c = PictureAt(x, y);
            b->PutPixels(x, y, 1, &c);
        }
    }
    return b;
}

WORD Through8Bits(WORD v)
{
    // Rounds to the nearest of 256 levels, then widens by 257 so that 255 becomes 65535 again. For
    // v = 1877, (478635 + 32767) / 65535 is 7, which gives 7 * 257 = 1799. The unsigned constants
    // keep the largest product, 65535 * 255, well inside 32 bits.
    return static_cast<WORD>((v * 255u + 32767u) / 65535u * 257u);
}

class Outputs : public testing::Test {
  protected:
    void SetUp() override
    {
        // The manager is given pointers to members of this fixture, so TearDown has to take them
        // out before the members are destroyed. Bitmaps are locals of the tests and are gone by
        // then, so their outputs close while the devices are still registered.
        TheManager->AddDevice(&m_movie);
        TheManager->AddDevice(&m_frames);
    }
    void TearDown() override
    {
        TheManager->RemoveDevice(&m_movie);
        TheManager->RemoveDevice(&m_frames);
    }
    std::string File(const char* name) const { return lumotest::Narrow(m_dir.File(lumotest::Widen(name))); }

    lumotest::TempDir m_dir;
    // Apart from their names the two devices differ in the second argument. The first test expects
    // m_movie to see file names as given and m_frames to see a numbered name for a frame.
    RecordingDevice m_movie{"Recorder"};
    RecordingDevice m_frames{"Frames", kBmmDevWrite};
};

TEST_F(Outputs, DeviceNamesPickTheDeviceAndOnlyFramesOfTheirOwnAreNumbered)
{
    OutputBitmapPtr b = MakePicture(8, 4, true);
    ASSERT_TRUE(b);
    BitmapInfo movie;
    movie.SetName("C:\\out\\take.mov");
    // Lower case on purpose: the device is registered as "Recorder" and must still be found.
    movie.SetDevice("recorder");
    BitmapInfo frames;
    frames.SetName("C:\\out\\shot.tga");
    frames.SetDevice("Frames");
    ASSERT_TRUE(b->OpenOutput(&movie));
    ASSERT_TRUE(b->OpenOutput(&frames));
    EXPECT_TRUE(b->FindOutput(&frames));

    movie.SetCurrentFrame(7);
    // Write goes to the one output its record names, WriteAll to each open output. After both
    // calls m_movie has two frames, 7 and 8, and m_frames has only frame 8.
    EXPECT_TRUE(b->Write(&movie, 7));
    EXPECT_TRUE(b->WriteAll(8));
    ASSERT_EQ(2u, m_movie.frames.size());
    EXPECT_EQ("C:\\out\\take.mov", m_movie.frames[0].file);
    EXPECT_EQ(7, m_movie.frames[0].currentFrame);
    EXPECT_EQ(8, m_movie.frames[1].width);
    EXPECT_EQ(PictureAt(0, 0).r, m_movie.frames[1].first.r);
    ASSERT_EQ(1u, m_frames.frames.size());
    // The frame number goes in before the extension, padded to four digits.
    EXPECT_EQ("C:\\out\\shot0008.tga", m_frames.frames[0].file);
    EXPECT_TRUE(movie.Flags() & kBitmapFlagAlpha);

    // A copy of a record with the same name and device finds the same output.
    BitmapInfo copy = frames;
    EXPECT_TRUE(b->FindOutput(&copy));
    EXPECT_EQ(1, b->Close(&copy));
    EXPECT_FALSE(b->FindOutput(&frames));
    // A closed output is no longer known to the bitmap, so a write to it and a second close both
    // fail, and the device's count of closes stays at one.
    EXPECT_FALSE(b->Write(&frames, 9));
    EXPECT_EQ(0, b->Close(&frames));
    EXPECT_EQ(1, m_frames.closed);

    b.reset(); // deleting the bitmap closes what is still open
    EXPECT_EQ(1, m_movie.closed);
}

TEST_F(Outputs, FailuresAnswerFalse)
{
    OutputBitmapPtr b = MakePicture(4, 4, false);
    ASSERT_TRUE(b);
    struct Case {
        const char* name;
        const char* device;
    } unopenable[] = {
        {"picture.xyz", ""},                 // no device for the extension
        {"picture.bmp", "NoSuchDevice"},     // the device name wins over the extension
        {"C:\\no\\such\\folder\\a.png", ""}, // a folder that is not there
        {"C:\\no\\such\\folder\\a.avi", ""},
        {"", ""},
    };
    for (const Case& c : unopenable) {
        BitmapInfo bi;
        bi.SetName(c.name);
        bi.SetDevice(c.device);
        // A refused open must leave no entry behind, otherwise WriteAll and CloseAll would later
        // work on an output that never existed.
        EXPECT_FALSE(b->OpenOutput(&bi)) << c.name << " " << c.device;
        EXPECT_FALSE(b->FindOutput(&bi));
    }

    BitmapInfo frames;
    frames.SetDevice("Frames");
    m_frames.failOpen = true;
    EXPECT_FALSE(b->OpenOutput(&frames));
    EXPECT_FALSE(b->FindOutput(&frames));
    m_frames.failOpen = false;

    // No file name is set on this record or the next: the device name alone is enough to open and
    // find these outputs.
    ASSERT_TRUE(b->OpenOutput(&frames));
    BitmapInfo movie;
    movie.SetDevice("Recorder");
    ASSERT_TRUE(b->OpenOutput(&movie));
    m_frames.failWrite = true;
    EXPECT_FALSE(b->Write(&frames, 1));
    // One failing output makes the whole answer 0, but it must not stop the loop over the outputs.
    EXPECT_EQ(0, b->WriteAll(1));
    EXPECT_EQ(1u, m_movie.frames.size()); // the others still get the frame
    m_frames.failClose = true;
    // A device that fails to close also turns the answer to 0, yet the outputs are dropped all the
    // same, as the lookup of the movie shows.
    EXPECT_EQ(0, b->CloseAll());
    EXPECT_FALSE(b->FindOutput(&movie));

    // A frame file that cannot be made (a folder has its name) fails the write.
    std::string name = File("blocked.png");
    // Opening succeeds because the frame's file name is only known at the write. Frame 3 meets the
    // folder and fails, while frame 4 goes to another name, which shows that a failed write leaves
    // the output open and usable.
    ASSERT_TRUE(CreateDirectoryA(File("blocked0003.png").c_str(), nullptr));
    BitmapInfo png;
    png.SetName(name.c_str());
    ASSERT_TRUE(b->OpenOutput(&png));
    EXPECT_FALSE(b->Write(&png, 3));
    EXPECT_TRUE(b->Write(&png, 4));
    EXPECT_TRUE(BMMIsFile(File("blocked0004.png").c_str()));
}

// Per-channel comparison of what came back with what was written.
struct Expect {
    const char* extension;
    bool keepsAlpha;
    bool sixteenBits;
    // Largest mean difference per channel, counted in steps of an 8-bit value. It applies to the
    // colours only, since alpha is compared exactly for each format.
    double meanError8; // 0: exact
};

// The ASSERT macros need a function that returns void, and they leave only this function. The
// caller's loop over formats goes on after a mismatch.
void CheckReadBack(Bitmap& back, const Expect& e, bool alphaWritten)
{
    double error[3] = {0, 0, 0};
    int w = back.Width();
    int h = back.Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BMM_Color_64 got;
            ASSERT_TRUE(back.GetPixels(x, y, 1, &got));
            BMM_Color_64 want = PictureAt(x, y);
            // Where alpha was not written or the format drops it, the picture must come back fully
            // opaque, although PictureAt still gives a varying alpha.
            WORD wantAlpha = e.keepsAlpha && alphaWritten ? want.a : 0xFFFF;
            if (!e.sixteenBits) {
                // An 8-bit format can only return rounded values, so the expectation takes the
                // same rounding. Opaque alpha is unchanged by it: 0xFFFF becomes 255 and then
                // 0xFFFF again.
                want = {Through8Bits(want.r), Through8Bits(want.g), Through8Bits(want.b), Through8Bits(wantAlpha)};
                wantAlpha = want.a;
            }
            ASSERT_EQ(wantAlpha, got.a) << x << "," << y;
            if (e.meanError8 > 0) {
                // WORD operands are promoted to int, so the difference can go below zero before
                // abs. Dividing by 257 turns 16-bit units into 8-bit steps: a difference of 514
                // counts as 2.
                error[0] += std::abs(got.r - want.r) / 257.0;
                error[1] += std::abs(got.g - want.g) / 257.0;
                error[2] += std::abs(got.b - want.b) / 257.0;
                continue;
            }
            ASSERT_EQ(want.r, got.r) << x << "," << y;
            ASSERT_EQ(want.g, got.g) << x << "," << y;
            ASSERT_EQ(want.b, got.b) << x << "," << y;
        }
    }
    // For exact formats the sums stay 0. The tiny bound is there because 0 < 0 would fail the
    // comparison.
    for (double sum : error)
        EXPECT_LT(sum / (w * h), e.meanError8 > 0 ? e.meanError8 : 1e-9);
}

TEST_F(Outputs, EachFormatReadsBackWhatItWrote)
{
    const Expect formats[] = {
        {".bmp", false, false, 0}, {".png", true, false, 0},  {".tga", true, false, 0},
        {".tif", true, true, 0},   {".jpg", false, false, 3},
    };
    const int w = 37; // odd: rows of three-byte pixels need padding
    const int h = 23;
    // The second round writes the same file names without alpha, so it also replaces files that
    // are already there.
    for (bool alpha : {true, false}) {
        OutputBitmapPtr b = MakePicture(w, h, alpha);
        ASSERT_TRUE(b);
        for (const Expect& e : formats) {
            SCOPED_TRACE(std::string(e.extension) + (alpha ? " with alpha" : " without alpha"));
            std::string name = File((std::string("round") + e.extension).c_str());
            BitmapInfo out;
            out.SetName(name.c_str());
            ASSERT_TRUE(b->OpenOutput(&out));
            ASSERT_TRUE(b->Write(&out, 12));
            EXPECT_EQ(e.keepsAlpha && alpha, (out.Flags() & kBitmapFlagAlpha) != 0);
            // Closed before the file is loaded, so the check reads a finished file.
            EXPECT_EQ(1, b->Close(&out));

            BitmapInfo in;
            // Frame 12 of "round.png" is stored as "round0012.png", so the name to load differs
            // from the one the output was opened with.
            in.SetName(File((std::string("round0012") + e.extension).c_str()).c_str());
            int status = -1;
            OutputBitmapPtr back(TheManager->Load(&in, &status));
            ASSERT_TRUE(back) << "status " << status;
            EXPECT_EQ(kBmmResSuccess, status);
            EXPECT_EQ(w, in.Width());
            EXPECT_EQ(h, in.Height());
            // The loaded bitmap is 16 bits per channel for each format, even where the file holds
            // only 8.
            EXPECT_EQ(kBitmapTypeRGBA64, in.Type());
            EXPECT_EQ(e.keepsAlpha && alpha, (in.Flags() & kBitmapFlagAlpha) != 0);
            EXPECT_EQ(e.keepsAlpha && alpha, back->HasAlpha() != FALSE);
            CheckReadBack(*back, e, alpha);
        }
    }
}

// The imaging codecs need COM on the calling thread: the library joins
// whatever apartment the thread is in, or none.
struct ApartmentCase {
    const char* what;
    // COINIT_MULTITHREADED is 0, so zero could not serve as the mark for no apartment.
    DWORD model; // ~0u: the thread has no apartment
    std::string file;
    bool wrote = false;
    bool read = false;
};

DWORD WINAPI WriteAndReadInApartment(void* param)
{
    ApartmentCase& c = *static_cast<ApartmentCase*>(param);
    // CoUninitialize must be called once for each CoInitializeEx that succeeded, and not
    // otherwise, so the outcome is kept until the end of the thread.
    bool joined = c.model != ~0u && SUCCEEDED(CoInitializeEx(nullptr, c.model));
    OutputBitmapPtr b = MakePicture(5, 5, true);
    BitmapInfo out;
    out.SetName(c.file.c_str());
    // The results go into the case record, and the test thread checks them after the wait. No
    // frame number is passed here, and the same record then names the file to load.
    c.wrote = b && b->OpenOutput(&out) && b->Write(&out) && b->Close(&out);
    OutputBitmapPtr back(TheManager->Load(&out));
    c.read = back != nullptr;
    // Both bitmaps go before CoUninitialize, so that nothing they may hold from COM outlives the
    // apartment.
    back.reset();
    b.reset();
    if (joined)
        CoUninitialize();
    return 0;
}

TEST_F(Outputs, CodecsWorkInAnyApartmentOfTheCallingThread)
{
    ApartmentCase cases[] = {
        {"multi-threaded apartment", COINIT_MULTITHREADED, File("mta.png")},
        {"single-threaded apartment", COINIT_APARTMENTTHREADED, File("sta.tif")},
        {"no apartment", ~0u, File("none.jpg")},
    };
    for (ApartmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE thread = CreateThread(nullptr, 0, WriteAndReadInApartment, &c, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        // The thread works on a record in this function's array, so the array must not go away
        // before the thread has ended. The wait also makes the results ready to read.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        EXPECT_TRUE(c.wrote);
        EXPECT_TRUE(c.read);
    }
}

TEST_F(Outputs, AMovieHoldsEveryFrameAndTakesItsNameWhenClosed)
{
    // A 25 frames-per-second scene makes a movie that plays at 25.
    const int sceneRate = GetFrameRate();
    SetFrameRate(25);
    std::string name = File("movie.avi");
    // An older file stands under the movie's name. It must keep its content while frames are
    // written, and only Close may put the new movie in its place.
    ASSERT_TRUE(lumotest::WriteFileBytes(lumotest::Widen(name), "the movie that was there"));
    OutputBitmapPtr b = MakePicture(37, 23, true);
    ASSERT_TRUE(b);
    BitmapInfo out;
    out.SetName(name.c_str());
    ASSERT_TRUE(b->OpenOutput(&out));
    EXPECT_NE(nullptr, b->GetPaviFile(&out));
    for (int frame = 0; frame < 4; ++frame)
        ASSERT_TRUE(b->Write(&out, frame));
    EXPECT_EQ("the movie that was there", lumotest::ReadFileBytes(lumotest::Widen(name)));
    EXPECT_EQ(1, b->Close(&out));
    EXPECT_EQ(nullptr, b->GetPaviFile(&out));

    BitmapInfo empty; // closed without a frame: no movie
    empty.SetName(File("empty.avi").c_str());
    ASSERT_TRUE(b->OpenOutput(&empty));
    // With no frame written Close answers 0 and leaves nothing on disk.
    EXPECT_EQ(0, b->Close(&empty));
    EXPECT_FALSE(BMMIsFile(empty.Name()));

    AVIFileInit();
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIERR_OK, AVIFileOpenA(&file, name.c_str(), OF_READ, nullptr));
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIERR_OK, AVIFileGetStream(file, &stream, streamtypeVIDEO, 0));
    EXPECT_EQ(4, AVIStreamLength(stream));
    BITMAPINFOHEADER format = {};
    // In and out: the room offered for the format, then the size that was used.
    LONG size = sizeof format;
    ASSERT_EQ(AVIERR_OK, AVIStreamReadFormat(stream, 0, &format, &size));
    EXPECT_EQ(37, format.biWidth);
    EXPECT_EQ(23, format.biHeight);
    AVISTREAMINFOA info = {};
    ASSERT_EQ(AVIERR_OK, AVIStreamInfoA(stream, &info, sizeof info));
    // The AVI stream stores its rate as a fraction, so frames per second is dwRate divided by
    // dwScale.
    EXPECT_EQ(25.0, static_cast<double>(info.dwRate) / info.dwScale);
    SetFrameRate(sceneRate);
    // The stream is released before its file, and both before the AVI library is shut down.
    AVIStreamRelease(stream);
    AVIFileRelease(file);
    AVIFileExit();
    EXPECT_FALSE(BMMIsFile((name + ".tmp").c_str()));
}

} // namespace
