// Merge Animation on real nodes of a real scene: the target from the
// selection, the source key range under the options, pasted keys placed
// relative (turned) or absolute, replaced controllers, the nodes cloned
// controllers refer to, and the command with its dialog answered through
// the modal seam and the file merge played by a double.
#include "TrackBarFixture.h"

#include <animation/MergeAnimation.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>

#include <holdra/ParamBlock.h>
#include <modal/ModalQuestion.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/CustCtrl.h>

#include <cmath>
#include <functional>
#include <memory>

namespace slidertest {
namespace {

constexpr float kQuarterTurn = 1.5707963f;

class MergeModes : public ModesWithTop {
  public:
    using ModesWithTop::ModesWithTop;
    TimeValue CmdGetTime() override { return now; }
    TimeValue CmdGetAnimStart() override { return 0; }
    TimeValue CmdGetAnimEnd() override { return 16000; }
    void ResetUndoKeepSaveFlag() override { calls.push_back("reset undo"); }
    TimeValue now = 0;
    std::vector<std::string> calls;
};

class TaskDouble : public NeutralCmdPanelServices {
  public:
    explicit TaskDouble(std::vector<std::string>* calls) : m_calls(calls) {}
    void TaskEndEditing() override { m_calls->push_back("end editing"); }
    void TaskBeginEditing() override { m_calls->push_back("begin editing"); }

