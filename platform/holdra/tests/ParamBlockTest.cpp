// A parameter block addressed by index and by id, its controllers and its
// copy.
#include <holdra/ParamBlock.h>

#include <orvane/Hold.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/testing/MemoryChunks.h>

#include <baskel/CStr.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ids start at 20 while the indices run from 0 to 3, so a mix-up of the two shows at once: id
// 22 is index 2.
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
    // An integer parameter is driven by a float controller; there is no separate integer kind
    // here.
    EXPECT_EQ(block->ParamControllerSuperClass(3), CTRL_FLOAT_CLASS_ID);

    // Values travel as a Point3 whatever the parameter's type; a scalar uses x alone.
    block->SetValue(0, 0, Point3(2.5f, 0.0f, 0.0f));
    EXPECT_FALSE(block->SetController(0, NewDefaultPoint3Controller(), TRUE)) << "a controller of another kind";
    Control* control = NewDefaultFloatController();
    ASSERT_TRUE(block->SetController(0, control, TRUE));
    EXPECT_EQ(block->GetController(0), control);
    EXPECT_EQ(block->SubAnim(0), control);
    EXPECT_FLOAT_EQ(block->GetValue(0, 0).x, 2.5f) << "the controller took the value";
    // Animate mode is on just for this one SetValue, which must therefore leave a key in the
    // controller instead of changing a constant value.
    AnimateOn();
    block->SetValue(0, 160, Point3(4.0f, 0.0f, 0.0f));
    AnimateOff();
    EXPECT_EQ(control->NumKeys(), 1);

    RemapDir* remap = NewRemapDir();
    auto* copy = static_cast<ParamBlock*>(remap->CloneRef(block));
    // The remap directory is needed only during the clone; the copy must stand without it.
    remap->DeleteThis();
    ASSERT_NE(copy->GetController(0), nullptr);
    // The copy must own a controller of its own, with the key's value carried over, or editing one
    // block would change the other.
    EXPECT_NE(copy->GetController(0), control);
    EXPECT_FLOAT_EQ(copy->GetValue(0, 160).x, 4.0f);

    block->RemoveController(0);
    EXPECT_EQ(block->GetController(0), nullptr);
    // The single key makes the controller answer 4 at time 0 as well, so 4 is what stays, not the
    // 2.5 set before it. With no controller left, the parameter gives that value at time 320 too.
    EXPECT_FLOAT_EQ(block->GetValue(0, 320).x, 4.0f) << "the controller's value at time 0 stays";
    copy->DeleteMe();
    block->DeleteMe();
}

// A parameter without a controller is a named stand-in track; assigning a
// controller there takes the value over, and one of another kind is refused.
TEST(HoldraParamBlock, AParameterWithoutAControllerIsANamedTrackThatTakesOne)
{
    const ParamBlockDesc desc(PARAMETER_BLOCK2_CLASS_ID, {{1, TYPE_FLOAT, "Spin"}, {2, TYPE_RGBA, "Tint"}});
    ParamBlock* block = new ParamBlock(&desc);
    Animatable* standIn = block->SubAnim(0);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn, block->SubAnim(0)) << "the same track each time";
    EXPECT_NE(standIn->SuperClassID(), block->ParamControllerSuperClass(0));
    EXPECT_EQ(std::string(block->SubAnimName(1).data()), "Tint");
    // Two parameters give tracks 0 and 1, so index 2 is past the end and answers null.
    EXPECT_EQ(block->SubAnim(2), nullptr);

    block->SetValue(0, 0, Point3(3.0f, 0.0f, 0.0f));
    // AssignController takes the controller first and the index second, the reverse of
    // SetController.
    EXPECT_FALSE(block->AssignController(NewDefaultColorController(), 0));
    Control* control = NewDefaultFloatController();
    ASSERT_TRUE(block->CanAssignController(0));
    ASSERT_TRUE(block->AssignController(control, 0));
    EXPECT_EQ(block->SubAnim(0), control);
    EXPECT_FLOAT_EQ(block->GetValue(0, 0).x, 3.0f);
    block->DeleteMe();
}

// The last step the hold handed over. The test owns it and deletes it at the end.
HoldStep* s_step = nullptr;

