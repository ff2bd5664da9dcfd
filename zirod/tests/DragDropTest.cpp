// Drags between the sample slots and the type button, drops from elsewhere
// and the replacement of the edited material they lead to.
#include "ZirodSceneFixture.h"

#include <zirod/MtlDragDrop.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/ReplaceMtl.h>
#include <zirod/intern/MtlKeeper.h>

#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The slot area shows 3 x 2 slots of 100 pixels (slots 0-2 and 6-8): slot
// s is at 100 column + 3 .. 100 (column + 1) across, the same down.
POINT OverSlot(int slot)
{
    // Gives the middle of a slot. Slot 7 is in column 1 of row 1, so its point is (150, 150).
    return {slot % kZirodGridColumns * 100 + 50, slot / kZirodGridColumns * 100 + 50};
}
// Slot 0 ends at 100 across and slot 1 begins at 103, so 101 lies between them and hits neither.
constexpr POINT kInMargin = {101, 50};

// Gives the drop handler real windows for the slot area and the type button, plus one it knows
// nothing of, and collects the undo steps the editor finishes so that tests can count, undo and
// redo them.
class ZirodDragDropTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        OpenPlainEditorWindow();
        const DWORD style = WS_POPUP;
        RECT area = {0, 0, 300, 200};
        // Grows the rectangle by whatever frame the style has, so that the client area comes out
        // at 300 x 200.
        AdjustWindowRect(&area, style, FALSE);
        slotArea = CreateWindowExA(0, "STATIC", "", style, 0, 0, area.right - area.left, area.bottom - area.top,
                                   nullptr, nullptr, nullptr, nullptr);
        typeButton = CreateWindowExA(0, "BUTTON", "", style, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
        elsewhere = CreateWindowExA(0, "STATIC", "", style, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
        // Zoom level 0 without scrolling is the layout OverSlot counts on; a change here shifts
        // the points it returns.
        ZirodLayout().SetZoom(0);
        ZirodLayout().Layout(302, 202);
        ZirodLayout().scrollOffset[0] = {0, 0};
        drops.SetWindows(slotArea, typeButton);
        theHold.SetStepSink(&ZirodDragDropTest::TakeStep, this);
    }
    void TearDown() override
    {
        // The sink goes first because it points at this fixture. The recorded steps and any
        // pending drop are then released while the editor still exists, before the base class
        // tears it down.
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        ZirodForgetPendingDrop();
        // The handler is shared between tests, so it must give up the window handles before the
        // windows are destroyed.
        drops.SetWindows(nullptr, nullptr);
        // One test switches dragging to rotation, and the setting would carry over to the next.
        m_editor->SetDragMode(kZirodDragCopies);
        DestroyWindow(slotArea);
        DestroyWindow(typeButton);
        DestroyWindow(elsewhere);
        m_editor->SetEditorWindow(nullptr);
        ZirodTest::TearDown();
    }
    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<ZirodDragDropTest*>(context);
        // The fixture takes ownership of the step. names is filled in parallel, so the same index
        // in both lists belongs to the same step.
        self->steps.emplace_back(step);
        self->names.push_back(name ? name : "");
    }
    // The drop message posted to the editor window, 0 when none.
    UINT TakePosted()
    {
        MSG msg;
        UINT found = 0;
        // Empties the queue of the drop messages and keeps the last one found. The two constants
        // are the ends of a range, so kZirodMsgReplaceMtl has to lie between them to be seen.
        while (PeekMessageA(&msg, m_window, kZirodMsgSlotDrop, kZirodMsgReplaceMap, PM_REMOVE))
            found = msg.message;
        return found;
    }
    // Makes the sub-level `sub` of the active slot's top material the edited
    // one.
    void EditBelowTop(MtlBase* sub, int index)
    {
        // Records the step in the path before the level is edited. It does not link anything: sub
        // must already sit at this index in its parent, because a later replacement goes to the
        // parent at the path's index.
        ZirodPathPush(m_editor->Slot(m_editor->ActiveSlot()).navPath, index, sub);
        m_editor->ZirodSetEditedMtl(sub, 1, 1, 1);
    }

    MtlEditorDropHandler& drops = GetMtlEditorDropHandler();
    HWND slotArea = nullptr;
    HWND typeButton = nullptr;
    HWND elsewhere = nullptr;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

