// A parameter block addressed by index and by id, its controllers and its
// copy.
#include <holdra/ParamBlock.h>

#include <orvane/Hold.h>

#include <gtest/gtest.h>

namespace {

const ParamBlockDesc kBlockDesc(PARAMETER_BLOCK2_CLASS_ID,
                                {{20, TYPE_FLOAT}, {21, TYPE_RGBA}, {22, TYPE_POINT3}, {23, TYPE_INT}});

TEST(HoldraParamBlock, ParametersHoldValuesUntilAControllerTakesThemOver)
{
    ParamBlock* block = new ParamBlock(&kBlockDesc);
    EXPECT_EQ(block->SuperClassID(), PARAMETER_BLOCK2_CLASS_ID);
    EXPECT_EQ(block->IdToIndex(22), 2);
    EXPECT_EQ(block->IdToIndex(99), -1);
    EXPECT_EQ(block->IndexToId(1), 21);
    EXPECT_EQ(block->ParamControllerSuperClass(1), CTRL_COLOR_CLASS_ID);
    EXPECT_EQ(block->ParamControllerSuperClass(2), CTRL_POINT3_CLASS_ID);
    EXPECT_EQ(block->ParamControllerSuperClass(3), CTRL_FLOAT_CLASS_ID);

    block->SetValue(0, 0, Point3(2.5f, 0.0f, 0.0f));
    EXPECT_FALSE(block->SetController(0, NewDefaultPoint3Controller(), TRUE)) << "a controller of another kind";
    Control* control = NewDefaultFloatController();
    ASSERT_TRUE(block->SetController(0, control, TRUE));
    EXPECT_EQ(block->GetController(0), control);
    EXPECT_EQ(block->SubAnim(0), control);
    EXPECT_FLOAT_EQ(block->GetValue(0, 0).x, 2.5f) << "the controller took the value";
    AnimateOn();
    block->SetValue(0, 160, Point3(4.0f, 0.0f, 0.0f));
    AnimateOff();
    EXPECT_EQ(control->NumKeys(), 1);

    RemapDir* remap = NewRemapDir();
    auto* copy = static_cast<ParamBlock*>(remap->CloneRef(block));
    remap->DeleteThis();
    ASSERT_NE(copy->GetController(0), nullptr);
    EXPECT_NE(copy->GetController(0), control);
    EXPECT_FLOAT_EQ(copy->GetValue(0, 160).x, 4.0f);

    block->RemoveController(0);
    EXPECT_EQ(block->GetController(0), nullptr);
    EXPECT_FLOAT_EQ(block->GetValue(0, 320).x, 4.0f) << "the controller's value at time 0 stays";
    copy->DeleteMe();
    block->DeleteMe();
}

} // namespace
