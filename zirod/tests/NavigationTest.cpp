// Going up and sideways along the active slot's path.
#include "ZirodTestSupport.h"

#include <zirod/Navigation.h>

#include <cstring>

namespace {

class ZirodNavigationTest : public ZirodTest {};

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
        m_editor->MtlEditorPutMtlToSlot(0, multi);
        ZirodGoToSubMtl(multi->GetSubMtl(row.from), row.from);
        ZirodGoToSibling(row.backward);
        const ZirodPath& path = m_editor->Slot(0).navPath;
        ASSERT_EQ(1u, path.size()) << row.subs << " from " << row.from;
        EXPECT_EQ(row.expect, path.back().subIndex) << row.subs << " from " << row.from;
        EXPECT_EQ(multi->GetSubMtl(row.expect), m_editor->EditedMtl()) << row.subs << " from " << row.from;
    }
    ZirodGoUpLevels(3);
    EXPECT_TRUE(m_editor->Slot(0).navPath.empty());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl());
}

TEST(PositiveModuloTest, LandsInRange)
{
    const int rows[][3] = {{5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {0, 4, 0}, {-7, 4, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(row[2], PositiveModulo(row[0], row[1])) << row[0] << " mod " << row[1];
}

} // namespace
