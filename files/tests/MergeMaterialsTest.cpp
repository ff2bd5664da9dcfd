// A merged material whose name a scene material has: the duplicate-material
// dialog (1052 of resource module 1) driven through the modal seam, each
// choice's effect on the nodes and the scene's library, apply-to-all, and
// Cancel settling the rest by default names.
#include <files/intern/MergeMaterials.h>

#include <scene/Node.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <aidra/HelpSys.h>
#include <modal/ModalQuestion.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/Mtl.h>
#include <services/testing/NamingMtlEditorServices.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Ids of the dialog's controls as the drivers use them: 1186 is the text field that holds the
// name, 1187 the check box, 1123 the button whose enabled state is read, and 1184 and 1185 the
// buttons that settle a clash without a new name.
constexpr int kMaterialName = 1186;
constexpr int kMaterialApplyAll = 1187;
constexpr int kMaterialRename = 1123;
constexpr int kMaterialUseScene = 1184;
constexpr int kMaterialUseMerged = 1185;

Mtl* NamedMaterial(const char* name)
{
    Mtl* material = NewDefaultStdMat();
    material->SetName(name);
    return material;
}

// A scene of one node "Cube" in "Red" and a library of "Red" and "Blue";
// merged: "Ball" and "Cone" sharing another "Red", "Pipe" in another
// "Blue".
class MaterialClash : public ::testing::Test {
  public:
    // A test may call this again after TearDown to start a new round, so it resets what the
    // fixture's members carry over: the library, the counter and the two recordings.
    void SetUp() override
    {
        // From here a question with no queued answer gets its default one. The handler found is
        // kept for TearDown to put back.
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        m_editor.library.DeleteAll();
        // Each round must start from the same count, because the tests expect exactly "Material
        // #1" and "Material #2".
        m_editor.next = 1;
        shownNames.clear();
        renameEnabledAtStart.clear();
        auto* scene = new Scene;
        m_root = new RootNode;
        scene->rootNode = m_root;
        SetCurrentScene(scene);
        sceneRed = NamedMaterial("Red");
        sceneBlue = NamedMaterial("Blue");
        // Just the scene's two materials go into the library. The merged ones stay outside, so
        // InLibrary tells whether settling the clash has added them.
        m_editor.library.Add(sceneRed);
        m_editor.library.Add(sceneBlue);
        cube = AddNode("Cube", sceneRed);
        // Same names but separate objects: the checks compare pointers to tell which "Red" a node
        // wears.
        mergedRed = NamedMaterial("Red");
        mergedBlue = NamedMaterial("Blue");
        // Ball and Cone share one pointer, so three nodes make two clashing materials, met in the
        // order Red, Blue.
        merged = {AddNode("Ball", mergedRed), AddNode("Cone", mergedRed), AddNode("Pipe", mergedBlue)};
        // Drops whatever was asked during the setup, so a later transcript counts the questions of
        // Settle alone.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        SetCurrentScene(nullptr);
        // An answer left over from a failed test would otherwise be taken by the next dialog
        // opened.
        Modal::ClearAnswers();
        Modal::SetUnexpectedHandler(m_previousHandler);
    }
    INode* AddNode(const char* name, Mtl* material)
    {
        ::Node* node = new ::Node;
        node->SetNodeName(name);
        BaseNode::AttachChildNode(m_root, node, FALSE);
        node->SetObjectRef(CreateNewTriObject());
        node->SetNodeMaterial(material);
        // The later checks all rest on GetNodeMaterial, so it is checked here that the node
        // reports what it was given.
        EXPECT_EQ(node->GetNodeMaterial(), material);
        return node;
    }
    // Queues one dialog answer: types `typed` (unless null), ticks
    // apply-to-all when asked, then presses `button`.
    void QueueClash(int button, const char* typed = nullptr, bool applyToAll = false)
    {
        ModalAnswer answer;
        // The driver runs when the dialog opens, after this method has returned, so it captures
        // its arguments by value. `typed` is captured as a pointer, and its text must last until
        // Settle is done.
        answer.drive = [this, button, typed, applyToAll](HWND dialog) {
            char name[256] = {};
            GetDlgItemTextA(dialog, kMaterialName, name, sizeof name);
            shownNames.push_back(name);
            // Read before anything is typed, so it records the state in which the dialog opened.
            renameEnabledAtStart.push_back(IsWindowEnabled(GetDlgItem(dialog, kMaterialRename)) != FALSE);
            if (typed)
                SetDlgItemTextA(dialog, kMaterialName, typed);
            if (applyToAll)
                CheckDlgButton(dialog, kMaterialApplyAll, BST_CHECKED);
            // The same message a click sends to the dialog, handled before SendMessageA returns.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        };
        Modal::QueueAnswer(answer);
    }
    void Settle() { SceneFiles::SettleMaterialClashes(merged, m_root, &m_editor.library); }
    // The first material has index 0, so found means 0 or more.
    bool InLibrary(Mtl* material) const { return m_editor.library.FindMtl(material) >= 0; }

    NamingMtlEditorServices m_editor;
    RootNode* m_root = nullptr;
    Mtl* sceneRed = nullptr;
    Mtl* sceneBlue = nullptr;
    Mtl* mergedRed = nullptr;
    Mtl* mergedBlue = nullptr;
    INode* cube = nullptr;
    std::vector<INode*> merged;
    // One entry for each dialog driven by QueueClash, in order, so its size also counts the
    // questions.
    std::vector<std::string> shownNames;
    std::vector<bool> renameEnabledAtStart;

  protected:
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

TEST_F(MaterialClash, EachChoiceRenamesOrPutsOneMaterialInTheOthersPlace)
{
    // The check takes the fixture as an argument and reads its members when it is called, so it
    // sees the materials made by that round's SetUp.
    struct Case {
        int button;
        std::function<void(MaterialClash&)> check;
    };
    const Case cases[] = {
        {IDOK,
         [](MaterialClash& t) {
             // Red is asked about first and takes number 1, Blue takes number 2.
             EXPECT_STREQ(t.mergedRed->GetName(), "Material #1");
             EXPECT_STREQ(t.mergedBlue->GetName(), "Material #2");
             EXPECT_TRUE(t.InLibrary(t.mergedRed) && t.InLibrary(t.mergedBlue));
             // A rename changes the material's name and leaves the nodes wearing it.
             EXPECT_EQ(t.merged[0]->GetNodeMaterial(), t.mergedRed);
         }},
        {kMaterialUseScene,
         [](MaterialClash& t) {
             EXPECT_EQ(t.merged[0]->GetNodeMaterial(), t.sceneRed);
             // Cone is checked as well as Ball: one answer has to move every merged node that
             // shares the material.
             EXPECT_EQ(t.merged[1]->GetNodeMaterial(), t.sceneRed);
             EXPECT_EQ(t.merged[2]->GetNodeMaterial(), t.sceneBlue);
             EXPECT_EQ(t.cube->GetNodeMaterial(), t.sceneRed);
             EXPECT_FALSE(t.InLibrary(t.mergedRed));
         }},
        {kMaterialUseMerged,
         [](MaterialClash& t) {
             // The other direction: Cube, a node of the scene, leaves sceneRed for the merged
             // material, which keeps its name.
             EXPECT_EQ(t.cube->GetNodeMaterial(), t.mergedRed);
             EXPECT_EQ(t.merged[0]->GetNodeMaterial(), t.mergedRed);
             EXPECT_STREQ(t.mergedRed->GetName(), "Red");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The framework has already run SetUp once. Without this TearDown the second SetUp would
        // find AnswerWithDefault installed, save it as the previous handler, and the last TearDown
        // would leave it in place.
        TearDown();
        SetUp();
        // One answer for Red and one for Blue.
        QueueClash(c.button);
        QueueClash(c.button);
        Settle();
        EXPECT_EQ(shownNames, (std::vector<std::string>{"Red", "Blue"})) << "one question per clashing material";
        EXPECT_EQ(Modal::PendingAnswers(), 0u);
        c.check(*this);
    }
}

TEST_F(MaterialClash, ATypedNameMustBeFreeAndApplyToAllKeepsTheOtherNames)
{
    // Both flags start at the opposite of what is expected, so the test fails if the driver never
    // runs.
    bool enabledForTakenName = true;
    bool enabledForFreeName = false;
    ModalAnswer answer;
    answer.drive = [&](HWND dialog) {
        SetDlgItemTextA(dialog, kMaterialName, "Blue");
        // Read straight after the text is set: the dialog has to update the button while it takes
        // the new text, not later.
        enabledForTakenName = IsWindowEnabled(GetDlgItem(dialog, kMaterialRename)) != FALSE;
        SetDlgItemTextA(dialog, kMaterialName, "Crimson");
        enabledForFreeName = IsWindowEnabled(GetDlgItem(dialog, kMaterialRename)) != FALSE;
        CheckDlgButton(dialog, kMaterialApplyAll, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kMaterialRename, BN_CLICKED), 0);
    };
    // One answer for two clashing materials, since the ticked box has to settle the second.
    Modal::QueueAnswer(answer);
    Settle();
    EXPECT_FALSE(enabledForTakenName) << "a scene material's name cannot be typed";
    EXPECT_TRUE(enabledForFreeName);
    // The transcript is counted because the pending answers could not tell: with one answer
    // queued, a second dialog would leave none pending either.
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u) << "apply to all asks once";
    EXPECT_STREQ(mergedRed->GetName(), "Crimson");
    EXPECT_STREQ(mergedBlue->GetName(), "Blue") << "later materials keep their own names";
    EXPECT_TRUE(InLibrary(mergedRed) && InLibrary(mergedBlue));
}

TEST_F(MaterialClash, CancelSettlesThisAndTheRestByDefaultNames)
{
    QueueClash(IDCANCEL);
    Settle();
    // One entry holding false: a single dialog was driven, and it opened with the rename button
    // disabled because the field still held the taken name.
    EXPECT_EQ(renameEnabledAtStart, std::vector<bool>{false});
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
    EXPECT_STREQ(mergedRed->GetName(), "Material #1");
    EXPECT_STREQ(mergedBlue->GetName(), "Material #2");
    EXPECT_EQ(cube->GetNodeMaterial(), sceneRed);
}

TEST_F(MaterialClash, NodesOfTheSceneCountWithoutALibraryAndUnclashedNamesAreNotAsked)
{
    // No scene material is called "Teal", which leaves Red as the one clash.
    mergedBlue->SetName("Teal");
    QueueClash(IDOK);
    // With no library given, sceneRed can be found just through Cube, the scene node that wears
    // it.
    SceneFiles::SettleMaterialClashes(merged, m_root, nullptr);
    EXPECT_EQ(shownNames, std::vector<std::string>{"Red"}) << "Cube's material is the scene's";
    EXPECT_STREQ(mergedRed->GetName(), "Material #1");
}

TEST_F(MaterialClash, TheDialogCarriesItsHelpTopicAndF1OpensIt)
{
    constexpr DWORD kClashHelp = 9110;
    DWORD helpId = 0;
    std::vector<HelpCall> calls;
    ModalAnswer answer;
    answer.drive = [&](HWND dialog) {
        helpId = GetWindowContextHelpId(dialog);
        // Calls recorded before this point are dropped, so `calls` holds what the help message
        // alone caused.
        getHelpSys()->clearRecordedCalls();
        HELPINFO info = {};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        // The message names the dialog window itself as the item asked about, not one of its
        // controls.
        info.hItemHandle = dialog;
        SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        // Copied while the dialog is still open, before the OK below goes on with the merge.
        calls = getHelpSys()->getRecordedCalls();
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Modal::QueueAnswer(answer);
    // The driver above answers for Red. Blue clashes too and needs an answer of its own.
    QueueClash(IDOK);
    Settle();
    EXPECT_EQ(helpId, kClashHelp);
    // Stops the test here when nothing was recorded, as the next lines read the first entry.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].type, HELP_TYPE_CONTEXT);
    EXPECT_EQ(calls[0].data, kClashHelp);
}

} // namespace