TEST_F(ZirodDragDropTest, WhatMayBeDroppedWhere)
{
    Mtl* fresh = NewDefaultStdMat();
    // The material is in no slot while the rows use it, so the keeper holds it for the length of
    // the test.
    MtlKeeper keepFresh(fresh);
    MtlBase* slot4 = m_editor->MtlEditorGetSlotMtl(4);
    // The order of both enums matches the window arrays below, which they index.
    enum Source { kSlots, kType, kOther };
    enum Target { kToSlots, kToType, kToOther };
    const struct {
        Source from;
        Target to;
        POINT at;
        ReferenceTarget* object;
        SClass_ID type;
        BOOL isNew;
        BOOL expect;
    } rows[] = {
        {kOther, kToSlots, OverSlot(2), fresh, GEOMOBJECT_CLASS_ID, TRUE, FALSE}, // only materials and maps
        {kOther, kToSlots, OverSlot(2), fresh, MATERIAL_CLASS_ID, TRUE, TRUE},
        {kOther, kToSlots, kInMargin, fresh, MATERIAL_CLASS_ID, TRUE, FALSE},
        {kOther, kToSlots, OverSlot(2), nullptr, MATERIAL_CLASS_ID, FALSE, FALSE},
        {kOther, kToSlots, OverSlot(2), slot4, MATERIAL_CLASS_ID, FALSE, TRUE},
        {kSlots, kToSlots, OverSlot(1), slot4, MATERIAL_CLASS_ID, FALSE, FALSE}, // onto the drag's own slot
        {kSlots, kToSlots, OverSlot(2), slot4, MATERIAL_CLASS_ID, FALSE, TRUE},
        {kSlots, kToOther, {5, 5}, slot4, MATERIAL_CLASS_ID, FALSE, TRUE},
        {kOther, kToType, {5, 5}, fresh, MATERIAL_CLASS_ID, TRUE, TRUE},
        {kOther, kToType, {5, 5}, slot4, MATERIAL_CLASS_ID, FALSE, FALSE}, // another slot's top material
        {kOther, kToType, {5, 5}, m_editor->EditedMtl(), MATERIAL_CLASS_ID, FALSE, FALSE},
        {kType, kToOther, {5, 5}, m_editor->EditedMtl(), MATERIAL_CLASS_ID, FALSE, FALSE}, // it is slot 0's top
    };
    const HWND sources[] = {slotArea, typeButton, elsewhere};
    const HWND targets[] = {slotArea, typeButton, elsewhere};
    // Asking for the drag type also notes the slot the drag begins in. The rows that start in the
    // slot area depend on it: with slot 1 as the source, a drop on slot 1 is refused and one on
    // slot 2 is allowed.
    EXPECT_EQ(MATERIAL_CLASS_ID, drops.GetDragType(slotArea, OverSlot(1)));
    EXPECT_EQ(1, drops.DragSourceSlot());
    for (const auto& row : rows) {
        EXPECT_EQ(row.expect,
                  drops.OkToDrop(row.object, sources[row.from], targets[row.to], row.at, row.type, row.isNew))
            << "row " << (&row - rows);
    }

    // Below the top, the type button takes only the edited level's kind, and
    // the edited level may be dragged out.
    Texmap* map = NewDefaultBitmapTex();
    // Links the map at index 1 of slot 0's material, the same index the path gets on the next
    // line.
    m_editor->MtlEditorGetSlotMtl(0)->SetSubTexmap(1, map);
    EditBelowTop(map, 1);
    EXPECT_FALSE(drops.OkToDrop(fresh, elsewhere, typeButton, {5, 5}, MATERIAL_CLASS_ID, TRUE));
    EXPECT_TRUE(drops.OkToDrop(NewDefaultBitmapTex(), elsewhere, typeButton, {5, 5}, TEXMAP_CLASS_ID, TRUE));
    EXPECT_TRUE(drops.OkToDrop(map, typeButton, elsewhere, {5, 5}, TEXMAP_CLASS_ID, FALSE));
}

