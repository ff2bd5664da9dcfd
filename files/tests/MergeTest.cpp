// Merging from the fixture scene the real program writes: its directory,
// what merge all, a name table and the name clashes bring in, the marking
// of damaged reference data, and the pairing of notifications 11 and 12 on
// every way out.
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/MergeLoader.h>
#include <files/MergeScene.h>
#include <files/properties/CompoundFileCheck.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <baskel/WStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INodeTab.h>
#include <orvane/Log.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/TriObject.h>
#include <orvane/ids.h>
#include <orvane/testing/RecordingLog.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>

#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <gtest/gtest.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The codes registered in SetUp. A merge is expected to send 11 and then 12, also when it brings
// nothing.
constexpr int kMergeStarting = 11;
constexpr int kMergeDone = 12;

// `param` is the pointer given at registration and is cast without a check, so this has to be
// registered with the address of a vector of int, as SetUp does with m_notes.
void RecordNotification(void* param, NotifyInfo* info)
{
    static_cast<std::vector<int>*>(param)->push_back(info->intcode);
}

// "name<parent" for every node under the root, in tree order, with "*"
// after a node whose object carries modifiers.
std::vector<std::string> Tree(BaseNode* root)
{
    // Walks the tree with a stack of its own instead of recursion, taking the last entry each
    // time.
    std::vector<std::string> out;
    std::vector<BaseNode*> pending{root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (node != root) {
            std::string line = node->GetNodeName();
            line += "<";
            // A node directly under the root gets nothing after the "<", so "Box01<" is at the top
            // and "Box02<Box01" is its child.
            line += node->m_parent && node->m_parent != root ? node->m_parent->GetNodeName() : "";
            // The modifiers are held by a DerivedObject. A node with another object, or with none,
            // gives null here and gets no star.
            auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectRef());
            if (derived && derived->NumModifiers() > 0)
                line += "*";
            out.push_back(line);
        }
        // Pushed from last to first so that the first child is taken next. With Box01 and Bent01
        // under the root, Box01 is taken before Bent01, and its child Box02 comes between them.
        for (int i = node->m_children.Count() - 1; i >= 0; --i)
            pending.push_back(node->m_children[i]);
    }
    return out;
}

// What the fixture scene gives when merged into an empty scene: five nodes, three at the top and
// two children, with modifiers on Bent01 alone.
const std::vector<std::string> kFixtureTree = {"Box01<", "Box02<Box01", "Bent01<*", "Mesh01<", "Mesh02<Mesh01"};

// Gives each test an empty current scene, a recorded log and the list of merge notifications, and
// puts back the log and the question handler that it replaced.
class Merge : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        // Questions a test has not queued an answer for get their default answer and do not stop
        // the run.
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        std::string error;
        m_fixture = fixture::ScenePath(&error);
        // Stops before the scene is made and the notifications are registered when there is no
        // fixture. TearDown still runs then.
        ASSERT_FALSE(m_fixture.empty()) << error;
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        // One vector receives both codes, so their order and number can be compared in one check.
        RegisterNotification(RecordNotification, &m_notes, kMergeStarting);
        RegisterNotification(RecordNotification, &m_notes, kMergeDone);
    }
    void TearDown() override
    {
        // m_notes goes away with the fixture, so no notification may still point to it.
        UnRegisterNotification(RecordNotification, &m_notes);
        SetCurrentScene(nullptr);
        Modal::SetUnexpectedHandler(m_previousHandler);
        Modal::ClearAnswers();
        SetCoreLog(m_previousLog);
        CoUninitialize();
    }
    std::string Path() const { return lumotest::Narrow(m_fixture); }
    // Merges the fixture scene with nothing chosen by hand. `names` picks the nodes to merge,
    // except with kListNamesOnly as the action, when it is filled instead. The tests expect 1 when
    // something was merged and 0 otherwise.
    int MergeAll(int duplicateAction = 0, NameTab* names = nullptr)
    {
        return SceneFiles::MergeSceneFile(SceneFiles::kMergeAll, Path().c_str(), nullptr, 0, 0, duplicateAction, names,
                                          nullptr, 0);
    }

    filesample::SampleDirectory m_directory{filesample::ProgramFolder() + "TestPlugins.dlo"};
    RecordingLog m_log;
    std::wstring m_fixture;
    Scene* m_scene = nullptr; // left for the process with its nodes
    RootNode* m_root = nullptr;
    std::vector<int> m_notes;

  private:
    LogSys* m_previousLog = nullptr;
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

TEST_F(Merge, TheDirectoryListsTheNodesWithDepthAndTypeAndRefusesOtherStreams)
{
    // Works on the loader directly, without MergeSceneFile, so the storage has to be opened, the
    // profile selected and the directories read by hand, in this order.
    IStorage* storage = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(compoundfile::OpenCheckedStorage(m_fixture.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)));
    GetFileFormatTable().SelectProfileForFile(false, Path().c_str());
    {
        // The inner block ends the loader's life before the storage it reads from is released.
        merge::MergeLoader loader(storage, m_root, true);
        ASSERT_EQ(loader.ReadDirectories(), 0);
        ASSERT_TRUE(SUCCEEDED(loader.OpenReadStream(L"Config")));
        // The "Config" stream exists but holds no object directory. Reading one from it must give
        // 2, after which the same loader still has to read "Scene".
        EXPECT_EQ(loader.ReadObjectDirectory(0x2000, 0x2000), 2) << "not a scene stream";
        // This stream is closed before the loader is given the next one.
        loader.CloseReadStream();
        ASSERT_TRUE(SUCCEEDED(loader.OpenReadStream(L"Scene")));
        ASSERT_EQ(loader.ReadObjectDirectory(0x2000, 0x2000), 0);
        std::map<std::string, int> depths;
        for (const merge::MergeRecord& record : loader.Merge()) {
            // The directory also has records that are not offered for merging. They are left out
            // of the comparison.
            if (!record.listed)
                continue;
            // Depth counts from the file's root: its own children are at 1, Box02 and Mesh02 at 2.
            depths[record.name] = record.depth;
            EXPECT_EQ(record.type, merge::kGeometryType) << record.name;
            // The scene is empty, so no record can find a node of its name there.
            EXPECT_EQ(record.sceneMatch, nullptr);
        }
        const std::map<std::string, int> expected = {
            {"Box01", 1}, {"Box02", 2}, {"Bent01", 1}, {"Mesh01", 1}, {"Mesh02", 2}};
        EXPECT_EQ(depths, expected);
        EXPECT_TRUE(m_root->m_children.Count() == 0) << "reading the directory creates nothing";
    }
    storage->Release();
}

