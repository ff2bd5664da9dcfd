// The second application interface: the pixel forms of the render and
// blow-up regions, the task editing positions, the node an object belongs
// to and the default lights a renderer gets.
#include <app/ApplicationInterface.h>

#include <cmdpanel/CommandPanelTask.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>
#include <services/neutral/NeutralViewportServices.h>

#include <gtest/gtest.h>

#include <aidra/HelpSys.h>
#include <baskel/Assert.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>
#include <orvane/Reference.h>
#include <tessal/Box2.h>

#include <algorithm>
#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aiinternals {
namespace {

// One viewport behind a 640 x 480 output.
class OneViewport : public NeutralViewportServices, public NeutralRenderServices {
  public:
    OneViewport()
    {
        InstallViewportServices(this);
        InstallRenderServices(this);
    }
    ~OneViewport() override
    {
        InstallViewportServices(nullptr);
        InstallRenderServices(nullptr);
    }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &viewport : nullptr; }
    RenderOutputSettings GetCurrentRenderSettings() override { return output; }

    Viewport viewport;
    RenderOutputSettings output{640, 480, 1.0f};
};

struct PixelCase {
    const char* what;
    int left, top, right, bottom;
    float fractions[4]; // top, left, bottom, right
    int back[4];        // left, top, right, bottom
};

TEST(AppInternals, RegionPixelsBecomeFractionsOfTheOutputAndComeBack)
{
    OneViewport services;
    IAppInternal& internals = GetApplicationInternals();
    const PixelCase cases[] = {
        {"region", 0, 0, 99, 47, {0.0f, 0.0f, 48 / 480.0f, 100 / 640.0f}, {0, 0, 99, 47}},
        {"whole", 0, 0, 639, 479, {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 639, 479}},
        {"inner", 64, 48, 319, 239, {0.1f, 0.1f, 0.5f, 0.5f}, {64, 48, 319, 239}},
    };
    for (const PixelCase& c : cases) {
        internals.SetRegionPixels(0, c.left, c.top, c.right, c.bottom);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.fractions[i], services.viewport.renderRegion[i]) << c.what << " " << i;
        Box2 box;
        internals.GetRegionPixels(box, 0);
        EXPECT_EQ(c.back[0], box.left) << c.what;
        EXPECT_EQ(c.back[1], box.top) << c.what;
        EXPECT_EQ(c.back[2], box.right) << c.what;
        EXPECT_EQ(c.back[3], box.bottom) << c.what;
    }
}

// The blow-up keeps the output's aspect: 48 rows make 64 columns, whatever
// right edge is given.
TEST(AppInternals, TheBlowUpTakesItsWidthFromItsHeight)
{
    OneViewport services;
    IAppInternal& internals = GetApplicationInternals();
    for (int right : {0, 99, 600}) {
        internals.SetBlowupPixels(0, 10, 20, right, 67);
        EXPECT_FLOAT_EQ(20 / 480.0f, services.viewport.blowupRegion[0]);
        EXPECT_FLOAT_EQ(10 / 640.0f, services.viewport.blowupRegion[1]);
        EXPECT_FLOAT_EQ(68 / 480.0f, services.viewport.blowupRegion[2]);
        EXPECT_FLOAT_EQ(74 / 640.0f, services.viewport.blowupRegion[3]);
        Box2 box;
        internals.GetBlowupPixels(box, 0);
        EXPECT_EQ(10, box.left);
        EXPECT_EQ(73, box.right);
        EXPECT_EQ(67, box.bottom);
    }
    // A slot without a viewport changes nothing and leaves the box.
    internals.SetRegionPixels(3, 1, 1, 2, 2);
    Box2 box;
    box.left = 7;
    internals.GetRegionPixels(box, 3);
    EXPECT_EQ(7, box.left);
}

constexpr int kFractionRightIndex = 3;

struct FrameCase {
    const char* what;
    int width, height, safeFrame;
    RECT rect;          // window pixels
    float fractions[4]; // top, left, bottom, right
};

