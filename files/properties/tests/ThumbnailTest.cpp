// Thumbnails: the size rule, DIB conversion, the metafile picture written
// and read back, the older DIB stream, and damaged pictures that give null.
#include <files/properties/FilePropertyStore.h>
#include <files/properties/Thumbnail.h>
#include <files/properties/intern/PropertyStream.h>

#include <files/properties/tests/PropertyTestSupport.h>
#include <files/properties/tests/ThumbnailTestSupport.h>

#include <pixmor/Bitmap.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace proptest;

namespace {

// The shorter side is rounded and is at least 1. For 641 x 480 it is 480 * 128 / 641 = 95.85, so
// 96 and not 95; for 1000 x 1 it is 0.128, which would otherwise become 0.
TEST(ThumbnailSizeTest, TheLongerSideBecomes128)
{
    const struct {
        int width, height, cx, cy;
    } kRows[] = {
        {400, 300, 128, 96}, {300, 400, 96, 128}, {128, 128, 128, 128}, {1000, 1, 128, 1}, {641, 480, 128, 96},
    };
    for (const auto& row : kRows) {
        SIZE size = ThumbnailSize(row.width, row.height);
        EXPECT_EQ(size.cx, row.cx) << row.width << "x" << row.height;
        EXPECT_EQ(size.cy, row.cy) << row.width << "x" << row.height;
    }
}

TEST(DibConversionTest, AnEightBitDibOfWidthFiveSetsEveryPixel)
{
    // Five distinct palette colours; rows are padded from 5 to 8 bytes.
    std::vector<BYTE> dib = MakeDib(5, 2, 8, 5);
    // Says that the table has 5 entries instead of the 256 that 0 would mean for 8 bits. The
    // pixels therefore start right after the fifth entry, where `bits` points.
    DibInfo(dib)->biClrUsed = 5;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(dib.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 5; ++i)
        table[i] = RGBQUAD{BYTE(10 * i + 1), BYTE(20 * i + 2), BYTE(30 * i + 3), 0};
    BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 5 * sizeof(RGBQUAD);
    for (int y = 0; y < 2; ++y) {
        // Steps by the padded row of 8 bytes. Adding y shifts the pattern, so the two rows differ
        // and a conversion that used 5 as the row length would be caught.
        for (int x = 0; x < 5; ++x)
            bits[y * 8 + x] = BYTE((x + y) % 5);
    }

    ASSERT_TRUE(ConvertDibTo32Bit(&dib));
    const BITMAPINFOHEADER* h = DibInfo(dib);
    EXPECT_EQ(h->biBitCount, 32);
    // No colour table is left, so the pixels follow the header directly.
    EXPECT_EQ(h->biClrUsed, 0u);
    EXPECT_EQ(h->biXPelsPerMeter, 27306);
    // Rows of 32-bit pixels need no padding: 40 + 5 * 2 * 4 = 120 bytes.
    ASSERT_EQ(dib.size(), sizeof(BITMAPINFOHEADER) + 5 * 2 * 4);
    const BYTE* pixel = dib.data() + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x, pixel += 4) {
            int i = (x + y) % 5;
            // The order is blue, green, red, as in RGBQUAD. Index 4 gives 41, 82 and 123, so a
            // swapped channel or a wrong index shows up.
            EXPECT_EQ(pixel[0], 10 * i + 1) << x << "," << y;
            EXPECT_EQ(pixel[1], 20 * i + 2) << x << "," << y;
            EXPECT_EQ(pixel[2], 30 * i + 3) << x << "," << y;
        }
    }
}

TEST(DibConversionTest, OneFourAndTwentyFourBitsConvert)
{
    // Width 7 leaves the rows unfinished at the smaller depths: 7 bits, 28 bits and, at 24 bits
    // per pixel, 21 bytes padded to 24. Depths up to 8 get a full table, 2, 16 or 256 colours; 32
    // must be accepted as it is.
    for (int bits : {1, 4, 24, 32}) {
        std::vector<BYTE> dib = MakeDib(7, 3, bits, bits <= 8 ? 1 << bits : 0);
        EXPECT_TRUE(ConvertDibTo32Bit(&dib)) << bits;
        EXPECT_EQ(DibInfo(dib)->biBitCount, 32) << bits;
    }
}