TEST_F(Merge, MergeAllBringsEveryNodeWithWhatItReferencesAndPairsTheNotifications)
{
    EXPECT_EQ(MergeAll(), 1);
    EXPECT_EQ(Tree(m_root), kFixtureTree);
    // The top-level nodes name the file's own root as their parent: that is
    // no damage to repair.
    for (const RecordedEntry& entry : m_log.entries)
        EXPECT_EQ(entry.text.find("parent id"), std::string::npos) << entry.text;
    EXPECT_EQ(m_notes, (std::vector<int>{kMergeStarting, kMergeDone}));
    // The marks are bits the merge sets on nodes while it works. Both must be off again on the
    // nodes directly under the root.
    for (int i = 0; i < m_root->m_children.Count(); ++i)
        EXPECT_EQ(m_root->m_children[i]->m_flags2 & (merge::kExistingMark | merge::kMergedMark), 0u)
            << "the merge marks are cleared";
}

TEST_F(Merge, ANameTableChoosesItsNodesOrIsFilledWithoutMerging)
{
    NameTab one;
    // Box02 without its parent Box01.
    one.AddName("Box02");
    EXPECT_EQ(MergeAll(0, &one), 1);
    EXPECT_EQ(Tree(m_root), (std::vector<std::string>{"Box02<"})) << "a parent not merged leaves it at the root";

    NameTab listed;
    // The list flag goes in the place of the duplicate action. The result is 0 because nothing is
    // merged, although the table is filled.
    EXPECT_EQ(MergeAll(SceneFiles::kListNamesOnly, &listed), 0);
    EXPECT_EQ(listed.Count(), 5);
    EXPECT_GE(listed.FindName("Mesh02"), 0);
    EXPECT_EQ(Tree(m_root), (std::vector<std::string>{"Box02<"})) << "listing changes nothing";
}

TEST_F(Merge, NameClashesTakeTheDuplicateAction)
{
    struct Case {
        int action;
        size_t nodes;
    };
    // The second merge meets the same five names. Merging duplicates makes 5 + 5 = 10 nodes,
    // skipping leaves 5, and deleting the old ones replaces 5 by 5. The last two give the same
    // count, so the first node's identity has to tell them apart.
    for (const Case& c :
         {Case{merge::kMergeDuplicate, 10}, Case{merge::kSkipDuplicate, 5}, Case{merge::kDeleteOldDuplicate, 5}}) {
        SCOPED_TRACE(c.action);
        // A new scene for each case, or the nodes of the case before would be counted too.
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        ASSERT_EQ(MergeAll(), 1);
        BaseNode* first = m_root->m_children[0];
        MergeAll(c.action);
        EXPECT_EQ(Tree(m_root).size(), c.nodes);
        // Compares the address alone. `first` must not be used otherwise, since the merge may have
        // deleted that node.
        const bool firstKept = m_root->m_children.Count() > 0 && m_root->m_children[0] == first;
        EXPECT_EQ(firstKept, c.action != merge::kDeleteOldDuplicate);
    }
}

TEST_F(Merge, ACancelledClashDialogMergesNothingAndStillSendsTwelve)
{
    ASSERT_EQ(MergeAll(), 1);
    // Forgets the pair sent by the first merge, so the check below sees the second merge alone.
    m_notes.clear();
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(MergeAll(merge::kAskDuplicate), 0);
    EXPECT_EQ(Tree(m_root), kFixtureTree);
    EXPECT_EQ(m_notes, (std::vector<int>{kMergeStarting, kMergeDone}));
}

TEST_F(Merge, AFileThatCannotBeReadMergesNothingAndStillSendsTwelve)
{
    lumotest::TempDir dir;
    const std::string bytes = lumotest::ReadFileBytes(m_fixture);
    const std::wstring damaged = dir.File(L"cut.lumo");
    // The first half of the fixture's bytes: a file that exists and starts well but is cut short.
    // The other path in the loop names a file that does not exist.
    ASSERT_TRUE(lumotest::WriteFileBytes(damaged, bytes.substr(0, bytes.size() / 2)));
    for (const std::string& path : {lumotest::Narrow(damaged), lumotest::Narrow(dir.File(L"missing.lumo"))}) {
        // Cleared for each path, so each failed merge must send its own pair.
        m_notes.clear();
        EXPECT_EQ(SceneFiles::MergeSceneFile(SceneFiles::kMergeAll | SceneFiles::kMergeQuiet, path.c_str(), nullptr, 0,
                                             0, 0, nullptr, nullptr, 0),
                  0);
        EXPECT_EQ(m_notes, (std::vector<int>{kMergeStarting, kMergeDone}));
    }
    EXPECT_EQ(m_root->m_children.Count(), 0);
}