// Window pixels measure against the frame the output takes in the window:
// as wide as the window, or, with the safe frame in a wider window, as
// high; the rectangle comes back as it went in.  A window without a size
// keeps the region.
TEST(AppInternals, RegionRectanglesAreFractionsOfTheRenderFrameInTheWindow)
{
    OneViewport services;
    IAppInternal& internals = GetApplicationInternals();
    Viewport& vp = services.viewport;
    const FrameCase cases[] = {
        {"as wide", 400, 300, 0, {40, 70, 200, 150}, {0.1f, 0.1f, 0.5f, 0.5f}},
        {"safe frame", 600, 200, 1, {100, 0, 300, 100}, {0.0f, 0.0f, 0.5f, 0.5f}},
        {"no safe frame", 600, 200, 0, {0, -50, 300, 100}, {0.0f, 0.0f, 0.5f, 0.5f}},
    };
    services.output = RenderOutputSettings{800, 400, 1.0f}; // aspect 2
    for (const FrameCase& c : cases) {
        vp.width = c.width;
        vp.height = c.height;
        vp.safeFrameOn = c.safeFrame;
        for (const bool blowup : {false, true}) {
            const float* fractions = blowup ? vp.blowupRegion : vp.renderRegion;
            const RECT& r = c.rect;
            EXPECT_EQ(1, blowup ? internals.SetBlowupRect(0, r.left, r.top, r.right, r.bottom)
                                : internals.SetRegionRect(0, r.left, r.top, r.right, r.bottom))
                << c.what;
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(c.fractions[i], fractions[i]) << c.what << " " << i;
            Box2 box;
            blowup ? internals.GetBlowupRect(box, 0) : internals.GetRegionRect(box, 0);
            EXPECT_EQ(r.left, box.left) << c.what;
            EXPECT_EQ(r.top, box.top) << c.what;
            EXPECT_EQ(r.right, box.right) << c.what;
            EXPECT_EQ(r.bottom, box.bottom) << c.what;
        }
    }
    vp.width = 0;
    EXPECT_EQ(0, internals.SetRegionRect(0, 1, 2, 3, 4));
    EXPECT_FLOAT_EQ(0.5f, vp.renderRegion[kFractionRightIndex]);
    EXPECT_EQ(0, internals.SetRegionRect(2, 1, 2, 3, 4));
}

// ---- the tasks' editing positions ----

class EditingTask : public CommandPanelTask {
  public:
    explicit EditingTask(std::string* log) : m_log(log) {}
    void TaskMove(int, int, int, int) override {}
    void TaskShow() override {}
    void TaskHide() override {}
    HWND TaskGetWindow() override { return nullptr; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    void TaskEndEditing() override { *m_log += "end "; }
    void TaskBeginEditing() override { *m_log += "begin "; }
    void TaskSetCurEditObject(BaseObject* object, INode* node) override
    {
        *m_log += std::string("show ") + (object ? "object" : "none") + (node ? " node " : " no node ");
    }

  private:
    std::string* m_log;
};

class PanelTasks : public NeutralModeServices, public NeutralCmdPanelServices {
  public:
    PanelTasks()
    {
        InstallModeServices(this);
        InstallCmdPanelServices(this);
    }
    ~PanelTasks() override
    {
        InstallModeServices(nullptr);
        InstallCmdPanelServices(nullptr);
    }
    int GetPanelTaskId() override { return taskId; }
    CommandPanelTask* GetCurrentPanelTask() override { return current; }

