// The editor's scene, library and selection operations on a scene of test
// nodes: the name check, assigning to the selection, putting to the scene
// and to the library, and resetting a material the scene uses.
#include "ZirodSceneFixture.h"

#include <zirod/MtlPickMode.h>
#include <zirod/MtlUsage.h>
#include <zirod/SceneOps.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/RecordingFileServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the editor's scene and library operations against test nodes, with dialogs answered from a
// queue and undo steps caught as they are made. A typical test names a material, activates its
// slot, clears the caught steps, runs one operation and then checks nodes, list, library and the
// dialogs asked. Undo and redo are called on the caught step itself. Answers are used in the order
// they were queued, so they must match the order in which the operation opens its dialogs.
constexpr int kNameEdit = 1195;
constexpr int kClashReplace = 1122;
constexpr int kClashRename = 1123;
constexpr int kClashName = 1124;
constexpr int kResetCopy = 1181;
constexpr int kLibraryNameEdit = 1443;

// An object of any superclass; a look-at target has the target class.
class KindObject : public scenetest::TestObject {
  public:
    KindObject(SClass_ID kind, bool target) : m_kind(kind), m_target(target) {}
    SClass_ID SuperClassID() override { return m_kind; }
    Class_ID ClassID() override { return m_target ? Class_ID(0x1020, 0) : scenetest::TestObject::ClassID(); }

  private:
    SClass_ID m_kind;
    bool m_target;
};

// A geometry object whose selected faces carry one material id.
class FacesObject : public KindObject, public IFaceMtlID {
  public:
    explicit FacesObject(MtlID id) : KindObject(GEOMOBJECT_CLASS_ID, false), m_id(id) {}
    void* GetInterface(ULONG id) override
    {
        // The cast matters because the result is untyped: with two base classes the interface part
        // lies at another address than the object itself, and a caller would otherwise read the
        // wrong part.
        return id == I_FACE_MTLID ? static_cast<IFaceMtlID*>(this) : KindObject::GetInterface(id);
    }
    MtlID GetSelFaceMtlID() override { return m_id; }
    void SetSelFaceMtlID(MtlID id) override { m_id = id; }
    MtlID HighestFaceMtlID() override { return m_id; }

  private:
    MtlID m_id;
};

// The Modify task showing one object.
class ModifyPanel : public NeutralCmdPanelServices {
  public:
    // Installs itself for as long as it lives, so the scope of a local panel decides how long the
    // Modify task counts as open.
    ModifyPanel() { InstallCmdPanelServices(this); }
    ~ModifyPanel() override { InstallCmdPanelServices(nullptr); }
    Object* CommandPanelCurrentObject() override { return object; }
    int GetCurrentTaskId() override { return 60001; }
    Object* object = nullptr;
};

// Answers a dialog: types `text` into `edit` (when given), clicks `click`
// (when given), ends it with `end`.
ModalAnswer Typed(int edit, const char* text, int click = 0, int end = IDOK)
{
    ModalAnswer answer;
    // Copies the pointer to the text, not the characters, so the text must outlive the dialog; the
    // callers pass literals. The click comes before the typing and the end command last, and a 0
    // leaves out the click or the edit.
    answer.drive = [=](HWND dialog) {
        if (click)
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(click, BN_CLICKED), 0);
        if (edit)
            SetDlgItemTextA(dialog, edit, text);
        SendMessageA(dialog, WM_COMMAND, end, 0);
    };
    return answer;
}

class ZirodSceneOpsTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        // From here on finished undo steps come to this fixture, which tests can then undo and
        // redo one by one.
        theHold.SetStepSink(&ZirodSceneOpsTest::TakeStep, this);
    }
    void TearDown() override
    {
        Modal::ClearAnswers();
        Modal::TakeTranscript();
        // The sink is removed before the steps are freed, and both happen while the base's scene
        // still stands.
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        ZirodSceneTest::TearDown();
    }
    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<ZirodSceneOpsTest*>(context);
        // Takes ownership of the step, so clearing the vector frees it. Tests that clear steps
        // leave names as it is, so the two lists match at their last entries but not by index.
        self->steps.emplace_back(step);
        self->names.push_back(name ? name : "");
    }

    Node* NewKindNode(const char* name, SClass_ID kind, bool target = false)
    {
        Node* node = NewNode(name);
        // Gives the node an object of the wanted superclass, which is what decides whether the
        // node can take a material.
        node->ReplaceReference(NODE_REF_OBJECT, new KindObject(kind, target));
        return node;
    }

    Mtl* NamedMtl(const char* name)
    {
        Mtl* mtl = NewDefaultStdMat();
        mtl->SetName(name);
        return mtl;
    }

    // The dialogs asked since the last call, by template.
    std::vector<std::wstring> Asked()
    {
        std::vector<std::wstring> asked;
        // Taking the transcript empties it, so the next call starts afresh. A dialog is recorded
        // by its template, as in "#114", and a message box by its caption after "box:", without
        // its text.
        for (const ModalQuestion& question : Modal::TakeTranscript())
            asked.push_back(question.kind == ModalKind::Dialog ? question.text : L"box:" + question.caption);
        return asked;
    }

    RecordingSelectServices m_select;
    RecordingFileServices m_files;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