// The master controller of a node system one of whose members is missing.
const Class_ID kPartialSystemClass(0x7E570031, 0x1);

// A transform controller that also answers as the master of a node system. Its member list has a
// gap when the caller asks for missing members, which is how the merge can learn that the system
// came in part.
class PartialSystemControl : public Control, public INodeSystem {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return kPartialSystemClass; }
    void GetValue(TimeValue, void* val, Interval&, int method) override
    {
        // A relative request passes a matrix that already holds the parent's transform. Leaving it
        // alone adds nothing to it, while for an absolute request the identity is the whole
        // answer.
        if (method != CTRL_RELATIVE)
            static_cast<Matrix3*>(val)->IdentityMatrix();
    }
    void SetValue(TimeValue, void*, int, int) override {}
    RefTargetHandle Clone(RemapDir&) override { return new PartialSystemControl; }
    void* GetInterface(ULONG id) override
    {
        // The cast picks the INodeSystem part of the object, whose address can differ from that of
        // the Control part. A void pointer could not be adjusted later.
        return id == I_MASTER ? static_cast<INodeSystem*>(this) : Control::GetInterface(id);
    }
    using Control::GetInterface;
    void GetSystemNodes(INodeTab& nodes, int listKind) override
    {
        INode* missing = nullptr;
        // A missing member is a null entry in the list. For other list kinds nothing is added at
        // all.
        if (listKind == NODE_SYSTEM_LIST_WITH_MISSING)
            nodes.Append(1, &missing);
    }
};

class PartialSystemDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // The class has two bases, so the pointer is made a Control before its type is lost.
    void* Create(BOOL) override { return static_cast<Control*>(new PartialSystemControl); }
    const char* ClassName() override { return "Partial System"; }
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return kPartialSystemClass; }
    const char* Category() override { return ""; }
};

// The sample's scene object with a slot for each node of a test scene (the
// root's save does not reach its children).
class SourceHolder : public ReferenceTarget {
  public:
    // The slots are created first, all null, because ReplaceReference needs the slot it fills to
    // exist.
    explicit SourceHolder(std::vector<RefTargetHandle> nodes) : m_refs(nodes.size(), nullptr)
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            ReplaceReference(static_cast<int>(i), nodes[i]);
    }
    // Takes the class ids of the sample's own holder, so no further descriptor is registered for
    // it.
    SClass_ID SuperClassID() override { return filesample::kHolderSuperClass; }
    Class_ID ClassID() override { return filesample::kHolderClass; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    std::vector<RefTargetHandle> m_refs;
};

// Adds a node with a dummy object to `parent`. A null `tm` gives it the default transform
// controller, while the system nodes pass their own.
Node* NewDummyNode(const char* name, BaseNode* parent, Control* tm)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    node->ReplaceReference(NODE_REF_TM, tm ? tm : NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
    node->SetNodeNameRaw(name);
    parent->AddChild(node, -1);
    return node;
}

// A node of a system merged in part goes again (its child stays, at the
// root), with one message however many go.
TEST_F(Merge, NodesOfASystemMergedInPartAreDeletedWithOneMessage)
{
    // Static because the class directory is given its address, which must stay valid after this
    // test has ended.
    static PartialSystemDesc s_partialSystem;
    m_directory.Dir().ClassDir().AddClass(&s_partialSystem, BUILTIN_DLL_INDEX, 20);
    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"system.lumo"));
    {
        Scene* source = new Scene; // left for the process with its nodes
        RootNode* sourceRoot = new RootNode;
        source->rootNode = sourceRoot;
        // The source scene is current just while its nodes are made and saved. m_scene is put back
        // before the merge.
        SetCurrentScene(source);
        // The file gets two system nodes, Leg01 and Leg02, and two plain ones, Foot01 under Leg01
        // and Plain01 at the top.
        Node* leg = NewDummyNode("Leg01", sourceRoot, new PartialSystemControl);
        // Left for the process with the nodes.
        auto* holder = new SourceHolder({sourceRoot, leg, NewDummyNode("Foot01", leg, nullptr),
                                         NewDummyNode("Leg02", sourceRoot, new PartialSystemControl),
                                         NewDummyNode("Plain01", sourceRoot, nullptr)});
        ASSERT_TRUE(filesample::SaveThroughSaver(holder, path, false));
        SetCurrentScene(m_scene);
    }
    // Questions asked during the saving must not count among the merge's messages.
    Modal::TakeTranscript();
    // The saver wrote the plain profile.
    GetFileFormatTable().SetPlainProfileSwitch(true);
    EXPECT_EQ(SceneFiles::MergeSceneFile(SceneFiles::kMergeAll, path.c_str(), nullptr, 0, 0, 0, nullptr, nullptr, 0),
              1);
    GetFileFormatTable().SetPlainProfileSwitch(false);
    // The merge left the plain profile current; the cases after read the
    // fixture under its own.
    GetFileFormatTable().SelectProfileForFile(false, Path().c_str());
    // Sorted, as the order in which the nodes arrive is not what is checked here.
    std::vector<std::string> tree = Tree(m_root);
    std::sort(tree.begin(), tree.end());
    // Both legs are gone again. Foot01 was under Leg01 and now has nothing after its "<", which
    // means it hangs from the root.
    EXPECT_EQ(tree, (std::vector<std::string>{"Foot01<", "Plain01<"}));
    int messages = 0;
    for (const ModalQuestion& question : Modal::TakeTranscript())
        messages += question.kind == ModalKind::MessageBox ? 1 : 0;
    // Two nodes were deleted, Leg01 and Leg02, but the user is told once.
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(m_notes, (std::vector<int>{kMergeStarting, kMergeDone}));
}

