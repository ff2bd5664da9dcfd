// Taking a scene file's materials as a library, and merging a library into
// another: the walk over the file's records (cycles and long chains end),
// a scene written through the saver read back as a library, and the
// merge's pick list and duplicate-name question driven through the modal
// seam, each choice's effect on the library and the notifications.
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/MaterialLibrary.h>
#include <files/intern/LibraryMaterials.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Notify.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- the walk over a table of records ----

enum WalkClass { kWalkScene, kWalkNode, kWalkEditor, kWalkMaterial, kWalkMap, kWalkOther };

// Row order follows the WalkClass enumerators, because WalkRecord stores the enumerator itself as
// a record's class index: kWalkMaterial is 3 and must pick cls(0xC00, 2). Moving a row or an
// enumerator alone turns the cases below into records of other classes.
std::vector<LoaderClassRecord> WalkClasses()
{
    auto cls = [](DWORD superClass, DWORD a) {
        LoaderClassRecord record;
        record.superClassId = superClass;
        record.classIdA = a;
        return record;
    };
    return {cls(0x100, 0x2222), cls(1, 1), cls(0x100, 0xC80), cls(0xC00, 2), cls(0xC10, 0x240), cls(0x100, 0x77)};
}

// The references are positions in the same vector of records, so a case has to be read by counting
// its records from 0.
ObjectRecord WalkRecord(WalkClass cls, std::vector<int> references)
{
    ObjectRecord record;
    record.classIndex = static_cast<USHORT>(cls);
    record.references = std::move(references);
    return record;
}

