// Importing through importer classes of the test's own: which importer
// reads a file, what the nodes an importer made become (renamed on a name
// clash, attached, selected), the notifications of every way out, and the
// objects importers build through.
#include <files/ImportCommand.h>
#include <files/ImportInterface.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Notify.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kImportStarting = 24;
constexpr int kImportDone = 25;
constexpr int kImportFailed = 26;
constexpr int kNodeAdded = 67;
// These are control ids in the name dialog: the edit field the scripted answers read and fill, and
// the button that leaves a node out.
constexpr int kNameEdit = 1005;
constexpr int kSkip = 3;

// What an importer of the test does when it runs: record its name, call
// `build` and answer.
struct ImporterScript {
    int answer = IMPEXP_SUCCESS;
    // This is what the importer answers to ZoomExtents. The tests below use 0 to keep the views as
    // they are and 1 to have them zoomed.
    int zoom = -1;
    std::function<void(ImportInterfaceImpl*)> build;
};

// Each importer made here refers back to its class, so a test can change the script between two
// imports and the next importer follows it. The class must therefore outlive its importers.
class TestImporterClass : public ClassDesc {
  public:
    TestImporterClass(const char* name, ULONG id, std::vector<std::string> extensions, std::vector<std::string>* runs)
        : m_name(name), m_id(id, 0), m_extensions(std::move(extensions)), m_runs(runs)
    {
    }
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new Importer(*this); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return IMPORTER_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }
    ImporterScript script;

  private:
    struct Importer : ImporterPlugin {
        explicit Importer(TestImporterClass& owner) : m_owner(owner) {}
        int ExtCount() override { return static_cast<int>(m_owner.m_extensions.size()); }
        const char* Ext(int i) override { return m_owner.m_extensions[i].c_str(); }
        const char* ShortDesc() override { return m_owner.m_name; }
        int ZoomExtents() override { return m_owner.script.zoom; }
        int DoImport(const char*, ImportInterfaceImpl* ii, Interface*, BOOL) override
        {
            // The run is recorded before the script acts, so an importer that then fails or
            // cancels is listed too.
            m_owner.m_runs->push_back(m_owner.m_name);
            // An empty function would throw when called, so a script without nodes to build skips
            // this step.
            if (m_owner.script.build)
                m_owner.script.build(ii);
            return m_owner.script.answer;
        }
        TestImporterClass& m_owner;
    };
    // Only the pointer is kept, so the text must outlive the class; the tests pass string
    // literals.
    const char* m_name;
    Class_ID m_id;
    std::vector<std::string> m_extensions;
    // Not owned. The fixture's classes share one list, which therefore shows the order in which
    // importers were tried.
    std::vector<std::string>* m_runs;
};

// The selection and the views around an import.
class AroundImport : public NeutralSelectServices, public NeutralModeServices {
  public:
    AroundImport()
    {
        InstallSelectServices(this);
        InstallModeServices(this);
    }
    ~AroundImport() override
    {
        InstallModeServices(nullptr);
        InstallSelectServices(nullptr);
    }
    int ClearSelection(int, int, int) override
    {
        calls.push_back("clear selection");
        return 1;
    }
    int SelectNodes(Tab<INode*>& nodes, int, int, int, int) override
    {
        // The whole selection becomes one line, such as "select Sphere Box05 Box03", so a single
        // comparison checks both which nodes are selected and in what order.
        std::string line = "select";
        for (int i = 0; i < nodes.Count(); ++i)
            line += std::string(" ") + nodes[i]->GetNodeName();
        calls.push_back(line);
        return 1;
    }
    void CmdZoomExtents(BOOL, BOOL) override { calls.push_back("zoom extents"); }
    std::vector<std::string> calls;
};

void RecordNote(void* param, NotifyInfo* info)
{
    // The cast relies on the registration passing a pointer to a vector of int, as SetUp does with
    // m_notes.
    static_cast<std::vector<int>*>(param)->push_back(info->intcode);
}

// A node the importer names and adds; `twice` adds it again.
std::function<void(ImportInterfaceImpl*)> MakeNodes(std::vector<std::string> names, bool twice = false)
{
    // Both values are captured by copy, because the function runs during a later import, when
    // MakeNodes has long returned.
    return [names, twice](ImportInterfaceImpl* ii) {
        for (const std::string& name : names) {
            ImportNode* node = ii->NewNode();
            node->SetName(name.c_str());
            ii->AddNodeToScene(node);
            if (twice)
                ii->AddNodeToScene(node);
        }
    };
}

