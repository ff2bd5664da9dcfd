// Going up and sideways along the active slot's path.
#include "ZirodTestSupport.h"

#include <zirod/MtlUsage.h>
#include <zirod/Navigation.h>

#include <orvane/CustAttrib.h>
#include <orvane/ExtInterfaces.h>

#include <cstring>
#include <vector>

namespace {

class ZirodNavigationTest : public ZirodTest {};

// Going forward from 0 in "A-CD" skips the empty 1 and lands on 2; going backward wraps to 3. In
// "A--" the search comes round to its starting point and stays there.
TEST_F(ZirodNavigationTest, SiblingsWrapAroundAndSkipEmptySubMaterials)
{
    // Sub-materials by letter, '-' for an empty one.
    const struct {
        const char* subs;
        int from;
        bool backward;
        int expect;
    } rows[] = {
        {"A-CD", 0, false, 2}, {"A-CD", 0, true, 3}, {"A-CD", 3, false, 0},
        {"A-CD", 2, true, 0},  {"A--", 0, false, 0}, {"AB", 1, false, 0},
    };
    for (const auto& row : rows) {
        const int count = static_cast<int>(strlen(row.subs));
        Mtl* multi = NewDefaultMultiMtl(count);
        for (int i = 0; i < count; ++i)
            multi->SetSubMtl(i, row.subs[i] == '-' ? nullptr : NewDefaultStdMat());
        // Putting a new material into the slot also starts a new path, so each row begins at the
        // top. The path then has one entry, and moving to a sibling replaces that entry instead of
        // adding one.
        m_editor->MtlEditorPutMtlToSlot(0, multi);
        ZirodGoToSubMtl(multi->GetSubMtl(row.from), row.from);
        ZirodGoToSibling(row.backward);
        const ZirodPath& path = m_editor->Slot(0).navPath;
        ASSERT_EQ(1u, path.size()) << row.subs << " from " << row.from;
        EXPECT_EQ(row.expect, path.back().subIndex) << row.subs << " from " << row.from;
        EXPECT_EQ(multi->GetSubMtl(row.expect), m_editor->EditedMtl()) << row.subs << " from " << row.from;
    }
    // Only one level lies above the current one, so asking for three stops at the slot's top.
    ZirodGoUpLevels(3);
    EXPECT_TRUE(m_editor->Slot(0).navPath.empty());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl());
}

// Slot 7 holds a multi-material whose sub-material 1 has a map in its
// sub-map 1; slot 2 is active and the window open.
class ZirodGoToLevelTest : public ZirodNavigationTest {
  protected:
    void SetUp() override
    {
        ZirodNavigationTest::SetUp();
        OpenPlainEditorWindow();
        multi = NewDefaultMultiMtl(3);
        for (int i = 0; i < 3; ++i)
            multi->SetSubMtl(i, NewDefaultStdMat());
        sub = multi->GetSubMtl(1);
        map = NewDefaultBitmapTex();
        sub->SetSubTexmap(1, map);
        m_editor->MtlEditorPutMtlToSlot(7, multi);
        // Slot 2 is made active so that a jump to slot 7 shows up as a change of the active slot.
        m_editor->ZirodActivateSlot(2, 0);
    }

    Mtl* multi = nullptr;
    Mtl* sub = nullptr;
    Texmap* map = nullptr;
};

TEST_F(ZirodGoToLevelTest, ADeepLevelActivatesTheSlotOfItsTopWithThePathItGives)
{
    // A level that is no material (a node's row) is passed over.
    std::vector<Animatable*> levels = {map, sub, nullptr, multi, nullptr};
    // Levels run from the deepest up to the top, whereas the path runs from the top down: path[0]
    // is sub-material 1 of `multi`, path[1] is map 1 of `sub`. Slot 7 is found through `multi`,
    // the level that sits in a slot.
    ZirodGoToLevels(levels, false);
    EXPECT_EQ(7, m_editor->ActiveSlot());
    const ZirodPath& path = m_editor->Slot(7).navPath;
    ASSERT_EQ(2u, path.size());
    EXPECT_EQ(1, path[0].subIndex);
    EXPECT_EQ(sub, path[0].target);
    EXPECT_EQ(1, path[1].subIndex);
    EXPECT_EQ(1, path[1].isMap);
    EXPECT_EQ(map, m_editor->EditedMtl());

    ZirodPath copy;
    m_editor->CopyActiveSlotPath(copy);
    EXPECT_TRUE(ZirodPathEqual(path, copy));
    // Back to the sub-material alone, the way the browser asks.
    copy.pop_back();
    // Leaving slot 7 first makes SetActiveSlotPath find the slot again from its top material.
    m_editor->ZirodActivateSlot(2, 0);
    m_editor->SetActiveSlotPath(multi, copy);
    EXPECT_EQ(7, m_editor->ActiveSlot());
    EXPECT_EQ(sub, m_editor->EditedMtl());
    EXPECT_EQ(1u, m_editor->Slot(7).navPath.size());
}