TEST(LibraryMaterialWalk, OnlyWhatNodesAndTheSceneObjectReachCountsAndDamageEnds)
{
    struct Case {
        const char* what;
        std::vector<ObjectRecord> records;
        std::vector<int> expected;
    };
    // In the first case the walk starts at record 3, the scene object. It meets 0, the editor, and
    // does not enter it, goes through 4 to the materials 5 and 1, and drops 99 and -1. Record 2 is
    // not listed although material 1 refers to it, because a material is not entered. The result
    // {5, 1} is in the order met, not sorted by id. The last case shows that a map counts as a
    // result just as a material does.
    const std::vector<Case> cases = {
        {"the editor's materials are not entered; a material ends the walk; an out-of-range id is skipped",
         {WalkRecord(kWalkEditor, {1}), WalkRecord(kWalkMaterial, {2}), WalkRecord(kWalkMap, {}),
          WalkRecord(kWalkScene, {0, 4, 99, -1}), WalkRecord(kWalkOther, {5, 1}), WalkRecord(kWalkMaterial, {})},
         {5, 1}},
        {"a material reached twice is listed once",
         {WalkRecord(kWalkNode, {2}), WalkRecord(kWalkNode, {2}), WalkRecord(kWalkMaterial, {})},
         {2}},
        {"a record nothing starts from gives nothing",
         {WalkRecord(kWalkOther, {1}), WalkRecord(kWalkMaterial, {})},
         {}},
        {"a cycle of other records ends",
         {WalkRecord(kWalkNode, {1}), WalkRecord(kWalkOther, {2}), WalkRecord(kWalkOther, {1, 3}),
          WalkRecord(kWalkMap, {})},
         {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneFiles::SceneMaterialRecords(c.records, WalkClasses()), c.expected) << c.what;

    // Record 0 is the scene object, 1 to 99999 each refer to the next, and record 100000 is the
    // material, so kChain is both the length of the walk and the one id expected. A walk that
    // called itself once per record would be 100000 calls deep here.
    constexpr int kChain = 100000;
    std::vector<ObjectRecord> chain;
    chain.push_back(WalkRecord(kWalkScene, {1}));
    for (int i = 1; i < kChain; ++i)
        chain.push_back(WalkRecord(kWalkOther, {i + 1}));
    // The material refers back to record 0. As a material ends the walk, this closes no loop.
    chain.push_back(WalkRecord(kWalkMaterial, {0}));
    EXPECT_EQ(SceneFiles::SceneMaterialRecords(chain, WalkClasses()), std::vector<int>{kChain});
}

// ---- a scene file taken as a library ----

const Class_ID kLibrarySceneLikeClass(0x2222, 0);
// The first parts 0x2222 and 0xC80 are the ones WalkClasses gives its scene and editor rows. They
// have to stay the same in both places for the written holders to be met as the scene object and
// the editor.
const Class_ID kLibraryEditorLikeClass(0xC80, 0);

// Stands for the scene object or the material editor in the file: only
// their class ids and references matter to the walk.
class RefHolder : public ReferenceTarget {
  public:
    explicit RefHolder(Class_ID id) : m_id(id) {}
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    int NumRefs() override { return kSlots; }
    // The index must be in 0 to 3, the range NumRefs reports. A slot that was not set gives null.
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Left empty because the holders are local variables of the test. Their lifetime ends with its
    // scope, so nothing may delete them.
    void DeleteThis() override {}

  private:
    static constexpr int kSlots = 4;
    Class_ID m_id;
    RefTargetHandle m_refs[kSlots] = {};
};

// Supplies only a class's identity to the class directory: ids, name and category. Create gives
// null, so no holder is ever made through it.
class RefHolderDesc : public ClassDesc {
  public:
    RefHolderDesc(Class_ID id, const char* name) : m_id(id), m_name(name) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    Class_ID m_id;
    // Only the pointer is kept, so the name has to outlive the descriptor. The two below pass
    // string literals.
    const char* m_name;
};

// SetUp hands the addresses of these two to the class directory, so they live at namespace scope
// and not inside a test.
RefHolderDesc s_sceneLikeDesc(kLibrarySceneLikeClass, "Library Scene Holder");
RefHolderDesc s_editorLikeDesc(kLibraryEditorLikeClass, "Library Editor Holder");

// The new material belongs to no library or node yet. The caller passes it on to one, or sets it
// as a reference.
Mtl* LibraryMaterial(const char* name)
{
    Mtl* material = NewDefaultStdMat();
    material->SetName(name);
    return material;
}

// Sorting makes the comparisons independent of the order in which a load or a merge adds entries.
// An empty slot shows up as "(null)", so it fails the comparison instead of being dereferenced.
std::vector<std::string> SortedNames(const MtlBaseLib& library)
{
    std::vector<std::string> names;
    for (int i = 0; i < library.Count(); ++i)
        names.push_back(library[i] ? library[i]->GetName().data() : "(null)");
    std::sort(names.begin(), names.end());
    return names;
}

struct LibraryNote {
    int code;
    void* data;
};

// The param is the address of the fixture's m_notes, as given at registration. The callParam is
// kept as a bare pointer that the tests only compare, with the library's address or with null.
void RecordLibrarySceneNote(void* param, NotifyInfo* info)
{
    static_cast<std::vector<LibraryNote>*>(param)->push_back({info->intcode, info->callParam});
}

class LibraryFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_directory.Dir().ClassDir().AddClass(&s_sceneLikeDesc, BUILTIN_DLL_INDEX, 10);
        m_directory.Dir().ClassDir().AddClass(&s_editorLikeDesc, BUILTIN_DLL_INDEX, 11);
        // As the tests expect them, 36 and 37 come around a load and 40 and 41 around a merge. 38
        // and 39 come from a save, which is why the merge test empties m_notes after writing its
        // file.
        for (int code = 36; code <= 41; ++code)
            RegisterNotification(RecordLibrarySceneNote, &m_notes, code);
        // The library's path and folder are kept outside the fixture, so they are reset before and
        // after each test. Otherwise a check for an empty path would depend on which test ran
        // before.
        SceneFiles::ResetMatLibPaths();
    }
    void TearDown() override
    {
        // Takes the same callback and param as the registration. m_notes goes away with the
        // fixture, and a callback left registered would then write into a destroyed vector.
        UnRegisterNotification(RecordLibrarySceneNote, &m_notes);
        SceneFiles::ResetMatLibPaths();
        m_library.DeleteAll();
        // Answers that a failed test left in the queue would otherwise be taken by the next test's
        // dialogs.
        Modal::ClearAnswers();
        Modal::TakeTranscript();
        SetCurrentScene(nullptr);
        // The scene test turns this switch on to read its plain file. It is turned off here so
        // that an assertion that ends the test early cannot leave it on.
        GetFileFormatTable().SetPlainProfileSwitch(false);
        CoUninitialize();
    }
    // Empties m_notes as it reads them, so the next check sees only what came after. A test that
    // also looks at a note's data must do so before calling this.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const LibraryNote& note : m_notes)
            codes.push_back(note.code);
        m_notes.clear();
        return codes;
    }

    filesample::SampleDirectory m_directory{""};
    MtlBaseLib m_library;
    std::vector<LibraryNote> m_notes;
    lumotest::TempDir m_dir;
};

