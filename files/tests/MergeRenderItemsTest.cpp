// Merging render effects and render elements from a scene file written
// through the saver: what the pick list offers, what the chosen items bring
// (their nodes merged as nodes, their materials into the scene's library)
// and hand to the render lists, and the duplicate-name question for a node
// an item references.
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/MergeRenderItems.h>

#include <scene/Layers.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The name chunk lies inside the base chunk. TestItem's Save and Load both rely on this nesting.
constexpr USHORT kItemBase = 0x39BF;
constexpr USHORT kItemName = 0x0100;
// Control ids: the list box of the pick dialog, then the name field and two buttons of the
// duplicate-name dialog.
constexpr int kPickItemList = 1107;
constexpr int kDuplicateNameEdit = 1186;
constexpr int kDuplicateSkip = 1184;
constexpr int kDuplicateDeleteOld = 1185;

// A render item of the test: a name saved where items keep it (none when
// empty) and one reference, to a node or a material.
class TestItem : public ReferenceTarget {
  public:
    TestItem(SClass_ID superClass, Class_ID id) : m_superClass(superClass), m_id(id) {}
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return m_id; }
    int NumRefs() override { return kSlots; }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    // Stores the pointer and nothing else. The fixture sets its references through
    // ReplaceReference rather than by calling this.
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Does nothing, so an item told to delete itself stays in memory and the pointers kept by
    // RecordingRenderLists can still be read.
    void DeleteThis() override {}
    int Save(ISave* isave) override
    {
        // An unnamed item writes no chunk at all, not an empty name. This gives the test an effect
        // for which the pick list must find a text of its own.
        if (m_name.empty())
            return IO_OK;
        isave->BeginChunk(kItemBase);
        isave->BeginChunk(kItemName);
        isave->WriteWideFromNarrow(m_name.c_str());
        isave->EndChunk();
        isave->EndChunk();
        return IO_OK;
    }
    int Load(ILoad* iload) override
    {
        // The inner condition asks for the base chunk before it opens a child, so a chunk of
        // another id is closed unread. For "Glow" the outer loop opens the base chunk, the inner
        // one opens the name, reads and closes it, then finds no further child. The base chunk is
        // closed and the next OpenChunk ends the loop.
        while (iload->OpenChunk() == IO_OK) {
            while (iload->CurrentChunkId() == kItemBase && iload->OpenChunk() == IO_OK) {
                char* text = nullptr;
                // A read that fails or gives no text leaves the name as it was, empty for a new
                // item.
                if (iload->ReadWideAsNarrow(&text) == IO_OK && text)
                    m_name = text;
                iload->CloseChunk();
            }
            iload->CloseChunk();
        }
        return IO_OK;
    }

    std::string m_name;
    // Slot 0 takes the node and slot 1 the material. The holders of the test use both slots for
    // other items.
    static constexpr int kSlots = 2;

  private:
    SClass_ID m_superClass;
    Class_ID m_id;
    RefTargetHandle m_refs[kSlots] = {};
};

// One descriptor class serves the effect, the element, the refused effect and the holder: the ids
// given to the constructor are passed on to each item it creates.
class TestItemDesc : public ClassDesc {
  public:
    TestItemDesc(SClass_ID superClass, Class_ID id) : m_superClass(superClass), m_id(id) {}
    int IsPublic() override { return 0; }
    // Converted to ReferenceTarget before it becomes a void pointer, since the receiver can no
    // longer adjust the address to a base class.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestItem(m_superClass, m_id)); }
    const char* ClassName() override { return "Test Render Item"; }
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_superClass;
    Class_ID m_id;
};