// A node renamed in the duplicate-name dialog keeps its name in the file
// when the caller asks for it; nodes merged under their own name keep none.
TEST_F(Merge, ARenamedNodeKeepsItsSourceNameWhenAsked)
{
    constexpr int kClashName = 1186;
    // Collects the nodes below the root in no particular order. It reads m_root at each call and
    // so follows the new scene of each round.
    const auto nodes = [this] {
        std::vector<BaseNode*> all, pending{m_root};
        while (!pending.empty()) {
            BaseNode* node = pending.back();
            pending.pop_back();
            for (int i = 0; i < node->m_children.Count(); ++i)
                pending.push_back(node->m_children[i]);
            if (node != m_root)
                all.push_back(node);
        }
        return all;
    };
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        ASSERT_EQ(MergeAll(), 1);
        // The merged nodes bear the same names as these, so the new ones can be recognized only by
        // not being in this list.
        const std::vector<BaseNode*> before = nodes();
        std::string asked;
        ModalAnswer rename;
        // Keeps the name the dialog offers, which is the one in the file, then types another over
        // it and presses OK.
        rename.drive = [&asked](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, kClashName, text, sizeof text);
            asked = text;
            SetDlgItemTextA(dialog, kClashName, "Renamed01");
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        // The test program lacks plug-ins of the fixture: the load goes on.
        Modal::QueueAnswer(IDOK);
        Modal::QueueAnswer(rename);
        // Starts at 1 because the first of the five clashes is answered by `rename`. With the
        // message before it, six answers are queued in the order they are asked for.
        for (size_t i = 1; i < kFixtureTree.size(); ++i) {
            ModalAnswer same;
            same.drive = [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); };
            Modal::QueueAnswer(same);
        }
        const DWORD flags = SceneFiles::kMergeAll | (keep ? SceneFiles::kMergeKeepSourceNames : 0);
        ASSERT_EQ(
            SceneFiles::MergeSceneFile(flags, Path().c_str(), nullptr, 0, 0, merge::kAskDuplicate, nullptr, nullptr, 0),
            1);
        // Shows that the rename driver ran. With an empty `asked` the comparison below would not
        // tell a kept name from a missing one.
        ASSERT_FALSE(asked.empty());
        int renamed = 0;
        for (BaseNode* node : nodes()) {
            // Nodes of the first merge are passed over.
            if (std::find(before.begin(), before.end(), node) != before.end())
                continue;
            // Null for a node that keeps no source name.
            const char* source = node->GetMergeSourceName();
            if (std::string(node->GetNodeName()) == "Renamed01") {
                ++renamed;
                // Null is turned into an empty text so that one comparison serves both rounds.
                EXPECT_EQ(source ? std::string(source) : std::string(), keep ? asked : std::string());
            } else {
                EXPECT_EQ(source, nullptr) << node->GetNodeName();
            }
        }
        // Without this the loop could pass with no node called "Renamed01" in it.
        EXPECT_EQ(renamed, 1);
    }
}

// The duplicate-name dialog says which name is taken; "Apply to all" is
// offered only while the offered name stands.
TEST_F(Merge, TheDuplicateNameDialogSaysWhichNameIsTakenAndOffersApplyToAllForItOnly)
{
    constexpr int kClashText = 1188;
    constexpr int kClashName = 1186;
    constexpr int kClashApplyAll = 1187;
    ASSERT_EQ(MergeAll(), 1);
    std::vector<std::string> seen;
    ModalAnswer look;
    look.drive = [&seen](HWND dialog) {
        // Adds one line for the check box as it is now: whether it can be used, and whether it is
        // ticked.
        const auto state = [dialog, &seen](const char* what) {
            const bool on = IsWindowEnabled(GetDlgItem(dialog, kClashApplyAll)) != FALSE;
            const bool ticked = IsDlgButtonChecked(dialog, kClashApplyAll) == BST_CHECKED;
            seen.push_back(std::string(what) + (on ? " all-on" : " all-off") + (ticked ? " ticked" : ""));
        };
        char text[512] = {};
        GetDlgItemTextA(dialog, kClashText, text, sizeof text);
        seen.push_back(text);
        seen.push_back("help " + std::to_string(GetWindowContextHelpId(dialog)));
        // Ticked before typing, to see what becomes of the tick when the name changes.
        CheckDlgButton(dialog, kClashApplyAll, BST_CHECKED);
        state("offered");
        SetDlgItemTextA(dialog, kClashName, "Other01");
        state("typed");
        // Types the offered name again by hand. The box becomes usable once more, but the tick is
        // not expected to return.
        SetDlgItemTextA(dialog, kClashName, "Box01");
        state("back");
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    // The test program lacks plug-ins of the fixture: the load goes on.
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(look);
    EXPECT_EQ(MergeAll(merge::kAskDuplicate), 0);
    // Five entries: the text, the help id 0, and one state for each step. "typed all-off" shows
    // that another name disables the box and clears the tick, and "back all-on" without "ticked"
    // that the old name restores just the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"The name Box01 is already in use.", "help 0", "offered all-on ticked",
                                              "typed all-off", "back all-on"}));
}