// Builds a node with a transform controller, an object and a material, and hangs it under the
// parent. The controller is added only where Create left none, so a node never goes into the scene
// without one.
Node* LibraryNode(const char* name, BaseNode* parent, Mtl* material)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
    node->SetNodeNameRaw(name);
    parent->AddChild(node, -1);
    node->SetNodeMaterial(material);
    return node;
}

// The scene object holds the editor (with a slot material), the scene's
// library ("Red", "Shared") and "Loose"; "Ball" wears "Multi" (of "Shared"
// and "Inner"), "Cube" wears "Red" too.
TEST_F(LibraryFiles, ASceneFileGivesTheTopsOfTheMaterialsItsNodesAndSceneObjectUse)
{
    auto* scene = new Scene;
    auto* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    Mtl* red = LibraryMaterial("Red");
    Mtl* shared = LibraryMaterial("Shared");
    Mtl* multi = NewDefaultMultiMtl(2);
    multi->SetName("Multi");
    multi->SetSubMtl(0, shared);
    multi->SetSubMtl(1, LibraryMaterial("Inner"));
    RefHolder editor(kLibraryEditorLikeClass);
    // This material is reached only through the editor, so finding it in the loaded library would
    // mean that the editor had been entered.
    editor.ReplaceReference(0, LibraryMaterial("EditorOnly"));
    MtlBaseLib sceneMaterials;
    sceneMaterials.Add(red);
    sceneMaterials.Add(shared);
    RefHolder sceneObject(kLibrarySceneLikeClass);
    sceneObject.ReplaceReference(0, &editor);
    // "Red" and "Shared" are reached through this library as well as through the nodes, so the
    // expected names also depend on duplicates and sub-materials being dropped.
    sceneObject.ReplaceReference(1, &sceneMaterials);
    sceneObject.ReplaceReference(2, LibraryMaterial("Loose"));
    sceneObject.ReplaceReference(3, LibraryNode("Ball", root, multi));
    LibraryNode("Cube", root, red);
    const std::string path = lumotest::Narrow(m_dir.File(L"materials.lumo"));
    ASSERT_TRUE(filesample::SaveThroughSaver(&sceneObject, path, false));
    // Written plain: read plain.
    GetFileFormatTable().SetPlainProfileSwitch(true);

    SceneFiles::SetMatLibPaths("C:\\libs\\kept.mat", "C:\\libs");
    // An entry that the load must remove: "Old" is missing from the names expected below.
    m_library.Add(LibraryMaterial("Old"));
    ASSERT_TRUE(SceneFiles::LoadSceneMaterialsAsLibrary(path.c_str(), &m_library));
    // "Shared" is in the scene's library, yet it is left out because it is also a sub-material of
    // "Multi"; "Inner" is left out for the same reason. "Red" is used twice and listed once.
    EXPECT_EQ(SortedNames(m_library), (std::vector<std::string>{"Loose", "Multi", "Red"}));
    // An assertion, not an expectation, because the next line indexes the second note.
    ASSERT_EQ(m_notes.size(), 2u);
    EXPECT_EQ(m_notes[1].data, &m_library);
    EXPECT_EQ(Codes(), (std::vector<int>{36, 37}));
    EXPECT_EQ(SceneFiles::GetMatLibPath(), "C:\\libs\\kept.mat") << "the load by itself changes no path";

    // A file that is not there: a box, the library left empty, 37 with null.
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(
        SceneFiles::LoadSceneMaterialsAsLibrary(lumotest::Narrow(m_dir.File(L"none.lumo")).c_str(), &m_library));
    EXPECT_EQ(m_library.Count(), 0);
    // Codes() emptied the notes after the first load, so these two come from the failed load
    // alone.
    ASSERT_EQ(m_notes.size(), 2u);
    EXPECT_EQ(m_notes[1].data, nullptr);

    // Opened through the dialog: the library's file is forgotten, its
    // folder is the scene's.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(path), nullptr});
    // The 0 asks for opening the file as the library; the merge tests below pass 1. The count of 3
    // is "Loose", "Multi" and "Red" again.
    EXPECT_EQ(SceneFiles::OpenMatLibDialog(nullptr, 0, &m_library), 1);
    EXPECT_EQ(m_library.Count(), 3);
    EXPECT_EQ(SceneFiles::GetMatLibPath(), "");
    EXPECT_EQ(SceneFiles::GetMatLibDirectory(), lumotest::Narrow(m_dir.Path()));
}