const Class_ID kEffectClass(0x7E570040, 1);
const Class_ID kElementClass(0x7E570041, 1);
// Registered below under the same superclass as the effect, so the class id alone sets it apart.
const Class_ID kRefusedEffectClass(0x17356912, 0);
const Class_ID kItemHolderClass(0x7E570042, 1);
// The descriptors stand at file scope because the class directory is given their addresses. They
// follow the class ids they copy, as objects of one file are initialized in the order they are
// written.
TestItemDesc s_effectDesc(0x1090, kEffectClass);
TestItemDesc s_elementDesc(0x1150, kElementClass);
TestItemDesc s_refusedEffectDesc(0x1090, kRefusedEffectClass);
TestItemDesc s_itemHolderDesc(0x100, kItemHolderClass);

// The render lists, as the renderer would keep them.
class RecordingRenderLists : public NeutralRenderServices {
  public:
    // Installs itself when constructed and removes itself when destroyed, so the merge reports to
    // this object for the whole life of the fixture.
    RecordingRenderLists() { InstallRenderServices(this); }
    ~RecordingRenderLists() override { InstallRenderServices(nullptr); }
    void AddRenderEffect(ReferenceTarget* effect) override { effects.push_back(effect); }
    void AddRenderElement(ReferenceTarget* element) override { elements.push_back(element); }
    // Plain pointers in the order of arrival. The lists do not own the items.
    std::vector<ReferenceTarget*> effects;
    std::vector<ReferenceTarget*> elements;
};

// Offers its own, at first empty, library as the scene's materials, so the count after a merge is
// the number of materials the merge brought.
class SceneLibrary : public NeutralMtlEditorServices {
  public:
    SceneLibrary() { InstallMtlEditorServices(this); }
    ~SceneLibrary() override { InstallMtlEditorServices(nullptr); }
    ReferenceTarget* GetSceneMaterials() override { return &library; }
    MtlBaseLib library;
};

// Builds a node through the class descriptor and hangs it on the parent and the current layer. The
// tests call it after NewCurrentScene, so that a scene is current by then.
Node* ItemNode(const char* name, BaseNode* parent)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    // A default controller is given just to a node that was created without one.
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
    node->SetNodeNameRaw(name);
    parent->AddChild(node, -1);
    GetLayerManager()->CurrentLayer()->AttachNode(node);
    return node;
}

// The scene gets its root before it becomes current. The root is returned because the tests look
// at the nodes through it.
RootNode* NewCurrentScene()
{
    auto* scene = new Scene;
    auto* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    return root;
}

// Lists the direct children alone, not deeper nodes, and sorts them so that an expected list does
// not depend on the order of merging.
std::vector<std::string> NodeNames(BaseNode* root)
{
    std::vector<std::string> names;
    for (int i = 0; i < root->m_children.Count(); ++i)
        names.push_back(root->m_children[i]->GetNodeName());
    std::sort(names.begin(), names.end());
    return names;
}

// Not sorted, as the order of arrival is part of what is checked. An object of another class gives
// "(not an item)" and so cannot pass for an unnamed item, which gives an empty text.
std::vector<std::string> ItemNames(const std::vector<ReferenceTarget*>& items)
{
    std::vector<std::string> names;
    for (ReferenceTarget* item : items) {
        auto* test = dynamic_cast<TestItem*>(item);
        names.push_back(test ? test->m_name : "(not an item)");
    }
    return names;
}

// Drives the pick list: keeps what it lists and chooses every row (or
// cancels).
ModalAnswer PickAnswer(std::vector<std::string>* listed, bool all)
{
    ModalAnswer answer;
    // `listed` is captured as a pointer: the vector must outlive the dialog, and the rows are
    // added to what it already holds.
    answer.drive = [listed, all](HWND dialog) {
        HWND list = GetDlgItem(dialog, kPickItemList);
        const LRESULT rows = SendMessageA(list, LB_GETCOUNT, 0, 0);
        // A count of 0, or the -1 of a list box error, reads no row.
        for (LRESULT row = 0; row < rows; ++row) {
            char text[256] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            listed->push_back(text);
        }
        // Index -1 selects every row of a multiple-selection list. It is done before Cancel as
        // well, so the cancelled case shows that selected rows alone bring nothing.
        SendMessageA(list, LB_SETSEL, TRUE, -1);
        SendMessageA(dialog, WM_COMMAND, all ? IDOK : IDCANCEL, 0);
    };
    return answer;
}