TEST_F(ZirodSceneOpsTest, TheNameCheckAsksOnlyWhatItMust)
{
    Node* brickUser = NewNode("wall");
    Mtl* brick = NamedMtl("Brick");
    brickUser->SetNodeMaterial(brick);
    NewNode("floor")->SetNodeMaterial(NamedMtl("Stone"));
    // Drops anything asked while the scene was built, so the first row compares its own dialogs
    // alone.
    Modal::TakeTranscript();
    const struct {
        const char* row;
        const char* name;
        std::vector<ModalAnswer> answers;
        BOOL expectOk;
        const char* expectName;
        std::vector<std::wstring> expectAsked;
    } rows[] = {
        {"a new name", "Fresh", {}, TRUE, "Fresh", {}},
        {"no name, named", "", {Typed(kNameEdit, "Given")}, TRUE, "Given", {L"#114"}},
        {"no name, cancelled", "", {Typed(kNameEdit, "Typed", 0, IDCANCEL)}, FALSE, "", {L"#114"}},
        {"a clash renamed to a taken name, then a free one",
         "Brick",
         {Typed(kClashName, "Stone", kClashRename), Typed(kClashName, "Slate", kClashRename)},
         TRUE,
         "Slate",
         {L"#107", L"#107"}},
        {"a clash cancelled", "Brick", {Typed(0, "", kClashRename, IDCANCEL)}, FALSE, "Brick", {L"#107"}},
    };
    for (const auto& row : rows) {
        // A new material in each row. "Brick" and "Stone" are taken by the two nodes above, so
        // renaming a second "Brick" to "Stone" opens the clash dialog once more, and "Slate" ends
        // it.
        Mtl* mtl = NamedMtl(row.name);
        for (const ModalAnswer& answer : row.answers)
            Modal::QueueAnswer(answer);
        EXPECT_EQ(row.expectOk, ZirodOkMtlForScene(mtl)) << row.row;
        // A cancelled dialog must leave the name as it was, even if another was typed: the third
        // row types "Typed" and still expects an empty name.
        EXPECT_STREQ(row.expectName, mtl->GetName().data()) << row.row;
        EXPECT_EQ(row.expectAsked, Asked()) << row.row;
        // Acceptance also puts the material in the scene's list, and a refusal must not.
        EXPECT_EQ(row.expectOk != FALSE, GetTheSceneMaterials()->FindMtl(mtl) >= 0) << row.row;
        // Answers left over would be taken by the next row's dialogs and upset its result.
        EXPECT_EQ(0u, Modal::PendingAnswers()) << row.row;
    }
    EXPECT_EQ(brick, brickUser->GetNodeMaterial()) << "renaming leaves the namesake alone";

    // Replacing the namesake puts the new material on its nodes.
    Mtl* newBrick = NamedMtl("Brick");
    Modal::QueueAnswer(Typed(0, "", kClashReplace));
    EXPECT_TRUE(ZirodOkMtlForScene(newBrick));
    EXPECT_EQ(newBrick, brickUser->GetNodeMaterial());
    EXPECT_LT(GetTheSceneMaterials()->FindMtl(brick), 0);
}