// Step sink for the hold: it takes ownership of each accepted step and frees the one before, so
// s_step holds the latest only.
void KeepStep(HoldStep* step, const char*, void*)
{
    delete s_step;
    s_step = step;
}

// A parameter's own value is undone and redone; a controlled one leaves the
// undo to its controller.
TEST(HoldraParamBlock, OwnValueChangesAreUndoneAndRedone)
{
    ParamBlock* block = new ParamBlock(&kBlockDesc);
    // Set before Begin, so this value is not part of the step and is what Undo must bring back: 1,
    // then 7 again on Redo.
    block->SetValue(3, 0, Point3(1.0f, 0.0f, 0.0f));
    theHold.SetStepSink(KeepStep, nullptr);
    theHold.Begin();
    block->SetValue(3, 0, Point3(7.0f, 0.0f, 0.0f));
    theHold.Accept("Set");
    ASSERT_NE(s_step, nullptr);
    EXPECT_EQ(s_step->NumRecords(), 1);
    s_step->Undo();
    EXPECT_FLOAT_EQ(block->GetValue(3, 0).x, 1.0f);
    s_step->Redo();
    EXPECT_FLOAT_EQ(block->GetValue(3, 0).x, 7.0f);

    // Removing a controller keeps its value, undoably.
    ASSERT_TRUE(block->SetController(0, NewDefaultFloatController(), FALSE));
    // The controller gets its value here, so the check after the removal expects 5 whatever
    // SetController handed over.
    block->SetValue(0, 0, Point3(5.0f, 0.0f, 0.0f));
    theHold.Begin();
    block->RemoveController(0);
    // Accepting this step calls KeepStep, which deletes the earlier "Set" step; no pointer to that
    // one may be used from here on.
    theHold.Accept("Remove");
    EXPECT_FLOAT_EQ(block->GetValue(0, 0).x, 5.0f);
    // The sink is cleared before the step is deleted, so later steps no longer reach KeepStep.
    theHold.SetStepSink(nullptr, nullptr);
    delete s_step;
    s_step = nullptr;
    block->DeleteMe();
}

// Saves the block to memory and returns the bytes. It uses EXPECT_EQ because the ASSERT macros
// need a function that returns void.
std::vector<BYTE> Saved(ParamBlock* block)
{
    MemorySave save;
    EXPECT_EQ(block->Save(&save), IO_OK);
    return save.bytes;
}

// Both saving tests use this owner; the block ids 4 and 5 keep their descriptors apart.
const Class_ID kOwner(0x7E57AB01, 0);

// A block read back takes its owner's registered descriptor again and
// finds its parameters by id; the saved controller slots follow them.  A
// parameter gone or of another type is dropped.
TEST(HoldraParamBlock, ASavedBlockComesBackUnderItsOwnersDescriptorById)
{
    // Declared outside the inner scope because the bytes must outlive the old descriptor, which is
    // destroyed at the closing brace.
    std::vector<BYTE> bytes;
    {
        const ParamBlockDesc old(kOwner, 4, PARAMETER_BLOCK2_CLASS_ID,
                                 {{10, TYPE_FLOAT}, {11, TYPE_RGBA}, {12, TYPE_BOOL}, {13, TYPE_FLOAT}});
        ParamBlock* block = new ParamBlock(&old);
        block->SetValue(0, 0, Point3(1.5f, 0.0f, 0.0f));
        block->SetValue(1, 0, Point3(0.25f, 0.5f, 0.75f));
        block->SetValue(2, 0, Point3(1.0f, 0.0f, 0.0f));
        block->SetValue(3, 0, Point3(9.0f, 0.0f, 0.0f));
        bytes = Saved(block);
        // The block goes before its descriptor does.
        block->DeleteMe();
    }
    EXPECT_EQ(ParamBlockDesc::Find(kOwner, 4, PARAMETER_BLOCK2_CLASS_ID), nullptr) << "gone with its owner";

    // The owner's parameters now: 12 moved to the front, 13 became a colour,
    // 14 is new, 10 is gone.
    const ParamBlockDesc now(kOwner, 4, PARAMETER_BLOCK2_CLASS_ID,
                             {{12, TYPE_BOOL}, {11, TYPE_RGBA}, {13, TYPE_RGBA}, {14, TYPE_FLOAT}});
    ClassDesc* blockClass = GetParamBlockClassDesc(PARAMETER_BLOCK2_CLASS_ID);
    ASSERT_NE(blockClass, nullptr);
    auto* read = static_cast<ParamBlock*>(static_cast<ReferenceTarget*>(blockClass->Create(TRUE)));
    MemoryLoad load(bytes);
    ASSERT_EQ(read->Load(&load), IO_OK);
    EXPECT_EQ(read->Desc(), &now);
    // Index 0 is now id 12, which was saved at index 2 with the value 1.
    EXPECT_FLOAT_EQ(read->GetValue(0, 0).x, 1.0f);
    EXPECT_FLOAT_EQ(read->GetValue(1, 0).z, 0.75f);
    // Id 13 was saved as the float 9 but is a colour now, so the saved value is dropped and 0
    // remains.
    EXPECT_FLOAT_EQ(read->GetValue(2, 0).x, 0.0f) << "changed its type";
    // New index for each saved slot: 10 is gone (-1), 11 stays at 1, 12 moves from 2 to 0, 13
    // changed type (-1), and slot 4 lies past the four saved parameters (-1).
    const int slots[] = {-1, 1, 0, -1, -1};
    for (int saved = 0; saved < 5; ++saved)
        EXPECT_EQ(read->RemapRefOnLoad(saved), slots[saved]) << saved;
    read->DeleteMe();
}

