// The browser's library operations over the material library: a drop on
// the library browser and its name-clash question.
#include "ZirodSceneFixture.h"

#include <zirod/MtlBrowser.h>
#include <zirod/MtlBrowserLibraryOps.h>
#include <zirod/SceneMaterials.h>
#include <zirod/ZirodServices.h>

#include <services/testing/RecordingFileServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <aidra/HelpSys.h>
#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/CustCtrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// These tests run the browser's library and scene operations against the global material library
// and a small scene, with modal dialogs answered by queued callbacks. An answer must be queued
// before the operation starts, because the dialog opens and closes inside that call. Afterwards
// the tests compare material pointers, which tells a material that was moved in from one that was
// copied. Later tests also collect the undo steps and the script lines that the operations
// produce.
constexpr int kLibClashReplace = 1122;
constexpr int kLibClashRename = 1123;
constexpr int kLibClashName = 1124;

// What the clash dialog showed when it was answered.
struct LibClashShown {
    // Holds the id of the checked radio button, or 0 when neither is checked.
    int checked = 0;
    bool editEnabled = false;
    std::string name;
};

// Answers the clash dialog: notes what it shows, clicks `click` (when
// given), types `text` (when given), ends it with `end`.
ModalAnswer LibClash(LibClashShown* shown, int click, const char* text, int end = IDOK)
{
    ModalAnswer answer;
    // The lambda copies the pointers, not what they point to, so `shown` and `text` must live
    // until the dialog has been answered.
    answer.drive = [=](HWND dialog) {
        // The state is read before anything is clicked, so it is what the dialog opened with.
        shown->checked = IsDlgButtonChecked(dialog, kLibClashRename) == BST_CHECKED    ? kLibClashRename
                         : IsDlgButtonChecked(dialog, kLibClashReplace) == BST_CHECKED ? kLibClashReplace
                                                                                       : 0;
        shown->editEnabled = IsWindowEnabled(GetDlgItem(dialog, kLibClashName)) != FALSE;
        char typed[300] = {};
        GetDlgItemTextA(dialog, kLibClashName, typed, sizeof typed);
        shown->name = typed;
        // The click comes before the text because the name field is disabled while replace is
        // chosen.
        if (click)
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(click, BN_CLICKED), 0);
        if (text)
            SetDlgItemTextA(dialog, kLibClashName, text);
        SendMessageA(dialog, WM_COMMAND, end, 0);
    };
    return answer;
}

class MtlBrowserLibraryOpsTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        // The dialogs use custom controls, whose window classes must be registered before a dialog
        // opens.
        InitCustomControls(GetModuleHandleA(nullptr));
        m_editor->Options().sampleRenderer = 0;
        // The library is global and outlives a test, so it is emptied here and again in TearDown.
        GetTheMaterialLibrary()->DeleteAll();
    }
    void TearDown() override
    {
        GetTheMaterialLibrary()->DeleteAll();
        // Unused answers and unread questions are dropped, or the next test would receive them.
        Modal::ClearAnswers();
        Modal::TakeTranscript();
        ZirodSceneTest::TearDown();
    }

    // Each call makes a new material, so two calls with one name give two distinct namesakes.
    static Mtl* Named(const char* name)
    {
        Mtl* mtl = NewDefaultStdMat();
        mtl->SetName(name);
        return mtl;
    }
    static std::vector<std::string> LibraryNames()
    {
        std::vector<std::string> names;
        MtlBaseLib* library = GetTheMaterialLibrary();
        for (int i = 0; i < library->Count(); ++i)
            names.push_back((*library)[i]->GetName().data());
        return names;
    }
    static std::vector<std::wstring> Asked()
    {
        // Reading the transcript also empties it, so each call reports only the questions asked
        // since the last one.
        std::vector<std::wstring> asked;
        for (const ModalQuestion& question : Modal::TakeTranscript())
            asked.push_back(question.text);
        return asked;
    }

    RecordingFileServices m_files;
};