TEST_F(ZirodSceneOpsTest, AssigningToTheSelectionTakesGeometryAndShapesAndUndoBringsBackTheOldMaterial)
{
    Node* box = NewKindNode("box", GEOMOBJECT_CLASS_ID);
    Node* shape = NewKindNode("shape", SHAPE_CLASS_ID);
    Node* helper = NewKindNode("helper", HELPER_CLASS_ID);
    Node* target = NewKindNode("target", GEOMOBJECT_CLASS_ID, true);
    Mtl* old = NamedMtl("Old");
    box->SetNodeMaterial(old);
    m_select.selected = {box, shape, helper, target};
    // The count and the assignment differ on purpose here: the count is 2, for box and shape,
    // while the assignment below reaches three nodes, the target included.
    EXPECT_EQ(2, CountSelectedMtlTargets()) << "the helper and the target take none";

    Mtl* slot = SlotMtl(0);
    slot->SetName("Painted");
    m_editor->ZirodActivateSlot(0, 1);
    // Setting up the nodes and the slot may have made steps too; clearing them lets the check
    // below prove that the assignment makes exactly one.
    steps.clear();
    ZirodAssignToSelection();
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10265", names.back());
    EXPECT_EQ(slot, box->GetNodeMaterial());
    EXPECT_EQ(slot, shape->GetNodeMaterial());
    EXPECT_EQ(nullptr, helper->GetNodeMaterial());
    EXPECT_EQ(slot, target->GetNodeMaterial()) << "a target's geometry takes it, though it is not counted";
    EXPECT_EQ(kSceneUseUsed, m_editor->MtlEditorGetSlotMark(0));

    // One undo covers every node of the assignment: the box gets its old material back and the
    // shape returns to none.
    steps.back()->Undo();
    EXPECT_EQ(old, box->GetNodeMaterial()) << "the material taken off its last node comes back";
    EXPECT_STREQ("Old", box->GetNodeMaterial()->GetName().data());
    EXPECT_EQ(nullptr, shape->GetNodeMaterial());
    steps.back()->Redo();
    EXPECT_EQ(slot, box->GetNodeMaterial());
}

TEST_F(ZirodSceneOpsTest, PutToSceneReplacesTheNamesakeAsOneUndoStep)
{
    Node* node = NewNode("wall");
    Mtl* sceneBrick = NamedMtl("Brick");
    node->SetNodeMaterial(sceneBrick);
    Mtl* slot = SlotMtl(0);
    slot->SetName("Brick");
    m_editor->ZirodActivateSlot(0, 1);
    steps.clear();
    // The slot's material and the scene's share the name "Brick", and that match alone selects the
    // node to change; the slot's material itself goes on the node, not a copy.
    ZirodPutToScene();
    EXPECT_EQ(slot, node->GetNodeMaterial());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10516", names.back());
    steps.back()->Undo();
    EXPECT_EQ(sceneBrick, node->GetNodeMaterial());
    steps.back()->Redo();
    EXPECT_EQ(slot, node->GetNodeMaterial());
}

TEST_F(ZirodSceneOpsTest, PutToLibraryAddsACopyAndWritesTheFileOnlyForANamedLibrary)
{
    MtlBaseLib* library = GetMaterialLibrary();
    // Emptied before and after the test, so the counts start from 0 and no entry is left for other
    // tests.
    library->DeleteAll();
    Mtl* slot = SlotMtl(0);
    slot->SetName("Glass");
    m_editor->ZirodActivateSlot(0, 1);

    // The dialog's name goes to the library entry.
    Modal::QueueAnswer(Typed(kLibraryNameEdit, "Clear Glass"));
    ZirodPutToLibrary();
    ASSERT_EQ(1, library->Count());
    EXPECT_NE(static_cast<MtlBase*>(slot), (*library)[0]) << "the library takes a copy";
    EXPECT_STREQ("Clear Glass", (*library)[0]->GetName().data());
    EXPECT_TRUE(m_files.calls.empty()) << "a library without a file is not written";

    // The same name again asks whether to replace; No keeps the entry.
    m_files.libraryFile = "C:\\libraries\\mine.mat";
    MtlBase* first = (*library)[0];
    Modal::QueueAnswer(Typed(kLibraryNameEdit, "Clear Glass"));
    Modal::QueueAnswer(IDNO);
    ZirodPutToLibrary();
    EXPECT_EQ(1, library->Count());
    EXPECT_EQ(first, (*library)[0]);
    // Removes the dialogs of the refused put, so Asked below reports the last put alone.
    Modal::TakeTranscript();
    const Color tinted(0.5f, 0.25f, 0.0f);
    // The changed colour tells the new copy from the old entry; comparing addresses would not do,
    // as a new object may be given a freed one.
    slot->SetDiffuse(tinted, 0);
    Modal::QueueAnswer(Typed(kLibraryNameEdit, "Clear Glass"));
    Modal::QueueAnswer(IDYES);
    ZirodPutToLibrary();
    ASSERT_EQ(1, library->Count());
    EXPECT_EQ(tinted, static_cast<Mtl*>((*library)[0])->GetDiffuse()) << "the entry is replaced by a new copy";
    EXPECT_EQ((std::vector<std::wstring>{L"#186", L"box:Material Editor"}), Asked());
    EXPECT_EQ(std::vector<std::string>{"matlib save"}, m_files.calls);
    library->DeleteAll();
}

