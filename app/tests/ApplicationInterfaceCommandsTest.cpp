// The application interface's multi-purpose command position, its save
// callback lists, and the scene-wide positions that hand a call on to the
// command modes, the viewports and the material editor.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/InterfaceSaveCallbacks.h>
#include <app/MainCommandIndexes.h>

#include <render/RenderCommands.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/RecordingSelectServices.h>
#include <services/testing/FixedTimeModeServices.h>

#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/services/Render.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>
#include <tessal/Box3.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aicommands {
namespace {

std::vector<std::string>& Runs()
{
    static std::vector<std::string> s_runs;
    return s_runs;
}

// A plug-in's callback: the list calls its first operation.
class NamedSaveCallback {
  public:
    explicit NamedSaveCallback(const char* name) : m_name(name) {}
    virtual void Run() { Runs().push_back(m_name); }

  private:
    std::string m_name;
};

class CleanLists {
  public:
    CleanLists()
    {
        ClearInterfaceSaveCallbacks();
        Runs().clear();
    }
    ~CleanLists() { ClearInterfaceSaveCallbacks(); }
};

// Each registration runs once per save; removing takes the first entry
// only; removing what was never registered does nothing.
TEST(AppCommands, SaveCallbacksRunInRegistrationOrderOncePerRegistration)
{
    CleanLists clean;
    Interface& ip = GetApplicationInterface();
    NamedSaveCallback a("a"), b("b"), stranger("stranger");
    const struct {
        int code;
        void* callback;
    } registrations[] = {{1001, &a}, {1001, &b}, {1001, &a}, {1003, &b}, {1002, &a}, {1004, &stranger}};
    for (const auto& r : registrations)
        EXPECT_EQ(0, ip.ExecuteInterfaceCommand(r.code, r.callback, nullptr, nullptr, 0, 0, 0));
    CallInterfaceSaveCallbacks(true);
    CallInterfaceSaveCallbacks(false);
    EXPECT_EQ((std::vector<std::string>{"b", "b", "a"}), Runs());
}

// The held pointer comes back through the word it is asked into; no word,
// nothing stored; an unknown code does nothing.
TEST(AppCommands, TheHeldPointerComesBackThroughTheGivenWord)
{
    Interface& ip = GetApplicationInterface();
    int target = 0;
    void* word = nullptr;
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(0x11001, &target, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(0x11002, &word, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(&target, word);
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(0x11002, nullptr, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(12345, &word, nullptr, nullptr, 1, 2, 3));
    ip.ExecuteInterfaceCommand(0x11001, nullptr, nullptr, nullptr, 0, 0, 0);
}

// ---- a material's stamp image and a map rendered into a bitmap ----

// The editor's map render paints its bitmap one colour and notes the size
// and w it got; its stamp image notes what it was handed.
class MapRenderingEditor : public NeutralMtlEditorServices, public FixedTimeModeServices {
  public:
    MapRenderingEditor() : FixedTimeModeServices(160)
    {
        InstallMtlEditorServices(this);
        InstallModeServices(this);
    }
    ~MapRenderingEditor() override
    {
        InstallMtlEditorServices(nullptr);
        InstallModeServices(nullptr);
    }
    BOOL RenderTexmapToBitmap(HWND, Texmap*, Bitmap* bitmap, float scale, BOOL filter, BOOL display, TimeValue t,
                              const char*, float w, BOOL) override
    {
        log.push_back("map " + std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()) + " scale " +
                      std::to_string(int(scale)) + " filter " + std::to_string(filter) + " display " +
                      std::to_string(display) + " t " + std::to_string(t) + " w " + std::to_string(int(w)));
        const BMM_Color_64 colour{0x1010, 0x2020, 0x3030, 0xFFFF};
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                bitmap->PutPixels(x, y, 1, &colour);
        return TRUE;
    }
    int MtlEditorStampImage(MtlBase*, TimeValue t, void* a, void* b, RendProgressCallback* progress) override
    {
        log.push_back("stamp t " + std::to_string(t) + (a && b && progress ? " with values" : " missing"));
        return 5;
    }

    std::vector<std::string> log;
};

Bitmap* NewBitmap(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    return TheManager->Create(&info);
}

// Code 4 renders at the size asked (the target's own when 0) and copies
// into the target; without a map or a target nothing renders.  Code 3
// stamps unless a render is busy or the second value is missing.
TEST(AppCommands, AMapRendersIntoTheTargetAndAStampWaitsForRendering)
{
    MapRenderingEditor editor;
    Interface& ip = GetApplicationInterface();
    Bitmap* target = NewBitmap(8, 4);
    ASSERT_NE(nullptr, target);
    int map = 0, filter = 0;
    Texmap* texmap = reinterpret_cast<Texmap*>(&map);
    EXPECT_EQ(1, ip.ExecuteInterfaceCommand(4, texmap, nullptr, target, 7, 0, 0));
    EXPECT_EQ(1, ip.ExecuteInterfaceCommand(4, texmap, &filter, target, 0, 2, 2));
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(4, texmap, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(4, nullptr, nullptr, target, 0, 0, 0));
    BMM_Color_64 corner{};
    ASSERT_TRUE(target->GetPixels(7, 3, 1, &corner));
    EXPECT_EQ(0x2020, corner.g);
    target->DeleteThis();

    int a = 0, b = 0;
    EXPECT_EQ(5, ip.ExecuteInterfaceCommand(3, texmap, &a, &b, 0, 0, 0));
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(3, texmap, &a, nullptr, 0, 0, 0));
    EnterRenderBusy();
    EXPECT_EQ(0, ip.ExecuteInterfaceCommand(3, texmap, &a, &b, 0, 0, 0));
    LeaveRenderBusy();
    EXPECT_EQ((std::vector<std::string>{"map 8x4 scale 100 filter 0 display 0 t 160 w 7",
                                        "map 2x2 scale 100 filter 1 display 0 t 160 w 0", "stamp t 160 with values"}),
              editor.log);
}

// ---- the owners the positions hand on to ----

class SceneWideOwners : public NeutralModeServices, public NeutralViewportServices, public NeutralMtlEditorServices {
  public:
    SceneWideOwners()
    {
        InstallModeServices(this);
        InstallViewportServices(this);
        InstallMtlEditorServices(this);
    }
    ~SceneWideOwners() override
    {
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
        InstallMtlEditorServices(nullptr);
    }
    void CmdToggleSingleView() override { log.push_back("toggle single view"); }
    TimeValue CmdGetAnimStart() override { return 10; }
    TimeValue CmdGetAnimEnd() override { return 90; }
    void CmdZoomExtents(BOOL allViews, BOOL skipPerspective) override
    {
        log.push_back("zoom extents " + std::to_string(allViews) + " " + std::to_string(skipPerspective));
    }
    void CmdZoomToBounds(BOOL allViews, const Box3& box) override
    {
        log.push_back("zoom to bounds " + std::to_string(allViews) + " " + std::to_string(box.pmax.x));
    }
    BOOL SnapGetSettings(SnapInfo*) override
    {
        log.push_back("snap settings");
        return TRUE;
    }
    void SetViewportBackgroundColor(COLORREF colour) override
    {
        log.push_back("background " + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) +
                      "," + std::to_string(GetBValue(colour)));
    }
    void ZirodShowMapInViewport(MtlBase*, MtlBase*, int sub) override
    {
        log.push_back("show map " + std::to_string(sub));
    }
    void ZirodHideMapInViewport(MtlBase*, MtlBase*, int sub) override
    {
        log.push_back("hide map " + std::to_string(sub));
    }
    int CountMtlSceneUsers(MtlBase*) override { return 3; }
    void ZirodNameDefaultMap(MtlBase*) override { log.push_back("name map"); }
    void ZirodNameDefaultMtl(MtlBase*) override { log.push_back("name material"); }
    MtlLib* GetMtlLibObject() override { return &library; }