TEST_F(MtlBrowserLibraryOpsTest, ANameClashRenamesUntilFreeOrReplacesAndANamedLibraryIsSaved)
{
    MtlBaseLib* library = GetTheMaterialLibrary();
    library->Add(Named("Brick"));
    library->Add(Named("Stone"));

    // Rename to a name the library also holds asks again, rename checked.
    Mtl* dropped = Named("Brick");
    LibClashShown first, second;
    // Brick clashes and is renamed to Stone, which clashes too and asks again, and Tile is free.
    // The second answer clicks nothing, because rename is still checked from the first round.
    Modal::QueueAnswer(LibClash(&first, kLibClashRename, "Stone"));
    Modal::QueueAnswer(LibClash(&second, 0, "Tile"));
    AddMtlToLibrary(nullptr, dropped);
    EXPECT_EQ((std::vector<std::wstring>{L"#199", L"#199"}), Asked());
    EXPECT_EQ(kLibClashReplace, first.checked) << "every add starts on replace";
    EXPECT_FALSE(first.editEnabled);
    EXPECT_EQ("Brick", first.name);
    EXPECT_EQ(kLibClashRename, second.checked);
    EXPECT_TRUE(second.editEnabled);
    EXPECT_EQ("Stone", second.name);
    EXPECT_EQ((std::vector<std::string>{"Brick", "Stone", "Tile"}), LibraryNames());
    EXPECT_EQ(dropped, (*library)[2]) << "the library takes the dropped material itself";
    EXPECT_TRUE(m_files.calls.empty()) << "a library without a file is not written";
    EXPECT_EQ(nullptr, dropped->GetPStamp(PSTAMP_SMALL));

    // Replace swaps the entry in place; a library with a file gets the
    // stamp and is saved.
    m_files.libraryFile = "C:\\libraries\\mine.mat";
    Mtl* stone = Named("Stone");
    LibClashShown third;
    // This answer neither clicks nor types, so it accepts the dialog's starting choice, replace.
    Modal::QueueAnswer(LibClash(&third, 0, nullptr));
    AddMtlToLibrary(nullptr, stone);
    EXPECT_EQ(kLibClashReplace, third.checked) << "the rename of the last add is not remembered";
    EXPECT_EQ(stone, (*library)[1]);
    EXPECT_EQ(3, library->Count());
    EXPECT_TRUE(m_files.calls.empty()) << "a replace saves nothing";
    EXPECT_EQ(std::vector<std::wstring>{L"#199"}, Asked());

    // Marble clashes with nothing, so no answer is queued; it goes to the end at index 3, is
    // stamped and causes the one save.
    Mtl* fresh = Named("Marble");
    AddMtlToLibrary(nullptr, fresh);
    EXPECT_EQ(fresh, (*library)[3]);
    EXPECT_NE(nullptr, fresh->GetPStamp(PSTAMP_SMALL));
    EXPECT_EQ(std::vector<std::string>{"matlib save"}, m_files.calls);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(MtlBrowserLibraryOpsTest, CancellingKeepsADroppedSlotMaterialAlive)
{
    GetTheMaterialLibrary()->Add(Named("Brick"));
    // This material belongs to an editor slot, so a cancelled add must not delete it as it might a
    // loose one.
    auto* slot = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0));
    slot->SetName("Brick");
    LibClashShown shown;
    Modal::QueueAnswer(LibClash(&shown, 0, nullptr, IDCANCEL));
    AddMtlToLibrary(nullptr, slot);
    ASSERT_EQ(slot, m_editor->MtlEditorGetSlotMtl(0));
    // Reading the name uses the object itself, not just its pointer, and so shows that it is still
    // alive.
    EXPECT_STREQ("Brick", slot->GetName().data());
    EXPECT_EQ(1, GetTheMaterialLibrary()->Count());
    EXPECT_NE(slot, (*GetTheMaterialLibrary())[0]);
}

TEST_F(MtlBrowserLibraryOpsTest, ADropOnTheLibraryBrowserAddsTheMaterialAndRebuildsTheList)
{
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseLibrary);
    browser.Build();
    ASSERT_TRUE(browser.ListValid());
    browser.DragPart()->Drop(Named("Glass"), nullptr, POINT{5, 5}, MATERIAL_CLASS_ID);
    // The drop only marks the list as out of date; EnsureValid then rebuilds it with the new
    // entry.
    EXPECT_FALSE(browser.ListValid());
    ASSERT_TRUE(browser.EnsureValid());
    ASSERT_EQ(1, browser.Count());
    EXPECT_EQ("Glass", browser.DisplayName(0));
}

// Answers the update dialog: selects the list lines `lines`, ends with `end`.
ModalAnswer ChooseLines(std::vector<int> lines, int end = IDOK)
{
    ModalAnswer answer;
    // The line numbers are captured by value, as the dialog runs after this function has returned.
    answer.drive = [=](HWND dialog) {
        for (int line : lines)
            SendDlgItemMessageA(dialog, 1104, LB_SETSEL, TRUE, line);
        SendMessageA(dialog, WM_COMMAND, end, 0);
    };
    return answer;
}