// Damaged DIBs of a file's thumbnail give null, never a read past the
// bytes (the old DIB stream and the preview of the file dialogs).
TEST(DibConversionTest, DamagedDibsAreRefused)
{
    // Each row breaks one thing in a DIB that is otherwise good. Some numbers are chosen for their
    // arithmetic: 0x40000000 colours of 4 bytes come to 0 in 32 bits, and the height -5000 is past
    // the cap only once its sign is dropped.
    const struct {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    } kRows[] = {
        {"shorter than a header", [](std::vector<BYTE>& d) { d.resize(30); }},
        {"header size below 40", [](std::vector<BYTE>& d) { DibInfo(d)->biSize = 12; }},
        {"header size past the data", [](std::vector<BYTE>& d) { DibInfo(d)->biSize = 0x7FFFFFFF; }},
        {"width 0", [](std::vector<BYTE>& d) { DibInfo(d)->biWidth = 0; }},
        {"negative width", [](std::vector<BYTE>& d) { DibInfo(d)->biWidth = -4; }},
        {"height 0", [](std::vector<BYTE>& d) { DibInfo(d)->biHeight = 0; }},
        {"wider than the cap", [](std::vector<BYTE>& d) { DibInfo(d)->biWidth = 5000; }},
        {"higher than the cap", [](std::vector<BYTE>& d) { DibInfo(d)->biHeight = -5000; }},
        {"compressed", [](std::vector<BYTE>& d) { DibInfo(d)->biCompression = BI_RLE8; }},
        {"odd bit count", [](std::vector<BYTE>& d) { DibInfo(d)->biBitCount = 16; }},
        {"colour table past the data", [](std::vector<BYTE>& d) { DibInfo(d)->biClrUsed = 0x40000000; }},
        {"rows past the data", [](std::vector<BYTE>& d) { d.resize(d.size() - 1); }},
        {"huge rows", [](std::vector<BYTE>& d) { DibInfo(d)->biHeight = 4096; }},
    };
    for (const auto& row : kRows) {
        // A row of 6 bytes is padded to 8, so the 4 rows take 32 bytes. The height of 4096 would
        // need 32768, far more than there is.
        std::vector<BYTE> dib = MakeDib(6, 4, 8, 256);
        row.damage(dib);
        // A refusal must leave the caller's bytes as they were, not half converted. It also means
        // that DibToThumbnailBitmap below gets the same damage.
        std::vector<BYTE> before = dib;
        EXPECT_FALSE(ConvertDibTo32Bit(&dib)) << row.what;
        EXPECT_EQ(dib, before) << row.what;
        EXPECT_EQ(DibToThumbnailBitmap(&dib), nullptr) << row.what;
    }
}

// A negative height marks rows stored from the top down. The size is worked out from 300 x 400,
// which gives 96 x 128.
TEST(DibConversionTest, ATopDownDibIsAccepted)
{
    std::vector<BYTE> dib = MakeDib(300, -400, 24, 0);
    Bitmap* bitmap = DibToThumbnailBitmap(&dib);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 96);
    EXPECT_EQ(bitmap->Height(), 128);
    // The bitmap belongs to the caller and is released through DeleteThis, not with delete.
    bitmap->DeleteThis();
}

// Puts a fake viewport in place around each test. The test framework makes a new fixture object
// for each one, so an image set in one test is not seen by the next.
class ViewportThumbnailTest : public ::testing::Test {
  protected:
    void SetUp() override { m_viewport.Install(); }
    void TearDown() override { m_viewport.Uninstall(); }
    FakeViewportImage m_viewport;
};

TEST_F(ViewportThumbnailTest, AViewportOf400By300GivesA128By96Thumbnail)
{
    m_viewport.SetImage(400, 300, RGB(200, 40, 10));
    std::vector<BYTE> dib = MakeThumbnailDib();
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(DibInfo(dib)->biWidth, 128);
    EXPECT_EQ(DibInfo(dib)->biHeight, 96);
    // The thumbnail is made with 24 bits per pixel, not the 32 that ConvertDibTo32Bit gives.
    EXPECT_EQ(DibInfo(dib)->biBitCount, 24);

    // The second image shows that the thumbnail is made anew from the current viewport, and that a
    // tall picture is limited by its height.
    m_viewport.SetImage(300, 400, RGB(200, 40, 10));
    dib = MakeThumbnailDib();
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(DibInfo(dib)->biWidth, 96);
    EXPECT_EQ(DibInfo(dib)->biHeight, 128);
}

