// The radiosity panel over a scene whose class directory offers two
// radiosity classes: choices through the drop-down as undoable steps, the
// plug-in's own pages kept or remade, the window's fixed width and kept
// place; and the two published interfaces with their refusals and the
// exposure-control callbacks.
#include "HelpTopic.h"

#include <render/PluginSelectorPanel.h>
#include <render/RenderDialog.h>
#include <render/RenderEnvironment.h>
#include <render/RenderServicesImpl.h>
#include <render/ScenePluginInterfaces.h>
#include <render/testing/EnvironmentFakes.h>

#include <scene/Scene.h>
#include <services/RenderServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the radiosity panel through the window messages a user's choice would cause, then
// compares the scene's RenderEnvironment, the window's controls and the counts of plug-in pages
// made and freed. The fixture sets up a current scene and a class directory with two radiosity
// classes of the test's own, and keeps the latest undo step in m_step so that a test can undo and
// redo it. The current scene, the directory, the step sink and the page counts are global, so the
// fixture sets them before each test. Further tests call the published interfaces, by id and by
// script, and the exposure-control callbacks directly.
constexpr int kClassesBox = 1000;
constexpr int kActiveBox = 1002;
constexpr int kPluginPage = 2002;
constexpr int kPluginPageLabel = 2003;

struct PageCounts {
    int made = 0;
    int freed = 0;
};
// Shared by the pages of both classes; the fixture's constructor zeroes it, so the counts are
// those of one test.
PageCounts g_pages;

INT_PTR CALLBACK PluginPageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// A plug-in page that counts itself. The constructor adds the rollup page and raises made;
// DeleteThis removes the page and raises freed, so equal counts mean that no page is left. The
// private destructor keeps outside code from deleting the object without removing its page.
class CountedPage final : public RendParamDlg {
  public:
    explicit CountedPage(IRendParams* ip) : m_ip(ip)
    {
        m_page = ip->AddRollupPage(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kPluginPage), PluginPageProc, "Params");
        ++g_pages.made;
    }
    void AcceptParams() override {}
    void DeleteThis() override
    {
        m_ip->DeleteRollupPage(m_page);
        ++g_pages.freed;
        delete this;
    }

  private:
    ~CountedPage() = default;
    IRendParams* m_ip;
    HWND m_page;
};

// Id is the second half of the Class_ID and also picks the name, so <1> and <2> are two distinct
// classes with the same behaviour.
template <ULONG Id> class PagedRadiosity : public RadiosityEffect {
  public:
    static const char* Name() { return Id == 1 ? "Radiosity A" : "Radiosity B"; }
    Class_ID ClassID() override { return Class_ID(0x7E571170, Id); }
    void GetClassName(CStr& name) override { name = CStr(Name()); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RendParamDlg* CreateParamDialog(IRendParams* ip) override { return new CountedPage(ip); }
};
using RadiosityA = PagedRadiosity<1>;
using RadiosityB = PagedRadiosity<2>;

template <class T> class PublicDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The cast comes before the loss of type: whoever receives the void pointer has to cast it
    // back to exactly ReferenceTarget.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return T::Name(); }
    SClass_ID SuperClassID() override { return RADIOSITY_CLASS_ID; }
    // ClassID is a virtual member and not a static one, so a temporary object is made just to ask
    // for it.
    Class_ID ClassID() override { return T().ClassID(); }
    const char* Category() override { return ""; }
};

// Receives undo steps from theHold, with the NamedStep itself passed as context. It owns one step
// at a time: a new one deletes the one before, so a pointer taken from step is good only until the
// next step arrives. A null name is stored as an empty string.
struct NamedStep {
    HoldStep* step = nullptr;
    std::string name;
    static void Take(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<NamedStep*>(context);
        delete self->step;
        self->step = step;
        self->name = name ? name : "";
    }
};

