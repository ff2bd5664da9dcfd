/*
 * Checks that a BitmapInfo survives being copied, written as a flat record, and saved as a chunk,
 * and that a name can be expanded to the files it stands for. One builder fills an info with
 * distinctive values and one comparer checks two infos field by field; the copy, record and chunk
 * tests all run through that pair. The failure cases also check that a refused read leaves its
 * target untouched. The file list test works on real files in a temporary folder.
 */
#include <pixmor/BitmapInfo.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <orvane/testing/MemoryChunks.h>

#include <string>
#include <vector>

namespace {

// Values differ from one another, so that swapped fields show up in ExpectSame. A field added here
// needs a line there too, or its loss goes unnoticed.
BitmapInfo FullInfo()
{
    BitmapInfo bi;
    bi.SetName("C:\\maps\\brick.bmp");
    bi.SetDevice("Frame Grabber");
    bi.SetWidth(640);
    bi.SetHeight(480);
    bi.SetType(kBitmapTypeRGBA32);
    bi.SetFlags(kBitmapFlagAlpha | kBitmapFlag10);
    bi.SetAspect(1.25f);
    bi.SetGamma(2.2f);
    bi.SetCustomGamma(TRUE);
    bi.SetCurrentFrame(7);
    bi.SetFirstFrame(-3);
    bi.SetLastFrame(99);
    bi.SetDeviceWord(0, 0xDEADBEEF);
    bi.SetDeviceWord(1, 42);
    // Five bytes, 10 to 14, stand for the device's private data; the copy test relies on the first
    // one being 10.
    BYTE* pi = static_cast<BYTE*>(bi.AllocPiData(5));
    for (int i = 0; i < 5; ++i)
        pi[i] = static_cast<BYTE>(10 + i);
    return bi;
}

// The ASSERT on the sizes leaves only this helper, not the calling test, but it does keep memcmp
// from running over blocks of different length.
void ExpectSame(const BitmapInfo& a, BitmapInfo& b)
{
    EXPECT_STREQ(a.Name(), b.Name());
    EXPECT_STREQ(a.Device(), b.Device());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(a.Flags(), b.Flags());
    EXPECT_EQ(a.Aspect(), b.Aspect());
    EXPECT_EQ(a.Gamma(), b.Gamma());
    EXPECT_EQ(a.CustomGamma(), b.CustomGamma());
    EXPECT_EQ(a.CurrentFrame(), b.CurrentFrame());
    EXPECT_EQ(a.FirstFrame(), b.FirstFrame());
    EXPECT_EQ(a.LastFrame(), b.LastFrame());
    EXPECT_EQ(a.DeviceWord(0), b.DeviceWord(0));
    EXPECT_EQ(a.DeviceWord(1), b.DeviceWord(1));
    BitmapInfo& ma = const_cast<BitmapInfo&>(a);
    ASSERT_EQ(ma.GetPiDataSize(), b.GetPiDataSize());
    // An info without device data can have a null pointer here, which must not reach memcmp.
    if (ma.GetPiDataSize() > 0) {
        EXPECT_EQ(0, memcmp(ma.GetPiData(), b.GetPiData(), b.GetPiDataSize()));
    }
}

TEST(BitmapInfo, CopiesAreDeepIncludingDeviceData)
{
    BitmapInfo original = FullInfo();
    BitmapInfo copy(original);
    BitmapInfo assigned;
    assigned = original;
    ExpectSame(original, copy);
    ExpectSame(original, assigned);
    // Different addresses alone prove little, so the original is then changed, renamed and
    // stripped of its data while the copies must keep theirs.
    EXPECT_NE(original.GetPiData(), copy.GetPiData());
    static_cast<BYTE*>(original.GetPiData())[0] = 0;
    original.SetName("other");
    EXPECT_EQ(10, static_cast<BYTE*>(copy.GetPiData())[0]);
    EXPECT_STREQ("C:\\maps\\brick.bmp", assigned.Name());
    original.ResetPiData();
    EXPECT_EQ(nullptr, original.GetPiData());
    EXPECT_EQ(5u, assigned.GetPiDataSize());
}

TEST(BitmapInfo, RecordRoundTripsEveryFieldAndRejectsDamage)
{
    BitmapInfo original = FullInfo();
    std::vector<BYTE> record = original.WriteRecord();
    BitmapInfo back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    ExpectSame(original, back);

    // Every truncation fails and leaves the target as it was.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        // A fresh target for each length, so that a partial read at one cut cannot hide behind an
        // earlier one.
        BitmapInfo target;
        target.SetName("kept");
        EXPECT_FALSE(target.ReadRecord(record.data(), cut)) << cut;
        EXPECT_STREQ("kept", target.Name());
    }
    // A name length larger than the record.
    std::vector<BYTE> bad = record;
    // Taken as a little-endian length in bytes 4 to 7, this is at least 0x7F000000, far past the
    // end of the record.
    bad[4] = 0xFF;
    bad[7] = 0x7F;
    EXPECT_FALSE(back.ReadRecord(bad.data(), bad.size()));
    // An unknown version.
    bad = record;
    bad[0] = 9;
    EXPECT_FALSE(back.ReadRecord(bad.data(), bad.size()));
    EXPECT_FALSE(back.ReadRecord(nullptr, 10));
}