// Two ways to have no picture: no image was set, and an image is set but fetching it fails. Both
// give an empty vector, which callers have to test for.
TEST_F(ViewportThumbnailTest, NoImageGivesNoThumbnail)
{
    EXPECT_TRUE(MakeThumbnailDib().empty());
    m_viewport.SetImage(400, 300, 0);
    m_viewport.FailFetch();
    EXPECT_TRUE(MakeThumbnailDib().empty());
}

TEST_F(ViewportThumbnailTest, TheMetafilePictureReadsBackAsTheImage)
{
    m_viewport.SetImage(400, 300, RGB(200, 40, 10));
    std::vector<BYTE> dib = MakeThumbnailDib();
    PROPVARIANT clip;
    ASSERT_TRUE(MakeThumbnailClipValue(dib, &clip));
    // From here `owned` frees the memory. `clip` still points to the same block and is only read,
    // so it must not be cleared as well.
    Value owned(clip);

    // Format -1, then 3, the picture header, the metafile; size = metafile + 16.
    ASSERT_EQ(clip.vt, VT_CF);
    EXPECT_EQ(clip.pclipdata->ulClipFmt, -1);
    DWORD format;
    SHORT header[4];
    // The data starts with the 4-byte format and four 2-byte numbers, which puts the metafile at 4
    // + 8 = 12.
    memcpy(&format, clip.pclipdata->pClipData, 4);
    memcpy(header, clip.pclipdata->pClipData + 4, 8);
    EXPECT_EQ(format, 3u);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[1], 128);
    EXPECT_EQ(header[2], 96);
    EXPECT_EQ(header[3], 0);
    // cbSize also counts the 4 bytes of ulClipFmt, which lie outside pClipData: 4 + 12 = 16 bytes
    // that are not metafile.
    UINT metafileSize = clip.pclipdata->cbSize - 16;
    HMETAFILE picture = SetMetaFileBitsEx(metafileSize, clip.pclipdata->pClipData + 12);
    ASSERT_NE(picture, nullptr);
    // The system reports the same size as the block holds, so there are no bytes missing or left
    // over at the end.
    EXPECT_EQ(GetMetaFileBitsEx(picture, 0, nullptr), metafileSize);
    DeleteMetaFile(picture);

    Bitmap* bitmap = ThumbnailFromClipValue(clip);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 128);
    EXPECT_EQ(bitmap->Height(), 96);
    BMM_Color_64 pixel;
    // Reads one pixel in the middle of 128 x 96, away from the edges.
    ASSERT_TRUE(bitmap->GetPixels(64, 48, 1, &pixel));
    // Channels have 16 bits, and the shift brings them down to 8. The tolerance of 2 allows for
    // rounding in scaling and playback.
    EXPECT_NEAR(pixel.r >> 8, 200, 2);
    EXPECT_NEAR(pixel.g >> 8, 40, 2);
    EXPECT_NEAR(pixel.b >> 8, 10, 2);
    bitmap->DeleteThis();
}

