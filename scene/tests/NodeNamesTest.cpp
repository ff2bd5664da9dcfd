// Unique node names: the split into base and number, the smallest free
// number of a scene walk, and the cache that counts up from the highest.
#include "SceneFixture.h"

#include <scene/NodeNames.h>
#include <scene/SceneStrings.h>

#include <string>

using scenetest::SceneFixture;

namespace {

std::string Suffix()
{
    return GetSceneString(IDS_NODE_TARGET_SUFFIX);
}

class NodeNamesTest : public SceneFixture {
  protected:
    void Add(const std::string& name) { NewTestNode(name.c_str(), nullptr, false); }
    void Clear()
    {
        while (m_root->NumberOfChildren() > 0)
            static_cast<BaseNode*>(m_root->GetChildNode(0))->DeleteNodeTree(0, TRUE, FALSE);
    }
    void TearDown() override
    {
        Clear();
        SceneFixture::TearDown();
    }
};

} // namespace

TEST(NodeNameSplit, TheTrailingNumberIsCutInFrontOfTheTargetSuffix)
{
    const struct {
        std::string name;
        const char* base;
        int number;
    } cases[] = {
        {"Box12", "Box", 12},
        {"Box", "Box", 0},
        {"Camera01" + Suffix(), "Camera", 1},
        {"Camera" + Suffix(), nullptr, 0},
        {"2024", "", 2024},
        {"Box1a", "Box1a", 0},
        {"Part2b", "Part2b", 0},
        {"Box2001", "Box", 2001},
        // More than nine digits: the last nine are the number.
        {"Box12345678901", "Box12", 345678901},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStr name(c.name.c_str());
        EXPECT_EQ(c.number, StripTrailingNumber(name));
        EXPECT_EQ(c.base ? std::string(c.base) : c.name, std::string(name.data()));
    }
}

TEST(NodeNameSplit, NumbersHaveAtLeastTwoDigits)
{
    const struct {
        int number;
        const char* want;
    } cases[] = {{7, "Box07"}, {10, "Box10"}, {123, "Box123"}};
    for (const auto& c : cases) {
        CStr out;
        FormatNumberedName(out, "Box", c.number);
        EXPECT_STREQ(c.want, out.data());
    }
}

// The walk takes the smallest free number; a name without digits (number
// 0) never blocks 1, and a target counts with its owner's number.
TEST_F(NodeNamesTest, AWalkOfTheSceneTakesTheSmallestFreeNumber)
{
    const struct {
        std::vector<std::string> scene;
        const char* asked;
        const char* want;
    } cases[] = {
        {{"Box01", "Box02", "Box05"}, "Box", "Box03"},
        {{"Box01", "Box02", "Box05"}, "Box05", "Box03"},
        {{"Box"}, "Box", "Box01"},
        {{"Camera01" + Suffix(), "Camera02"}, "Camera", "Camera03"},
        {{"Sphere01"}, "Box", "Box01"},
        {{"box01"}, "Box", "Box01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        for (const std::string& name : c.scene)
            Add(name);
        CStr name(c.asked);
        MakeNodeNameUnique(name);
        EXPECT_STREQ(c.want, name.data());
        Clear();
    }
}

// The cache counts on from the highest number of each base, never back
// into gaps, and remembers each base across requests for another.
TEST_F(NodeNamesTest, TheCacheCountsOnFromTheHighestNumberOfEachBase)
{
    for (const char* name : {"Box01", "Box09", "Box03", "Sphere01", "Box", "Part2b"})
        Add(name);
    Add("Camera07" + Suffix());
    NameCache cache;
    NameCacheFill(cache);
    const struct {
        const char* asked;
        const char* want;
    } runs[] = {
        {"Box07", "Box10"},     {"Box", "Box11"},       {"Sphere01", "Sphere02"}, {"Box02", "Box12"},
        {"Teapot", "Teapot01"}, {"Teapot", "Teapot02"}, {"Camera", "Camera08"},   {"Part2b", "Part2b01"},
    };
    for (const auto& r : runs) {
        CStr out;
        NameCacheMakeUnique(cache, out, r.asked);
        EXPECT_STREQ(r.want, out.data()) << r.asked;
    }
    CStr out;
    for (int i = 0; i < 88; ++i)
        NameCacheMakeUnique(cache, out, "Box");
    EXPECT_STREQ("Box100", out.data()) << "three digits after 99";
    DestroyNameCache(cache);
    EXPECT_TRUE(cache.entries.empty());
    EXPECT_EQ(-1, cache.lastIndex);
}