// Without its owner's descriptor a block keeps the saved shape, and saves
// it again unchanged; damaged chunks are refused.
TEST(HoldraParamBlock, ABlockOfAnUnknownOwnerKeepsItsShapeAndDamageIsRefused)
{
    std::vector<BYTE> bytes;
    {
        const ParamBlockDesc gone(kOwner, 5, PARAMETER_BLOCK_CLASS_ID, {{0, TYPE_FLOAT}, {1, TYPE_POINT3}});
        ParamBlock* block = new ParamBlock(&gone);
        block->SetValue(1, 0, Point3(1.0f, 2.0f, 3.0f));
        bytes = Saved(block);
        block->DeleteMe();
    }
    ClassDesc* blockClass = GetParamBlockClassDesc(PARAMETER_BLOCK_CLASS_ID);
    auto* read = static_cast<ParamBlock*>(static_cast<ReferenceTarget*>(blockClass->Create(TRUE)));
    MemoryLoad load(bytes);
    ASSERT_EQ(read->Load(&load), IO_OK);
    // No descriptor for block id 5 exists any more, so the count and types can come only from the
    // saved bytes.
    ASSERT_EQ(read->NumParams(), 2);
    EXPECT_EQ(read->ParamType(1), TYPE_POINT3);
    EXPECT_FLOAT_EQ(read->GetValue(1, 0).y, 2.0f);
    EXPECT_EQ(read->RemapRefOnLoad(1), 1);
    // Compared byte for byte: loading and saving again must lose nothing.
    EXPECT_EQ(Saved(read), bytes);
    read->DeleteMe();

    const Chunk whole = ChunksIn(bytes).at(0);
    std::vector<BYTE> huge = whole.data;
    // Read as a little-endian 32-bit integer, these four bytes give 0x7FFFFFFF, the largest signed
    // value.
    huge[16] = 0xFF, huge[17] = 0xFF, huge[18] = 0xFF, huge[19] = 0x7F;
    // Drops the last four bytes, so the body ends before its data does.
    std::vector<BYTE> cut(whole.data.begin(), whole.data.end() - 4);
    std::vector<BYTE> otherForm = whole.data;
    // The body now begins with the other block superclass, while the block reading it is made for
    // PARAMETER_BLOCK_CLASS_ID.
    otherForm[0] = static_cast<BYTE>(PARAMETER_BLOCK2_CLASS_ID);
    for (const auto& body : {huge, cut, otherForm, std::vector<BYTE>{}}) {
        // Each body gets a fresh block, so one failed load cannot affect the next.
        auto* damaged = static_cast<ParamBlock*>(static_cast<ReferenceTarget*>(blockClass->Create(TRUE)));
        // The chunk id stays right; only the body is damaged, so the refusal must come from
        // checking the contents.
        MemoryLoad bad(Chunks{{whole.id, body}});
        EXPECT_EQ(damaged->Load(&bad), IO_ERROR) << body.size();
        damaged->DeleteMe();
    }
}

} // namespace