TEST_F(ZirodDragDropTest, ASlotDraggedOntoAnotherCopiesItAsOneStepAndNotOntoItself)
{
    MtlBase* source = m_editor->MtlEditorGetSlotMtl(1);
    MtlBase* target = m_editor->MtlEditorGetSlotMtl(7);
    m_editor->MtlEditorPutMtlToSlot(2, NewDefaultBitmapTex());
    // Filling slot 2 may have recorded steps of its own, so counting starts afresh here.
    steps.clear();
    names.clear();

    ASSERT_EQ(MATERIAL_CLASS_ID, drops.GetDragType(slotArea, OverSlot(1)));
    // Neither the slot itself nor the gap between slots is a target, so both drops leave no undo
    // step behind.
    drops.SameWindowDrop(slotArea, OverSlot(1), OverSlot(1));
    drops.SameWindowDrop(slotArea, OverSlot(1), kInMargin);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(source, m_editor->MtlEditorGetSlotMtl(1));

    drops.SameWindowDrop(slotArea, OverSlot(1), OverSlot(7));
    MtlBase* copy = m_editor->MtlEditorGetSlotMtl(7);
    // The slot dropped on becomes the active one, and the copy in it becomes the edited material.
    // It is a new object that carries the source's name.
    EXPECT_EQ(7, m_editor->ActiveSlot());
    EXPECT_NE(copy, source);
    EXPECT_NE(copy, target);
    EXPECT_EQ(std::string(source->GetName().data()), copy->GetName().data());
    EXPECT_EQ(copy, m_editor->EditedMtl());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10507", names.back());
    // Undo brings back the very object slot 7 had before, and redo the same copy, not another one.
    steps.back()->Undo();
    EXPECT_EQ(target, m_editor->MtlEditorGetSlotMtl(7));
    steps.back()->Redo();
    EXPECT_EQ(copy, m_editor->MtlEditorGetSlotMtl(7));

    // Slot 2 holds a map, so the type differs, and so does the name of the step the drop records.
    // The call also makes slot 2 the source of the next drop.
    ASSERT_EQ(TEXMAP_CLASS_ID, drops.GetDragType(slotArea, OverSlot(2)));
    drops.SameWindowDrop(slotArea, OverSlot(2), OverSlot(8));
    EXPECT_EQ("ResID:10506", names.back());

    // Rotating the sample starts no drag.
    m_editor->SetDragMode(kZirodDragRotates);
    EXPECT_EQ(0, drops.GetDragType(slotArea, OverSlot(1)));
}

TEST_F(ZirodDragDropTest, ADropFromElsewhereWaitsForTheWindowAndKeepsTheDroppedMaterialAlive)
{
    Mtl* dropped = NewDefaultStdMat();
    dropped->SetName("Dropped");
    // The keeper is on the heap so that the test can release it between the drop and its handling.
    auto holder = std::make_unique<MtlKeeper>(dropped);
    ASSERT_TRUE(drops.OkToDrop(dropped, elsewhere, slotArea, OverSlot(2), MATERIAL_CLASS_ID, TRUE));
    // Drop only remembers the object and posts a message; the slot changes when
    // ZirodTakePendingDrop runs. TakePosted takes the message off the queue, and the test then
    // makes the call in the window's place.
    drops.Drop(dropped, slotArea, OverSlot(2), MATERIAL_CLASS_ID);
    EXPECT_EQ(kZirodMsgSlotDrop, TakePosted());
    // What gave it lets go before the window gets to it.
    holder.reset();
    ZirodTakePendingDrop(kZirodMsgSlotDrop);
    ASSERT_EQ(dropped, m_editor->MtlEditorGetSlotMtl(2));
    EXPECT_STREQ("Dropped", dropped->GetName().data());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10504", names.back());
    // A second message finds nothing pending.
    ZirodTakePendingDrop(kZirodMsgSlotDrop);
    EXPECT_EQ(1u, steps.size());

    // On the type button a material replaces the edited one; a map at the
    // top level goes into the active slot instead.
    Mtl* replacement = NewDefaultStdMat();
    drops.OkToDrop(replacement, elsewhere, typeButton, {5, 5}, MATERIAL_CLASS_ID, TRUE);
    drops.Drop(replacement, typeButton, {5, 5}, MATERIAL_CLASS_ID);
    EXPECT_EQ(kZirodMsgReplaceMtl, TakePosted());
    ZirodTakePendingDrop(kZirodMsgReplaceMtl);
    EXPECT_EQ(replacement, m_editor->MtlEditorGetSlotMtl(0));
    Texmap* map = NewDefaultBitmapTex();
    drops.Drop(map, typeButton, {5, 5}, TEXMAP_CLASS_ID);
    // The message depends on what was dropped as well as where: the same button posted
    // kZirodMsgReplaceMtl for a material.
    EXPECT_EQ(kZirodMsgSlotDrop, TakePosted());
    ZirodTakePendingDrop(kZirodMsgSlotDrop);
    EXPECT_EQ(map, m_editor->MtlEditorGetSlotMtl(0));
}