// Damaged reference data: a cycle and a chain of 100,000 records are marked
// without recursion; ids outside the directory are skipped.
TEST_F(Merge, MarkingEndsOnCyclesLongChainsAndIdsOutsideTheDirectory)
{
    // No storage is given: nothing is read here, and the records are filled in by hand.
    merge::MergeLoader loader(nullptr, m_root, true);
    std::vector<ObjectRecord>& records = loader.Records();
    constexpr int kChain = 100000;
    records.resize(kChain);
    // Each record but the last refers to the next one, to -1 and to 100007, so every step also
    // meets one id below the directory and one beyond its end.
    for (int i = 0; i + 1 < kChain; ++i)
        records[i].references = {i + 1, -1, kChain + 7};
    // The last record points back to the first, which closes the chain into a cycle.
    records[kChain - 1].references = {0};
    loader.MarkRecord(0);
    // Starting from record 0 the whole chain can be reached, so each of the 100,000 records must
    // be marked. ASSERT stops at the first that is not, instead of reporting thousands.
    for (const ObjectRecord& record : records)
        ASSERT_TRUE(record.needed);
}

// The object list (dialog 124) as the user drives it: the listed nodes and
// the title, a typed prefix choosing nodes, Cancel and OK.
class MergeListDialog : public Merge {
  protected:
    void SetUp() override
    {
        Merge::SetUp();
        // The window classes of the dialog's controls have to be registered before a dialog that
        // uses them can be created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        InitCustomControls(GetModuleHandleW(nullptr));
    }
    // Queues a driver for the list: it keeps the item count and title,
    // types `pattern` (unless null), then presses `button`.
    void QueueList(const char* pattern, int button)
    {
        ModalAnswer answer;
        // Runs when the dialog opens. `pattern` is kept as a pointer until then, and the tests
        // pass literals or null.
        answer.drive = [this, pattern, button](HWND dialog) {
            // Counted before the pattern is typed, so it is the number of nodes offered.
            m_listed = static_cast<int>(SendDlgItemMessageA(dialog, kItemList, LB_GETCOUNT, 0, 0));
            char title[256] = {};
            GetWindowTextA(dialog, title, sizeof title);
            m_title = title;
            if (pattern)
                SetDlgItemTextA(dialog, kPatternEdit, pattern);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            // A button other than OK or Cancel, such as kSelectAll, leaves the dialog open, so OK
            // has to follow it.
            if (button != IDOK && button != IDCANCEL)
                SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
    }
    // The test program lacks the plug-ins of the program's own scene
    // objects the fixture holds: the load goes on without them.
    static void QueueGoOnWithoutPlugins() { Modal::QueueAnswer(IDOK); }
    // Merges the fixture the way the user does, through the list. A non-zero `replace` makes it a
    // replace: it lists just the nodes whose names the scene has and puts "Replace - " in the
    // title.
    int Interactive(int replace)
    {
        return SceneFiles::SceneIOMergeFromFile(Path().c_str(), 0, replace, 0, 1, 0, nullptr);
    }

    static constexpr int kItemList = 1107;
    static constexpr int kPatternEdit = 1227;
    static constexpr int kSelectAll = 1108;
    // Stays at -1 when no dialog was driven, which cannot be confused with an empty list.
    int m_listed = -1;
    std::string m_title;
};

TEST_F(MergeListDialog, ATypedPrefixChoosesTheNodesMergedAndCancelMergesNothing)
{
    // The message about plug-ins comes while the file is loaded, before the list, so its answer is
    // queued first.
    QueueGoOnWithoutPlugins();
    // The prefix does choose nodes here. It is the Cancel after it that must keep them out.
    QueueList("me", IDCANCEL);
    EXPECT_EQ(Interactive(0), 0);
    EXPECT_EQ(m_listed, 5);
    // The title ends in the file's name without its folder, the part after the last slash or
    // backslash. If the path had neither, npos + 1 would be 0 and the whole path would be used.
    EXPECT_EQ(m_title, "Merge - " + Path().substr(Path().find_last_of("\\/") + 1));
    EXPECT_EQ(m_root->m_children.Count(), 0);
    EXPECT_EQ(m_notes, (std::vector<int>{kMergeStarting, kMergeDone}));

    QueueGoOnWithoutPlugins();
    QueueList("me", IDOK);
    EXPECT_EQ(Interactive(0), 1);
    // "me" chooses Mesh01 and Mesh02 and neither box. They stay parent and child, as both were
    // merged.
    EXPECT_EQ(Tree(m_root), (std::vector<std::string>{"Mesh01<", "Mesh02<Mesh01"})) << "any case matches";
}

TEST_F(MergeListDialog, ReplaceListsOnlySameNamedNodesAndSaysSoWhenThereAreNone)
{
    bool shown = false;
    ModalAnswer never;
    // This driver is not expected to run. If it does, it records the fact and closes the dialog so
    // that the test still ends.
    never.drive = [&shown](HWND dialog) {
        shown = true;
        EndDialog(dialog, 0);
    };
    QueueGoOnWithoutPlugins();
    Modal::QueueAnswer(never);
    // For the message box that takes the place of the list.
    Modal::QueueAnswer(IDOK);
    Modal::TakeTranscript();
    EXPECT_EQ(Interactive(1), 0);
    EXPECT_FALSE(shown) << "an empty list ends the dialog at once";
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The message about plug-ins, the list and the box, in this order. The lines below read the
    // second and the third.
    ASSERT_EQ(asked.size(), 3u);
    // The transcript names a dialog by its resource number after a "#".
    EXPECT_EQ(asked[1].text, L"#124");
    EXPECT_EQ(asked[2].kind, ModalKind::MessageBox);
    EXPECT_NE(asked[2].text.find(L"holds no object"), std::wstring::npos);

    NameTab one;
    // Puts one node into the scene whose name the file has too, so the list has a single entry.
    one.AddName("Box02");
    ASSERT_EQ(MergeAll(0, &one), 1);
    QueueGoOnWithoutPlugins();
    QueueList(nullptr, kSelectAll);
    Modal::QueueAnswer(IDNO); // the materials stay
    EXPECT_EQ(Interactive(1), 1);
    EXPECT_EQ(m_listed, 1);
    // Finding the prefix at position 0 means that the title starts with it. The rest of the title
    // is not checked.
    EXPECT_EQ(m_title.rfind("Replace - ", 0), 0u) << m_title;
    EXPECT_EQ(Tree(m_root), (std::vector<std::string>{"Box02<"}));
}

TEST_F(MergeListDialog, FileMergeAsksForTheFileThenTheNodesAndRemembersTheFolder)
{
    ModalAnswer file;
    // 1 stands for a file chosen, with its path in `text`. The cancelled answer further down gives
    // 0.
    file.result = 1;
    file.text = m_fixture;
    Modal::QueueAnswer(file);
    QueueGoOnWithoutPlugins();
    QueueList(nullptr, kSelectAll);
    Modal::TakeTranscript();
    EXPECT_EQ(SceneFiles::MergeFileDialog(0, 0, nullptr), 1);
    EXPECT_EQ(Tree(m_root), kFixtureTree);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].caption, L"Merge File");
    // The folder is kept together with its last separator.
    const std::string folder = Path().substr(0, Path().find_last_of("\\/") + 1);
    EXPECT_EQ(SceneFiles::GetMergeDirectory(), folder);

    ModalAnswer cancelled;
    cancelled.result = 0;
    Modal::QueueAnswer(cancelled);
    // With the file dialog cancelled, the call ends with 0.
    EXPECT_EQ(SceneFiles::MergeFileDialog(1, 0, nullptr), 0);
}