// A damaged picture block gives null.
TEST_F(ViewportThumbnailTest, DamagedPictureBlocksGiveNull)
{
    m_viewport.SetImage(40, 30, RGB(1, 2, 3));
    std::vector<BYTE> dib = MakeThumbnailDib();
    PROPVARIANT good;
    ASSERT_TRUE(MakeThumbnailClipValue(dib, &good));
    Value owned(good);
    const ULONG goodSize = good.pclipdata->cbSize;
    // The format takes 4 bytes and the first header number 2, so the width is at 6 and the height
    // at 8.
    auto putShort = [](PROPVARIANT& v, int at, SHORT s) { memcpy(v.pclipdata->pClipData + at, &s, 2); };
    const struct {
        const char* what;
        std::function<void(PROPVARIANT&)> damage;
    } kRows[] = {
        {"size of 16: no metafile", [](PROPVARIANT& v) { v.pclipdata->cbSize = 16; }},
        {"size below 16", [](PROPVARIANT& v) { v.pclipdata->cbSize = 10; }},
        {"other clipboard format", [](PROPVARIANT& v) { v.pclipdata->ulClipFmt = 2; }},
        {"not a metafile picture", [](PROPVARIANT& v) { v.pclipdata->pClipData[0] = 8; }},
        {"width 0", [&](PROPVARIANT& v) { putShort(v, 6, 0); }},
        {"height 0", [&](PROPVARIANT& v) { putShort(v, 8, 0); }},
        {"wider than the cap", [&](PROPVARIANT& v) { putShort(v, 6, 5000); }},
        {"metafile cut short", [&](PROPVARIANT& v) { v.pclipdata->cbSize = goodSize - 8; }},
        {"record longer than the metafile",
         [](PROPVARIANT& v) {
             // Byte 12 starts the metafile and its header has 18 bytes, so this overwrites the
             // size of the first record. 0x10000000 words are 0x20000000 bytes, far past the end
             // of the block.
             DWORD words = 0x10000000;
             memcpy(v.pclipdata->pClipData + 12 + 18, &words, 4);
         }},
    };
    for (const auto& row : kRows) {
        // Each row damages a copy of its own, so the rows do not add up and `good` stays whole for
        // the next one.
        PROPVARIANT copy;
        ASSERT_TRUE(CopyPropValue(good, &copy));
        row.damage(copy);
        EXPECT_EQ(ThumbnailFromClipValue(copy), nullptr) << row.what;
        // Some rows shrink cbSize; the copy gets its full size back before it is cleared.
        copy.pclipdata->cbSize = goodSize;
        ClearPropValue(&copy);
    }
}

// Seeded byte flips in the picture block: each gives a thumbnail or null.
TEST_F(ViewportThumbnailTest, FlippedPictureBytesNeverCrash)
{
    m_viewport.SetImage(40, 30, RGB(1, 2, 3));
    PROPVARIANT good;
    ASSERT_TRUE(MakeThumbnailClipValue(MakeThumbnailDib(), &good));
    Value owned(good);
    // The number of bytes behind pClipData. ulClipFmt is not among them, so the flips leave the
    // clipboard format alone and reach the picture block behind it.
    const ULONG dataSize = good.pclipdata->cbSize - 4;
    unsigned seed = 777;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        PROPVARIANT copy;
        ASSERT_TRUE(CopyPropValue(good, &copy));
        // One to three bytes change, each with a mask that is never 0.
        for (int flips = 1 + next() % 3; flips > 0; --flips)
            copy.pclipdata->pClipData[next() % dataSize] ^= static_cast<BYTE>(1 + next() % 255);
        // Both results are accepted, since a flip in a colour still leaves a valid picture.
        Bitmap* bitmap = ThumbnailFromClipValue(copy);
        if (bitmap)
            bitmap->DeleteThis();
        ClearPropValue(&copy);
    }
}

// Metafile pictures made record by record, as a crafted file would hold
// them.
using Bytes = std::vector<BYTE>;

// META_STRETCHDIB, the one drawing record that the tests below expect to be played.
constexpr WORD kStretchDib = 0x0F43;