TEST_F(ZirodDragDropTest, ReplacingTheEditedMaterial)
{
    Mtl* top = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0));
    // Another slot's top material at the top level: refused silently.
    EXPECT_EQ(0, ZirodReplaceEditedMtl(m_editor->MtlEditorGetSlotMtl(5), FALSE, FALSE));
    EXPECT_EQ(top, m_editor->MtlEditorGetSlotMtl(0));

    // A material that would contain itself: told and refused.
    Mtl* multi = NewDefaultMultiMtl(2);
    // The multi material contains the old top at index 1 and then takes its slot. With that
    // sub-material edited, replacing it by the multi material would close a loop.
    multi->SetSubMtl(1, top);
    MtlKeeper keepMulti(multi);
    m_editor->MtlEditorPutMtlToSlot(0, multi);
    EditBelowTop(top, 1);
    // The answer is queued ahead because the box opens and ends inside the call below.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, ZirodReplaceEditedMtl(multi, FALSE, FALSE));
    const std::vector<ModalQuestion> told = Modal::TakeTranscript();
    ASSERT_FALSE(told.empty());
    EXPECT_NE(std::string::npos, told.back().text.find(L"contain itself"));

    // Below the top, the parent takes the new material at the path's index;
    // a fresh one takes the old one's name.
    Mtl* fresh = NewDefaultStdMat();
    top->SetName("Old One");
    // TRUE marks the material as fresh, which is why it takes over the name "Old One". The result
    // is 1 when the replacement was made and 0 when it was refused.
    ASSERT_EQ(1, ZirodReplaceEditedMtl(fresh, TRUE, FALSE));
    EXPECT_EQ(fresh, multi->GetSubMtl(1));
    EXPECT_EQ(fresh, m_editor->EditedMtl());
    EXPECT_STREQ("Old One", fresh->GetName().data());

    // A material with sub-materials asks (dialog 193): Cancel refuses, the
    // second choice keeps the old material as its first sub-material.
    Mtl* nested = NewDefaultMultiMtl(2);
    MtlKeeper keepNested(nested);
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(0, ZirodReplaceEditedMtl(nested, TRUE, FALSE));
    EXPECT_EQ(fresh, multi->GetSubMtl(1));
    ModalAnswer keep;
    // Runs against the open dialog: it picks the choice that keeps the old material and then
    // confirms.
    keep.drive = [](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kZirodKeepOld, BN_CLICKED), 0);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(keep);
    ASSERT_EQ(1, ZirodReplaceEditedMtl(nested, TRUE, FALSE));
    // The nested material takes the old one's place at index 1 of the multi material, and the old
    // one moves to index 0 inside it.
    EXPECT_EQ(nested, multi->GetSubMtl(1));
    EXPECT_EQ(fresh, nested->GetSubMtl(0));
    // Both queued answers were used, so the dialog did appear for each of the two attempts.
    EXPECT_EQ(0u, Modal::PendingAnswers());
}

