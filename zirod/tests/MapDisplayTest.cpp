// Which map of a material tree the viewports show: the flags, active maps
// and counts after each show and hide, and the active maps put back from
// the flags when a node takes the material.
#include "ZirodSceneFixture.h"

#include <zirod/MapDisplay.h>

#include <string>

namespace {

class ZirodMapDisplayTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        std.subMaps = {&a, &b, &plain};
        sub2.subMaps = {&c};
        c.subMaps = {&d};
        multi.subMtls = {&sub0, &sub1, &sub2};
    }

    // The flags ("d" shown, "s" something below shown), active counts and
    // active maps of every object that has any.
    std::string State()
    {
        std::string out;
        for (MtlBase* m : std::initializer_list<MtlBase*>{&std, &a, &b, &plain, &multi, &sub0, &sub1, &sub2, &c, &d}) {
            std::string item;
            if (m->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
                item += "d";
            if (m->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
                item += "s";
            if (m->Active())
                item += std::to_string(m->Active());
            if (m->SuperClassID() == MATERIAL_CLASS_ID) {
                if (Texmap* active = static_cast<Mtl*>(m)->GetActiveTexmap())
                    item += std::string(">") + active->GetName().data();
            }
            if (!item.empty())
                out += (out.empty() ? "" : " ") + std::string(m->GetName().data()) + ":" + item;
        }
        return out;
    }

    ZirodDisplayMap a{"A"}, b{"B"}, plain{"N", FALSE}, c{"C"}, d{"D"};
    ZirodTreeMtl std{"Std"}, multi{"Multi", true}, sub0{"Sub0"}, sub1{"Sub1"}, sub2{"Sub2"};
};

TEST_F(ZirodMapDisplayTest, ShowingAndHidingKeepsOneShownMapPerTree)
{
    const struct {
        const char* step;
        bool show;
        MtlBase* map;
        MtlBase* mtl;
        int sub;
        const char* expected;
    } steps[] = {
        {"show A", true, &a, &std, -1, "Std:s>A A:d1"},
        {"B of the same material takes A's place", true, &b, &std, -1, "Std:s>B B:d1"},
        {"a map of sub-material 2 marks only the multi and sub 2", true, &c, &multi, 2,
         "Std:s>B B:d1 Multi:s Sub2:s>C C:d1"},
        {"hiding a map not shown does nothing", false, &a, &std, -1, "Std:s>B B:d1 Multi:s Sub2:s>C C:d1"},
        {"a map without display does nothing", true, &plain, &std, -1, "Std:s>B B:d1 Multi:s Sub2:s>C C:d1"},
        {"a map outside the sub-material does nothing", true, &b, &multi, 2, "Std:s>B B:d1 Multi:s Sub2:s>C C:d1"},
        {"the sub-map of C takes C's place", true, &d, &multi, 2, "Std:s>B B:d1 Multi:s Sub2:s>D C:s D:d1"},
        {"hide B", false, &b, &std, -1, "Multi:s Sub2:s>D C:s D:d1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.show)
            ZirodShowMapInViewport(s.map, s.mtl, s.sub);
        else
            ZirodHideMapInViewport(s.map, s.mtl, s.sub);
        EXPECT_EQ(s.expected, State());
    }
}

TEST_F(ZirodMapDisplayTest, ANodeTakingAMaterialGetsItsActiveMapsBackFromTheFlags)
{
    // As read from a file: the flags are saved, the active maps are not.
    multi.SetMtlFlag(MTL_SUB_DISPLAY_ENABLED, TRUE);
    sub2.SetMtlFlag(MTL_SUB_DISPLAY_ENABLED, TRUE);
    c.SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
    std.SetMtlFlag(MTL_SUB_DISPLAY_ENABLED, TRUE);
    b.SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
    Node* box1 = NewNode("Box01");
    Node* box2 = NewNode("Box02");
    box1->SetNodeMaterial(&multi);
    EXPECT_EQ("Std:s B:d Multi:s Sub2:s>C C:d1", State());
    box2->SetNodeMaterial(&std);
    EXPECT_EQ("Std:s>B B:d1 Multi:s Sub2:s>C C:d1", State());
    // Once the active maps are known a second user counts nothing twice.
    box2->SetNodeMaterial(&multi);
    EXPECT_EQ("Std:s>B B:d1 Multi:s Sub2:s>C C:d1", State());
    box1->SetNodeMaterial(nullptr);
    box2->SetNodeMaterial(nullptr);
}

// The display state of a core material tree: "d" shown, "s" something below
// shown, the active count, ">" the material's shown map, each by its place.
std::string CoreState(Mtl* top)
{
    std::string out;
    auto add = [&](const std::string& place, MtlBase* m) {
        if (!m)
            return;
        std::string item;
        if (m->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
            item += "d";
        if (m->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
            item += "s";
        if (m->Active())
            item += std::to_string(m->Active());
        out += place + ":" + item + " ";
    };
    add("top", top);
    for (int i = 0; i < top->NumSubMtls(); ++i) {
        Mtl* sub = top->GetSubMtl(i);
        add("sub" + std::to_string(i), sub);
        if (sub && sub->GetActiveTexmap())
            out += sub->GetActiveTexmap() == sub->GetSubTexmap(STD_MAP_DIFFUSE) ? ">own " : ">other ";
    }
    return out;
}

TEST_F(ZirodMapDisplayTest, ASlotCopyShowsTheCopyOfTheShownMap)
{
    Mtl* multi = NewDefaultMultiMtl(2);
    for (int i = 0; i < 2; ++i) {
        multi->SetSubMtl(i, NewDefaultStdMat());
        multi->GetSubMtl(i)->SetSubTexmap(STD_MAP_DIFFUSE, NewDefaultBitmapTex());
    }
    Texmap* shown = multi->GetSubMtl(1)->GetSubTexmap(STD_MAP_DIFFUSE);
    m_editor->MtlEditorPutMtlToSlot(0, multi);
    ZirodShowMapInViewport(shown, multi, 1);
    const std::string before = CoreState(multi);
    ASSERT_EQ("top:s sub0: sub1:s >own ", before);

    m_editor->ZirodCopySlotTo(0, 1);
    auto* copy = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(1));
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(multi, copy);
    EXPECT_EQ(before, CoreState(copy));
    Texmap* copiedMap = copy->GetSubMtl(1)->GetSubTexmap(STD_MAP_DIFFUSE);
    ASSERT_NE(shown, copiedMap);
    EXPECT_TRUE(copiedMap->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(shown->Active(), copiedMap->Active());
    EXPECT_EQ(1, shown->Active()) << "the source keeps its own count";
}

} // namespace
