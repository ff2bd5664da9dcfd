// Putting materials into slots as undo steps.
#include "ZirodTestSupport.h"

#include <orvane/Hold.h>
#include <quenta/MacroRecorder.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Puts materials and maps into editor slots and checks that each put arrives as one hold step that
// can be undone and redone. SetUp registers TakeStep as theHold's step sink, so a finished step
// goes straight to the fixture and the tests call Undo and Redo on it themselves. The fixture owns
// the steps, and names holds the matching step name at the same index.
class ZirodSlotAssignTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        theHold.SetStepSink(&ZirodSlotAssignTest::TakeStep, this);
    }
    void TearDown() override
    {
        // The sink holds a raw pointer to this fixture, so it is detached before the fixture goes
        // away.
        theHold.SetStepSink(nullptr, nullptr);
        // Steps are destroyed here because they would otherwise outlive the base fixture's
        // TearDown.
        steps.clear();
        ZirodTest::TearDown();
    }
    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<ZirodSlotAssignTest*>(context);
        self->steps.emplace_back(step);
        self->names.push_back(name ? name : "");
    }

    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

TEST_F(ZirodSlotAssignTest, PuttingIntoASlotIsOneStepThatUndoesAndRedoes)
{
    // The expected name depends on what is put, not on the slot: both materials give 10504 and the
    // map gives 10505. The second row finds the first row's material in slot 3, because Redo left
    // it there.
    const struct {
        int slot;
        bool map;
        const char* expectName;
    } rows[] = {{3, false, "ResID:10504"}, {3, true, "ResID:10505"}, {0, false, "ResID:10504"}};
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // Empties the recorder, since each row expects its own line at position 0. Undo and Redo must
    // therefore record no line either, or the next row would fail.
    macroRecorder->TakeLines();
    for (const auto& row : rows) {
        MtlBase* before = m_editor->MtlEditorGetSlotMtl(row.slot);
        MtlBase* put = row.map ? static_cast<MtlBase*>(NewDefaultBitmapTex()) : NewDefaultStdMat();
        const size_t count = steps.size();
        m_editor->MtlEditorPutMtlToSlot(row.slot, put);
        ASSERT_EQ(count + 1, steps.size()) << row.slot;
        EXPECT_EQ(row.expectName, names.back());
        // Scripts count the slots from 1.
        EXPECT_EQ(0u, macroRecorder->TakeLines().find("zirodMaterials[" + std::to_string(row.slot + 1) + "] = "));
        EXPECT_EQ(put, m_editor->MtlEditorGetSlotMtl(row.slot));
        if (row.slot == m_editor->ActiveSlot()) {
            EXPECT_EQ(put, m_editor->EditedMtl());
        }
        steps.back()->Undo();
        EXPECT_EQ(before, m_editor->MtlEditorGetSlotMtl(row.slot)) << row.slot;
        steps.back()->Redo();
        EXPECT_EQ(put, m_editor->MtlEditorGetSlotMtl(row.slot)) << row.slot;
    }
    macroRecorder->SetEnabled(FALSE);
}

TEST_F(ZirodSlotAssignTest, UndoAfterTheOldMaterialWasDeletedEmptiesTheSlot)
{
    MtlBase* old = m_editor->MtlEditorGetSlotMtl(6);
    m_editor->MtlEditorPutMtlToSlot(6, NewDefaultStdMat());
    ASSERT_EQ(1u, steps.size());
    // The step still refers to the old material, so Undo has to notice the deletion and leave the
    // slot null.
    old->DeleteMe();
    steps.back()->Undo();
    EXPECT_EQ(nullptr, m_editor->MtlEditorGetSlotMtl(6));
}

TEST_F(ZirodSlotAssignTest, MakeCopyActsOnlyOnAMaterialUsedInTheScene)
{
    MtlBase* top = m_editor->MtlEditorGetSlotMtl(0);
    EXPECT_FALSE(m_editor->ZirodMakeSlotCopy());
    EXPECT_EQ(top, m_editor->MtlEditorGetSlotMtl(0));
    // Nothing else changes between the refused call and the accepted one, so this mark decides.
    // The single step counted below also shows that the refusal recorded none.
    m_editor->Slot(0).sceneMark = 1;
    EXPECT_TRUE(m_editor->ZirodMakeSlotCopy());
    MtlBase* copy = m_editor->MtlEditorGetSlotMtl(0);
    EXPECT_NE(top, copy);
    EXPECT_EQ(copy, m_editor->EditedMtl());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10508", names.back());
    steps.back()->Undo();
    EXPECT_EQ(top, m_editor->MtlEditorGetSlotMtl(0));
}

} // namespace