TEST_F(ZirodDragDropTest, ReplacingTheEditedMapRefusesLoopsAndNoneGoesUp)
{
    Mtl* top = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0));
    Texmap* map = NewDefaultBitmapTex();
    top->SetSubTexmap(1, map);
    EditBelowTop(map, 1);
    Modal::QueueAnswer(IDOK);
    // Replacing a map by itself counts as a loop too, and the user is told once.
    EXPECT_EQ(0, ZirodReplaceEditedMap(map, FALSE, FALSE));
    EXPECT_EQ(1u, Modal::TakeTranscript().size());

    Texmap* other = NewDefaultBitmapTex();
    ASSERT_EQ(1, ZirodReplaceEditedMap(other, FALSE, FALSE));
    EXPECT_EQ(other, top->GetSubTexmap(1));
    EXPECT_EQ(other, m_editor->EditedMtl());

    // Null stands for no map. The parent's place is emptied, and as there is nothing left to edit
    // at that level, the path shortens and the top material is edited again.
    ASSERT_EQ(1, ZirodReplaceEditedMap(nullptr, FALSE, FALSE));
    EXPECT_EQ(nullptr, top->GetSubTexmap(1));
    EXPECT_TRUE(m_editor->Slot(0).navPath.empty());
    EXPECT_EQ(top, m_editor->EditedMtl());
}

// The scene's render environment as far as the editor sees it.
class FakeEnvironment : public ZirodTestHolder {
  public:
    SClass_ID SuperClassID() override { return 0x1010; }
};

class ZirodReplaceInSceneTest : public ZirodSceneTest {
  protected:
    void EditBelowTop(MtlBase* sub, int index)
    {
        ZirodPathPush(m_editor->Slot(m_editor->ActiveSlot()).navPath, index, sub);
        m_editor->ZirodSetEditedMtl(sub, 1, 1, 1);
    }
};

TEST_F(ZirodReplaceInSceneTest, AMapThatReplacesTheEnvironmentMapTakesTheEnvironmentSlotType)
{
    Mtl* top = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0));
    Texmap* envMap = NewDefaultBitmapTex();
    FakeEnvironment environment;
    // Reference 0 holds the environment's map. The same map is also put into the material at index
    // 1, so one object is used from both places.
    environment.MakeRefByID(FOREVER, 0, envMap);
    m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = &environment;
    top->SetSubTexmap(1, envMap);
    Texmap* texture = NewDefaultBitmapTex();
    top->SetSubTexmap(2, texture);

    const struct {
        const char* what;
        Texmap* edited;
        int sub;
        int slotType;
    } rows[] = {
        {"the environment's map", envMap, 1, MAPSLOT_ENVIRON},
        {"a texture", texture, 2, MAPSLOT_TEXTURE},
    };
    for (const auto& row : rows) {
        // Returns to the top for each row, or the second map would be entered below the first
        // row's level.
        m_editor->Slot(0).navPath.clear();
        m_editor->ZirodSetEditedMtl(top, 0, 1, 1);
        EditBelowTop(row.edited, row.sub);
        // With a sub-map, which takes the slot type too.
        Texmap* inner = NewDefaultBitmapTex();
        // The replacement carries a map of its own, so that the check can tell whether the slot
        // type reaches below its root.
        ZirodTestMap* holder = new ZirodTestMap;
        holder->SetSubTexmap(0, inner);
        ASSERT_EQ(1, ZirodReplaceEditedMap(holder, FALSE, FALSE)) << row.what;
        EXPECT_EQ(holder, top->GetSubTexmap(row.sub)) << row.what;
        EXPECT_EQ(row.slotType, holder->MapSlotType()) << row.what;
        EXPECT_EQ(row.slotType, inner->MapSlotType()) << row.what << ": the whole tree";
    }
    // The replacement was made through the material, yet the environment must now refer to the
    // same new map.
    EXPECT_EQ(top->GetSubTexmap(1), environment.GetReference(0));
    // The environment lives on the stack, so the scene forgets it and it drops its map before it
    // goes out of scope.
    m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = nullptr;
    environment.DeleteAllRefsFromMe();
}

} // namespace