    int taskId = 0;
    CommandPanelTask* current = nullptr;
};

struct TaskCase {
    int taskId;
    bool hasTask;
    int answers[4]; // 23, 24, 124, 125
    const char* log;
};

// The Modify and Motion editing positions run on their task only when the
// panel shows it, and otherwise answer the task mode the panel shows.
TEST(AppInternals, TaskEditingRunsOnlyOnItsOwnCurrentTask)
{
    PanelTasks panel;
    std::string log;
    EditingTask task(&log);
    IAppInternal& internals = GetApplicationInternals();
    const TaskCase cases[] = {
        {60001, true, {1, 1, 2, 2}, "end begin "}, // Modify
        {60003, true, {4, 4, 1, 1}, "end begin "}, // Motion
        {60000, true, {1, 1, 1, 1}, ""},           // Create: its mode, 1
        {0, true, {0, 0, 0, 0}, ""},               // no panel
        {60001, false, {0, 0, 2, 2}, ""},          // Modify shown, no task object
    };
    for (const TaskCase& c : cases) {
        panel.taskId = c.taskId;
        panel.current = c.hasTask ? &task : nullptr;
        log.clear();
        EXPECT_EQ(c.answers[0], internals.ModifyTaskEndEditing()) << c.taskId;
        EXPECT_EQ(c.answers[1], internals.ModifyTaskBeginEditing()) << c.taskId;
        EXPECT_EQ(c.answers[2], internals.MotionTaskEndEditing()) << c.taskId;
        EXPECT_EQ(c.answers[3], internals.MotionTaskBeginEditing()) << c.taskId;
        EXPECT_EQ(c.log, log) << c.taskId;
    }
}

// Showing an object in the stack is the current task's business (only the
// Modify task does something); without a task nothing happens.
TEST(AppInternals, AnObjectIsShownInTheStackOfTheCurrentTask)
{
    PanelTasks panel;
    std::string log;
    EditingTask task(&log);
    IAppInternal& internals = GetApplicationInternals();
    auto* object = reinterpret_cast<Object*>(0x3000);
    panel.current = &task;
    internals.TaskShowObjectInStack(object, nullptr);
    EXPECT_EQ("show object no node ", log);
    panel.current = nullptr;
    internals.TaskShowObjectInStack(object, nullptr);
    EXPECT_EQ("show object no node ", log);
}

// ---- the node an object belongs to ----

// A target of some superclass that refers to one other target.  The links
// live on the test's stack: one that loses its last dependent stays, where
// a target of the heap would delete itself.
template <typename Base> class LinkOf : public Base {
  public:
    explicit LinkOf(SClass_ID superClass) : m_superClass(superClass) {}
    ~LinkOf() override { this->DeleteAllRefs(); }
    void MaybeAutoDelete() override {}
    SClass_ID SuperClassID() override { return m_superClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_ref; }
    void SetReference(int, RefTargetHandle target) override { m_ref = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    SClass_ID m_superClass;
    RefTargetHandle m_ref = nullptr;
};
using Link = LinkOf<ReferenceTarget>;
using NodeLink = LinkOf<INode>;

// The walk passes derived objects and modifier applications, and no other
// dependent: a node behind a material is not the object's node.
TEST(AppInternals, FindDependentNodeWalksThroughDerivedObjectsOnly)
{
    constexpr SClass_ID kGeometry = 0x10, kNode = 1, kDerived = 2, kModApp = 12, kMaterial = 0xC00;
    IAppInternal& internals = GetApplicationInternals();
    Link object(kGeometry), derived(kDerived), modApp(kModApp), material(kMaterial);
    NodeLink node(kNode), other(kNode);
    EXPECT_EQ(nullptr, internals.FindDependentNode(&object));
    material.ReplaceReference(0, &object);
    other.ReplaceReference(0, &material);
    EXPECT_EQ(nullptr, internals.FindDependentNode(&object));
    modApp.ReplaceReference(0, &object);
    derived.ReplaceReference(0, &modApp);
    node.ReplaceReference(0, &derived);
    EXPECT_EQ(&node, internals.FindDependentNode(&object));
    EXPECT_EQ(nullptr, internals.FindDependentNode(nullptr));
}

// ---- the forwarding positions ----

// The owners behind the forwarding positions, recording what reaches them.
class Owners : public NeutralStatusServices, public NeutralModeServices, public NeutralMtlEditorServices {
  public:
    Owners()
    {
        InstallStatusServices(this);
        InstallModeServices(this);
        InstallMtlEditorServices(this);
    }
    ~Owners() override
    {
        InstallStatusServices(nullptr);
        InstallModeServices(nullptr);
        InstallMtlEditorServices(nullptr);
    }
    HWND StatusGetWindow() override { return window; }
    void StatusSetListenerWindow(HWND listener) override { Note("listener", int(listener != nullptr)); }
    HWND StatusGetPromptWindow() override { return prompt; }
    int MainToolbarGetRenderType() override { return renderType; }
    void MainToolbarSetRenderType(int type) override { Note("render type", renderType = type); }
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        Note("flyout " + std::to_string(command), entry);
        return TRUE;
    }
    void XformSetCenterTypeByIndex(int index) override { Note("centre", center = index); }
    int XformGetCenterType() override { return center; }
    void XformSetRefCoordSys(int index) override { Note("coordinate system", index); }
    int MtlEditorGetActiveSlot() override { return slot; }
    void MtlEditorSetActiveSlot(int index) override { Note("slot", slot = index); }
    ReferenceTarget* GetMtlEditor() override { return editor; }
    void MtlEditorSuspend() override { Note("suspend", 0); }
    void MtlEditorResume() override { Note("resume", 0); }

    void Note(const std::string& what, int value) { log += what + " " + std::to_string(value) + "; "; }

    HWND window = reinterpret_cast<HWND>(0x5150);
    HWND prompt = reinterpret_cast<HWND>(0x5160);
    int renderType = 0;
    int center = 0;
    int slot = 0;
    ReferenceTarget* editor = reinterpret_cast<ReferenceTarget*>(0x7710);
    std::string log;
};

struct ForwardCase {
    const char* what;
    int (*call)(IAppInternal&);
    int answer;
    const char* log;
};

// Each position reaches its owner once and answers what the owner holds
// afterwards.
TEST(AppInternals, ForwardingPositionsReachTheirOwners)
{
    Owners owners;
    const ForwardCase cases[] = {
        {"status window", [](IAppInternal& i) { return int(i.GetStatusPanelHwnd() != nullptr); }, 1, ""},
        {"prompt window", [](IAppInternal& i) { return int(i.GetStatusPanelWindow() == HWND(0x5160)); }, 1, ""},
        {"listener",
         [](IAppInternal& i) {
             i.SetListenerWindow(HWND(0x5170));
             i.SetListenerWindow(nullptr);
             return 0;
         },
         0, "listener 1; listener 0; "},
        {"render type", [](IAppInternal& i) { return i.SetRenderType(4); }, 4, "render type 4; "},
        {"centre", [](IAppInternal& i) { return i.SetCenterType(2); }, 2, "flyout 50009 2; centre 2; "},
        {"coordinate system",
         [](IAppInternal& i) {
             i.SetRefCoordSys(3);
             return 0;
         },
         0, "coordinate system 3; "},
        {"material slot",
         [](IAppInternal& i) {
             i.SetMtlEditorActiveSlot(5);
             return i.GetMtlEditorActiveSlot();
         },
         5, "slot 5; "},
        {"slots held",
         [](IAppInternal& i) { return int(i.HoldMtlEditorSlot() == reinterpret_cast<ReferenceTarget*>(0x7710)); }, 1,
         "suspend 0; "},
        {"slots released",
         [](IAppInternal& i) {
             i.ReleaseMtlEditorSlot();
             return 0;
         },
         0, "resume 0; "},
    };
    for (const ForwardCase& c : cases) {
        owners.log.clear();
        EXPECT_EQ(c.answer, c.call(GetApplicationInternals())) << c.what;
        EXPECT_EQ(c.log, owners.log) << c.what;
    }
    IAppInternal& internals = GetApplicationInternals();
    EXPECT_EQ(FALSE, internals.IsRenderBusy());
    internals.EnterRenderBusy();
    EXPECT_EQ(TRUE, internals.IsRenderBusy());
    internals.LeaveRenderBusy();
    EXPECT_EQ(FALSE, internals.IsRenderBusy());
}

// ---- render regions and xref objects ----

// The caller's records reach the region computation whole (pointer-sized
// on every build): a region from the view's fractions, a blow-up of a
// given rectangle; without a record nothing is computed.
TEST(AppInternals, RenderRegionsAreComputedInTheCallersRecords)
{
    IAppInternal& internals = GetApplicationInternals();
    Viewport vp;
    const float fractions[4] = {0.25f, 0.5f, 0.75f, 1.0f}; // top, left, bottom, right
    std::copy(fractions, fractions + 4, vp.renderRegion);
    RendParams rend;
    rend.width = 640;
    rend.height = 480;
    rend.rendType = RENDTYPE_REGION;
    FrameRendParams frame;
    EXPECT_EQ(1, internals.ComputeRenderRegion(&frame, &rend, ViewExpOfViewport(&vp), nullptr));
    EXPECT_EQ(320, frame.regxmin);
    EXPECT_EQ(120, frame.regymin);
    ReleaseViewExpOfViewport(&vp);

    rend.rendType = RENDTYPE_BLOWUP;
    RECT rect{100, 50, 420, 290};
    FrameRendParams blowup;
    EXPECT_EQ(1, internals.ComputeRenderRegionEx(&blowup, &rend, nullptr, &rect, FALSE));
    EXPECT_FLOAT_EQ(2.0f, blowup.blowupFactorX);
    EXPECT_FLOAT_EQ(260.0f, blowup.blowupCenterX);
    EXPECT_FLOAT_EQ(170.0f, blowup.blowupCenterY);

    EXPECT_EQ(0, internals.ComputeRenderRegion(nullptr, &rend, nullptr, &rect));
    EXPECT_EQ(0, internals.ComputeRenderRegionEx(&blowup, nullptr, nullptr, &rect, FALSE));
}

// Makes one node per call for the file and tree it is given.
class XRefMaker : public NeutralFileServices {
  public:
    XRefMaker() { InstallFileServices(this); }
    ~XRefMaker() override { InstallFileServices(nullptr); }
    void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy) override
    {
        seen = std::string(file) + (node == top ? " top" : " other") + (proxy ? " proxy" : "");
        made.Append(1, &result);
    }