TEST_F(MtlBrowserLibraryOpsTest, UpdatingFromTheLibraryGivesEachChosenNamesakeItsOwnSceneItem)
{
    MtlBaseLib* library = GetTheMaterialLibrary();
    // The two namesakes differ only in colour, which later tells which entry each node received.
    Mtl* red = Named("Brick");
    red->SetDiffuse(Color(1.0f, 0.0f, 0.0f), 0);
    Mtl* blue = Named("Brick");
    blue->SetDiffuse(Color(0.0f, 0.0f, 1.0f), 0);
    library->Add(Named("Glass"));
    library->Add(red);
    library->Add(blue);

    // No namesake: a message and no change.
    Node* wall = NewNode("wall");
    Mtl* stone = Named("Stone");
    wall->SetNodeMaterial(stone);
    // With no namesake in the scene the operation shows only a message box, so a plain OK is
    // enough.
    Modal::QueueAnswer(IDOK);
    UpdateSceneMtlsFromLibrary();
    const std::vector<ModalQuestion> said = Modal::TakeTranscript();
    ASSERT_EQ(1u, said.size());
    EXPECT_EQ(ModalKind::MessageBox, said[0].kind);
    EXPECT_EQ(L"Update Scene Materials", said[0].caption);
    EXPECT_EQ(stone, wall->GetNodeMaterial());

    // Two scene materials named alike take the two chosen entries in turn.
    Node* floor = NewNode("floor");
    Mtl* wallBefore = Named("Brick");
    wall->SetNodeMaterial(wallBefore);
    floor->SetNodeMaterial(Named("Brick"));
    DWORD context = 0;
    std::vector<HelpCall> help;
    ModalAnswer cancel;
    // This answer captures by reference, since it has to hand the help id and the recorded calls
    // back to the test.
    cancel.drive = [&](HWND dialog) {
        context = GetWindowContextHelpId(dialog);
        // Earlier help calls are cleared, so exactly one is expected from the context help
        // command.
        getHelpSys()->clearRecordedCalls();
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        help = getHelpSys()->getRecordedCalls();
        // A line is selected before cancelling, to show that a selection alone changes nothing.
        SendDlgItemMessageA(dialog, 1104, LB_SETSEL, TRUE, 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(cancel);
    UpdateSceneMtlsFromLibrary();
    EXPECT_EQ(std::vector<std::wstring>{L"#202"}, Asked());
    EXPECT_EQ(wallBefore, wall->GetNodeMaterial()) << "a cancel changes nothing";
    EXPECT_EQ(10007u, context);
    ASSERT_EQ(1u, help.size());
    EXPECT_EQ(10007u, help[0].data) << "context help opens the dialog's topic";

    // Two chosen lines meet two scene materials called Brick: the wall takes the red entry and the
    // floor the blue one. Both are copies, so editing the scene later leaves the library as it
    // was.
    Modal::QueueAnswer(ChooseLines({0, 1}));
    UpdateSceneMtlsFromLibrary();
    Mtl* wallMtl = wall->GetNodeMaterial();
    Mtl* floorMtl = floor->GetNodeMaterial();
    ASSERT_NE(nullptr, wallMtl);
    ASSERT_NE(nullptr, floorMtl);
    EXPECT_NE(red, wallMtl) << "a copy, not the library's entry";
    EXPECT_NE(blue, floorMtl);
    EXPECT_EQ(red->GetDiffuse(), wallMtl->GetDiffuse());
    EXPECT_EQ(blue->GetDiffuse(), floorMtl->GetDiffuse());
    EXPECT_EQ(3, library->Count());
}

class MtlBrowserApplyTest : public MtlBrowserLibraryOpsTest {
  protected:
    void SetUp() override
    {
        MtlBrowserLibraryOpsTest::SetUp();
        // The sink is a plain function, so the fixture passes itself along as the context.
        theHold.SetStepSink(&MtlBrowserApplyTest::TakeStep, this);
    }
    void TearDown() override
    {
        // The sink is removed first, so nothing reports to this object any more, and the steps are
        // destroyed while the scene they act on still exists.
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        MtlBrowserLibraryOpsTest::TearDown();
    }
    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<MtlBrowserApplyTest*>(context);
        // The fixture takes ownership of the step, which keeps it available for Undo and Redo
        // after the operation has returned.
        self->steps.emplace_back(step);
        self->stepNames.push_back(name ? name : "");
    }

    RecordingSelectServices m_select;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> stepNames;
};

TEST_F(MtlBrowserApplyTest, AMapAppliedToTwoBoxesIsOneNewMaterialUndoneInOneStep)
{
    Node* box1 = NewNode("Box01");
    Node* box2 = NewNode("Box02");
    Node* box3 = NewNode("Box03");
    // Own has box1 as its only user, while Shared is also on box3, which stays unselected and must
    // keep it.
    Mtl* own = Named("Own");
    Mtl* shared = Named("Shared");
    box1->SetNodeMaterial(own);
    box2->SetNodeMaterial(shared);
    box3->SetNodeMaterial(shared);
    Texmap* map = NewDefaultBitmapTex();
    m_select.selected = {box1, box2};

    ApplyBrowsedMtlToSelection(map);
    // Both nodes change within a single step, so one undo restores them together.
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10265", stepNames.back());
    Mtl* wrapped = box1->GetNodeMaterial();
    ASSERT_NE(nullptr, wrapped);
    EXPECT_EQ(wrapped, box2->GetNodeMaterial());
    EXPECT_EQ(map, wrapped->GetSubTexmap(1));
    EXPECT_EQ(map, wrapped->GetActiveTexmap());
    EXPECT_TRUE(wrapped->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_GE(GetTheSceneMaterials()->FindMtl(wrapped), 0);
    EXPECT_EQ(shared, box3->GetNodeMaterial());

    steps.back()->Undo();
    EXPECT_EQ(own, box1->GetNodeMaterial()) << "kept alive though the box was its only user";
    EXPECT_STREQ("Own", box1->GetNodeMaterial()->GetName().data());
    EXPECT_EQ(shared, box2->GetNodeMaterial());
    // Redo brings back the same material object and does not build a second one around the map.
    steps.back()->Redo();
    EXPECT_EQ(wrapped, box1->GetNodeMaterial());
    EXPECT_EQ(wrapped, box2->GetNodeMaterial());

    // Nodes that already have the entry, and no selection at all, still
    // record a step.
    ApplyBrowsedMtlToSelection(wrapped);
    m_select.selected.clear();
    // With nothing selected the material goes to no node, yet a step is recorded: one from the map
    // and two from these calls make three.
    ApplyBrowsedMtlToSelection(own);
    EXPECT_EQ(3u, steps.size());
    EXPECT_EQ(wrapped, box1->GetNodeMaterial());
}

// The editor's set with the script lines it is asked to run recorded.
class ScriptLineRecorder : public ZirodServices {
  public:
    // The recorder is the installed service set for as long as it lives, and its destructor puts
    // the usual one back, so it must not outlive the call being tested.
    ScriptLineRecorder() { InstallMtlEditorServices(this); }
    ~ScriptLineRecorder() override { InstallMtlEditorSubsystem(); }
    BOOL RunScriptText(const char* text) override
    {
        lines.push_back(text);
        return ZirodServices::RunScriptText(text);
    }
    std::vector<std::string> lines;
};

TEST_F(MtlBrowserLibraryOpsTest, AnEntrySentToTheScriptedEditorPutsItsOwnerIntoSlotOneAndNamesTheEntry)
{
    BuildMaterialFixture();
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseScene);
    browser.SetHierarchy(1);
    // Both kinds are listed because two of the rows below are maps and the other two are
    // materials.
    browser.SetKindMask(kBrowseKindMtls | kBrowseKindMaps);
    browser.Build();
    // Script numbers start at one while the code counts from zero: slot 0 is written as 1, and
    // subs[2] as sub-material 3. A map is named by its place in the owner, such as "Bump", and the
    // owner is the top material even for the map at depth 2.
    const struct {
        MtlBase* entry;
        int depth;
        Mtl* owner;
        const char* line;
    } rows[] = {
        {m_fixture.multi, 0, m_fixture.multi, "vMaterialED.fSetMaterialBySlot 1"},
        {m_fixture.subs[2], 1, m_fixture.multi, "vMaterialED.fSetMultiMaterialBySlot 1 3"},
        {m_fixture.bump, 1, m_fixture.sphereMtl, "vMaterialED.fSetMaterialTabBySlot 1 \"Bump\""},
        {m_fixture.mix, 2, m_fixture.multi, "vMaterialED.fSetMultiMaterialTabBySlot 1 2 \"Diffuse\""},
    };
    for (const auto& row : rows) {
        // The depth is part of the search, so the row tests the entry at that level of the tree.
        const int index = browser.FindEntryAtDepth(row.entry, row.depth);
        ASSERT_GE(index, 0) << row.line;
        // A fresh material is put into the slot for every row, so finding the owner there
        // afterwards proves that this call placed it.
        m_editor->MtlEditorPutMtlToSlot(0, NewDefaultStdMat());
        ScriptLineRecorder scripts;
        SendEntryToScriptedEditor(browser, index);
        EXPECT_EQ(std::vector<std::string>{row.line}, scripts.lines);
        EXPECT_EQ(static_cast<MtlBase*>(row.owner), m_editor->MtlEditorGetSlotMtl(0)) << row.line;
    }
}

} // namespace