// File Merge offers to link a merged node whose parent stayed in the file
// to a scene node of the parent's name; the interface's merge all does not.
TEST_F(MergeListDialog, FileMergeOffersToLinkANodeToASceneNodeOfItsParentsName)
{
    // Answers to the link question, which is dialog 223 in the transcript.
    constexpr int kYes = 1719;
    constexpr int kNo = 1721;
    struct Case {
        int answer;
        std::vector<std::string> tree;
    };
    // Box01 is in the scene, and Box02 is merged without its parent. Yes puts it under the scene's
    // Box01 as "Box02<Box01", No leaves it at the root as "Box02<".
    for (const Case& c : {Case{kYes, {"Box01<", "Box02<Box01"}}, Case{kNo, {"Box01<", "Box02<"}}}) {
        SCOPED_TRACE(c.answer);
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        NameTab parent;
        parent.AddName("Box01");
        ASSERT_EQ(MergeAll(0, &parent), 1);
        QueueGoOnWithoutPlugins();
        // The whole name typed as the prefix chooses Box02 alone.
        QueueList("Box02", IDOK);
        Modal::QueueAnswer(c.answer);
        Modal::TakeTranscript();
        EXPECT_EQ(Interactive(0), 1);
        EXPECT_EQ(Tree(m_root), c.tree);
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // back() needs at least one question.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().text, L"#223");
    }
    NameTab child;
    child.AddName("Box02");
    Modal::TakeTranscript();
    // Runs in the scene left by the last case, where Box01 still stands as a possible parent.
    // Box02 is there too, and the action takes the duplicate without asking. So if the link
    // question were offered here, the loop below would see it.
    ASSERT_EQ(MergeAll(merge::kMergeDuplicate, &child), 1);
    for (const ModalQuestion& question : Modal::TakeTranscript())
        EXPECT_NE(question.text, L"#223");
}

// The caller of a merge into an object: what it heard, and when.
class RecordingInto : public MergeIntoObject {
  public:
    void ObjectsMerged(int value) override
    {
        values.push_back(value);
        // Keeps how many references were known at the moment of the call, to show that the list is
        // filled before the caller is told and not after.
        referencesThen = references.size();
    }
    std::vector<int> values;
    size_t referencesThen = 0;
};

// Two nodes, "Camera" aimed at "Aim" through its look-at controller, in a
// file of their own (plain profile).
std::string WriteAimedPair(const lumotest::TempDir& dir, Scene* current)
{
    auto* scene = new Scene; // left for the process, as its nodes are
    auto* root = new RootNode;
    scene->rootNode = root;
    // The pair is built and saved in a scene of its own. `current` is put back afterwards, also
    // when the saving fails.
    SetCurrentScene(scene);
    Node* camera = filesample::NewNode("Camera", root, CreateNewTriObject());
    Node* aim = filesample::NewNode("Aim", root, CreateNewTriObject());
    Control* lookAt = CreateLookatControl();
    // The controller belongs to Camera and its target is Aim: this is the single reference from
    // one node's parts to the other node.
    lookAt->SetTarget(aim);
    camera->ReplaceReference(NODE_REF_TM, lookAt);
    filesample::SampleHolder holder;
    holder.ReplaceReference(filesample::kRootSlot, root);
    // The sample's slot names say nothing about these nodes. They are used as places for the
    // camera and its aim.
    holder.ReplaceReference(filesample::kBoxSlot, camera);
    holder.ReplaceReference(filesample::kLidSlot, aim);
    const std::string path = lumotest::Narrow(dir.File(L"aimed.lumo"));
    const bool saved = filesample::SaveThroughSaver(&holder, path, false);
    SetCurrentScene(current);
    // An empty path tells the caller that the saving failed.
    return saved ? path : std::string();
}