class Import : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        int slot = 0;
        // The directory order is Mesh, Points, Second. That differs from the filter order, where
        // Second comes before Points because ABC sorts before XYZ.
        for (TestImporterClass* cd : {&m_mesh, &m_points, &m_second})
            m_dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, slot++);
        RegisterDllDirWithCore(&m_dir);
        for (int code : {kImportStarting, kImportDone, kImportFailed, kNodeAdded})
            RegisterNotification(RecordNote, &m_notes, code);
        // The dialog's folder and filter index outlast a single import, so they are reset here and
        // in TearDown to keep one test's choice out of the next.
        SceneFiles::GetImportDialogMemory() = {};
        // Taking the transcript empties it, so Messages() does not report questions asked by an
        // earlier test.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // The registrations hold the address of m_notes, and the core holds that of m_dir. Both
        // are members of the fixture, so they are withdrawn before it is destroyed.
        UnRegisterNotification(RecordNote, &m_notes);
        RegisterDllDirWithCore(nullptr);
        SetCurrentScene(nullptr);
        SceneFiles::GetImportDialogMemory() = {};
    }
    // The node goes straight to the root without leaving a note: the clash test adds three this
    // way and still expects its first note to be the start of the import.
    void AddSceneNode(const char* name)
    {
        auto* node = new Node;
        node->NodeInitTransform(FALSE);
        node->SetNodeName(name);
        m_root->AddChild(node, -1);
    }
    std::vector<std::string> SceneNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_root->m_children.Count(); ++i)
            names.push_back(m_root->m_children[i]->GetNodeName());
        return names;
    }
    // The texts of the message boxes asked since the last call.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        // The transcript also holds file dialogs and name dialogs; only message boxes are reported
        // here.
        for (const ModalQuestion& q : Modal::TakeTranscript()) {
            if (q.kind == ModalKind::MessageBox)
                texts.push_back(lumotest::Narrow(q.text));
        }
        return texts;
    }

    std::vector<std::string> m_runs;
    TestImporterClass m_mesh{"Mesh", 0x7E571101, {"abc", "def"}, &m_runs};
    TestImporterClass m_points{"Points", 0x7E571102, {"xyz"}, &m_runs};
    // Members are initialised in the order they are declared, and m_second reads this id in its
    // initializer, so this one has to stay above it.
    const Class_ID m_secondId{0x7E571103, 0};
    TestImporterClass m_second{"Second", m_secondId.PartA(), {"abc"}, &m_runs};
    DllDir m_dir;
    Scene* m_scene = nullptr; // left for the process with its nodes
    RootNode* m_root = nullptr;
    std::vector<int> m_notes;
};