TEST_F(ZirodSceneOpsTest, ResettingAMaterialTheSceneUsesCanResetACopyInTheSlotOnly)
{
    Node* node = NewNode("wall");
    Mtl* slot = SlotMtl(0);
    m_editor->ZirodActivateSlot(0, 1);
    node->SetNodeMaterial(slot);
    // Brings the slot's mark up to date after the node took the material, before the reset looks
    // at its use.
    m_editor->MtlEditorUpdateBrackets();
    slot->SetDiffuse(Color(0.9f, 0.1f, 0.1f), 0);
    // The changed colour serves as a marker: it must stay on the scene's material and be gone from
    // the one in the slot.
    const Color changed = slot->GetDiffuse();

    ModalAnswer copyOnly = Typed(0, "", kResetCopy);
    Modal::QueueAnswer(copyOnly);
    ZirodResetMtl();
    EXPECT_EQ((std::vector<std::wstring>{L"#196"}), Asked());
    EXPECT_EQ(slot, node->GetNodeMaterial());
    EXPECT_EQ(changed, slot->GetDiffuse()) << "the scene's material keeps its colour";
    // The slot now holds a different material while the node keeps the first one, so a reset of
    // the slot no longer reaches the scene.
    ASSERT_NE(static_cast<MtlBase*>(slot), m_editor->MtlEditorGetSlotMtl(0));
    EXPECT_NE(changed, static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0))->GetDiffuse());

    // A material nothing in the scene uses asks a plain question.
    Modal::QueueAnswer(IDNO);
    // Slot 0 now holds the copy, which no node uses, so the same call asks with a message box and
    // not with dialog 196.
    ZirodResetMtl();
    EXPECT_EQ((std::vector<std::wstring>{L"box:Material Editor"}), Asked());
}

TEST_F(ZirodSceneOpsTest, PickingTakesTheSelectedFacesSubMaterialAndDetachesTheSlotThatHeldIt)
{
    // The selected faces carry id 1, which picks sub-material 1, the one called "Second" below,
    // from a multi-material of three.
    auto* faces = new FacesObject(1);
    Node* node = NewNode("faces");
    node->ReplaceReference(NODE_REF_OBJECT, faces);
    Mtl* multi = NewDefaultMultiMtl(3);
    Mtl* second = NamedMtl("Second");
    multi->SetSubMtl(1, second);
    node->SetNodeMaterial(multi);
    m_editor->ZirodActivateSlot(0, 1);

    {
        // The panel shows the same object the node holds, so the pick can go by its selected
        // faces. The closing brace ends the Modify task, and the next pick takes the whole
        // material.
        ModifyPanel panel;
        panel.object = faces;
        PickMtlFromNode(node);
    }
    EXPECT_EQ(static_cast<MtlBase*>(second), m_editor->MtlEditorGetSlotMtl(0)) << "only the faces' sub-material";

    // Outside the Modify task the whole material comes; a slot holding it
    // keeps a copy.
    m_editor->MtlEditorPutMtlToSlot(4, multi);
    m_editor->MtlEditorUpdateBrackets();
    PickMtlFromNode(node);
    EXPECT_EQ(static_cast<MtlBase*>(multi), m_editor->MtlEditorGetSlotMtl(0));
    MtlBase* copy = m_editor->MtlEditorGetSlotMtl(4);
    EXPECT_NE(static_cast<MtlBase*>(multi), copy);
    EXPECT_EQ(multiMtlClassID, copy->ClassID());

    int id = -1;
    EXPECT_TRUE(ZirodFindSubMtlIndex(node, faces, id));
    // An object that does not belong to the node gives no index, even though the node has a
    // multi-material.
    KindObject elsewhere(GEOMOBJECT_CLASS_ID, false);
    EXPECT_FALSE(ZirodFindSubMtlIndex(node, &elsewhere, id));
}

} // namespace