// ---- merging a library ----

constexpr int kClashName = 1186;
// These numbers have to match the ids of the dialogs' controls, since GetDlgItem and WM_COMMAND
// find a control by number alone. The question's rename and cancel buttons are the standard IDOK
// and IDCANCEL.
constexpr int kClashApplyAll = 1187;
constexpr int kClashSkip = 1184;
constexpr int kClashReplace = 1185;
constexpr int kPickAll = 1108;

// Sends the dialog the message a click on the button would send. SendMessageW returns only when
// the dialog has handled it, so a following step sees the result. The message arrives even when
// the button is disabled, which is why ClashAnswer records the enabled state separately.
void Press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// One answer of the duplicate-name question: the typed name (null keeps
// the offered one), apply-to-all, the button.
ModalAnswer ClashAnswer(const char* typed, bool applyToAll, int button, std::vector<std::string>* seen)
{
    ModalAnswer answer;
    // The function runs later, when the question is up. It holds copies of the pointers typed and
    // seen, so the text and the vector behind them must still exist then.
    answer.drive = [typed, applyToAll, button, seen](HWND dialog) {
        // Read before anything is typed, so it tells the state the question opens in. The cases
        // expect "rename-off" each time.
        seen->push_back(std::string(IsWindowEnabled(GetDlgItem(dialog, IDOK)) ? "rename-on" : "rename-off"));
        if (typed) {
            SetDlgItemTextA(dialog, kClashName, typed);
            // Read after the name is set. The expected "all-off" states the rule that a typed name
            // rules out apply-to-all.
            seen->push_back(IsWindowEnabled(GetDlgItem(dialog, kClashApplyAll)) ? "all-on" : "all-off");
        }
        // The box has to be ticked before the button is pressed, because the press is what gives
        // the answer. CheckDlgButton sets the mark without sending the dialog a click.
        if (applyToAll)
            CheckDlgButton(dialog, kClashApplyAll, BST_CHECKED);
        Press(dialog, button);
    };
    return answer;
}

ModalAnswer PickAllAnswer()
{
    ModalAnswer answer;
    answer.drive = [](HWND dialog) {
        Press(dialog, kPickAll);
        Press(dialog, IDOK);
    };
    return answer;
}