  private:
    std::vector<std::string>* m_calls;
};

// The file merge: attaches the prepared nodes under the root it is given.
class MergeFileDouble : public NeutralFileServices {
  public:
    int MergeIntoObjectDialog(INode* root) override
    {
        given = root;
        for (INode* node : prepared)
            root->AttachChild(node, FALSE);
        prepared.clear();
        return answer;
    }
    std::vector<INode*> prepared;
    INode* given = nullptr;
    int answer = 1;
};

Point3 PositionAt(INode* node, TimeValue t)
{
    Point3 p;
    Interval valid = FOREVER;
    node->GetTMController()->GetPositionController()->GetValue(t, &p, valid, CTRL_ABSOLUTE);
    return p;
}

std::vector<TimeValue> KeyTimes(Control* c)
{
    std::vector<TimeValue> out;
    for (int i = 0; i < c->NumKeys(); ++i)
        out.push_back(c->GetKeyTime(i));
    return out;
}

void ExpectNear(const Point3& got, const Point3& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class MergeAnimationTest : public TrackBarTest {
  protected:
    void SetUp() override
    {
        TrackBarTest::SetUp();
        InstallModeServices(&m_mergeModes);
        InstallCmdPanelServices(&m_tasks);
        InstallFileServices(&m_files);
        m_scene = std::make_unique<Scene>();
        SetCurrentScene(m_scene.get());
        m_scene->Construct();
        m_saved = MergeOptions();
    }
    void TearDown() override
    {
        MergeOptions() = m_saved;
        for (INode* node : m_files.prepared)
            static_cast<BaseNode*>(node)->DeleteNodeTree(0, FALSE, FALSE);
        m_scene->Destroy();
        SetCurrentScene(nullptr);
        InstallFileServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallModeServices(&m_topModes);
        TrackBarTest::TearDown();
    }

    // A node of the scene (under `parent`, else the root) named `name`.
    INode* SceneNode(const char* name, INode* parent = nullptr)
    {
        INode* node = LooseNode(name);
        (parent ? parent : m_scene->GetRootNode())->AttachChild(node, FALSE);
        return node;
    }
    // A node in no tree yet.
    static INode* LooseNode(const char* name)
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        node->SetNodeNameRaw(name);
        return node;
    }
    // A key at t alone: made first as Set Key makes one, so that animate
    // mode keys nothing at the animation start.
    static void KeyPosition(INode* node, TimeValue t, Point3 p)
    {
        Control* position = node->GetTMController()->GetPositionController();
        position->CreateKeys(t, KEY_CHANNEL_POS);
        AnimateOn();
        position->SetValue(t, &p);
        AnimateOff();
    }
    static void Turn(INode* node, float angle)
    {
        Quat q(AngAxis(Point3(0.0f, 0.0f, 1.0f), angle));
        node->GetTMController()->GetRotationController()->SetValue(0, &q);
    }
    void Merge(INode* source, INode* target)
    {
        ClearMergeVisited(target);
        RemapDir* remap = NewRemapDir(FALSE);
        MergeRun run{MergeOptions(), remap, Quat()};
        MergeAnimationTree(run, source, target);
        remap->DeleteThis();
    }

    MergeModes m_mergeModes{&m_log};
    TaskDouble m_tasks{&m_mergeModes.calls};
    MergeFileDouble m_files;
    std::unique_ptr<Scene> m_scene;
    MergeAnimationOptions m_saved;
};

// The one selected node, or the selected node all the others descend
// from, in either order; unrelated nodes leave the command disabled.
TEST_F(MergeAnimationTest, TheTargetIsTheOneNodeOrTheHeadOfTheSelection)
{
    INode* parent = SceneNode("Parent");
    INode* child = SceneNode("Child", parent);
    INode* grandchild = SceneNode("Grandchild", child);
    INode* other = SceneNode("Other");
    struct Case {
        std::vector<INode*> selected;
        INode* target;
    };
    const Case cases[] = {
        {{child}, child}, {{parent, child}, parent}, {{grandchild, child, parent}, parent}, {{child, other}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        m_selection.nodes = c.selected;
        EXPECT_EQ(GetMergeTargetNode(), c.target) << c.selected.size() << " selected";
        EXPECT_EQ(CanMergeAnimation(), c.target ? TRUE : FALSE);
    }
    m_selection.nodes.clear();
}

// The key range takes the tracks the options include, the children's only
// with Include Children; nothing keyed gives an empty range.
TEST_F(MergeAnimationTest, TheSourceKeyRangeFollowsTheOptions)
{
    INode* node = SceneNode("Source");
    INode* child = SceneNode("Kid", node);
    KeyPosition(node, 800, Point3(1, 0, 0));
    KeyPosition(node, 1600, Point3(2, 0, 0));
    Control* visibility = NewDefaultFloatController();
    node->SetVisibilityController(visibility);
    AnimateOn();
    float half = 0.5f;
    visibility->SetValue(4800, &half);
    AnimateOff();
    KeyPosition(child, 9600, Point3(0, 1, 0));

    struct Case {
        const char* name;
        std::function<void(MergeAnimationOptions&)> change;
        Interval range;
    };
    const Case cases[] = {
        {"defaults", [](MergeAnimationOptions&) {}, Interval(800, 4800)},
        {"no visibility", [](MergeAnimationOptions& o) { o.visibility = FALSE; }, Interval(800, 1600)},
        {"no transform", [](MergeAnimationOptions& o) { o.transform = FALSE; }, Interval(4800, 4800)},
        {"children", [](MergeAnimationOptions& o) { o.includeChildren = TRUE; }, Interval(800, 9600)},
        {"nothing", [](MergeAnimationOptions& o) { o.transform = o.visibility = FALSE; }, NEVER},
    };
    for (const Case& c : cases) {
        MergeAnimationOptions options;
        c.change(options);
        const Interval got = GetMergeSourceKeyRange(options, node);
        EXPECT_EQ(got.Start(), c.range.Start()) << c.name;
        EXPECT_EQ(got.End(), c.range.End()) << c.name;
    }
}

// Pasted keys keep their spacing from the target time.  Relative: the first
// lands on the target's own position and the path turns with the target
// (a quarter turn about Z takes the source's +X along +Y).  Absolute: the
// values stay as they were.
TEST_F(MergeAnimationTest, PastedKeysLandAtTheTargetTimeRelativeAndTurnedOrAbsolute)
{
    struct Case {
        int placement;
        Point3 first;
        Point3 last;
    };
    const Case cases[] = {
        {kMergeRelative, Point3(5, 5, 0), Point3(5, 15, 0)},
        {kMergeAbsolute, Point3(0, 0, 0), Point3(10, 0, 0)},
    };
    for (const Case& c : cases) {
        INode* source = SceneNode("Walker");
        KeyPosition(source, 0, Point3(0, 0, 0));
        KeyPosition(source, 1600, Point3(10, 0, 0));
        INode* target = SceneNode("Target");
        Point3 at(5, 5, 0);
        target->GetTMController()->GetPositionController()->SetValue(0, &at);
        Turn(target, kQuarterTurn);
        MergeAnimationOptions& o = MergeOptions();
        o.placement = c.placement;
        o.rangeStart = 0;
        o.rangeEnd = 16000;
        o.targetTime = 800;
        Merge(source, target);
        Control* pos = target->GetTMController()->GetPositionController();
        EXPECT_EQ(KeyTimes(pos), (std::vector<TimeValue>{800, 2400})) << c.placement;
        ExpectNear(PositionAt(target, 800), c.first, "first key");
        ExpectNear(PositionAt(target, 2400), c.last, "last key");
    }
}

// Children pair by index up to the smaller count, and only with Include
// Children; the source keeps its keys.
TEST_F(MergeAnimationTest, ChildrenPairUpToTheSmallerCountOnlyWhenIncluded)
{
    for (BOOL include : {FALSE, TRUE}) {
        INode* source = SceneNode("S");
        INode* sourceKids[] = {SceneNode("S1", source), SceneNode("S2", source)};
        INode* target = SceneNode("T");
        INode* targetKid = SceneNode("T1", target);
        KeyPosition(source, 0, Point3(1, 0, 0));
        KeyPosition(sourceKids[0], 320, Point3(2, 0, 0));
        KeyPosition(sourceKids[1], 480, Point3(3, 0, 0));
        MergeOptions().includeChildren = include;
        MergeOptions().placement = kMergeAbsolute;
        Merge(source, target);
        EXPECT_EQ(KeyTimes(target->GetTMController()->GetPositionController()), std::vector<TimeValue>{0});
        const std::vector<TimeValue> kidKeys = include ? std::vector<TimeValue>{320} : std::vector<TimeValue>{};
        EXPECT_EQ(KeyTimes(targetKid->GetTMController()->GetPositionController()), kidKeys) << include;
        EXPECT_EQ(KeyTimes(sourceKids[0]->GetTMController()->GetPositionController()), std::vector<TimeValue>{320});
    }
}

// Replace: the target takes a copy of the source's transform controller;
// a look-at target the target node has is kept, else the node the copy
// aims at moves out of the temporary root into the scene.
TEST_F(MergeAnimationTest, ReplaceCopiesTheControllerAndKeepsWhatItAimsAt)
{
    RootNode* merged = new RootNode();
    INode* source = LooseNode("Cam");
    INode* aim = LooseNode("Cam.Target");
    merged->AttachChild(source, FALSE);
    merged->AttachChild(aim, FALSE);
    Control* lookat = CreateLookatControl();
    lookat->SetTarget(aim);
    static_cast<BaseNode*>(source)->SetNodeTMController(lookat);
    INode* target = SceneNode("Plain");
    MergeOptions().method = kMergeReplaceControllers;

    Merge(source, target);
    Control* copy = target->GetTMController();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, lookat);
    EXPECT_EQ(copy->ClassID(), lookat->ClassID());
    EXPECT_EQ(copy->GetTarget(), aim);
    EXPECT_EQ(aim->GetParentNode(), m_scene->GetRootNode()) << "the aimed-at node left the temporary root";
    EXPECT_EQ(source->GetParentNode(), merged);

    INode* spot = SceneNode("Spot");
    INode* aimer = SceneNode("Aimer");
    Control* aiming = CreateLookatControl();
    aiming->SetTarget(spot);
    static_cast<BaseNode*>(aimer)->SetNodeTMController(aiming);
    Merge(source, aimer);
    EXPECT_NE(aimer->GetTMController(), aiming);
    EXPECT_EQ(aimer->GetTarget(), spot) << "the target node's own aim is kept";
    merged->DeleteNodeTree(0, FALSE, FALSE);
}

// Parameter blocks of either form, parameter by parameter while the
// controller kinds agree: paste gives a parameter without a controller a
// new one of its kind and pastes into it; replace copies the controller
// and drops the target's where the source has none.  Blocks of different
// sizes are left alone.
TEST_F(MergeAnimationTest, ParameterBlocksMergeParameterByParameterWhileTheKindsAgree)
{
    struct Case {
        SClass_ID form;
        int method;
        bool sameSize;
    };
    const Case cases[] = {
        {PARAMETER_BLOCK_CLASS_ID, kMergePasteKeys, true},
        {PARAMETER_BLOCK2_CLASS_ID, kMergePasteKeys, true},
        {PARAMETER_BLOCK_CLASS_ID, kMergeReplaceControllers, true},
        {PARAMETER_BLOCK2_CLASS_ID, kMergeReplaceControllers, true},
        {PARAMETER_BLOCK_CLASS_ID, kMergePasteKeys, false},
    };
    for (const Case& c : cases) {
        const ParamBlockDesc from(c.form, {{10, TYPE_FLOAT}, {11, TYPE_RGBA}, {13, TYPE_FLOAT}, {12, TYPE_POINT3}});
        const ParamBlockDesc to(c.form, {{10, TYPE_FLOAT}, {11, TYPE_RGBA}, {13, TYPE_FLOAT}, {12, TYPE_FLOAT}});
        const ParamBlockDesc smaller(c.form, {{10, TYPE_FLOAT}});
        ParamBlock* s = new ParamBlock(&from);
        ParamBlock* t = new ParamBlock(c.sameSize ? &to : &smaller);
        s->SetController(0, NewDefaultFloatController(), TRUE);
        s->SetController(1, NewDefaultColorController(), TRUE);
        s->SetController(3, NewDefaultPoint3Controller(), TRUE);
        AnimateOn();
        for (TimeValue time : {0, 320})
            s->SetValue(0, time, Point3(1.0f, 0.0f, 0.0f));
        s->SetValue(1, 160, Point3(1.0f, 0.5f, 0.0f));
        s->SetValue(3, 640, Point3(1.0f, 0.5f, 0.0f));
        if (c.sameSize) {
            t->SetController(2, NewDefaultFloatController(), TRUE);
            t->SetController(3, NewDefaultFloatController(), TRUE);
            t->SetValue(2, 480, Point3(3.0f, 0.0f, 0.0f));
            t->SetValue(3, 800, Point3(3.0f, 0.0f, 0.0f));
        }
        AnimateOff();
        MergeOptions().method = c.method;
        MergeOptions().placement = kMergeAbsolute;
        RemapDir* remap = NewRemapDir(FALSE);
        MergeRun run{MergeOptions(), remap, Quat()};
        MergeAnimationTree(run, s, t);
        remap->DeleteThis();

        const std::string what = std::to_string(c.form) + "/" + std::to_string(c.method);
        if (!c.sameSize) {
            EXPECT_EQ(t->GetController(0), nullptr) << what;
        } else {
            ASSERT_NE(t->GetController(0), nullptr) << what;
            EXPECT_NE(t->GetController(0), s->GetController(0)) << what;
            EXPECT_EQ(KeyTimes(t->GetController(0)), (std::vector<TimeValue>{0, 320})) << what;
            ASSERT_NE(t->GetController(1), nullptr) << what;
            EXPECT_EQ(t->GetController(1)->SuperClassID(), CTRL_COLOR_CLASS_ID) << what;
            EXPECT_EQ(KeyTimes(t->GetController(1)), std::vector<TimeValue>{160}) << what;
            const bool replace = c.method == kMergeReplaceControllers;
            EXPECT_EQ(t->GetController(2) != nullptr, !replace) << what << ": only replace drops a track";
            EXPECT_EQ(KeyTimes(t->GetController(3)), std::vector<TimeValue>{800}) << what << ": kinds differ";
        }
        s->DeleteMe();
        t->DeleteMe();
    }
}

// The command: the file's nodes under a temporary root, listed children
// after their parent, the target's line chosen, its key range shown; OK
// transfers in one undo step named "Merge Animation" and the temporary
// nodes go.  Cancel changes nothing and puts the options back.
TEST_F(MergeAnimationTest, TheCommandListsTheMergedNodesTransfersOnOkAndCleansUp)
{
    INode* target = SceneNode("Box01");
    m_selection.nodes = {target};
    m_mergeModes.now = 1600;
    INode* other = LooseNode("Zed");
    INode* keyed = LooseNode("Box01");
    keyed->AttachChild(LooseNode("Box02"), FALSE);
    KeyPosition(keyed, 3200, Point3(7, 0, 0));
    KeyPosition(keyed, 4800, Point3(9, 0, 0));
    MergeOptions().placement = kMergeAbsolute;

    std::vector<std::string> lines;
    LRESULT chosen = -1;
    std::pair<int, int> range;
    ModalAnswer cancel;
    cancel.drive = [&](HWND dialog) {
        CheckDlgButton(dialog, 1653, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, 1653, 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    ModalAnswer ok;
    ok.drive = [&](HWND dialog) {
        const LRESULT count = SendDlgItemMessageA(dialog, 1652, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[64] = {};
            SendDlgItemMessageA(dialog, 1652, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        chosen = SendDlgItemMessageA(dialog, 1652, LB_GETCURSEL, 0, 0);
        auto value = [&](int id) {
            ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, id));
            const int v = s ? s->GetIVal() : -1;
            ReleaseISpinner(s);
            return v;
        };
        range = {value(1649), value(1651)};
        EXPECT_EQ(value(1657), 1600) << "the target time starts at the current time";
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };

    m_files.prepared = {other, keyed};
    Modal::QueueAnswer(cancel);
    MergeAnimationCommand();
    EXPECT_EQ(MergeOptions().includeChildren, FALSE) << "Cancel puts the options back";
    EXPECT_EQ(target->GetTMController()->GetPositionController()->NumKeys(), 0);

    keyed = LooseNode("Box01");
    keyed->AttachChild(LooseNode("Box02"), FALSE);
    KeyPosition(keyed, 3200, Point3(7, 0, 0));
    KeyPosition(keyed, 4800, Point3(9, 0, 0));
    m_files.prepared = {LooseNode("Zed"), keyed};
    const size_t steps = m_steps.labels.size();
    Modal::QueueAnswer(ok);
    MergeAnimationCommand();
    EXPECT_EQ(lines, (std::vector<std::string>{"Zed", "Box01", "Box02"}));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(range, std::make_pair(3200, 4800));
    EXPECT_EQ(KeyTimes(target->GetTMController()->GetPositionController()), (std::vector<TimeValue>{1600, 3200}));
    ExpectNear(PositionAt(target, 3200), Point3(9, 0, 0), "absolute");
    ASSERT_EQ(m_steps.labels.size(), steps + 1);
    EXPECT_EQ(m_steps.labels.back(), "Merge Animation");
    EXPECT_EQ(m_scene->GetRootNode()->NumberOfChildren(), 1) << "the merged nodes stayed out of the scene";
    EXPECT_TRUE(m_mergeModes.calls.empty()) << "pasting keys keeps the undo list";
    EXPECT_FALSE(target->TestAFlag(kMergeVisitedFlag));

    // Replace: the copied controller keeps the source's times, the current
    // task lets go of its objects around it, and the undo list is cleared.
    keyed = LooseNode("Box01");
    KeyPosition(keyed, 320, Point3(1, 0, 0));
    m_files.prepared = {keyed};
    MergeOptions().method = kMergeReplaceControllers;
    Modal::QueueAnswer(ok);
    MergeAnimationCommand();
    EXPECT_EQ(KeyTimes(target->GetTMController()->GetPositionController()), std::vector<TimeValue>{320});
    EXPECT_EQ(m_mergeModes.calls, (std::vector<std::string>{"end editing", "reset undo", "begin editing"}));
    m_selection.nodes.clear();
}

// OK with no line chosen transfers nothing.
TEST_F(MergeAnimationTest, OkWithoutASourceLineChangesNothing)
{
    INode* target = SceneNode("Nomatch");
    m_selection.nodes = {target};
    INode* keyed = LooseNode("Other");
    KeyPosition(keyed, 320, Point3(1, 0, 0));
    m_files.prepared = {keyed};
    ModalAnswer ok;
    ok.drive = [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1652, LB_GETCURSEL, 0, 0), LB_ERR);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(ok);
    MergeAnimationCommand();
    EXPECT_EQ(target->GetTMController()->GetPositionController()->NumKeys(), 0);
    m_selection.nodes.clear();
}

// The paste-only controls follow the method; a source without keys in the
// chosen tracks shows the animation range.
TEST_F(MergeAnimationTest, TheDialogGreysThePasteControlsForReplaceAndShowsTheAnimationRangeWithoutKeys)
{
    INode* target = SceneNode("Box01");
    m_selection.nodes = {target};
    m_files.prepared = {LooseNode("Box01")};
    ModalAnswer look;
    look.drive = [](HWND dialog) {
        auto value = [&](int id) {
            ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, id));
            const int v = s ? s->GetIVal() : -1;
            ReleaseISpinner(s);
            return v;
        };
        EXPECT_EQ(value(1649), 0);
        EXPECT_EQ(value(1651), 16000);
        for (int id : {1641, 1659, 1663})
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        CheckRadioButton(dialog, 1654, 1655, 1654);
        SendMessageA(dialog, WM_COMMAND, 1654, 0);
        for (int id : {1641, 1642, 1648, 1659, 1663})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(look);
    MergeAnimationCommand();
    EXPECT_EQ(MergeOptions().method, kMergePasteKeys);
    m_selection.nodes.clear();
}

} // namespace
} // namespace slidertest
