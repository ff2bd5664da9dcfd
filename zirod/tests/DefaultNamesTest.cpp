/*
 * Checks how materials and maps without a name get a numbered one, and how the counters behind the
 * numbers move. The fixture resets the shared counters before each test, so the expected numbers
 * start from a known point. The tests then name single objects or whole trees, or set the counters
 * through a library recount or an editor reset, and compare names and counters.
 */
#include "ZirodTestSupport.h"

#include <zirod/DefaultNames.h>
#include <zirod/MtlUsage.h>

#include <lexari/ResourceManager.h>
#include <orvane/builtin/MtlLib.h>

#include <string>

namespace {

std::string NameOf(MtlBase* mtl)
{
    return mtl->GetName().data();
}

std::string Res(int id)
{
    return getResMgr()->getString(id);
}

class ZirodNamesTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // Comes after the base set-up, so that numbers used there do not count.
        ZirodResetDefaultNameCounters();
    }
};

TEST_F(ZirodNamesTest, TheTwentyFifthMaterialNameUsesTheSecondBase)
{
    std::string last;
    for (int i = 1; i <= 24; ++i) {
        Mtl* mtl = NewDefaultStdMat();
        ZirodNameDefault(mtl);
        last = NameOf(mtl);
        // Deleting a material does not give its number back, so the count runs on to 24.
        mtl->DeleteThis();
    }
    EXPECT_EQ("Mtl #24", last);
    Mtl* mtl = NewDefaultStdMat();
    ZirodNameDefault(mtl);
    EXPECT_EQ(Res(10223) + " #1", NameOf(mtl));
    Texmap* map = NewDefaultBitmapTex();
    ZirodNameDefault(map);
    // Maps count separately: this is the first one, whatever the materials used.
    EXPECT_EQ(Res(10104) + " #1", NameOf(map));
    mtl->DeleteThis();
    map->DeleteThis();
}

TEST_F(ZirodNamesTest, WithNamingOffNothingIsNamedAndNoNumberIsUsed)
{
    ZirodNamingOff();
    Mtl* mtl = NewDefaultStdMat();
    ZirodNameDefault(mtl);
    ZirodNameUnnamedTree(mtl);
    EXPECT_EQ("", NameOf(mtl));
    ZirodNamingOn();
    ZirodNameDefault(mtl);
    EXPECT_EQ("Mtl #1", NameOf(mtl));
    mtl->DeleteThis();
}

TEST_F(ZirodNamesTest, NamingATreeKeepsSetNamesAndNamesTheUnnamedBelowThem)
{
    Mtl* multi = NewDefaultMultiMtl(3);
    multi->SetName("Mine");
    Mtl* first = NewDefaultStdMat();
    Mtl* named = NewDefaultStdMat();
    named->SetName("Kept");
    Texmap* map = NewDefaultBitmapTex();
    first->SetSubTexmap(1, map);
    multi->SetSubMtl(0, first);
    multi->SetSubMtl(2, named);

    ZirodNameUnnamedTree(multi);
    EXPECT_EQ("Mine", NameOf(multi));
    EXPECT_EQ("Mtl #1", NameOf(first));
    EXPECT_EQ(Res(10104) + " #1", NameOf(map));
    EXPECT_EQ("Kept", NameOf(named));
    // The counter holds the next number to give. One material was named, so it is 2; the two set
    // names used none.
    EXPECT_EQ(2, ZirodGetNameCounters().mtl);
    multi->DeleteAllRefsFromMe();
    multi->DeleteThis();
}

TEST_F(ZirodNamesTest, ACustomAttributesSubMapsAreNamedAfterTheOwnOnes)
{
    LoadTestPlugins();
    Mtl* mtl = NewDefaultStdMat();
    mtl->SetName("Mine");
    AddTestAttribute(mtl);
    const int own = mtl->NumSubTexmaps();
    Texmap* ownMap = NewDefaultBitmapTex();
    Texmap* attributeMap = NewDefaultBitmapTex();
    mtl->SetSubTexmap(STD_MAP_BUMP, ownMap);
    // Indices from own upwards belong to the attribute, so own + 2 is one of its maps.
    SetSubTexmapCA(mtl, own + 2, attributeMap);

    ZirodNameUnnamedTree(mtl);
    EXPECT_EQ(Res(10104) + " #1", NameOf(ownMap));
    EXPECT_EQ(Res(10104) + " #2", NameOf(attributeMap));
    mtl->DeleteAllRefsFromMe();
    mtl->DeleteThis();
}

TEST_F(ZirodNamesTest, TheRecountContinuesAfterTheHighestNumberInUse)
{
    const std::string mtlPrefix = Res(10223) + " #";
    const std::string mapPrefix = Res(10104) + " #";
    // The highest number after the exact prefix counts, plus one: 7 and 3 give 8, and "Mtl #20"
    // has another base. Reading stops at the first non-digit, so "12x" gives 13 and "x" counts as
    // 0 and gives 1. With nothing after the prefix, or the prefix not matched at the start, the
    // counter stays 0.
    const struct {
        std::vector<std::string> mtlNames;
        int mtlCounter;
    } cases[] = {
        {{mtlPrefix + "7", mtlPrefix + "3", "Mtl #20"}, 8},
        {{}, 0},
        {{mtlPrefix + "12x"}, 13},
        {{mtlPrefix + "x"}, 1},
        {{mtlPrefix}, 0},
        {{Res(10223) + "#5", "x" + mtlPrefix + "9"}, 0},
    };
    for (const auto& c : cases) {
        MtlBaseLib* lib = new MtlBaseLib;
        for (const std::string& name : c.mtlNames) {
            Mtl* mtl = NewDefaultStdMat();
            mtl->SetName(name.c_str());
            lib->Add(mtl);
        }
        Texmap* map = NewDefaultBitmapTex();
        map->SetName((mapPrefix + "4").c_str());
        lib->Add(map);

        ZirodRecountDefaultNamesFrom(lib);
        EXPECT_EQ(c.mtlCounter, ZirodGetNameCounters().mtl) << c.mtlNames.size();
        EXPECT_EQ(5, ZirodGetNameCounters().map);
        EXPECT_EQ(1, ZirodGetNameCounters().mtlOverflow);
        lib->DeleteAll();
        delete lib;
    }
    ZirodRecountDefaultNamesFrom(nullptr);
    Mtl* next = NewDefaultStdMat();
    ZirodNameDefault(next);
    // A recount without a library leaves the counter at 0, so the next name is #0, unlike the #1
    // after a reset.
    EXPECT_EQ("Mtl #0", NameOf(next));
    next->DeleteThis();
}

TEST_F(ZirodNamesTest, TheEditorsResetStartsTheCountersAgain)
{
    for (int i = 0; i < 5; ++i) {
        Mtl* mtl = NewDefaultStdMat();
        ZirodNameDefault(mtl);
        mtl->DeleteThis();
    }
    m_editor->MtlEditorReset(1);
    EXPECT_EQ("Mtl #1", NameOf(m_editor->MtlEditorGetSlotMtl(0)));
    const ZirodNameCounters counters = ZirodGetNameCounters();
    // The reset names the slots' materials 1 to 24, so 25 is next and the second base is still
    // unused.
    EXPECT_EQ(25, counters.mtl);
    EXPECT_EQ(1, counters.mtlOverflow);
    EXPECT_EQ(1, counters.map);
}

} // namespace
