/*
 * Checks that the library loads TGA layouts it does not necessarily write itself, and that
 * damaged, unsupported or missing files give a null bitmap with the right status. The test files
 * are built byte by byte with TgaHeader and Bytes, or made by Written and then cut or altered. Put
 * stores the bytes in the temporary folder, and Load hands the path to TheManager and returns an
 * owned bitmap.
 */
#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ends a bitmap through DeleteThis when its pointer goes out of scope, also after an early return
// from an ASSERT.
struct ReadBitmapDeleter {
    void operator()(Bitmap* b) const
    {
        if (b)
            b->DeleteThis();
    }
};
using ReadBitmapPtr = std::unique_ptr<Bitmap, ReadBitmapDeleter>;

// Builds the fixed 18-byte TGA header. Sizes are stored low byte first, and the fields not set
// here, such as the colour map layout and the origin, stay zero. In the descriptor 0x20 means rows
// from the top, 0x10 pixels from right to left, and the low four bits count the alpha bits.
std::string TgaHeader(int type, int w, int h, int bits, int descriptor, int idLength = 0, int mapType = 0)
{
    std::string head(18, '\0');
    head[0] = static_cast<char>(idLength);
    head[1] = static_cast<char>(mapType);
    head[2] = static_cast<char>(type);
    head[12] = static_cast<char>(w & 0xFF);
    head[13] = static_cast<char>(w >> 8);
    head[14] = static_cast<char>(h & 0xFF);
    head[15] = static_cast<char>(h >> 8);
    head[16] = static_cast<char>(bits);
    head[17] = static_cast<char>(descriptor);
    return head;
}

// Takes ints so that values above 127, such as 0x82, can be listed without a narrowing error. Zero
// bytes are kept as data, which a string literal would end at.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

BMM_Color_64 Rgba8(int r, int g, int b, int a = 255)
{
    // Multiplying by 257 repeats the byte in both halves of the word: 0x12 becomes 0x1212 and 255
    // becomes 65535.
    return BMM_Color_64{static_cast<WORD>(r * 257), static_cast<WORD>(g * 257), static_cast<WORD>(b * 257),
                        static_cast<WORD>(a * 257)};
}

class Reading : public testing::Test {
  protected:
    std::string Put(const std::string& name, const std::string& bytes)
    {
        std::wstring path = m_dir.File(lumotest::Widen(name));
        EXPECT_TRUE(lumotest::WriteFileBytes(path, bytes));
        return lumotest::Narrow(path);
    }
    // A small picture written by the library itself, as file bytes.
    std::string Written(const char* extension)
    {
        BitmapInfo bi;
        bi.SetWidth(16);
        bi.SetHeight(16);
        ReadBitmapPtr b(TheManager->Create(&bi));
        std::string name = lumotest::Narrow(m_dir.File(L"written")) + extension;
        bi.SetName(name.c_str());
        // The same record serves for creating the bitmap and for its output. The output is still
        // open when the bytes are read below, so this relies on Write alone having completed the
        // file.
        EXPECT_TRUE(b && b->OpenOutput(&bi) && b->Write(&bi));
        return lumotest::ReadFileBytes(lumotest::Widen(name));
    }
    ReadBitmapPtr Load(const std::string& path, int* status, BitmapInfo* info = nullptr)
    {
        BitmapInfo local;
        // A caller that wants to look at the info afterwards passes its own, the others get a
        // throwaway one.
        BitmapInfo& bi = info ? *info : local;
        bi.SetName(path.c_str());
        return ReadBitmapPtr(TheManager->Load(&bi, status));
    }

    lumotest::TempDir m_dir;
};