// A broken path still activates the slot whose top was found, but leaves that top edited. If no
// slot is reached, neither the active slot nor the edited material changes; null in `edited`
// stands for that.
TEST_F(ZirodGoToLevelTest, ALevelOutsideTheSlotsTreeOrAWalkWithoutASlotChangesNothingLasting)
{
    Mtl* stranger = NewDefaultStdMat();
    const struct {
        const char* what;
        std::vector<Animatable*> levels;
        bool refChain;
        int active;
        MtlBase* edited;
    } rows[] = {
        // The path does not fit slot 7's tree: dropped, its top edited.
        {"broken path", {map, stranger, multi}, false, 7, multi},
        {"no slot on the way", {map, sub}, false, 2, nullptr},
        // A chain ends at a level that is neither material nor map.
        {"chain through a non-material", {sub, nullptr, multi}, true, 2, nullptr},
        {"chain of sub-index 0", {multi->GetSubMtl(0), multi}, true, 7, multi->GetSubMtl(0)},
    };
    for (const auto& row : rows) {
        m_editor->ZirodActivateSlot(2, 0);
        MtlBase* before = m_editor->EditedMtl();
        ZirodGoToLevels(row.levels, row.refChain);
        EXPECT_EQ(row.active, m_editor->ActiveSlot()) << row.what;
        EXPECT_EQ(row.edited ? row.edited : before, m_editor->EditedMtl()) << row.what;
        // Empties the path the row left behind, so that the next row starts from slot 7's top.
        m_editor->Slot(7).navPath.clear();
    }
    m_editor->ZirodActivateSlot(2, 0);
    // With the window closed, levels that would otherwise lead to slot 7 leave slot 2 active.
    m_editor->SetEditorWindow(nullptr);
    ZirodGoToLevels({map, sub, multi}, false);
    EXPECT_EQ(2, m_editor->ActiveSlot());
}

TEST_F(ZirodNavigationTest, ACustomAttributesSubMapsFollowTheOwnOnesAndStayOnThePath)
{
    LoadTestPlugins();
    Mtl* mtl = NewDefaultStdMat();
    AddTestAttribute(mtl);
    const int own = mtl->NumSubTexmaps();
    ASSERT_EQ(own + 3, NumSubTexmapsCA(mtl));
    Texmap* map = NewDefaultBitmapTex();
    SetSubTexmapCA(mtl, own + 1, map);
    EXPECT_EQ(map, GetSubTexmapCA(mtl, own + 1)) << "the attribute's second";
    auto* attribute = static_cast<ISubMap*>(mtl->GetCustAttribContainer()->GetCustAttrib(0)->GetInterface(I_SUBMAP));
    EXPECT_EQ(map, attribute->GetSubTexmap(1));
    EXPECT_STREQ("Attribute Map 2", SubTexmapSlotNameCA(mtl, own + 1).data());
    EXPECT_STREQ("???", SubTexmapSlotNameCA(mtl, own + 3).data());

    m_editor->MtlEditorPutMtlToSlot(0, mtl);
    // The index is beyond the material's own maps, so the path stays valid only if validation
    // counts the attribute's maps as well.
    ZirodGoToSubMtl(map, own + 1);
    EXPECT_TRUE(m_editor->ZirodValidatePath(0));
    EXPECT_EQ(map, m_editor->EditedMtl());
}

// C++'s % keeps the sign of the dividend, so -7 % 4 is -3; the result here has to be moved up by 4
// to 1. Results lie from 0 up to, but not including, the divisor.
TEST(PositiveModuloTest, LandsInRange)
{
    const int rows[][3] = {{5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {0, 4, 0}, {-7, 4, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(row[2], PositiveModulo(row[0], row[1])) << row[0] << " mod " << row[1];
}

} // namespace