    INode* top = reinterpret_cast<INode*>(0x4400);
    INode* result = reinterpret_cast<INode*>(0x4410);
    std::string seen;
};

// The words are the file, the tree's top and the proxy flag; what the tree
// made comes after what the caller's table held.
TEST(AppInternals, XRefObjectsMadeFromATreeFollowTheCallersNodes)
{
    XRefMaker maker;
    INodeTab nodes;
    INode* held = reinterpret_cast<INode*>(0x4420);
    nodes.Append(1, &held);
    const char* file = "parts.lum";
    GetApplicationInternals().MakeXRefObjects(reinterpret_cast<INT_PTR>(file), reinterpret_cast<INT_PTR>(maker.top),
                                              nodes, 1);
    EXPECT_EQ("parts.lum top proxy", maker.seen);
    ASSERT_EQ(2, nodes.Count());
    EXPECT_EQ(held, nodes[0]);
    EXPECT_EQ(maker.result, nodes[1]);
}

// ---- the scripting help ----

// Topic 0 shows the scripting reference (topic 1); others show themselves.
TEST(AppInternals, ScriptHelpShowsTheTopicAndTheReferenceForNone)
{
    HelpSys* help = getHelpSys();
    ASSERT_NE(nullptr, help);
    help->clearRecordedCalls();
    IAppInternal& internals = GetApplicationInternals();
    EXPECT_EQ(1, internals.ShowScriptHelp(0));
    EXPECT_EQ(1, internals.ShowScriptHelp(2));
    const std::vector<HelpCall> calls = help->getRecordedCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(HELP_TYPE_SCRIPT, calls[0].type);
    EXPECT_EQ(1u, calls[0].data);
    EXPECT_EQ(2u, calls[1].data);
    help->clearRecordedCalls();
}