class RadiosityPanelTest : public ::testing::Test {
  protected:
    RadiosityPanelTest()
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        InstallRenderSubsystem();
        SetCurrentScene(&m_scene);
        m_environment = new RenderEnvironment();
        m_scene.ReplaceReference(SCENE_REF_RENDER_ENVIRONMENT, m_environment);
        m_dir.AddBuiltinClasses();
        m_dir.ClassDir().AddClass(&m_descA, BUILTIN_DLL_INDEX, 0);
        m_dir.ClassDir().AddClass(&m_descB, BUILTIN_DLL_INDEX, 0);
        RegisterDllDirWithCore(&m_dir);
        theHold.SetStepSink(&NamedStep::Take, &m_step);
        g_pages = PageCounts();
    }
    // The panel is closed first, while the scene, the directory and the render subsystem it works
    // with are still there. The sink is taken away before the last step is deleted, so that no
    // later step is delivered to m_step, which is about to be destroyed.
    ~RadiosityPanelTest() override
    {
        CloseRadiosityPanel();
        theHold.SetStepSink(nullptr, nullptr);
        delete m_step.step;
        m_scene.DeleteReference(SCENE_REF_RENDER_ENVIRONMENT);
        SetCurrentScene(nullptr);
        RegisterDllDirWithCore(nullptr);
        ShutdownRenderSubsystem();
    }

    static HWND Page() { return GetRadiosityPanel().Page(); }
    static void Choose(int line)
    {
        HWND box = GetDlgItem(Page(), kClassesBox);
        SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(kClassesBox, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    static int ChosenLine() { return static_cast<int>(SendDlgItemMessageA(Page(), kClassesBox, CB_GETCURSEL, 0, 0)); }
    // The plug-in's own pages in the window's rollup.
    static int PluginPages()
    {
        IRollupWindow* rollup = GetIRollup(GetDlgItem(GetRadiosityPanel().Window(), 1428));
        int count = 0;
        // A panel counts when it contains the label control of the plug-in's page template, which
        // tells it from the window's other panels.
        for (int i = 0; rollup && i < rollup->GetNumPanels(); ++i)
            count += GetDlgItem(rollup->GetPanelDlg(i), kPluginPageLabel) != nullptr;
        if (rollup)
            ReleaseIRollup(rollup);
        return count;
    }
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        HWND box = GetDlgItem(Page(), kClassesBox);
        for (int i = 0; i < SendMessageA(box, CB_GETCOUNT, 0, 0); ++i) {
            // CB_GETLBTEXT is given no buffer size, so a line must fit in 127 characters and the
            // closing zero.
            char text[128] = {};
            SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.emplace_back(text);
        }
        return lines;
    }

    Scene m_scene;
    RenderEnvironment* m_environment = nullptr;
    DllDir m_dir;
    PublicDesc<RadiosityA> m_descA;
    PublicDesc<RadiosityB> m_descB;
    NamedStep m_step;
};

TEST_F(RadiosityPanelTest, AChoiceIsOneUndoableStepAndTheSameObjectKeepsItsPages)
{
    ShowPluginPanel(nullptr);
    ASSERT_TRUE(GetRadiosityPanel().Window() != nullptr);
    ASSERT_TRUE(Page() != nullptr);
    EXPECT_EQ((std::vector<std::string>{"<no radiosity plug-in>", "Radiosity A", "Radiosity B"}), Lines());
    EXPECT_EQ(0, ChosenLine());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), kActiveBox)));

    Choose(1);
    RadiosityEffect* first = m_environment->GetRadiosity();
    ASSERT_TRUE(first != nullptr);
    EXPECT_EQ(RadiosityA().ClassID(), first->ClassID());
    EXPECT_EQ("Choose Radiosity Plug-in", m_step.name);
    EXPECT_EQ(1, PluginPages());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), kActiveBox)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(Page(), kActiveBox));

    Choose(1);
    EXPECT_EQ(first, m_environment->GetRadiosity()) << "the current class keeps its object";
    EXPECT_EQ(1, g_pages.made) << "and its pages";

    Choose(2);
    EXPECT_EQ(RadiosityB().ClassID(), m_environment->GetRadiosity()->ClassID());
    // Going from A to B makes one page and frees one: made rises from 1 to 2, freed from 0 to 1.
    EXPECT_EQ(2, g_pages.made);
    EXPECT_EQ(1, g_pages.freed);
    EXPECT_EQ(1, PluginPages());

    SendMessageA(GetDlgItem(Page(), kActiveBox), BM_CLICK, 0, 0);
    EXPECT_TRUE(m_environment->GetRadiosity()->TestAFlag(kEffectDisabledFlag)) << "the box switches it off";
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(Page(), kActiveBox));

    Choose(0);
    EXPECT_EQ(nullptr, m_environment->GetRadiosity());
    EXPECT_EQ(0, PluginPages());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), kActiveBox)));
    ASSERT_TRUE(m_step.step != nullptr);
    EXPECT_EQ("Choose Radiosity Plug-in", m_step.name);
    // m_step holds only the latest step, the choice of no plug-in, so undoing it leads back to B
    // and not to A. The checks after it show that the open panel follows undo and redo without
    // being shown again.
    m_step.step->Undo();
    ASSERT_TRUE(m_environment->GetRadiosity() != nullptr);
    EXPECT_EQ(RadiosityB().ClassID(), m_environment->GetRadiosity()->ClassID()) << "the undone none brings B back";
    EXPECT_EQ(2, ChosenLine());
    EXPECT_EQ(1, PluginPages());
    m_step.step->Redo();
    EXPECT_EQ(nullptr, m_environment->GetRadiosity());
    EXPECT_EQ(0, ChosenLine());

    CloseRadiosityPanel();
    EXPECT_EQ(g_pages.made, g_pages.freed) << "closing frees the pages";
}

