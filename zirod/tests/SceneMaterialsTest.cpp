// The scene-material list, the slots' scene marks and the walks over where a
// material is used, on a scene of test nodes.
#include "ZirodSceneFixture.h"

#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/ZirodServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <string>

namespace {

// Builds small scenes of test nodes and checks how the editor follows who uses a material: slot
// marks, the scene-material list, replacement, selection by material, older lists and viewport
// maps. A node that takes a material causes the list and the slot marks to be updated, and the
// tests read both back through the editor and the list. The editor, the scene and the list are
// shared by the steps of a test, so table rows make fresh materials or set the state again before
// they check.
TEST_F(ZirodSceneTest, TheSceneUseOfAMaterialFollowsWhoHoldsIt)
{
    const struct {
        const char* holder;
        int expectUse;
    } rows[] = {
        {"node under the root", kSceneUseUsed},          {"selected node", kSceneUseSelected},
        {"node outside the root's tree", kSceneUseNone}, {"render environment", kSceneUseUsed},
        {"editor and list only", kSceneUseNone},
    };
    for (const auto& row : rows) {
        const std::string holder = row.holder;
        Mtl* mtl = NewDefaultStdMat();
        // Slot 5 and the list hold the material in each row, so the last row, which adds no other
        // holder, shows that these two do not count as scene use.
        m_editor->MtlEditorPutMtlToSlot(5, mtl);
        GetTheSceneMaterials()->Add(mtl);
        ZirodTestHolder environment;
        if (holder == "node under the root" || holder == "selected node") {
            Node* node = NewNode("user");
            node->SetNodeMaterial(mtl);
            if (holder == "selected node")
                node->SetNodeSelectedBit();
        } else if (holder == "node outside the root's tree") {
            // A second root keeps the node out of the tree below the scene's root, though the node
            // does hold the material.
            auto* otherRoot = new RootNode;
            Node* node = NewNode("elsewhere", otherRoot);
            node->SetNodeMaterial(mtl);
        } else if (holder == "render environment") {
            environment.MakeRefByID(FOREVER, 0, mtl);
            m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = &environment;
        }
        // Recomputes the marks, since the environment row writes its scene reference directly.
        m_editor->MtlEditorUpdateBrackets();
        EXPECT_EQ(row.expectUse, m_editor->MtlEditorGetSlotMark(5)) << row.holder;
        // Selected or merely used, a material with one holder in the scene counts one user.
        EXPECT_EQ(row.expectUse != kSceneUseNone ? 1 : 0, CountMtlSceneUsers(mtl)) << row.holder;
        // The environment is a local of this pass, so the scene must let go of it, and it must
        // drop its material, before it leaves scope.
        m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = nullptr;
        environment.DeleteAllRefsFromMe();
    }
}

TEST_F(ZirodSceneTest, ANodeTakingAMaterialListsItOnceAndMarksItsSlot)
{
    Mtl* mtl = SlotMtl(2);
    Node* node = NewNode("box");
    node->SetNodeMaterial(mtl);
    SceneMaterials* list = GetTheSceneMaterials();
    EXPECT_GE(list->FindMtl(mtl), 0);
    EXPECT_EQ(kSceneUseUsed, m_editor->MtlEditorGetSlotMark(2));
    EXPECT_EQ(0, m_editor->MtlEditorGetSlotMark(3));

    // The qualified call goes past the list's own Add straight to the base class and so forces a
    // duplicate in. The count of 2 also shows that the list had exactly one entry before.
    list->MtlBaseLib::Add(mtl);
    ASSERT_EQ(2, list->Count());
    // Marking the slots also removes the duplicate from the list.
    MarkSlotsBySceneUse();
    EXPECT_EQ(1, list->Count());

    // A material that gains a scene user later joins the list on its own.
    Mtl* later = NewDefaultStdMat();
    Node* other = NewNode("sphere");
    other->SetNodeMaterial(later);
    EXPECT_GE(list->FindMtl(later), 0);
}

TEST_F(ZirodSceneTest, RefreshingTheListReadsEveryNodesMaterial)
{
    Mtl* a = NewDefaultStdMat();
    Mtl* b = NewDefaultStdMat();
    NewNode("a")->SetNodeMaterial(a);
    NewNode("b")->SetNodeMaterial(b);
    NewNode("a too")->SetNodeMaterial(a);
    // Assigning the materials already listed them, so the list is emptied to make the refresh find
    // them by itself.
    GetTheSceneMaterials()->DeleteAll();
    // The second round starts from a filled list and must still end at 2, so a refresh does not
    // pile up entries.
    for (int round = 0; round < 2; ++round) {
        ZirodRefreshSceneMaterials();
        // Each once, however many nodes share it.
        EXPECT_EQ(2, GetTheSceneMaterials()->Count()) << round;
        EXPECT_GE(GetTheSceneMaterials()->FindMtl(a), 0);
        EXPECT_GE(GetTheSceneMaterials()->FindMtl(b), 0);
    }
}

TEST_F(ZirodSceneTest, ReplacingAMaterialInTheSceneRewiresNodesAndKeepsWhatTheEditorNeeds)
{
    Mtl* newMtl = NewDefaultStdMat();
    newMtl->SetName("new");
    struct {
        const char* what;
        bool expectDeleted;
    } rows[] = {
        {"only a node uses it", true},
        {"a slot holds it", false},
        {"the new material is built of it", false},
    };
    for (const auto& row : rows) {
        const std::string what = row.what;
        // A fresh old material for each row, because the first row expects its own to be deleted.
        Mtl* oldMtl = NewDefaultMultiMtl(1);
        oldMtl->SetName("old");
        Node* node = NewNode("user");
        node->SetNodeMaterial(oldMtl);
        Mtl* replacement = newMtl;
        if (what == "a slot holds it")
            m_editor->MtlEditorPutMtlToSlot(7, oldMtl);
        if (what == "the new material is built of it") {
            Mtl* multi = NewDefaultMultiMtl(1);
            // The replacement now contains the old material, so deleting the old one would break
            // the new one.
            multi->SetSubMtl(0, oldMtl);
            replacement = multi;
        }
        // Watches whether the old material is deleted.
        RecordingRefMaker watcher(oldMtl, SYSTEM_HOLDER_CLASS_ID);
        ReplaceMtlInScene(oldMtl, replacement, true);
        EXPECT_EQ(replacement, node->GetNodeMaterial()) << row.what;
        EXPECT_EQ(row.expectDeleted, watcher.GetReference(0) == nullptr) << row.what;
        EXPECT_GE(GetTheSceneMaterials()->FindMtl(replacement), 0) << row.what;
        // The old material leaves the list in all three rows, even where a slot or the replacement
        // keeps it alive.
        EXPECT_LT(GetTheSceneMaterials()->FindMtl(oldMtl), 0) << row.what;
    }
}

TEST_F(ZirodSceneTest, AReplacedSubMaterialIsRetargetedInTheSlotsPath)
{
    Mtl* multi = NewDefaultMultiMtl(1);
    Mtl* sub = NewDefaultStdMat();
    multi->SetSubMtl(0, sub);
    m_editor->MtlEditorPutMtlToSlot(4, multi);
    // Records that the slot was opened down to sub-material 0. After the replacement this step
    // must point at the new material, with the path no longer or shorter than before.
    ZirodPathPush(m_editor->Slot(4).navPath, 0, sub);
    Mtl* other = NewDefaultStdMat();
    ReplaceMtlInScene(sub, other, true);
    ASSERT_EQ(1u, m_editor->Slot(4).navPath.size());
    EXPECT_EQ(other, m_editor->Slot(4).navPath[0].target);
}

TEST_F(ZirodSceneTest, SelectByMaterialFindsMapsInTreesAndGroupMembers)
{
    Mtl* mtl = NewDefaultStdMat();
    Texmap* map = NewDefaultBitmapTex();
    mtl->SetSubTexmap(STD_MAP_DIFFUSE, map);
    Node* plain = NewNode("plain");
    plain->SetNodeMaterial(mtl);
    // The head gets no material of its own, so its match can come only from the member below it.
    Node* head = NewNode("group", nullptr);
    head->SetGroupHeadNode(TRUE);
    Node* member = NewNode("member", head);
    member->SetInGroup(TRUE);
    member->SetNodeMaterial(mtl);
    Node* stranger = NewNode("stranger");
    stranger->SetNodeMaterial(NewDefaultStdMat());

    const struct {
        INode* node;
        MtlBase* wanted;
        bool expect;
    } rows[] = {
        {plain, map, true}, {plain, mtl, true}, {head, map, true}, {stranger, map, false}, {stranger, mtl, false},
    };
    // The map is found through the material that holds it, while the stranger's own standard
    // material matches neither the map nor the wanted material.
    for (const auto& row : rows)
        EXPECT_EQ(row.expect, HighlightNodeForMtl(row.node, row.wanted)) << row.node->GetNodeName();
}

TEST_F(ZirodSceneTest, AnOlderFilesListMovesIntoTheScenesList)
{
    auto* old = static_cast<MtlBaseLib*>(static_cast<ReferenceTarget*>(GetOldSceneMtlLibClassDesc()->Create(FALSE)));
    Mtl* kept = NewDefaultStdMat();
    GetTheZirodMtlLib()->Add(kept);
    m_scene.MakeRefByID(FOREVER, SCENE_REF_SCENE_MATERIALS, old);
    // The post-load step puts the current list in the scene's reference and moves the material
    // over; the count of 0 below shows that it was moved, not copied.
    m_editor->ZirodAfterLoad();
    EXPECT_EQ(GetTheSceneMaterials(), m_scene.refs[SCENE_REF_SCENE_MATERIALS]);
    EXPECT_GE(GetTheSceneMaterials()->FindMtl(kept), 0);
    EXPECT_EQ(0, GetTheZirodMtlLib()->Count());
}

} // namespace

namespace {

TEST_F(ZirodSceneTest, DeactivatingEveryViewportMapAsksFirstAndNoChangesNothing)
{
    Mtl* mtl = NewDefaultStdMat();
    Texmap* map = NewDefaultBitmapTex();
    mtl->SetSubTexmap(STD_MAP_DIFFUSE, map);
    NewNode("user")->SetNodeMaterial(mtl);
    const struct {
        int answer;
        bool expectShown;
    } rows[] = {{IDNO, true}, {IDYES, false}};
    for (const auto& row : rows) {
        // Set again in each pass, because the Yes row switches both the map's display flag and the
        // material's active map off.
        map->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
        mtl->SetMtlFlag(MTL_SUB_DISPLAY_ENABLED);
        mtl->SetActiveTexmap(map);
        Modal::QueueAnswer(row.answer);
        ZirodDeactivateAllViewportMaps();
        EXPECT_EQ(row.expectShown, map->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED) != FALSE) << row.answer;
        EXPECT_EQ(row.expectShown, mtl->GetActiveTexmap() == map) << row.answer;
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // One question per call, however the user answers.
        ASSERT_EQ(1u, asked.size());
    }
}

} // namespace