// Both nodes come under the caller's root, not the scene's, without a
// question; the caller hears once, with its value, of the one reference
// between them (the look-at controller's target), already set when it
// hears.
TEST_F(Merge, AMergeIntoAnObjectTellsTheCallerOfTheReferencesToMergedNodes)
{
    lumotest::TempDir dir;
    const std::string path = WriteAimedPair(dir, m_scene);
    ASSERT_FALSE(path.empty());
    // A root that belongs to no scene, so the nodes of the merge cannot be confused with those of
    // m_root.
    auto* into = new RootNode;
    RecordingInto caller;
    GetFileFormatTable().SetPlainProfileSwitch(true);
    // The 7 is a value of the caller's own, which has to come back in ObjectsMerged.
    const int merged =
        SceneFiles::MergeSceneFile(SceneFiles::kMergeIntoRoot, path.c_str(), into, 0, 0, 0, nullptr, &caller, 7);
    GetFileFormatTable().SetPlainProfileSwitch(false);
    ASSERT_EQ(merged, 1);
    EXPECT_EQ(Tree(into), (std::vector<std::string>{"Camera<", "Aim<"}));
    EXPECT_TRUE(Tree(m_root).empty());
    EXPECT_EQ(caller.values, std::vector<int>{7});
    ASSERT_EQ(caller.references.size(), 1u);
    EXPECT_EQ(caller.referencesThen, 1u);
    const MergedNodeReference& aimed = caller.references[0];
    // The nodes arrived in the order Camera, Aim, as the tree check above has shown.
    INode* camera = into->GetChildNode(0);
    INode* aim = into->GetChildNode(1);
    // The maker is the controller that holds the reference, not the node Camera. `slot` is the
    // place in the maker where the merged node is found.
    EXPECT_EQ(aimed.maker, camera->GetTMController());
    EXPECT_EQ(aimed.node, aim);
    EXPECT_EQ(aimed.maker->GetReference(aimed.slot), aim);
}

// A file saved in other units than the system's: the merged nodes, and
// only they, are rescaled by the ratio, unless the preference is off.
class RecordingUnits : public NeutralAppShellServices {
  public:
    int GetAutoUnitConvertPref() override { return convert; }
    // Stands in for the rescaling: it keeps the factor and the nodes and changes nothing.
    // `rescaled` holds the nodes of the last call alone.
    void RescaleWorldUnits(float factor, INodeTab* nodes) override
    {
        factors.push_back(factor);
        rescaled.clear();
        for (int i = 0; nodes && i < nodes->Count(); ++i)
            rescaled.push_back((*nodes)[i]);
        // A null table means that no nodes were named. These calls are counted apart from the
        // rest.
        whole += nodes ? 0 : 1;
    }
    int convert = 1;
    std::vector<float> factors;
    std::vector<INode*> rescaled;
    int whole = 0;
};