TEST_F(RadiosityPanelTest, TheWindowOnlyChangesHeightKeepsItsPlaceAndNeedsAClassOrAPlugin)
{
    ShowPluginPanel(nullptr);
    HWND window = GetRadiosityPanel().Window();
    ASSERT_TRUE(window != nullptr);
    EXPECT_EQ(13001, HelpTopicAsked(window));
    RECT before{};
    GetWindowRect(window, &before);
    // Asks for 120 pixels more width and 50 more height at position 40, 30; the checks expect the
    // extra height to stay and the extra width to be dropped.
    SetWindowPos(window, nullptr, 40, 30, before.right - before.left + 120, before.bottom - before.top + 50,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetWindowRect(window, &after);
    EXPECT_EQ(before.right - before.left, after.right - after.left) << "the width snaps back";
    EXPECT_EQ(before.bottom - before.top + 50, after.bottom - after.top);

    ShowPluginPanel(nullptr);
    EXPECT_EQ(window, GetRadiosityPanel().Window()) << "one window";
    GetRadiosityPanel().Close();
    EXPECT_EQ(nullptr, GetRadiosityPanel().Window());
    ConfigManager* ini = getCfgMgr();
    ASSERT_TRUE(ini != nullptr);
    ini->setSection("RadiosityDialogPosition");
    int values[4] = {};
    int count = 0;
    // The four numbers are left, top, width and height, in that order, as they were when the
    // window closed.
    ASSERT_TRUE(ini->getIntArray("Dimension", values, &count, 4));
    EXPECT_EQ(40, values[0]);
    EXPECT_EQ(30, values[1]);
    EXPECT_EQ(after.right - after.left, values[2]);
    EXPECT_EQ(after.bottom - after.top, values[3]);

    ShowPluginPanel(nullptr);
    ASSERT_TRUE(GetRadiosityPanel().Window() != nullptr);
    RECT again{};
    GetWindowRect(GetRadiosityPanel().Window(), &again);
    EXPECT_EQ(after.left, again.left);
    EXPECT_EQ(after.top, again.top);
    EXPECT_EQ(after.bottom - after.top, again.bottom - again.top);
    CloseRadiosityPanel();

    DllDir empty;
    RegisterDllDirWithCore(&empty);
    ShowPluginPanel(nullptr);
    EXPECT_EQ(nullptr, GetRadiosityPanel().Window()) << "no class and no plug-in: nothing to show";
    m_environment->SetRadiosity(new RadiosityA);
    ShowPluginPanel(nullptr);
    EXPECT_TRUE(GetRadiosityPanel().Window() != nullptr) << "the scene's plug-in shows without its class";
    CloseRadiosityPanel();
    // The local directory ends with this test, so the core has to point at the fixture's own again
    // before that.
    RegisterDllDirWithCore(&m_dir);
}

TEST_F(RadiosityPanelTest, ThePublishedInterfacesTakeOnlyTheirSuperClassOrNone)
{
    auto* radiosity = new RadiosityA;
    // Offered only to SceneRadiosity, which must refuse it, so no reference should take hold of
    // this stack object.
    rendertest::FakeExposure exposure;
    struct Case {
        const char* interfaceName;
        ReferenceTarget* value;
        bool accepted;
    };
    // The radiosity goes with the environment's last reference, so it is
    // offered elsewhere before it is replaced.
    const Case cases[] = {
        {"SceneRadiosity", radiosity, true},        {"SceneRadiosity", &exposure, false},
        {"SceneExposureControl", radiosity, false}, {"SceneExposureControl", nullptr, true},
        {"SceneRadiosity", nullptr, true},
    };
    // Function 4 sets the value and function 3 reads it back. The order of the cases matters,
    // since each one starts from what the earlier ones left set.
    for (const Case& c : cases) {
        FPInterface* published = FindCOREInterfaceByName(c.interfaceName);
        ASSERT_TRUE(published != nullptr) << c.interfaceName;
        FPParams params;
        FPValue value;
        value.Load(TYPE_REFTARG, c.value);
        params.Add(value);
        FPValue result;
        bool refused = false;
        try {
            // Invoke reports a refusal as a KivException. It is caught here so that the checks
            // below can still look at the value left behind.
            published->Invoke(4, 0, result, &params);
        } catch (const KivException& e) {
            refused = true;
            EXPECT_STREQ(std::string(c.interfaceName) == "SceneRadiosity"
                             ? "The radiosity must be a radiosity plug-in or undefined."
                             : "The exposure control must be an exposure control plug-in or undefined.",
                         e.message.data());
        }
        EXPECT_EQ(!c.accepted, refused) << c.interfaceName;
        published->Invoke(3, 0, result, nullptr);
        // After a refusal the getter still gives the earlier value: the radiosity in the second
        // case and null in the third. Neither equals what was offered, so the comparison is false,
        // just like accepted.
        EXPECT_EQ(c.accepted, result.r == c.value) << c.interfaceName;
        // The dispatch itself ignores the wrong super class.
        EXPECT_EQ(FPS_OK, published->DispatchFunction(4, 0, result, &params));
        published->Invoke(3, 0, result, nullptr);
        EXPECT_EQ(c.accepted, result.r == c.value) << c.interfaceName;
    }
    for (const char* name : {"SceneRadiosity", "SceneExposureControl"}) {
        FPValue result;
        for (FunctionID id : {5, -1})
            EXPECT_EQ(FPS_NO_SUCH_FUNCTION, FindCOREInterfaceByName(name)->DispatchFunction(id, 0, result, nullptr));
    }

    // Scripts open, minimise and close the window.
    char out[256] = {};
    EXPECT_EQ(0, QuentaTestRun("SceneRadiosity.showPanel()", out, sizeof out)) << out;
    ASSERT_TRUE(GetRadiosityPanel().Window() != nullptr);
    EXPECT_EQ(0, QuentaTestRun("SceneRadiosity.minimizePanel()", out, sizeof out)) << out;
    EXPECT_TRUE(IsIconic(GetRadiosityPanel().Window()));
    EXPECT_EQ(0, QuentaTestRun("SceneRadiosity.radiosity = undefined", out, sizeof out)) << out;
    EXPECT_EQ(0, QuentaTestRun("assert(SceneRadiosity.radiosity == undefined)", out, sizeof out)) << out;
    EXPECT_EQ(0, QuentaTestRun("SceneRadiosity.closePanel()", out, sizeof out)) << out;
    EXPECT_EQ(nullptr, GetRadiosityPanel().Window());
}

// Records the calls: which callback, with what.
struct ExposureCall {
    int who;
    ExposureControl* now;
    ExposureControl* before;
};
std::vector<ExposureCall> g_exposureCalls;

// A param that is not null tells the callback to unregister itself while the notification is still
// running, so the caller's walk through its list has to cope with an entry that disappears. The
// same function and param as at registration are needed to find the entry.
void FirstCallback(ExposureControl* now, ExposureControl* before, void* param)
{
    g_exposureCalls.push_back({1, now, before});
    if (param)
        UnRegisterExposureControlCallback(&FirstCallback, param);
}

void SecondCallback(ExposureControl* now, ExposureControl* before, void*)
{
    g_exposureCalls.push_back({2, now, before});
}

TEST_F(RadiosityPanelTest, ExposureCallbacksAreKeptOnceAndOneThatLeavesIsNotCalledAgain)
{
    // Only the address is used, as a param that is not null; the number is not read.
    int leaves = 0;
    g_exposureCalls.clear();
    RegisterExposureControlCallback(&FirstCallback, &leaves);
    RegisterExposureControlCallback(&FirstCallback, &leaves);
    RegisterExposureControlCallback(&SecondCallback, nullptr);
    RegisterExposureControlCallback(nullptr, nullptr);
    auto* exposure = new rendertest::FakeExposure;
    SetSceneExposureControl(exposure);
    // Four registrations lead to two calls: the repeated pair of function and param counts once,
    // and the null function is not kept.
    ASSERT_EQ(2u, g_exposureCalls.size());
    EXPECT_EQ(2, g_exposureCalls[0].who) << "the last registered first";
    EXPECT_EQ(1, g_exposureCalls[1].who);
    EXPECT_EQ(exposure, g_exposureCalls[1].now);
    EXPECT_EQ(nullptr, g_exposureCalls[1].before);
    EXPECT_EQ(exposure, GetSceneExposureControl());

    g_exposureCalls.clear();
    SetSceneExposureControl(nullptr);
    ASSERT_EQ(1u, g_exposureCalls.size()) << "the callback that unregistered itself is gone";
    EXPECT_EQ(2, g_exposureCalls[0].who);
    // Only the address is compared, because the scene has already let go of the object.
    EXPECT_EQ(exposure, g_exposureCalls[0].before);
    UnRegisterExposureControlCallback(&SecondCallback, nullptr);
    g_exposureCalls.clear();
    SetSceneExposureControl(nullptr);
    EXPECT_TRUE(g_exposureCalls.empty());
}

} // namespace