// The library holds "Blue" and "Red"; the file "Red", "Blue" and "Green".
TEST_F(LibraryFiles, AMergedMaterialWithATakenNameIsRenamedSkippedOrReplacesTheOldOne)
{
    MtlBaseLib written;
    for (const char* name : {"Red", "Blue", "Green"})
        written.Add(LibraryMaterial(name));
    const std::string path = lumotest::Narrow(m_dir.File(L"incoming.mat"));
    ASSERT_EQ(SceneFiles::SaveMatLibFile(path.c_str(), &written), 1);
    written.DeleteAll();
    // Drops the notes of the save above, so that the first case's Codes() sees only its own merge.
    m_notes.clear();

    struct Case {
        const char* what;
        // Functions and not finished answers, because each answer needs the address of the seen
        // vector, which is made anew for each case after this table is built.
        std::vector<std::function<ModalAnswer(std::vector<std::string>*)>> answers;
        std::vector<std::string> names;
        // Whether the Red that was in the library before is still there, found by its pointer. The
        // names cannot tell: replacing both and skipping both end in "Blue", "Green", "Red".
        bool oldRedKept;
        std::vector<std::string> seen;
    };
    using Seen = std::vector<std::string>*;
    // Two names clash, and "Green" goes in without a question. In the rename case three answers
    // serve the two clashes: "Blue" is taken, so the question returns, "Red 2" is free, and the
    // other clash is skipped. A typed answer leaves two entries in seen and the skip one, five in
    // all. With apply-to-all a single answer covers both clashes. Cancel also keeps out "Green",
    // although its name is free.
    const std::vector<Case> cases = {
        {"Delete Old for both",
         {[](Seen s) { return ClashAnswer(nullptr, false, kClashReplace, s); },
          [](Seen s) { return ClashAnswer(nullptr, false, kClashReplace, s); }},
         {"Blue", "Green", "Red"},
         false,
         {"rename-off", "rename-off"}},
        {"Skip for every clash at once",
         {[](Seen s) { return ClashAnswer(nullptr, true, kClashSkip, s); }},
         {"Blue", "Green", "Red"},
         true,
         {"rename-off"}},
        {"a taken name asks again, a free one is merged under it",
         {[](Seen s) { return ClashAnswer("Blue", false, IDOK, s); },
          [](Seen s) { return ClashAnswer("Red 2", false, IDOK, s); },
          [](Seen s) { return ClashAnswer(nullptr, false, kClashSkip, s); }},
         {"Blue", "Green", "Red", "Red 2"},
         true,
         {"rename-off", "all-off", "rename-off", "all-off", "rename-off"}},
        {"Cancel merges nothing",
         {[](Seen s) { return ClashAnswer(nullptr, false, IDCANCEL, s); }},
         {"Blue", "Red"},
         true,
         {"rename-off"}},
    };
    for (const Case& c : cases) {
        m_library.DeleteAll();
        Mtl* oldRed = LibraryMaterial("Red");
        m_library.Add(LibraryMaterial("Blue"));
        m_library.Add(oldRed);
        std::vector<std::string> seen;
        // Answers are taken in the order queued, which has to be the order of the dialogs: the
        // file dialog, the pick list, then one per duplicate-name question.
        Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(path), nullptr});
        Modal::QueueAnswer(PickAllAnswer());
        for (const auto& answer : c.answers)
            Modal::QueueAnswer(answer(&seen));
        EXPECT_EQ(SceneFiles::OpenMatLibDialog(nullptr, 1, &m_library), 1) << c.what;
        // With none left over, the question came up at least as often as the case has answers.
        EXPECT_EQ(Modal::PendingAnswers(), 0u) << c.what;
        EXPECT_EQ(SortedNames(m_library), c.names) << c.what;
        EXPECT_EQ(m_library.FindMtl(oldRed) >= 0, c.oldRedKept) << c.what;
        EXPECT_EQ(seen, c.seen) << c.what;
        // The load of the incoming file, 36 and 37, lies inside the merge's own pair, 40 and 41.
        // Cancel gives the same four codes, and the dialog returns 1 for it too.
        EXPECT_EQ(Codes(), (std::vector<int>{40, 36, 37, 41})) << c.what;
        EXPECT_EQ(SceneFiles::GetMatLibPath(), "") << c.what;
        // Keeps an answer that a failed case did not use from reaching the next case's file
        // dialog.
        Modal::ClearAnswers();
    }
}

// The question says which name is taken and carries its help topic.
TEST_F(LibraryFiles, TheDuplicateNameQuestionSaysWhichNameIsTakenAndCarriesItsHelpTopic)
{
    constexpr int kClashText = 1188;
    constexpr DWORD kClashHelp = 9113;
    MtlBaseLib written;
    written.Add(LibraryMaterial("Red"));
    const std::string path = lumotest::Narrow(m_dir.File(L"incoming.mat"));
    ASSERT_EQ(SceneFiles::SaveMatLibFile(path.c_str(), &written), 1);
    written.DeleteAll();
    m_library.DeleteAll();
    m_library.Add(LibraryMaterial("Red"));
    std::string text;
    DWORD helpId = 0;
    ModalAnswer look;
    // The text and the help id have to be read while the dialog exists, so they are copied out
    // here and compared after the call. Skip comes last because it answers the question.
    look.drive = [&](HWND dialog) {
        char shown[256] = {};
        GetDlgItemTextA(dialog, kClashText, shown, sizeof shown);
        text = shown;
        helpId = GetWindowContextHelpId(dialog);
        Press(dialog, kClashSkip);
    };
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(path), nullptr});
    Modal::QueueAnswer(PickAllAnswer());
    Modal::QueueAnswer(look);
    EXPECT_EQ(SceneFiles::OpenMatLibDialog(nullptr, 1, &m_library), 1);
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    EXPECT_EQ(text, "Red is already in use.");
    EXPECT_EQ(helpId, kClashHelp);
}

} // namespace