// ---- default lights ----

// Two omni lights without a view; one directional light at the viewer of a
// view that asks for one; a table too small for two gets nothing.
TEST(AppInternals, DefaultLightsFillTheRenderersRecords)
{
    IAppInternal& internals = GetApplicationInternals();
    DefaultLight lights[2];
    EXPECT_EQ(2, internals.GetDefaultLights(lights, 2, 0, nullptr, FALSE));
    EXPECT_EQ(OMNI_LIGHT, lights[0].ls.type);
    EXPECT_EQ(OMNI_LIGHT, lights[1].ls.type);
    EXPECT_FALSE(lights[0].tm.GetTrans() == lights[1].tm.GetTrans());

    Viewport vp;
    vp.oneDefaultLight = 1;
    vp.viewToWorld.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(1, internals.GetDefaultLights(lights, 2, 0, ViewExpOfViewport(&vp), FALSE));
    EXPECT_EQ(DIRECT_LIGHT, lights[0].ls.type);
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), lights[0].tm.GetTrans());
    ReleaseViewExpOfViewport(&vp);

    DefaultLight one[1];
    one[0].ls.intens = 0.25f;
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    EXPECT_EQ(0, internals.GetDefaultLights(one, 1, 0, nullptr, FALSE));
    SetAssertHook(previous);
    EXPECT_EQ(0.25f, one[0].ls.intens);
}