// The duplicate-name dialog: an optional new name, then a button.
ModalAnswer ClashAnswer(const char* name, int button)
{
    ModalAnswer answer;
    // `name` is kept as a pointer until the dialog runs. The callers pass literals or null.
    answer.drive = [name, button](HWND dialog) {
        if (name)
            SetDlgItemTextA(dialog, kDuplicateNameEdit, name);
        // A plain id has a high word of 0, which is BN_CLICKED.
        SendMessageA(dialog, WM_COMMAND, button, 0);
    };
    return answer;
}

// The file: "Glow" (an effect on "Box"), an unnamed effect, an effect of
// the class never offered, and "Mask" (an element on "Box" wearing the
// material "Matte"), all held by a scene object of the test.
class RenderItemMerge : public ::testing::Test {
  protected:
    // Writes the file from one scene, then makes a new empty scene current, so that the merges
    // start without any node of the source.
    void SetUp() override
    {
        // Paired with CoUninitialize in TearDown.
        CoInitialize(nullptr);
        int index = 20;
        // Gives the four classes the directory indexes 20 to 23, one each.
        for (TestItemDesc* desc : {&s_effectDesc, &s_elementDesc, &s_refusedEffectDesc, &s_itemHolderDesc})
            m_directory.Dir().ClassDir().AddClass(desc, BUILTIN_DLL_INDEX, index++);
        RootNode* root = NewCurrentScene();
        Node* box = ItemNode("Box", root);
        auto* glow = new TestItem(0x1090, kEffectClass);
        glow->m_name = "Glow";
        glow->ReplaceReference(0, box);
        // Neither a name nor a reference: it is to be listed and handed over without bringing a
        // node.
        auto* unnamed = new TestItem(0x1090, kEffectClass);
        auto* refused = new TestItem(0x1090, kRefusedEffectClass);
        refused->m_name = "Refused";
        auto* mask = new TestItem(0x1150, kElementClass);
        mask->m_name = "Mask";
        // Glow and Mask refer to the same Box, so picking either kind has to bring that node.
        mask->ReplaceReference(0, box);
        Mtl* matte = NewDefaultStdMat();
        matte->SetName("Matte");
        mask->ReplaceReference(1, matte);
        // Left for the process, as the nodes are.
        auto* effects = new TestItem(0x100, kItemHolderClass);
        effects->ReplaceReference(0, glow);
        effects->ReplaceReference(1, unnamed);
        auto* more = new TestItem(0x100, kItemHolderClass);
        more->ReplaceReference(0, refused);
        more->ReplaceReference(1, mask);
        // An item has two slots, so the four items hang from two holders under this one. The saver
        // is given `top` alone and reaches the rest through references: Glow and the unnamed
        // effect through the first holder, the refused one and Mask through the second.
        auto* top = new TestItem(0x100, kItemHolderClass);
        top->ReplaceReference(0, effects);
        top->ReplaceReference(1, more);
        m_path = lumotest::Narrow(m_dir.File(L"items.lumo"));
        // On failure the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(filesample::SaveThroughSaver(top, m_path, false));
        // Switched on after the saving, for the merges that read the file back. TearDown switches
        // it off for the tests that follow.
        GetFileFormatTable().SetPlainProfileSwitch(true);
        m_root = NewCurrentScene();
    }
    void TearDown() override
    {
        Modal::ClearAnswers();
        SetCurrentScene(nullptr);
        GetFileFormatTable().SetPlainProfileSwitch(false);
        CoUninitialize();
    }

