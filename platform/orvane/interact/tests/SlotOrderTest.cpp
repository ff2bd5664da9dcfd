// The positional interfaces of command modes, mouse procedures and pick
// modes reach the intended operation by raw slot.
#include <orvane/RawTable.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/Transformer.h>

#include <gtest/gtest.h>

namespace {

// Calls virtual functions by their slot number and checks that the intended override answers, so
// that inserting, removing or reordering a virtual function in one of these interfaces makes a
// test fail. The small classes return recognisable values for that purpose. CallRaw is given the
// result type, the interface and the argument types, and these have to match the function in the
// slot, since the number alone carries no type.
class Mode : public CommandMode {
  public:
    int Class() override { return MOVE_COMMAND; }
    int SuperClass() override { return 1; }
    int ID() override { return MODE_ID_MOVE; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return TRUE; }
    void EnterMode() override { ++m_entered; }
    void ExitMode() override {}
    MouseCallBack m_proc;
    int m_entered = 0;
};

// The slots follow the order of the overrides in Mode: Class is 0, ID is 2, MouseProc is 3,
// ChangeFGProc is 4 and EnterMode is 6.
TEST(SlotOrderTest, CommandModeSlots)
{
    Mode mode;
    EXPECT_EQ((orvane::CallRaw<int, CommandMode>(&mode, 0)), MOVE_COMMAND);
    EXPECT_EQ((orvane::CallRaw<int, CommandMode>(&mode, 2)), MODE_ID_MOVE);
    int n = 0;
    EXPECT_EQ((orvane::CallRaw<MouseCallBack*, CommandMode, int*>(&mode, 3, &n)), &mode.m_proc);
    EXPECT_EQ(n, 2);
    EXPECT_EQ((orvane::CallRaw<SceneRedrawHandler*, CommandMode>(&mode, 4)), CHANGE_FG_SELECTED);
    orvane::CallRaw<void, CommandMode>(&mode, 6);
    EXPECT_EQ(mode.m_entered, 1);
    EXPECT_STREQ(CommandModeClassText(HIERARCHY_COMMAND), "HIERARCHY_COMMAND");
    // The text is padded with blanks to 17 characters, the length of "HIERARCHY_COMMAND".
    EXPECT_STREQ(CommandModeClassText(MOVE_COMMAND), "MOVE_COMMAND     ");
    // A class number without a text gives null, so callers have to check before printing.
    EXPECT_EQ(CommandModeClassText(16), nullptr);
}

class MoveProc : public TransformModeProc {
  public:
    Transformer* GetTransformer() override { return &m_move; }
    MoveTransformer m_move;
};

class MoveMode : public TransformCommandMode {
  public:
    int Class() override { return MOVE_COMMAND; }
    int ID() override { return MODE_ID_MOVE; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return TRUE; }
    void EnterMode() override {}
    void ExitMode() override {}
    TransformModeProc* GetTransformModeProc() override { return &m_proc; }
    MoveProc m_proc;
};

TEST(SlotOrderTest, TransformModeNinthSlotAndItsProcedure)
{
    MoveMode mode;
    // MoveMode does not override SuperClass; the answer comes from TransformCommandMode.
    EXPECT_EQ((orvane::CallRaw<int, CommandMode>(&mode, 1)), TRANSFORM_MODE_SUPERCLASS);
    // CommandMode's own functions take slots 0 to 7, so the accessor added by the transform mode
    // is the ninth, at 8.
    TransformModeProc* proc = orvane::CallRaw<TransformModeProc*, CommandMode>(&mode, 8);
    ASSERT_EQ(proc, &mode.m_proc);
    EXPECT_EQ(TransformModeProcOf(&mode), proc);
    EXPECT_EQ(TransformModeProcOf(nullptr), nullptr);

    // The procedure: MouseCallBack's slots end at raw 12 (last-point
    // query); then the flag setter and the transformer accessor.
    orvane::CallRaw<void, TransformModeProc, BYTE>(proc, 13, BYTE(1));
    EXPECT_EQ(proc->GetOptionFlag(), 1);
    EXPECT_EQ((orvane::CallRaw<Transformer*, TransformModeProc>(proc, 14)), &mode.m_proc.m_move);
}

class Proc : public MouseCallBack {
  public:
    int override(int mode) override { return mode + 1; }
    BOOL SupportTransformGizmo() override { return TRUE; }
};

TEST(SlotOrderTest, MouseCallBackSlots)
{
    // Interface-server slots 0-4, the destructor (two entries), proc, pan,
    // override, the gizmo query.
    Proc proc;
    // Five server slots, two destructor entries, proc at 7 and pan at 8 put override at 9; it adds
    // one to its argument, so 4 gives 5.
    EXPECT_EQ((orvane::CallRaw<int, MouseCallBack, int>(&proc, 9, 4)), 5);
    EXPECT_TRUE((orvane::CallRaw<BOOL, MouseCallBack>(&proc, 10)));
    // Proc overrides nothing in the server part, so this 0 is the inherited answer.
    EXPECT_EQ((orvane::CallRaw<int, MouseCallBack>(&proc, 3)), 0);
}

// HitTest returns FALSE while Pick and RightClick return TRUE, so a slot that wrongly led to
// HitTest would be noticed.
class TestPick : public PickModeCallback {
  public:
    BOOL HitTest(Interface*, HWND, ViewExp*, IPoint2, int) override { return FALSE; }
    BOOL Pick(Interface*, ViewExp*) override { return TRUE; }
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    int PickKind() override { return 17; }
};

TEST(SlotOrderTest, PickModeSlots)
{
    TestPick pick;
    EXPECT_TRUE((orvane::CallRaw<BOOL, PickModeCallback, Interface*, ViewExp*>(&pick, 4, nullptr, nullptr)));
    // This slot takes the interface alone and TestPick does not override it, so TRUE is the base
    // class's default.
    EXPECT_TRUE((orvane::CallRaw<BOOL, PickModeCallback, Interface*>(&pick, 5, nullptr)));
    EXPECT_TRUE((orvane::CallRaw<BOOL, PickModeCallback, Interface*, ViewExp*>(&pick, 6, nullptr, nullptr)));
    EXPECT_EQ((orvane::CallRaw<int, PickModeCallback>(&pick, 13)), 17);
}

} // namespace