// Appends the lowest `bytes` bytes of the value, low byte first: 0x0F43 in 2 bytes becomes 43 0F.
void PutLE(Bytes& out, DWORD value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A record: its size in words, its function, its parameters (padded to a
// whole word).
Bytes Record(WORD function, Bytes params)
{
    if (params.size() % 2)
        params.push_back(0);
    Bytes out;
    // The size counts itself, 2 words, and the function, 1 word. Two words of parameters give 5,
    // and a record without parameters gives 3.
    PutLE(out, static_cast<DWORD>(3 + params.size() / 2), 4);
    PutLE(out, function, 2);
    out.insert(out.end(), params.begin(), params.end());
    return out;
}

// Keeps the low 16 bits of each number, so -1 becomes FF FF.
Bytes Words(std::initializer_list<int> words)
{
    Bytes out;
    for (int w : words)
        PutLE(out, static_cast<DWORD>(w), 2);
    return out;
}

// META_STRETCHDIB of a whole DIB, or of the source rectangle given.
Bytes StretchDib(const Bytes& dib, DWORD rop = SRCCOPY, WORD usage = DIB_RGB_COLORS, int srcX = 0, int srcWidth = -1)
{
    const BITMAPINFOHEADER* h = DibInfo(dib);
    // A negative width stands for the whole width of the DIB. The height is always the full one,
    // without the sign of a top-down DIB.
    int width = srcWidth < 0 ? h->biWidth : srcWidth;
    int height = std::abs(h->biHeight);
    Bytes params;
    PutLE(params, rop, 4);
    // The order is usage, source height and width, source y and x, then target height, width, y
    // and x. With the 2 words of the raster operation that makes 11 words in front of the DIB.
    Bytes rest = Words({usage, height, width, 0, srcX, height, width, 0, 0});
    params.insert(params.end(), rest.begin(), rest.end());
    params.insert(params.end(), dib.begin(), dib.end());
    return Record(kStretchDib, params);
}

// A record of `function` whose DIB claims 4000 x 4000 pixels and holds 64
// bytes, after `paramWords` words of parameters.
Bytes HugeDibRecord(WORD function, int paramWords)
{
    // Needs at least 2 parameter words, because byte 2 is written below. The two bytes make
    // 0x00CC0020 when read low byte first.
    Bytes params(paramWords * 2, 0);
    params[0] = 0x20; // SRCCOPY's low word where a raster operation comes first
    params[2] = 0xCC;
    Bytes dib = MakeDib(4, 4, 24, 0);
    // Only the header changes. 4000 rows of 12000 bytes would be 48,000,000 bytes, so a reader
    // that believed the header would run far past the record.
    DibInfo(dib)->biWidth = 4000;
    DibInfo(dib)->biHeight = 4000;
    params.insert(params.end(), dib.begin(), dib.end());
    return Record(function, params);
}

// The header, the records and the end record; `headerWords` and the
// counted size may be set to lie.
Bytes Metafile(const std::vector<Bytes>& records, WORD headerWords = 9, DWORD extraWords = 0)
{
    Bytes body;
    for (const Bytes& r : records)
        body.insert(body.end(), r.begin(), r.end());
    // The end record has function 0 and no parameters, so it is 3 words long.
    Bytes end = Record(0, {});
    body.insert(body.end(), end.begin(), end.end());
    Bytes out = Words({1, headerWords, 0x0300});
    // The whole size in words: with the end record alone it is 9 + 6 / 2 = 12. `extraWords` makes
    // the header claim more than the bytes hold.
    PutLE(out, static_cast<DWORD>(9 + body.size() / 2 + extraWords), 4);
    // The counts of objects and parameters and the largest record size stay 0. These 8 bytes
    // complete the 18 bytes, or 9 words, of the header.
    PutLE(out, 0, 2);
    PutLE(out, 0, 4);
    PutLE(out, 0, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The summary thumbnail's value: the picture header, then the metafile.
PROPVARIANT Picture(const Bytes& metafile, int width = 8, int height = 8)
{
    // Lays the block out as the writer's picture was checked above: format 3, then four numbers
    // starting with 1, then the metafile at byte 12. The caller owns the value and has to clear
    // it.
    Bytes data;
    PutLE(data, 3, 4);
    Bytes header = Words({1, width, height, 0});
    data.insert(data.end(), header.begin(), header.end());
    data.insert(data.end(), metafile.begin(), metafile.end());
    PROPVARIANT value;
    PropVariantInit(&value);
    CLIPDATA* clip = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
    clip->cbSize = static_cast<ULONG>(4 + data.size());
    clip->ulClipFmt = -1;
    clip->pClipData = static_cast<BYTE*>(CoTaskMemAlloc(data.size()));
    memcpy(clip->pClipData, data.data(), data.size());
    value.vt = VT_CF;
    value.pclipdata = clip;
    return value;
}

// Reduces a metafile to whether it gives a bitmap, and frees both the value and the bitmap.
bool Shows(const Bytes& metafile)
{
    Value picture(Picture(metafile));
    Bitmap* bitmap = ThumbnailFromClipValue(*picture);
    if (bitmap)
        bitmap->DeleteThis();
    return bitmap != nullptr;
}

// The system's playback trusts every record: only the writer's own records
// and harmless state records reach it.  Crafted DIBs of the other record
// types once ended the program when the file was selected in a dialog.
TEST(ThumbnailRecordTest, OnlyTheWritersRecordsArePlayed)
{
    const Bytes dib = MakeDib(8, 8, 24, 0);
    // Eight bits can index 256 colours at most, so a table of 300 is longer than the pixels can
    // use.
    Bytes longTable = MakeDib(8, 8, 8, 300);
    DibInfo(longTable)->biClrUsed = 300;
    // One record that is refused spoils the whole picture: the state record with 4 words instead
    // of 2 is followed by a good STRETCHDIB, and still nothing is shown. In the row with pixels
    // outside the DIB, the source runs from 4 to 4 + 8 = 12 in a DIB 8 wide.
    const struct {
        const char* what;
        std::vector<Bytes> records;
        bool shown;
        WORD headerWords;
        // 8 extra words make the header claim 16 bytes more than there are.
        DWORD extraWords;
    } kRows[] = {
        {"the writer's picture", {StretchDib(dib)}, true, 9, 0},
        {"with state records",
         {Record(0x001E, {}), Record(0x0107, Words({3})), Record(0x0102, Words({1, 0})), Record(0x020B, Words({0, 0})),
          Record(0x020C, Words({8, 8})), StretchDib(dib), Record(0x0127, Words({-1}))},
         true,
         9,
         0},
        {"DIBSTRETCHBLT with a DIB of 4000 x 4000", {HugeDibRecord(0x0B41, 10)}, false, 9, 0},
        {"DIBBITBLT with a DIB of 4000 x 4000", {HugeDibRecord(0x0940, 8)}, false, 9, 0},
        {"SETDIBTODEV with a DIB of 4000 x 4000", {HugeDibRecord(0x0D33, 9)}, false, 9, 0},
        {"DIBCREATEPATTERNBRUSH with a DIB of 4000 x 4000", {HugeDibRecord(0x0142, 2)}, false, 9, 0},
        {"STRETCHDIB with a DIB of 4000 x 4000", {HugeDibRecord(kStretchDib, 11)}, false, 9, 0},
        {"a polygon claiming 30000 points", {Record(0x0324, Words({30000, 1, 1, 2, 2}))}, false, 9, 0},
        {"an escape", {Record(0x0626, Words({15, 4, 0, 0}))}, false, 9, 0},
        {"an unknown record", {Record(0x7777, Words({1}))}, false, 9, 0},
        {"a state record of the wrong size", {Record(0x0102, Words({1, 0, 0, 0})), StretchDib(dib)}, false, 9, 0},
        {"STRETCHDIB of pixels outside its DIB", {StretchDib(dib, SRCCOPY, DIB_RGB_COLORS, 4, 8)}, false, 9, 0},
        {"STRETCHDIB with palette indexes", {StretchDib(dib, SRCCOPY, DIB_PAL_COLORS)}, false, 9, 0},
        {"STRETCHDIB with a pattern", {StretchDib(dib, PATCOPY)}, false, 9, 0},
        {"STRETCHDIB with more colours than its bits index", {StretchDib(longTable)}, false, 9, 0},
        {"a header of 10 words", {StretchDib(dib)}, false, 10, 0},
        {"a header counting words past the bytes", {StretchDib(dib)}, false, 9, 8},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(Shows(Metafile(row.records, row.headerWords, row.extraWords)), row.shown) << row.what;
}

// Seeded damage to the writer's picture turned into other record types:
// none of them is played, whatever its parameters say.
TEST_F(ViewportThumbnailTest, OtherRecordTypesAreNeverPlayed)
{
    m_viewport.SetImage(40, 30, RGB(1, 2, 3));
    PROPVARIANT good;
    ASSERT_TRUE(MakeThumbnailClipValue(MakeThumbnailDib(), &good));
    Value owned(good);
    // The first record follows the picture header and the metafile header.
    const size_t recordAt = 12 + 18;
    WORD function = 0;
    // The function follows the 4-byte record size.
    memcpy(&function, good.pclipdata->pClipData + recordAt + 4, 2);
    // Guards the offset used below: if the writer put another record first, the test would patch
    // the wrong bytes and prove nothing.
    ASSERT_EQ(function, kStretchDib);
    const ULONG dataSize = good.pclipdata->cbSize - 4;

    std::vector<WORD> functions = {0x0B41, 0x0940, 0x0D33, 0x0142, 0x0B23, 0x0922, 0x01F9, 0x0324, 0x0325,
                                   0x0538, 0x0626, 0x0A32, 0x0521, 0x02FC, 0x02FA, 0x0F42, 0x0817, 0x0830};
    unsigned seed = 4242;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Adds 40 function numbers from the generator, cut to 16 bits, to the fixed list above.
    for (int i = 0; i < 40; ++i)
        functions.push_back(static_cast<WORD>(next()));
    for (WORD other : functions) {
        // The generator may hit the writer's own record type, which is allowed to play.
        if (other == kStretchDib)
            continue;
        for (int round = 0; round < 8; ++round) {
            PROPVARIANT copy;
            ASSERT_TRUE(CopyPropValue(good, &copy));
            memcpy(copy.pclipdata->pClipData + recordAt + 4, &other, 2);
            // Rounds 0 and 4 change the type alone; the others add one to three flips. They start
            // 6 bytes into the record, so the size and the function just written stay as they are.
            for (int flips = round % 4; flips > 0; --flips)
                copy.pclipdata->pClipData[recordAt + 6 + next() % (dataSize - recordAt - 6)] ^= BYTE(1 + next() % 255);
            Bitmap* bitmap = ThumbnailFromClipValue(copy);
            EXPECT_EQ(bitmap, nullptr) << std::hex << other << " round " << std::dec << round;
            if (bitmap)
                bitmap->DeleteThis();
            ClearPropValue(&copy);
        }
    }
}

// Adds files on disk to the fake viewport, which the base class still installs for each test.
class ThumbnailFileTest : public ViewportThumbnailTest {
  protected:
    // A compound file at `path` with the given summary set and, when not
    // empty, the stream "ThumbnailImage".
    void WriteFile(const std::wstring& path, FilePropertyStore& store, const std::vector<BYTE>& oldDib)
    {
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                  S_OK);
        ASSERT_TRUE(store.WritePropertySets(storage));
        if (!oldDib.empty()) {
            ASSERT_TRUE(WriteStorageStream(storage, L"ThumbnailImage", oldDib));
        }
        // The file was opened for exclusive use, so it has to be released before ReadThumbnail can
        // open it.
        storage->Release();
    }
    lumotest::TempDir m_dir;
};

// The whole path: viewport image, clipboard value, summary set, file on disk, and back to a bitmap
// of the expected size.
TEST_F(ThumbnailFileTest, ReadsTheSummaryThumbnailOfAFile)
{
    m_viewport.SetImage(400, 300, RGB(0, 0, 255));
    PROPVARIANT clip;
    ASSERT_TRUE(MakeThumbnailClipValue(MakeThumbnailDib(), &clip));
    // Frees the clipboard block at the end of the test, after the file has been written.
    Value owned(clip);
    FilePropertyStore store;
    store.SetSummaryProp(MakeIdSpec(kPidThumbnail), clip);
    std::wstring path = m_dir.File(L"with.lumo");
    WriteFile(path, store, {});

    Bitmap* bitmap = ReadThumbnail(lumotest::Narrow(path).c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 128);
    EXPECT_EQ(bitmap->Height(), 96);
    bitmap->DeleteThis();
}

// The store is empty, so the picture can only come from the extra stream. 64 x 32 is enlarged
// until its longer side is 128, which gives 32 * 128 / 64 = 64 for the height.
TEST_F(ThumbnailFileTest, WithoutASummaryThumbnailTheOldDibStreamIsShown)
{
    FilePropertyStore store;
    std::wstring path = m_dir.File(L"old.lumo");
    WriteFile(path, store, MakeDib(64, 32, 8, 256));
    Bitmap* bitmap = ReadThumbnail(lumotest::Narrow(path).c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 128);
    EXPECT_EQ(bitmap->Height(), 64);
    bitmap->DeleteThis();
}

// Three cases give null without an error to handle: a compound file with neither kind of
// thumbnail, a path with no file, and a file that is not a compound file.
TEST_F(ThumbnailFileTest, FilesWithoutAThumbnailGiveNull)
{
    FilePropertyStore store;
    std::wstring path = m_dir.File(L"none.lumo");
    WriteFile(path, store, {});
    EXPECT_EQ(ReadThumbnail(lumotest::Narrow(path).c_str()), nullptr);
    EXPECT_EQ(ReadThumbnail(lumotest::Narrow(m_dir.File(L"missing.lumo")).c_str()), nullptr);
    std::wstring text = m_dir.File(L"text.lumo");
    lumotest::WriteFileBytes(text, "not a compound file");
    EXPECT_EQ(ReadThumbnail(lumotest::Narrow(text).c_str()), nullptr);
}

} // namespace