// ---- the scale mode, playback and the saved track views ----

class UIOwners : public NeutralStatusServices, public NeutralModeServices, public NeutralAnimationServices {
  public:
    UIOwners()
    {
        InstallStatusServices(this);
        InstallModeServices(this);
        InstallAnimationServices(this);
    }
    ~UIOwners() override
    {
        InstallStatusServices(nullptr);
        InstallModeServices(nullptr);
        InstallAnimationServices(nullptr);
    }
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        Note("flyout " + std::to_string(command), entry);
        return TRUE;
    }
    void ModeStackSetStd(int mode) override { Note("mode", mode); }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStartAnimPlayback(int mode) override { Note("play", mode); }
    int GetPlayModeIndex() override { return playIndex; }
    void SetPendingPlayModeIndex(int index) override { Note("pending", index); }
    void SetPlayModeIndex(int index) override { Note("flyout", playIndex = index); }
    void ApplyPendingPlayModeIndex() override { Note("restore", 0); }
    int GetNumSavedTrackViews() override { return 2; }
    void ClearAllTrackLists() override { Note("clear lists", 0); }
    void RebuildAllTrackLists() override { Note("rebuild lists", 0); }
    void DestroyAllTrackViewWindows() override { Note("destroy windows", 0); }

    void Note(const std::string& what, int value) { log += what + " " + std::to_string(value) + "; "; }

    BOOL playing = FALSE;
    int playIndex = 0;
    std::string log;
};

// Scale modes 3-5 pick their flyout entry and command mode, others nothing;
// a playback in another mode gives the flyout back its entry; closing every
// track view clears the lists before the windows go.
TEST(AppInternals, ScaleModesPlaybackAndTrackViewsReachTheirOwners)
{
    UIOwners owners;
    const ForwardCase cases[] = {
        {"scale 3", [](IAppInternal& i) { return i.SetScaleMode(3); }, 1, "flyout 50003 1; mode 3; "},
        {"scale 4", [](IAppInternal& i) { return i.SetScaleMode(4); }, 1, "flyout 50003 0; mode 4; "},
        {"scale 5", [](IAppInternal& i) { return i.SetScaleMode(5); }, 1, "flyout 50003 2; mode 5; "},
        {"scale 1", [](IAppInternal& i) { return i.SetScaleMode(1); }, 0, ""},
        {"scale 6", [](IAppInternal& i) { return i.SetScaleMode(6); }, 0, ""},
        {"play",
         [](IAppInternal& i) {
             i.PlayWithMode(2);
             return 0;
         },
         0, "pending 0; flyout 2; play 2; restore 0; "},
        {"close views", [](IAppInternal& i) { return i.CloseAllTrackViews(); }, 0,
         "clear lists 0; destroy windows 0; "},
        {"saved views", [](IAppInternal& i) { return i.GetSavedTrackViewCount(); }, 2, ""},
    };
    for (const ForwardCase& c : cases) {
        owners.log.clear();
        owners.playIndex = 0;
        EXPECT_EQ(c.answer, c.call(GetApplicationInternals())) << c.what;
        EXPECT_EQ(c.log, owners.log) << c.what;
    }
    owners.log.clear();
    owners.playing = TRUE;
    GetApplicationInternals().PlayWithMode(1);
    EXPECT_EQ("", owners.log);
}

} // namespace
} // namespace aiinternals