    filesample::SampleDirectory m_directory{""};
    lumotest::TempDir m_dir;
    std::string m_path;
    RootNode* m_root = nullptr;
    // Being a member, it is installed before SetUp runs and removed after TearDown.
    RecordingRenderLists m_lists;
    SceneLibrary m_materials;
};

TEST_F(RenderItemMerge, ThePickListOffersTheKindsItemsAndTheChosenOnesReachTheRenderLists)
{
    // One run of the dialogs and what it should leave: the rows listed, the items handed to each
    // render list, the nodes under the root and the number of materials in the library.
    struct Case {
        int kind;
        bool pick;
        std::vector<std::string> listed;
        std::vector<std::string> effects;
        std::vector<std::string> elements;
        std::vector<std::string> nodes;
        int materials;
    };
    // The unnamed effect is listed as "Effect" but arrives with its name still empty. Picking the
    // effects brings Box and no material. Mask wears "Matte", so the element case ends with one
    // material. The cancelled case has the same rows as the first and brings nothing.
    const std::vector<Case> cases = {
        {SceneFiles::kRenderEffectItems, true, {"Glow", "Effect"}, {"Glow", ""}, {}, {"Box"}, 0},
        {SceneFiles::kRenderEffectItems, false, {"Glow", "Effect"}, {}, {}, {}, 0},
        {SceneFiles::kRenderElementItems, true, {"Mask"}, {}, {"Mask"}, {"Box"}, 1},
    };
    for (const Case& c : cases) {
        // Gives each case its own number: a kind k reads 10k when cancelled and 10k + 1 when
        // picked.
        SCOPED_TRACE(c.kind * 10 + c.pick);
        // A new scene for each case, since the Box merged by the case before would raise the
        // duplicate-name question.
        m_root = NewCurrentScene();
        m_lists.effects.clear();
        m_lists.elements.clear();
        m_materials.library.DeleteAll();
        std::vector<std::string> listed;
        // The file dialog first: the merge folder is remembered.
        Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(m_path), nullptr});
        // Answers are taken in the order they were queued, so the pick list comes second.
        Modal::QueueAnswer(PickAnswer(&listed, c.pick));
        SceneFiles::MergeSceneItemsDialog(nullptr, c.kind);
        EXPECT_EQ(Modal::PendingAnswers(), 0u);
        EXPECT_EQ(listed, c.listed) << "file order; the refused class and the nodes are never listed";
        EXPECT_EQ(ItemNames(m_lists.effects), c.effects);
        EXPECT_EQ(ItemNames(m_lists.elements), c.elements);
        EXPECT_EQ(NodeNames(m_root), c.nodes);
        EXPECT_EQ(m_materials.library.Count(), c.materials);
        // The effects go first, so in the first case the front item is Glow, which refers to Box,
        // and not the unnamed effect, which refers to nothing.
        std::vector<ReferenceTarget*> added = m_lists.effects;
        added.insert(added.end(), m_lists.elements.begin(), m_lists.elements.end());
        // The cancelled case has neither an item nor a node to look at.
        if (!added.empty() && !c.nodes.empty()) {
            EXPECT_EQ(added.front()->GetReference(0), m_root->m_children[0]) << "the item refers to the merged node";
        }
        Modal::ClearAnswers();
    }
}

