// Turning the active slot's sample by dragging in it.
#include "ZirodTestSupport.h"

#include <zirod/SampleRotation.h>

namespace {

// Checks the cursor zones of a sample box and a drag through its begin, move and end calls. A drag
// switches manual update off and its end restores it, so the calls must be paired.
constexpr RECT kBox = {0, 0, 100, 100};

class ZirodRotationTest : public ZirodTest {
  protected:
    void TearDown() override
    {
        // The last drag of the test below is left open and is closed here, before the base takes
        // the editor down.
        ZirodEndRotate();
        ZirodTest::TearDown();
    }
    Quat Rotation() { return m_editor->MtlEditorGetSlotMtl(m_editor->ActiveSlot())->GetSampleRotation(); }
};

TEST_F(ZirodRotationTest, TheCursorFollowsTheZone)
{
    const struct {
        POINT at;
        int expect;
    } rows[] = {
        {{50, 50}, kZirodCursorRotate}, {{85, 50}, kZirodCursorRotate}, // 35 from the centre, inside 40
        {{95, 50}, kZirodCursorRoll},   {{5, 5}, kZirodCursorRoll},     {{150, 50}, 0},
    };
    // In a box of 100, {95, 50} lies 45 from the centre and so rolls; {150, 50} is outside the box
    // and gives 0.
    for (const auto& row : rows)
        EXPECT_EQ(row.expect, ZirodRotationZone(row.at, kBox)) << row.at.x << "," << row.at.y;
}

TEST_F(ZirodRotationTest, ShiftKeepsAMostlyHorizontalTurnOnItsAxisAndTheDragRestoresManualUpdate)
{
    OpenPlainEditorWindow();
    m_editor->Options().manualUpdate = 1;
    const Quat before = Rotation();
    ZirodBeginRotate(m_window, {50, 50}, kBox);
    EXPECT_EQ(0, m_editor->Options().manualUpdate);
    // Ten across against two down picks the horizontal axis. The later moves carry no MK_SHIFT, so
    // the lock must last until the drag ends.
    ZirodRotateMove({60, 52}, MK_LBUTTON | MK_SHIFT);
    const Quat turned = Rotation();
    EXPECT_FALSE(turned == before);
    // Only the horizontal motion counts from now on.
    ZirodRotateMove({60, 80}, MK_LBUTTON);
    EXPECT_TRUE(Rotation() == turned);
    ZirodRotateMove({70, 80}, MK_LBUTTON);
    EXPECT_FALSE(Rotation() == turned);
    ZirodEndRotate();
    EXPECT_EQ(1, m_editor->Options().manualUpdate);

    // Without Shift the turn follows the mouse both ways.
    ZirodBeginRotate(m_window, {50, 50}, kBox);
    ZirodRotateMove({60, 50}, MK_LBUTTON);
    const Quat free = Rotation();
    ZirodRotateMove({60, 70}, MK_LBUTTON);
    EXPECT_FALSE(Rotation() == free);
}

} // namespace