TEST(BitmapInfo, SavesAsOneChunkAndLoadsPastOtherChunks)
{
    BitmapInfo original = FullInfo();
    MemorySave save;
    // Puts the info's chunk at index 1, so Load has to pass over an unknown chunk to find it.
    save.BeginChunk(0x0123); // somebody else's chunk first
    save.EndChunk();
    ASSERT_EQ(IO_OK, original.Save(&save));
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(kBitmapInfoChunk, chunks[1].id);

    MemoryLoad load(save.bytes);
    BitmapInfo back;
    ASSERT_EQ(IO_OK, back.Load(&load));
    ExpectSame(original, back);

    Chunks damaged = chunks;
    // Ten bytes cannot hold the record, so Load must report an error and keep what the first Load
    // read.
    damaged[1].data.resize(10);
    MemoryLoad bad(damaged);
    EXPECT_EQ(IO_ERROR, back.Load(&bad));
    ExpectSame(original, back);
}

class Names : public NameEnumCallback {
  public:
    void RecordName(const char* name) override { list.push_back(name); }
    std::vector<std::string> list;
};

TEST(BitmapInfo, EnumAuxFilesListsTheFilesANameStandsFor)
{
    lumotest::TempDir dir;
    std::string d = lumotest::Narrow(dir.Path()) + "\\";
    // Two decoys sit beside the frames: shot0002.txt has another extension and shotabcd.bmp has
    // letters where the digits belong.
    for (const char* f : {"shot0001.bmp", "shot0003.bmp", "shot0002.txt", "shotabcd.bmp", "single.bmp"})
        ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(std::wstring(f, f + strlen(f))), "x"));

    // With the flag, a name without numbered files comes back as itself, whether it exists or not;
    // with flags 0 even "shot.bmp" is not expanded.
    struct Case {
        const char* name;
        DWORD flags;
        std::vector<std::string> expected;
    } cases[] = {
        {"shot.bmp", kFileEnumAll, {d + "shot0001.bmp", d + "shot0003.bmp"}},
        {"single.bmp", kFileEnumAll, {d + "single.bmp"}},
        {"missing.bmp", kFileEnumAll, {d + "missing.bmp"}},
        {"shot.bmp", 0, {d + "shot.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapInfo bi;
        bi.SetName((d + c.name).c_str());
        Names names;
        bi.EnumAuxFiles(names, c.flags);
        EXPECT_EQ(c.expected, names.list);
    }
}

} // namespace