TEST_F(RenderItemMerge, ANodeAnItemReferencesNamedLikeASceneNodeIsAskedAbout)
{
    // `oldBoxKept` is about the node that was in the scene before, `itemHasNode` about the
    // element's first reference after the merge.
    struct Case {
        const char* what;
        ModalAnswer clash;
        std::vector<std::string> nodes;
        size_t elements;
        bool oldBoxKept;
        bool itemHasNode;
    };
    // A skipped node does not hold back its element, which arrives with an empty reference. Cancel
    // keeps out the element too. Three of the cases end with the single name "Box", so the two
    // flags and the element count have to tell them apart.
    const std::vector<Case> cases = {
        {"renamed", ClashAnswer("Box2", IDOK), {"Box", "Box2"}, 1, true, true},
        {"skipped", ClashAnswer(nullptr, kDuplicateSkip), {"Box"}, 1, true, false},
        {"the old one deleted", ClashAnswer(nullptr, kDuplicateDeleteOld), {"Box"}, 1, false, true},
        {"cancelled", ClashAnswer(nullptr, IDCANCEL), {"Box"}, 0, true, false},
    };
    for (const Case& c : cases) {
        m_root = NewCurrentScene();
        Node* oldBox = ItemNode("Box", m_root);
        m_lists.elements.clear();
        std::vector<std::string> listed;
        // The pick list is answered first, as the clash can arise only for the nodes of chosen
        // items.
        Modal::QueueAnswer(PickAnswer(&listed, true));
        Modal::QueueAnswer(c.clash);
        // The call gives 0 in all four cases, also where an element is added, so the result does
        // not tell whether anything came.
        EXPECT_EQ(SceneFiles::MergeSceneItemsFromFile(m_path.c_str(), nullptr, SceneFiles::kRenderElementItems), 0);
        EXPECT_EQ(Modal::PendingAnswers(), 0u) << c.what;
        EXPECT_EQ(NodeNames(m_root), c.nodes) << c.what;
        ASSERT_EQ(m_lists.elements.size(), c.elements) << c.what;
        // Compared by pointer, because a merged Box that took its place has the same name. The old
        // one was added to an empty root and is therefore the first child. The count guards
        // against an empty root.
        const bool oldKept = m_root->m_children.Count() > 0 && m_root->m_children[0] == oldBox;
        EXPECT_EQ(oldKept, c.oldBoxKept) << c.what;
        // The cancelled case adds no element, so there is nothing to look at.
        if (c.elements) {
            RefTargetHandle node = m_lists.elements[0]->GetReference(0);
            EXPECT_EQ(node != nullptr, c.itemHasNode) << c.what;
            // Holds for the skipped case too: the element is not tied to the scene's own Box
            // instead.
            EXPECT_NE(node, oldBox) << c.what;
        }
        Modal::ClearAnswers();
    }
}

TEST_F(RenderItemMerge, AFileWithoutItemsOrNoFileAddsNothing)
{
    // A file of nodes only lists nothing; OK adds nothing.
    RootNode* source = NewCurrentScene();
    auto* holder = new TestItem(0x100, kItemHolderClass);
    // The holder refers straight to a node, so the file has neither an effect nor an element.
    holder->ReplaceReference(0, ItemNode("Lone", source));
    const std::string plain = lumotest::Narrow(m_dir.File(L"plain.lumo"));
    // Off for the saving and on again for the reading, the same states as in SetUp.
    GetFileFormatTable().SetPlainProfileSwitch(false);
    ASSERT_TRUE(filesample::SaveThroughSaver(holder, plain, false));
    GetFileFormatTable().SetPlainProfileSwitch(true);
    m_root = NewCurrentScene();
    std::vector<std::string> listed;
    // The list still opens when it has no row. Selecting all of nothing and pressing OK must add
    // nothing.
    Modal::QueueAnswer(PickAnswer(&listed, true));
    SceneFiles::MergeSceneItemsFromFile(plain.c_str(), nullptr, SceneFiles::kRenderEffectItems);
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(m_lists.effects.empty());
    EXPECT_TRUE(NodeNames(m_root).empty());

    // A file that is not there: one box, nothing else asked.
    Modal::QueueAnswer(IDOK);
    SceneFiles::MergeSceneItemsFromFile(lumotest::Narrow(m_dir.File(L"none.lumo")).c_str(), nullptr,
                                        SceneFiles::kRenderElementItems);
    // The one queued answer was used, which shows that the missing file was reported.
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    EXPECT_TRUE(m_lists.elements.empty());
}

} // namespace
