// The file-format profiles: the choice of profile by path and by format id,
// and the id mapping and scrambler, which must undo themselves.
#include <files/FileFormats.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FileFormatTable& Table()
{
    return GetFileFormatTable();
}

} // namespace

TEST(FileFormats, ChoosesTheProfileByExtensionAndRole)
{
    const struct {
        bool saving;
        const char* path;
        bool sceneName;
    } kCases[] = {
        {true, "C:\\scenes\\house.lumo", true},  {false, "C:\\scenes\\HOUSE.LUMO", true},
        {false, "C:\\scenes\\house.KIV", false}, // profile 0 has no role
        {true, "C:\\scenes\\house.lumx", false}, // nor has profile 2
        {true, "C:\\scenes\\house.txt", false},  {true, "C:\\scenes\\house", false},
        {true, "C:\\scenes.lumo\\house", false}, {false, "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        Table().SelectProfileForFile(c.saving, c.path);
        // Every file is read and written under the default profile.
        EXPECT_EQ(1, Table().CurrentProfile());
        EXPECT_EQ(c.sceneName, Table().IsSceneFileName(c.saving, c.path));
    }
    EXPECT_EQ(1, Table().DefaultProfile());
    EXPECT_STREQ(".lumo", Table().DefaultSceneExtension().data());
}

TEST(FileFormats, PlainSwitchChoosesProfileZero)
{
    Table().SetPlainProfileSwitch(true);
    Table().SelectProfileForFile(true, "C:\\house.lumo");
    EXPECT_EQ(0, Table().CurrentProfile());
    EXPECT_FALSE(Table().ProfileScrambles(FileFormatTable::kScrambleChunks));
    EXPECT_STREQ(".kiv", Table().DefaultSceneExtension().data());
    EXPECT_EQ(0x1234, Table().MapChunkId(0x1234));
    Table().SetPlainProfileSwitch(false);
    Table().SelectProfileForFile(true, "C:\\house.lumo");
    EXPECT_TRUE(Table().ProfileScrambles(FileFormatTable::kScrambleChunks));
    EXPECT_TRUE(Table().ProfileScrambles(FileFormatTable::kScrambleForSaver));
    EXPECT_FALSE(Table().ProfileScrambles(3));
}

// The format id of a Scene stream: the scene profile's ids load (the older
// ones marked so), the ids of profiles without a role do not.
TEST(FileFormats, AcceptsFormatIdsOfLoadableProfiles)
{
    Table().SelectProfileForFile(false, "C:\\house.lumo");
    const DWORD written = Table().CurrentFormatId();
    const DWORD older = Table().ProfileAt(1).formatIds[1];
    const DWORD plain = Table().ProfileAt(0).formatIds[0];
    bool isOlder = true;
    EXPECT_TRUE(Table().SelectProfileById(false, written, &isOlder));
    EXPECT_FALSE(isOlder);
    EXPECT_TRUE(Table().SelectProfileById(false, older, &isOlder));
    EXPECT_TRUE(isOlder);
    EXPECT_EQ(older, Table().CurrentFormatIdValue());
    EXPECT_FALSE(Table().SelectProfileById(false, plain, &isOlder));
    EXPECT_FALSE(Table().SelectProfileById(false, 0xBEEF, &isOlder));
    EXPECT_EQ(1, Table().CurrentProfile());
}

TEST(FileFormats, ListsTheFiltersOfTheCurrentProfile)
{
    Table().SelectProfileForFile(false, "C:\\house.lumo");
    std::vector<CStr> filters;
    Table().AppendProfileFilters(false, &filters, true);
    ASSERT_EQ(2u, filters.size());
    EXPECT_STREQ("Lumo Scene (*.lumo)", filters[0].data());
    EXPECT_STREQ("*.lumo", filters[1].data());
}

// The id mapping is its own inverse over every id, and the scrambler undoes
// itself for every input it takes.
TEST(FileFormats, IdMappingAndScramblerUndoThemselves)
{
    Table().SelectProfileForFile(true, "C:\\house.lumo");
    int changed = 0;
    for (DWORD id = 0; id <= 0xFFFF; ++id) {
        const USHORT mapped = Table().MapChunkId(static_cast<USHORT>(id));
        ASSERT_EQ(id, Table().MapChunkId(mapped));
        changed += mapped != id;
    }
    EXPECT_EQ(0x10000, changed);
    for (USHORT perFile : {USHORT(0), USHORT(1), USHORT(0xBEEF)}) {
        Table().SetPerFileValue(perFile);
        for (bool opaque : {false, true}) {
            Table().SetOpaqueBlock(opaque);
            for (DWORD id = 0; id <= 0xFFFF; id += 97) {
                std::vector<BYTE> bytes(256);
                for (int i = 0; i < 256; ++i)
                    bytes[i] = static_cast<BYTE>(i);
                const std::vector<BYTE> original = bytes;
                Table().ScrambleChunkData(static_cast<USHORT>(id), bytes.data(), 256);
                ASSERT_NE(original, bytes);
                Table().ScrambleChunkData(static_cast<USHORT>(id), bytes.data(), 256);
                ASSERT_EQ(original, bytes);
            }
        }
    }
    Table().SetOpaqueBlock(false);
    Table().SetPerFileValue(0);
}

// Files written by the first build must load in every later one: these
// values are part of the format and never change.
TEST(FileFormats, ConstantsStayAsTheFirstBuildWroteThem)
{
    Table().SelectProfileForFile(true, "C:\\house.lumo");
    EXPECT_EQ(0x4C34u, Table().CurrentFormatId());
    EXPECT_EQ(0x4C33u, Table().ProfileAt(1).formatIds[1]);
    EXPECT_EQ(0x4B30u, Table().ProfileAt(0).formatIds[0]);
    EXPECT_EQ(0x4C58u, Table().ProfileAt(2).formatIds[0]);
    EXPECT_EQ(0x5AC3 ^ 0x2000, Table().MapChunkId(0x2000));
    const struct {
        USHORT id;
        USHORT perFile;
        bool opaque;
        BYTE scrambledZero;
    } kKeys[] = {
        {0x2000, 0, false, 0x28},
        {0x2000, 0x1234, false, 0xEE},
        {0x2000, 0x1234, true, 0xDB},
        {0x21D0, 0, false, 0x68},
    };
    for (const auto& k : kKeys) {
        Table().SetPerFileValue(k.perFile);
        Table().SetOpaqueBlock(k.opaque);
        BYTE zero = 0;
        Table().ScrambleChunkData(k.id, &zero, 1);
        EXPECT_EQ(k.scrambledZero, zero) << std::hex << k.id << " " << k.perFile << " " << k.opaque;
        // Chunk lengths are scrambled alike inside and outside opaque blocks.
        Table().SetForce(true);
        BYTE forced = 0;
        Table().ScrambleChunkData(k.id, &forced, 1);
        Table().SetForce(false);
        // The length key, asked between the data's writes, is the forced
        // key and leaves the data's key as it was.
        EXPECT_EQ(forced, Table().ChunkLengthKey(k.id));
        BYTE again = 0;
        Table().ScrambleChunkData(k.id, &again, 1);
        EXPECT_EQ(k.scrambledZero, again);
        Table().SetOpaqueBlock(false);
        BYTE plainKey = 0;
        Table().ScrambleChunkData(k.id, &plainKey, 1);
        EXPECT_EQ(plainKey, forced);
    }
    Table().SetOpaqueBlock(false);
    Table().SetPerFileValue(0);
}
