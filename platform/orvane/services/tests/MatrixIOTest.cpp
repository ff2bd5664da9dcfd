// Matrix3 in scene files: the byte layout, the round trip and damaged data.
#include <orvane/services/MatrixIO.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

namespace {

const USHORT kChunk = 0x2512;

Matrix3 Moved()
{
    Matrix3 tm(Point3(0.0f, 1.0f, 0.0f), Point3(-1.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 2.0f),
               Point3(10.0f, -20.5f, 3.25f));
    return tm;
}

std::vector<BYTE> Saved(const Matrix3& tm)
{
    MemorySave save;
    save.BeginChunk(kChunk);
    EXPECT_EQ(SaveMatrix3(&save, tm), IO_OK);
    save.EndChunk();
    return save.TopChunks().at(0).data;
}

IOResult Load(const std::vector<BYTE>& bytes, Matrix3& tm)
{
    MemoryLoad load(Chunks{{kChunk, bytes}});
    EXPECT_EQ(load.OpenChunk(), IO_OK);
    return LoadMatrix3(&load, tm);
}

TEST(MatrixIO, WritesRowsThenFlagsAndReadsThemBack)
{
    Matrix3 tm = Moved();
    std::vector<BYTE> bytes = Saved(tm);
    ASSERT_EQ(bytes.size(), 52u);
    // Row 3 (the translation) starts at byte 36: 10.0f is 0x41200000.
    EXPECT_EQ(bytes[36], 0x00);
    EXPECT_EQ(bytes[39], 0x41);
    EXPECT_EQ(bytes[38], 0x20);
    EXPECT_EQ(bytes[48], static_cast<BYTE>(tm.GetIdentFlags()));

    Matrix3 back;
    ASSERT_EQ(Load(bytes, back), IO_OK);
    EXPECT_TRUE(back == tm);

    Matrix3 identity;
    identity.IdentityMatrix();
    ASSERT_EQ(Load(Saved(identity), back), IO_OK);
    EXPECT_EQ(back.GetIdentFlags(), MAT_IDENT);
}

TEST(MatrixIO, DamagedDataNeitherTruncatesNorLies)
{
    std::vector<BYTE> bytes = Saved(Moved());

    Matrix3 kept = Moved();
    std::vector<BYTE> shortBytes(bytes.begin(), bytes.begin() + 40);
    EXPECT_EQ(Load(shortBytes, kept), IO_ERROR);
    EXPECT_TRUE(kept == Moved()) << "a short read leaves the matrix alone";

    // Flags claiming identity (and bits that mean nothing) for a moved,
    // rotated matrix are dropped.
    bytes[48] = 0xFF;
    bytes[49] = 0xFF;
    Matrix3 back;
    ASSERT_EQ(Load(bytes, back), IO_OK);
    EXPECT_EQ(back.GetIdentFlags(), 0u);
    EXPECT_TRUE(back.Equals(Moved()));
}

} // namespace