    std::vector<std::string> log;
    MtlLib library;
};

// Without a viewport panel no view is enlarged, so only showing one
// toggles; colours go as bytes, clamped.
TEST(AppSceneWide, PositionsReachTheModesViewportsAndMaterialEditor)
{
    SceneWideOwners owners;
    Interface& ip = GetApplicationInterface();
    EXPECT_FALSE(ip.IsSingleViewShown());
    ip.SetSingleViewShown(FALSE);
    ip.SetSingleViewShown(TRUE);
    Box3 box(Point3(0.0f, 0.0f, 0.0f), Point3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(1, ip.ZoomToBounds(TRUE, box));
    ip.ViewportZoomExtents(FALSE, TRUE);
    EXPECT_TRUE(ip.GetSnapSettings(nullptr));
    ip.SetViewportBGColor(Point3(1.0f, 0.5f, 2.0f));
    ip.ExecuteInterfaceCommand(1, nullptr, nullptr, reinterpret_cast<void*>(INT_PTR(2)), 0, 0, 0);
    ip.ExecuteInterfaceCommand(2, nullptr, nullptr, reinterpret_cast<void*>(INT_PTR(-1)), 0, 0, 0);
    ip.AssignNewNameMap(nullptr);
    ip.AssignNewNameMtl(nullptr);
    const std::vector<std::string> expected = {"toggle single view",
                                               "zoom to bounds 1 5.000000",
                                               "zoom extents 0 1",
                                               "snap settings",
                                               "background 255,128,255",
                                               "show map 2",
                                               "hide map -1",
                                               "name map",
                                               "name material"};
    EXPECT_EQ(expected, owners.log);
    EXPECT_EQ(3, ip.ExecuteInterfaceCommand(8193, nullptr, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(&owners.library, ip.GetCurrentMaterialLibrary());
    EXPECT_EQ(Interval(10, 90), ip.GetAnimRange());
    EXPECT_EQ(nullptr, ip.GetServiceInterface(0x1000)) << "no application object";
    EXPECT_EQ(nullptr, ip.GetServiceInterface(0x3000));
}

// ---- rescaling ----

// A node that notes each rescale, with whether its work bit was clear.
class RescaledNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void RescaleWorldUnits(float factor) override
    {
        factors.push_back(factor);
        bitWasClear.push_back(!TestAFlag(0x10000000));
        SetAFlag(0x10000000);
    }
    std::vector<float> factors;
    std::vector<bool> bitWasClear;
};

// Selected only: each selected node once, its work bit cleared first;
// nothing when nothing is selected.
TEST(AppSceneWide, RescalingTheSelectionScalesEachSelectedNodeFromAClearMark)
{
    RecordingSelectServices select;
    RescaledNode a, b;
    a.SetAFlag(0x10000000);
    Interface& ip = GetApplicationInterface();
    ip.RescaleScene(2.0f, TRUE);
    EXPECT_TRUE(a.factors.empty());
    select.selected = {&a, &b};
    ip.RescaleScene(2.0f, TRUE);
    for (RescaledNode* node : {&a, &b}) {
        EXPECT_EQ(std::vector<float>{2.0f}, node->factors);
        EXPECT_EQ(std::vector<bool>{true}, node->bitWasClear);
    }
}

// ---- main command indexes ----

// Every index that names a command maps back to itself, except the two
// commands no recording names; the indexes that name none are reported.
TEST(MainCommands, EveryIndexMapsToItsCommandAndBack)
{
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    const int reportsBefore = GetAssertCount();
    std::vector<int> noCommand, notBack;
    for (int index = 0; index < kMainCommandIndexCount; ++index) {
        const int command = MainCommandIdFromIndex(index);
        if (command < 0)
            noCommand.push_back(index);
        else if (FindMainCommandIndex(command) != index)
            notBack.push_back(index);
    }
    EXPECT_EQ(-1, MainCommandIdFromIndex(kMainCommandIndexCount));
    SetAssertHook(previous);
    EXPECT_EQ((std::vector<int>{49, 50, 51, 57, 59, 82, 83, 84, 85, 172, 188, 209, 215, 216, 217, 218, 219, 220, 221}),
              noCommand);
    EXPECT_EQ((std::vector<int>{66, 222}), notBack);
    EXPECT_EQ(reportsBefore + 20, GetAssertCount());
    const int pairs[][2] = {{0, 40005},   {18, 300},    {23, 305}, {222, 40631}, {131, 40203},
                            {166, 40015}, {104, 40016}, {48, 279}, {187, 40047}};
    for (const auto& p : pairs)
        EXPECT_EQ(p[1], MainCommandIdFromIndex(p[0])) << p[0];
    const int shared[][2] = {{50018, 131}, {50034, 166}, {50035, 104}, {40631, -1}, {219, -1}, {12345, -1}};
    for (const auto& s : shared)
        EXPECT_EQ(s[1], FindMainCommandIndex(s[0])) << s[0];
}

std::vector<WPARAM>& SentCommands()
{
    static std::vector<WPARAM> s_sent;
    return s_sent;
}

LRESULT CALLBACK RecordMainCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        SentCommands().push_back(wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A main window that records the commands sent to it, with the preview
// settings and the transform axes the direct codes set.
class MainCommandWorld : public NeutralRenderServices, public NeutralModeServices {
  public:
    MainCommandWorld() : m_app(GetModuleHandleA(nullptr), "", SW_HIDE)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordMainCommands;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "AppCommandsRecordingMain";
        RegisterClassA(&windowClass);
        m_app.m_mainWindow = CreateWindowA("AppCommandsRecordingMain", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        SetApplication(&m_app);
        InstallRenderServices(this);
        InstallModeServices(this);
        SentCommands().clear();
    }
    ~MainCommandWorld() override
    {
        InstallRenderServices(nullptr);
        InstallModeServices(nullptr);
        SetApplication(nullptr);
        DestroyWindow(m_app.m_mainWindow);
    }
    void SetPreviewToggle(int on) override { log.push_back("preview " + std::to_string(on)); }
    void SetPreviewShadingLevel(int level) override { log.push_back("shading " + std::to_string(level)); }
    int LockTransformAxes(int lock) override
    {
        log.push_back("lock " + std::to_string(lock));
        return 0;
    }
    int InvalidateTransformAxes() override
    {
        log.push_back("invalidate axes");
        return 0;
    }

    std::vector<std::string> log;

  private:
    Application m_app;
};

// Indexes send their command with notification 1; an index without one
// sends nothing; codes from 10000 set options themselves.
TEST(AppSceneWide, ExecuteMainCommandSendsIndexedCommandsAndSetsItsOwnOptions)
{
    MainCommandWorld world;
    Interface& ip = GetApplicationInterface();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    for (int code : {0, 49, 223, -1, 166, 10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007})
        ip.ExecuteMainCommand(code);
    SetAssertHook(previous);
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(40005, 1), MAKEWPARAM(40015, 1)}), SentCommands());
    const std::vector<std::string> expected = {"preview 0", "preview 1", "shading 0",       "shading 2",
                                               "shading 5", "lock 0",    "invalidate axes", "lock 1"};
    EXPECT_EQ(expected, world.log);
}

} // namespace
} // namespace aicommands
