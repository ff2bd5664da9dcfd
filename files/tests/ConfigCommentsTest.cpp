// Older files kept the file comments in the Config stream (chunk 0x20C0):
// reading one makes them the summary properties' comments.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FileProperties.h>

#include "ChunkTestSupport.h"

#include <string>

namespace {

constexpr USHORT kCommentsChunk = 0x20C0;
constexpr USHORT kHideByCategoryChunk = 0x2090;

// A Config stream of a hide-by-category block and, when given, comments.
void WriteConfig(const MemoryStorage& storage, const char* comments)
{
    ProfileScope plain(true);
    SceneSaver saver(storage.Get(), kSceneFileKind, false);
    ASSERT_EQ(S_OK, saver.OpenWriteStream(L"Config"));
    saver.BeginChunk(kHideByCategoryChunk);
    const DWORD bits = 0;
    ULONG written = 0;
    saver.Write(&bits, sizeof bits, &written);
    saver.EndChunk();
    if (comments) {
        saver.BeginChunk(kCommentsChunk);
        saver.WriteNarrowString(comments);
        saver.EndChunk();
    }
    ASSERT_EQ(0, saver.CloseWriteStream());
}

IOResult ReadConfig(const MemoryStorage& storage)
{
    ProfileScope plain(true, false);
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    return loader.ReadConfigStream();
}

} // namespace

TEST(ConfigComments, OlderCommentsBecomeTheFileComments)
{
    ClearFileProperties();
    {
        MemoryStorage storage;
        WriteConfig(storage, "Lit from the north");
        ASSERT_EQ(IO_OK, ReadConfig(storage));
    }
    EXPECT_EQ(std::string("Lit from the north"), GetSceneComments());

    // A file without the block leaves the comments to its property sets.
    MemoryStorage storage;
    WriteConfig(storage, nullptr);
    ASSERT_EQ(IO_OK, ReadConfig(storage));
    EXPECT_EQ(std::string("Lit from the north"), GetSceneComments());
    ClearFileProperties();
}