// The filter pairs: Mesh (ABC, DEF) 1, Second (ABC) 2, Points (XYZ) 3,
// all formats 4, all files 5.
TEST_F(Import, TheChosenFormatOrTheExtensionPicksTheImporterAndOnlyAFailureLetsTheNextTry)
{
    const std::string none = "No importer could read this file.";
    const std::string failed = "The file could not be imported.";
    // A chosen format that lists the extension is used alone: with index 1 Mesh fails and Second
    // is not tried. When the choice does not list it, the search by extension takes over: index 3
    // is Points, which does not read abc, so Mesh gets the file. In that search a failure passes
    // the file on to the next class, while a cancel ends it at once.
    const struct {
        const char* name;
        const char* file;
        int filterIndex; // 0: the file is given by name
        // Only Mesh's answer varies. Second and Points keep the default, success, so a file passed
        // on to Second is imported.
        int meshAnswer;
        const Class_ID* filter;
        std::vector<std::string> runs;
        int result;
        // When no importer matches, both texts appear, the specific one first. A cancel shows no
        // message, and neither does a failure that a later importer makes good.
        std::vector<std::string> messages;
        // Each import gives the start note and exactly one closing note: 25 when it worked, 26 for
        // a failure and a cancel alike.
        std::vector<int> notes;
    } cases[] = {
        {"by extension", "c:\\in\\a.ABC", 0, IMPEXP_SUCCESS, nullptr, {"Mesh"}, 1, {}, {24, 25}},
        {"a failure lets the next try", "a.abc", 0, IMPEXP_FAIL, nullptr, {"Mesh", "Second"}, 1, {}, {24, 25}},
        {"a cancel stops the search", "a.abc", 0, IMPEXP_CANCEL, nullptr, {"Mesh"}, 0, {}, {24, 26}},
        {"no extension: the first class", "c:\\in\\a", 0, IMPEXP_SUCCESS, nullptr, {"Mesh"}, 1, {}, {24, 25}},
        {"the class filter", "a.abc", 0, IMPEXP_SUCCESS, &m_secondId, {"Second"}, 1, {}, {24, 25}},
        {"nobody reads it", "a.qqq", 0, IMPEXP_SUCCESS, nullptr, {}, 0, {none, failed}, {24, 26}},
        {"the chosen format", "c:\\in\\a.abc", 2, IMPEXP_SUCCESS, nullptr, {"Second"}, 1, {}, {24, 25}},
        {"a chosen format that does not read it",
         "c:\\in\\a.abc",
         3,
         IMPEXP_SUCCESS,
         nullptr,
         {"Mesh"},
         1,
         {},
         {24, 25}},
        {"all formats", "c:\\in\\a.xyz", 4, IMPEXP_SUCCESS, nullptr, {"Points"}, 1, {}, {24, 25}},
        {"the chosen format fails", "c:\\in\\a.abc", 1, IMPEXP_FAIL, nullptr, {"Mesh"}, 0, {failed}, {24, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_runs.clear();
        m_notes.clear();
        m_mesh.script.answer = c.meshAnswer;
        // The scripted file dialog supplies only a path, so the chosen format is set beforehand
        // through the remembered filter index.
        SceneFiles::GetImportDialogMemory() = {"", c.filterIndex};
        for (size_t i = 0; i < c.messages.size(); ++i)
            Modal::QueueAnswer(IDOK);
        if (c.filterIndex)
            Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(c.file), nullptr});
        // A null path makes ImportFile ask for the file in its dialog; otherwise the given name is
        // used directly.
        const int result = SceneFiles::ImportFile(c.filterIndex ? nullptr : c.file, FALSE, c.filter);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_runs, c.runs);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(m_notes, c.notes);
    }
}

TEST(ImportNames, TheSuggestionTakesTheFirstFreeNumberOfTheBase)
{
    // The trailing digits are removed and counting starts again at 01, whatever number the name
    // had: Box07 suggests Box01 when that is free. With 01, 02 and 04 taken the first gap is 03. A
    // plain "Box" in the scene takes up no number.
    const struct {
        const char* name;
        std::vector<const char*> scene;
        const char* suggestion;
    } cases[] = {
        {"Box01", {"Box01", "Box02", "Box04"}, "Box03"},
        {"Box", {"Box"}, "Box01"},
        {"Box07", {"Box07", "Sphere01"}, "Box01"},
        {"Box02", {"Box01", "Box02"}, "Box03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFiles::SceneNameList names;
        for (const char* name : c.scene)
            names.Add(name);
        EXPECT_STREQ(SceneFiles::SuggestImportName(c.name, names).data(), c.suggestion);
    }
}

// Dialog 287 offers the suggestion; a name the scene or an earlier
// imported node has, and an empty one, are refused and the dialog comes
// back; Skip leaves a node out of the scene, OK renames it.
TEST_F(Import, NameClashesAreSettledInTheDialogAndTheNodesJoinTheRootSelected)
{
    AroundImport around;
    for (const char* name : {"Box01", "Box02", "Box04"})
        AddSceneNode(name);
    // Sphere is free and passes without a dialog. The other three clash with the scene, and the
    // last one repeats a name from the same import.
    m_mesh.script.build = MakeNodes({"Sphere", "Box01", "Box02", "Box01"});
    m_mesh.script.zoom = 0;
    std::string offered;
    // Each answer plays the user inside the open dialog: it notes the name on offer, types its own
    // and presses the button by sending the command a click would send. The offers pile up in one
    // string, so the test can check every dialog that appeared.
    auto answer = [&offered](const char* typed, INT_PTR button) {
        return ModalAnswer{0, L"", [&offered, typed, button](HWND dialog) {
                               char text[64] = {};
                               GetDlgItemTextA(dialog, kNameEdit, text, 64);
                               offered += std::string(text) + ";";
                               SetDlgItemTextA(dialog, kNameEdit, typed);
                               SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                           }};
    };
    // Box01: an empty name, then Sphere (imported earlier), then Box05.
    Modal::QueueAnswer(answer("", IDOK));
    // This answers the message box that refuses the empty name, before the dialog opens again; the
    // one after "Sphere" does the same for a name in use.
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(answer("Sphere", IDOK));
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(answer("Box05", IDOK));
    // Box02: Skip.  The second Box01: Box03, still the first gap.
    Modal::QueueAnswer(answer("", kSkip));
    // Box03 is accepted because it is still free: Box02 was skipped and the first Box01 became
    // Box05, so nothing has filled the gap between 02 and 04.
    Modal::QueueAnswer(answer("Box03", IDOK));
    ASSERT_EQ(SceneFiles::ImportFile("a.abc", FALSE, nullptr), 1);
    // Five dialogs appeared: three for the first Box01 and one each for Box02 and the second
    // Box01. All offered Box03, because a refused entry does not change the suggestion.
    EXPECT_EQ(offered, "Box03;Box03;Box03;Box03;Box03;") << "the dialog comes back with the suggestion";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please enter a new name.",
                                                    "This name is already in use.  Please enter another name."}));
    // The imported nodes follow the scene's own three in the order the importer made them, under
    // their settled names and without the skipped one.
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Box01", "Box02", "Box04", "Sphere", "Box05", "Box03"}));
    EXPECT_EQ(around.calls, (std::vector<std::string>{"clear selection", "select Sphere Box05 Box03"}))
        << "the importer's zoom answer 0 keeps the views";
    // There is one 67 for each node that joined the scene, so the skipped node leaves none.
    EXPECT_EQ(m_notes, (std::vector<int>{24, 67, 67, 67, 25}));
}