// In a run-length file 0x82 repeats the next pixel 2 + 1 = 3 times and 0x02 is followed by three
// separate pixels. Pixels are stored blue, green, red, so the bytes 1, 2, 3 are expected as
// Rgba8(3, 2, 1). In the bottom-origin case the second stored row, starting at 9, is the top one.
// Right to left turns the stored 10, 20, 30 into 30, 20, 10.
TEST_F(Reading, TgaVariantsOfOtherWriters)
{
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;
        bool alpha;
        std::vector<BMM_Color_64> pixels; // rows from the top
    } cases[] = {
        {"run-length, top origin",
         TgaHeader(10, 3, 2, 24, 0x20) + Bytes({0x82, 0, 0, 255, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         3,
         2,
         false,
         {Rgba8(255, 0, 0), Rgba8(255, 0, 0), Rgba8(255, 0, 0), Rgba8(3, 2, 1), Rgba8(6, 5, 4), Rgba8(9, 8, 7)}},
        {"uncompressed 32 bits, bottom origin, image id",
         TgaHeader(2, 2, 2, 32, 8, 3) + "abc" + Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         2,
         2,
         true,
         {Rgba8(11, 10, 9, 12), Rgba8(15, 14, 13, 16), Rgba8(3, 2, 1, 4), Rgba8(7, 6, 5, 8)}},
        {"grey run-length, right-to-left",
         TgaHeader(11, 3, 1, 8, 0x30) + Bytes({0x01, 10, 20, 0x80, 30}),
         3,
         1,
         false,
         {Rgba8(30, 30, 30), Rgba8(20, 20, 20), Rgba8(10, 10, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        BitmapInfo info;
        ReadBitmapPtr b = Load(Put("variant.tga", c.bytes), &status, &info);
        ASSERT_TRUE(b) << status;
        EXPECT_EQ(c.w, info.Width());
        EXPECT_EQ(c.h, info.Height());
        EXPECT_EQ(c.alpha, (info.Flags() & kBitmapFlagAlpha) != 0);
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            BMM_Color_64 got;
            // The index runs along the rows from the top: with w = 3, index 4 is column 1 of row
            // 1.
            ASSERT_TRUE(b->GetPixels(static_cast<int>(i) % c.w, static_cast<int>(i) / c.w, 1, &got));
            EXPECT_EQ(c.pixels[i].r, got.r) << i;
            EXPECT_EQ(c.pixels[i].g, got.g) << i;
            EXPECT_EQ(c.pixels[i].b, got.b) << i;
            EXPECT_EQ(c.pixels[i].a, got.a) << i;
        }
    }
}

TEST_F(Reading, DamagedOrForeignFilesAnswerNullWithTheirStatus)
{
    std::string png = Written(".png");
    std::string bmp = Written(".bmp");
    // The cuts and patches below index into these strings, so they need to be long enough. 33
    // bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk.
    ASSERT_GT(png.size(), 60u);
    ASSERT_GT(bmp.size(), 60u);
    std::string wideBmp = bmp;
    // A BMP keeps its width at offset 18, low byte first. Byte 21 is already 0, since the picture
    // is 16 wide.
    wideBmp[18] = static_cast<char>(0xA0); // width 100000: 0x186A0
    wideBmp[19] = static_cast<char>(0x86);
    wideBmp[20] = 0x01;

    // Each TGA case breaks one rule. The first header asks for 1000 * 1000 * 3 bytes and 30
    // follow. The overrun case repeats 3 pixels in a picture of 2. The early end supplies 2 of 4
    // pixels and then promises two more with a single byte. Valid files of a kind that is not read
    // give kBmmResUnsupported instead.
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        {"tga header lies about its size", "a.tga", TgaHeader(2, 1000, 1000, 24, 0) + std::string(30, 'x'),
         kBmmResBadFile},
        {"tga sides beyond the limit", "a.tga", TgaHeader(10, 65535, 65535, 24, 0) + std::string(4096, '\x7F'),
         kBmmResBadFile},
        {"tga run overruns the picture", "a.tga", TgaHeader(10, 2, 1, 24, 0) + Bytes({0x82, 1, 2, 3}), kBmmResBadFile},
        {"tga runs end early", "a.tga", TgaHeader(10, 2, 2, 24, 0) + Bytes({0x81, 1, 2, 3, 0x01, 1}), kBmmResBadFile},
        {"tga image id past the end", "a.tga", TgaHeader(2, 1, 1, 24, 0, 200) + "abc", kBmmResBadFile},
        {"tga without width", "a.tga", TgaHeader(2, 0, 1, 24, 0) + "abc", kBmmResBadFile},
        {"tga header cut", "a.tga", TgaHeader(2, 1, 1, 24, 0).substr(0, 10), kBmmResBadFile},
        {"tga colour-mapped", "a.tga", TgaHeader(1, 1, 1, 8, 0, 0, 1) + "a", kBmmResUnsupported},
        {"tga 16 bits", "a.tga", TgaHeader(2, 1, 1, 16, 0) + "ab", kBmmResUnsupported},
        {"png cut in half", "a.png", png.substr(0, png.size() / 2), kBmmResBadFile},
        {"png header only", "a.png", png.substr(0, 33), kBmmResBadFile},
        {"bmp cut in its rows", "a.bmp", bmp.substr(0, bmp.size() - 10), kBmmResBadFile},
        {"bmp header claims 100000 columns", "a.bmp", wideBmp, kBmmResBadFile},
        {"empty png", "a.png", "", kBmmResBadFile},
        {"text named jpg", "a.jpg", "not a picture at all", kBmmResBadFile},
        {"unknown extension", "a.xyz", "data", kBmmResUnsupported},
        {"movies are written only", "a.avi", "RIFF", kBmmResUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        BitmapInfo info;
        // A marker value that no test file has as its width, so a failed load that touched the
        // info would show.
        info.SetWidth(5);
        EXPECT_FALSE(Load(Put(c.name, c.bytes), &status, &info));
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(5, info.Width()); // the info keeps what it had
        // Many cases share a name, and each should start without the file of the case before.
        DeleteFileW(m_dir.File(lumotest::Widen(c.name)).c_str());
    }

    int status = -1;
    EXPECT_FALSE(Load(lumotest::Narrow(m_dir.File(L"missing.png")), &status));
    EXPECT_EQ(kBmmResNotFound, status);
    // A null info is answered like a missing file, with a status and no bitmap.
    EXPECT_FALSE(TheManager->Load(nullptr, &status));
    EXPECT_EQ(kBmmResNotFound, status);
}

} // namespace