// Sorted by address because std::set_difference needs both of its ranges in order.
std::vector<INode*> NodesUnder(BaseNode* root)
{
    std::vector<INode*> nodes;
    std::vector<BaseNode*> pending{root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (node != root)
            nodes.push_back(node);
        for (int i = 0; i < node->m_children.Count(); ++i)
            pending.push_back(node->m_children[i]);
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

TEST_F(Merge, AFileInOtherUnitsIsRescaledToTheSystemUnits)
{
    // The units are read from the fixture itself, so the test does not depend on the ones it was
    // saved in.
    IStorage* storage = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(compoundfile::OpenCheckedStorage(m_fixture.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)));
    GetFileFormatTable().SelectProfileForFile(false, Path().c_str());
    // Starts below any valid type, so the check after the block fails if the type is not read.
    int fileType = -1;
    float fileScale = 0.0f;
    {
        merge::MergeLoader loader(storage, m_root, true);
        ASSERT_EQ(loader.ReadDirectories(), 0);
        ASSERT_TRUE(SUCCEEDED(loader.OpenReadStream(L"Scene")));
        ASSERT_EQ(loader.ReadObjectDirectory(0x2000, 0x2000), 0);
        fileType = loader.FileUnitType();
        fileScale = loader.FileUnitScale();
    }
    storage->Release();
    ASSERT_GE(fileType, 0) << "the fixture records its units";

    RecordingUnits units;
    InstallAppShellServices(&units);
    // Kept so that the system's units can be put back. They are shared by all the tests of the
    // program.
    int systemType = 0;
    float systemScale = 1.0f;
    GetMasterUnitInfo(&systemType, &systemScale);
    // The same type of unit at four times the file's scale, so file and system differ.
    SetMasterUnitInfo(fileType, fileScale * 4.0f);
    const float expected = static_cast<float>(fileScale / GetMasterScale(fileType));
    // Three merges with one condition changed each time: other units with the preference off,
    // equal units with it on, and other units with it on. The last alone may rescale.
    units.convert = 0;
    MergeAll();
    units.convert = 1;
    SetMasterUnitInfo(fileType, fileScale);
    MergeAll(merge::kMergeDuplicate);
    // Ten nodes, those of the first two merges. They count as the scene's own when the third merge
    // is judged.
    const std::vector<INode*> own = NodesUnder(m_root);
    SetMasterUnitInfo(fileType, fileScale * 4.0f);
    MergeAll(merge::kMergeDuplicate);
    // The units and the services are put back before the checks, since a failing ASSERT would
    // leave the test at once.
    SetMasterUnitInfo(systemType, systemScale);
    InstallAppShellServices(nullptr);
    ASSERT_EQ(units.factors.size(), 1u) << "only other units with the preference on";
    EXPECT_FLOAT_EQ(units.factors[0], expected);
    // A ratio of 1 would make the test pass without showing anything.
    EXPECT_NE(expected, 1.0f);
    EXPECT_EQ(units.whole, 0) << "never the whole scene";
    std::vector<INode*> merged;
    const std::vector<INode*> all = NodesUnder(m_root);
    // Fifteen nodes now less the ten from before leaves the five of the last merge.
    std::set_difference(all.begin(), all.end(), own.begin(), own.end(), std::back_inserter(merged));
    ASSERT_EQ(own.size(), 10u);
    ASSERT_EQ(merged.size(), 5u);
    // The nodes were recorded in the order of the merge. Sorting puts them in the same order as
    // `merged`.
    std::sort(units.rescaled.begin(), units.rescaled.end());
    EXPECT_EQ(units.rescaled, merged) << "the merged nodes, none of the scene's own";
}

// What lies around a merge: the panel's editing and the selection.
class AroundMerge : public NeutralCmdPanelServices, public NeutralSelectServices {
  public:
    // One object answers for both the panel and the selection, so their calls land in one list and
    // their order can be checked.
    AroundMerge()
    {
        InstallCmdPanelServices(this);
        InstallSelectServices(this);
    }
    ~AroundMerge() override
    {
        InstallSelectServices(nullptr);
        InstallCmdPanelServices(nullptr);
    }
    void TaskEndEditing() override { calls.push_back("end editing"); }
    void StopCreating() override { calls.push_back("stop creating"); }
    void TaskBeginEditing() override { calls.push_back("begin editing"); }
    int ClearSelection(int, int, int) override
    {
        calls.push_back("clear selection");
        return 1;
    }
    // Keeps the number of nodes, not which ones they are.
    int SelectNodes(Tab<INode*>& nodes, int, int, int, int) override
    {
        calls.push_back("select " + std::to_string(nodes.Count()));
        return 1;
    }
    std::vector<std::string> calls;
};

// Serves as both the undo and the redo of an operation that changes nothing.
void NoUndoStep(void*, int) {}

// A merge cannot be undone: it empties the undo list and selects what it
// brought.  A replace ends the current task's editing and any creation
// around the swap of the objects, then begins editing again.
TEST_F(Merge, AMergeEmptiesTheUndoListAndSelectsItsNodesAndAReplaceLeavesTheTaskAroundIt)
{
    AroundMerge around;
    const int before = 1;
    // Puts an entry on the undo list, so that there is something for the merge to empty.
    getUndoMgr()->addOp(NoUndoStep, sizeof before, &before, NoUndoStep, sizeof before, &before, 0);
    // Without an entry here, the 0 expected after the merge would prove nothing.
    ASSERT_GT(getUndoMgr()->undoCount(), 0);
    // Called directly because MergeAll passes 0 where this passes 1 for the fifth argument.
    ASSERT_EQ(SceneFiles::MergeSceneFile(SceneFiles::kMergeAll, Path().c_str(), nullptr, 0, 1, 0, nullptr, nullptr, 0),
              1);
    EXPECT_EQ(getUndoMgr()->undoCount(), 0);
    EXPECT_EQ(around.calls, (std::vector<std::string>{"clear selection", "select 5"}));

    // The scene now holds all five names of the file, so the replace below finds a partner for
    // each node.
    around.calls.clear();
    Modal::QueueAnswer(IDNO); // the scene's materials stay
    ASSERT_EQ(SceneFiles::SceneIOMergeFromFile(Path().c_str(), 1, 1, 0, 0, 0, nullptr), 1);
    // Neither a selection nor its clearing is among the calls: a replace leaves the selection as
    // it is.
    EXPECT_EQ(around.calls, (std::vector<std::string>{"end editing", "stop creating", "begin editing"}));
    EXPECT_EQ(Tree(m_root), kFixtureTree) << "a replace adds no node";
}

// A sample merge and a merge into a root (Merge Animation's) only load:
// the user's undo list, selection and changed flag stay, nothing is
// rescaled, whatever the file's units.
TEST_F(Merge, ASampleOrIntoRootMergeOnlyLoadsItsNodes)
{
    AroundMerge around;
    RecordingUnits units;
    InstallAppShellServices(&units);
    int systemType = 0;
    float systemScale = 1.0f;
    GetMasterUnitInfo(&systemType, &systemScale);
    // Makes the system's units differ by a factor of three, which would call for rescaling in an
    // ordinary merge.
    SetMasterUnitInfo(systemType, systemScale * 3.0f);
    const int before = 1;
    getUndoMgr()->addOp(NoUndoStep, sizeof before, &before, NoUndoStep, sizeof before, &before, 0);
    // Cleared first, so that a flag set by the merge is seen.
    SetSaveRequiredFlag(0);
    struct Case {
        DWORD flags;
        size_t nodes;
    };
    // The sample merge brings one node of the fixture, the merge into a root all five.
    for (const Case& c : {Case{SceneFiles::kMergeSample, 1}, Case{SceneFiles::kMergeIntoRoot, 5}}) {
        SCOPED_TRACE(c.flags);
        auto* into = new RootNode;
        // The fifth argument is 1, as in the test before, where the merge cleared and set the
        // selection. With these flags it must do neither.
        ASSERT_EQ(SceneFiles::MergeSceneFile(c.flags, Path().c_str(), into, 1, 1, 0, nullptr, nullptr, 0), 1);
        EXPECT_EQ(Tree(into).size(), c.nodes);
        // The one entry added above is still there after each merge.
        EXPECT_EQ(getUndoMgr()->undoCount(), 1);
        EXPECT_FALSE(IsSaveRequired());
    }
    SetMasterUnitInfo(systemType, systemScale);
    InstallAppShellServices(nullptr);
    // The text after << is evaluated only when the check fails, so front() is reached only when
    // there is a first call.
    EXPECT_TRUE(around.calls.empty()) << around.calls.front();
    EXPECT_TRUE(units.factors.empty());
    EXPECT_TRUE(Tree(m_root).empty());
}

} // namespace