// Cancel discards every node the importer made, each once even when it
// was added twice; an importer that made a new scene is not asked about
// names, and its zoom answer 1 zooms.
TEST_F(Import, CancelDiscardsTheImportedNodesAndANewSceneIsNotChecked)
{
    AroundImport around;
    AddSceneNode("Box01");
    m_mesh.script.build = MakeNodes({"Sphere", "Box01"}, true);
    // The dialog opens for Box01, after Sphere has passed without a clash. Cancelling there still
    // has to discard Sphere as well.
    Modal::QueueAnswer(ModalAnswer{
        0, L"", [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }});
    EXPECT_EQ(SceneFiles::ImportFile("a.abc", FALSE, nullptr), 0);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Box01"});
    // The missing 67 shows that no node had joined the scene before the dialog was settled.
    EXPECT_EQ(m_notes, (std::vector<int>{24, 26}));
    EXPECT_TRUE(Messages().empty());

    m_notes.clear();
    around.calls.clear();
    m_mesh.script.zoom = 1;
    m_mesh.script.build = [](ImportInterfaceImpl* ii) {
        ASSERT_EQ(ii->NewScene(), 1);
        // Box01 is the name that clashed a moment ago. No answer is queued for a name dialog this
        // time, since none should open.
        MakeNodes({"Box01"})(ii);
    };
    EXPECT_EQ(SceneFiles::ImportFile("a.abc", TRUE, nullptr), 1);
    // The selection calls come first and the zoom last, so the end of the log is the place to
    // look.
    EXPECT_EQ(around.calls.back(), "zoom extents");
    EXPECT_EQ(m_notes, (std::vector<int>{24, 67, 25}));
}

// The dialog's folder is remembered without its last backslash: a file in
// a drive's root leaves the bare drive.  A name too long for the path
// buffer fails cleanly.
TEST_F(Import, TheDialogRemembersTheFolderAndALongNameFails)
{
    Modal::QueueAnswer(ModalAnswer{1, L"C:\\a.abc", nullptr});
    EXPECT_EQ(SceneFiles::ImportFile(nullptr, FALSE, nullptr), 1);
    EXPECT_EQ(SceneFiles::GetImportDialogMemory().directory, "C:");
    m_notes.clear();
    // The path comes to 307 characters, which is over MAX_PATH.
    const std::string longName = "c:\\" + std::string(300, 'n') + ".abc";
    EXPECT_EQ(SceneFiles::ImportFile(longName.c_str(), TRUE, nullptr), 0);
    EXPECT_EQ(m_notes, (std::vector<int>{24, 26}));
    // The single run belongs to the first import above; the second added none.
    EXPECT_TRUE(m_runs.size() == 1) << "no importer saw the long name";
}

// ---- the objects importers build through ----

// A class that records each request to make it and makes nothing.
class AskedClass : public ClassDesc {
  public:
    // The list of requests is borrowed from the test and shared by its classes, so it shows the
    // requests in the order they came.
    AskedClass(SClass_ID superClass, ULONG id, std::vector<std::string>* asked)
        : m_super(superClass), m_id(id, 0), m_asked(asked)
    {
    }
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        // Two numbers of at most eight hex digits, a slash and the terminator need 18 characters,
        // so 32 are enough.
        char text[32];
        wsprintfA(text, "%X/%X", static_cast<unsigned>(m_super), static_cast<unsigned>(m_id.PartA()));
        m_asked->push_back(text);
        return nullptr;
    }
    const char* ClassName() override { return "asked"; }
    SClass_ID SuperClassID() override { return m_super; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_super;
    Class_ID m_id;
    std::vector<std::string>* m_asked;
};

TEST_F(Import, TheInterfaceMakesTheClassesByTypeKeepsOneNamePerNodeAndMarksTargets)
{
    std::vector<std::string> asked;
    AskedClass free(CAMERA_CLASS_ID, 0x1001, &asked), target(CAMERA_CLASS_ID, 0x1002, &asked),
        object(GEOMOBJECT_CLASS_ID, 0x1020, &asked), spot(LIGHT_CLASS_ID, 0x1013, &asked);
    // The fixture's own classes hold slots 0 to 2; starting at 10 keeps these apart from them.
    int slot = 10;
    for (AskedClass* cd : {&free, &target, &object, &spot})
        m_dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, slot++);
    SceneFiles::ProgramImportInterface ii;
    // Type 1 asks for class 0x1002; the other types tried here, 0, 2 and -1, all ask for 0x1001.
    for (int type : {1, 0, 2, -1})
        EXPECT_EQ(ii.NewCamera(type), nullptr);
    ii.NewObject();
    ii.NewLight(2);
    // The null alone proves little, since the classes found answer null too. What shows that no
    // class was asked is that the list below has a single light entry, 30/1013, from type 2.
    EXPECT_EQ(ii.NewLight(5), nullptr) << "a missing class";
    EXPECT_EQ(asked, (std::vector<std::string>{"20/1002", "20/1001", "20/1001", "20/1001", "10/1020", "30/1013"}));

    ImportNode* a = ii.NewNode();
    ImportNode* b = ii.NewNode();
    a->SetName("First");
    b->SetName("Other");
    // Renaming a node changes its existing entry in place: there are still two names afterwards,
    // and the first node's stays at index 0.
    a->SetName("Second");
    ASSERT_EQ(ii.ImportedNames().size(), 2u);
    EXPECT_STREQ(ii.ImportedNames()[0].name.data(), "Second");
    EXPECT_STREQ(a->GetNode()->GetNodeName(), "Second");

    // A null node is refused with 0 instead of being added.
    EXPECT_EQ(ii.AddNodeToScene(nullptr), 0);
    EXPECT_EQ(ii.BindToTarget(a, b), 1);
    // Binding marks only the second argument, the target; the node that looks at it keeps its flag
    // clear.
    EXPECT_TRUE(static_cast<BaseNode*>(b->GetNode())->m_flags & NODE_LOOKAT_TARGET);
    EXPECT_FALSE(static_cast<BaseNode*>(a->GetNode())->m_flags & NODE_LOOKAT_TARGET);
    ImportInterfaceImpl& plain = ii;
    EXPECT_EQ(plain.ImportReserved17() + plain.ImportReserved26() + plain.ImportQuery27(), 0);
    EXPECT_EQ(a->ImportNodeReserved6() + a->ImportNodeReserved15(), 0);
    // These classes are locals, but the directory belongs to the fixture and lives on into
    // TearDown, so it must not keep pointers to them.
    for (AskedClass* cd : {&free, &target, &object, &spot})
        m_dir.ClassDir().DeleteClass(cd);
}

} // namespace
