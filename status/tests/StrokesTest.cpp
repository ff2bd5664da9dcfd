// Strokes: the code a gesture gives, what a recognised stroke does, the set
// and preference files (damaged ones included) and the commands that run a
// handler of their own.
#include <status/Strokes.h>

#include <services/neutral/NeutralAppShellServices.h>

#include <baskel/FileContents.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/services/SceneState.h>
#include <orvane/testing/PipelineNode.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kRecognizeMessage = 1051;

// ---- doubles ----

class ProgramFolder : public NeutralAppShellServices {
  public:
    // The program's folder is `dir` from construction to destruction, which keeps a test's stroke
    // files out of the real one. Use one object at a time: the destructor clears the services
    // whoever installed them.
    explicit ProgramFolder(std::string dir) : m_dir(std::move(dir)) { InstallAppShellServices(this); }
    ~ProgramFolder() override { InstallAppShellServices(nullptr); }
    const char* GetAppDir(int id) override { return id == 18 ? m_dir.c_str() : nullptr; }

  private:
    std::string m_dir;
};

// A node that evaluates to the same object at any time, so a command that asks what kind of object
// a node holds gets the light or camera the test gave it.
class StateNode : public PipelineNode {
  public:
    explicit StateNode(Object* object) : m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }

  private:
    ObjectState m_state;
};

class SwitchLight : public LightObject {
  public:
    SwitchLight(Point3 c, BOOL o) : colour(c), on(o) {}
    void SetRGBColor(TimeValue, Point3 c) override { colour = c; }
    Point3 GetRGBColor(TimeValue) override { return colour; }
    void SetUseLight(int o) override { on = o; }
    BOOL GetUseLight() override { return on; }
    Point3 colour;
    BOOL on;
};

class PlainCamera : public CameraObject {};

// The view a stroke asks for: only its camera is of interest here.
class CameraView : public ViewExp {
  public:
    Point3 GetPointOnCP(const IPoint2&) override { return Point3(); }
    Point3 SnapPoint(const IPoint2&, IPoint2&, Matrix3*, DWORD) override { return Point3(); }
    void SnapCursorPoint(IPoint2&, IPoint2&, Matrix3*, DWORD) override {}
    void GetGridExtent(float&, float&, float&, float&) override {}
    float SnapLength(float len) override { return len; }
    float GetCPDisp(const Point3, const Point3&, const IPoint2&, const IPoint2&, BOOL) override { return 0.0f; }
    GraphicsWindow* getGW() override { return nullptr; }
    int IsWire() override { return 0; }
    Box2& GetRedrawRect() override { return m_box; }
    Point3 MapScreenToView(IPoint2&, float) override { return Point3(); }
    void MapScreenToWorldRay(float, float, Ray&) override {}
    BOOL SetAffineTM(const Matrix3&) override { return TRUE; }
    void GetAffineTM(Matrix3&) override {}
    int GetViewType() override { return 0; }
    BOOL IsPerspView() override { return FALSE; }
    float GetFOV() override { return 1.0f; }
    float GetFocalDist() override { return 1.0f; }
    float GetScreenScaleFactor(const Point3&) override { return 1.0f; }
    float WorldSizeAtPoint(const Point3&) override { return 1.0f; }
    Point3 MapCPToWorld(const Point3& p) override { return p; }
    void GetConstructionTM(Matrix3&) override {}
    void SetGridSize(float) override {}
    float GetGridSize() override { return 1.0f; }
    BOOL IsGridVisible() override { return FALSE; }
    int GetGridType() override { return 0; }
    // The camera is the one thing this view remembers; a test reads it in `camera` after a stroke
    // or a handler has set it.
    INode* GetViewCamera() override { return camera; }
    void SetViewCamera(INode* node) override { camera = node; }
    void ResetView(int) override {}
    INode* GetViewSpot() override { return nullptr; }
    void SetViewSpot(INode*) override {}
    void ClearNodeHits() override {}
    INode* GetCurrentNodeHit() override { return nullptr; }
    INode* GetNodeHit(int) override { return nullptr; }
    int NodeHitCount() override { return 0; }
    void LogHit(INode*, ModContext*, DWORD, ULONG, HitData*) override {}
    HitLog& GetSubObjHitList() override { return m_log; }
    void ClearSubObjHitList() override {}
    int NumSubObjHits() override { return 0; }
    void CtrlLogHit(INode*, DWORD, ULONG, DWORD) override {}
    CtrlHitLog& GetCtrlHitList() override { return m_ctrlLog; }
    void ClearCtrlHitList() override {}
    float NonScalingObjectSize() override { return 1.0f; }
    void SetBkgDisplay(int) override {}
    BOOL GetBkgDisplay() override { return FALSE; }
    void SetViewName(const char*) override {}
    BOOL GetSafeFrame() override { return FALSE; }
    HWND GetHWnd() override { return nullptr; }
    BOOL IsActive() override { return TRUE; }
    BOOL IsEnabled() override { return TRUE; }
    void TrackImplicitGrid(IPoint2, Matrix3*, ULONG) override {}
    void CommitImplicitGrid(IPoint2, int, Matrix3*) override {}
    void ReleaseImplicitGrid() override {}

    INode* camera = nullptr;

  private:
    Box2 m_box;
    HitLog m_log;
    CtrlHitLog m_ctrlLog;
};

// The application interface a stroke runs through, recording what it did.
class StrokeCore : public Interface {
  public:
    StrokeCore() { SetCOREInterface(this); }
    ~StrokeCore() { SetCOREInterface(nullptr); }

    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    // The pick answers with `underCursor` whatever the point is; the point is kept so that a test
    // can check it was the stroke's start and not its end.
    INode* PickNode(HWND, const IPoint2& at, PickNodeCallback*) override
    {
        pickedAt = at;
        return underCursor;
    }
    int GetSelNodeCount() override { return static_cast<int>(selection.size()); }
    INode* GetSelNode(int i) override { return selection[i]; }
    int ClearNodeSelection(BOOL redraw) override
    {
        // The calls go into one list as text, in the order they arrive, so a single comparison
        // checks which calls came, and when. A clear with a redraw gets a text of its own, as a
        // stroke should redraw once, at the end.
        calls.push_back(redraw ? "clear+redraw" : "clear");
        selection.clear();
        return 1;
    }
    void SelectNodeTab(INodeTab& nodes, BOOL select, BOOL) override
    {
        calls.push_back(select ? "select" : "deselect");
        for (int i = 0; i < nodes.Count(); ++i)
            selection.push_back(nodes[i]);
    }
    void ExecuteMainCommand(int index) override { calls.push_back("command " + std::to_string(index)); }
    void RedrawViewsAt(TimeValue, DWORD flags, ReferenceTarget*) override
    {
        calls.push_back("redraw " + std::to_string(flags));
    }
    void SetAxisConstraints(int axis) override { calls.push_back("axis " + std::to_string(axis)); }
    ViewExp* GetActiveViewExp() override { return &view; }
    void ReleaseViewExp(ViewExp*) override {}

    INode* underCursor = nullptr;
    // Starts outside the window, so a pick at x 0 can be told from no pick at all.
    IPoint2 pickedAt = {-1, -1};
    std::vector<INode*> selection;
    std::vector<std::string> calls;
    CameraView view;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// What the dialogs were asked, answered as a user would.
struct DialogLog {
    std::vector<std::string> asked;
    bool defineFromNotFound = false;
    int constraintCode = 0;
    std::vector<DWORD> sleeps;
};
// The dialog functions below are lambdas without captures and reach the running test through this
// pointer. It is null between tests.
DialogLog* s_log = nullptr;

// The entries are matched to the members of StrokeDialogs by position, so their order is fixed.
// They open no window and do not wait: the questions go into `asked`, a sleep into `sleeps`, and
// the two that need an answer take it from the log.
const StrokeDialogs kRecordingDialogs = {
    [](const char* code) { s_log->asked.push_back(std::string("define ") + code); },
    [](const char* code) {
        s_log->asked.push_back(std::string("not found ") + code);
        return s_log->defineFromNotFound;
    },
    [](const char* command) { s_log->asked.push_back(std::string("no object for ") + command); },
    [](bool allowChanges) { s_log->asked.push_back(allowChanges ? "review" : "review only"); },
    [] { s_log->asked.push_back("preferences"); },
    [] {
        s_log->asked.push_back("constraints");
        return s_log->constraintCode;
    },
    [](DWORD milliseconds) { s_log->sleeps.push_back(milliseconds); },
};

// A plain window the engine draws its feedback into.
class StrokeWindow {
  public:
    StrokeWindow()
    {
        m_window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    }
    ~StrokeWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

  private:
    HWND m_window;
};

void PumpUntilRecognised()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class StrokesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The log goes in before the dialogs that write to it. The strokes are cleared after the
        // start-up, so a test begins with an empty set whatever the start-up loaded.
        s_log = &m_log;
        SetStrokeDialogs(&kRecordingDialogs);
        InitStrokeSystem();
        ClearStrokes();
        GetStrokePrefs().gridTime = 0;
        GetStrokePrefs().extentsTime = 0;
        // The nodes of an earlier test lived on its stack, so pointers to them must not stay in
        // this shared list.
        StrokeNodes().clear();
    }
    void TearDown() override
    {
        ClearStrokes();
        // The recording dialogs are taken out before s_log becomes null, since they write through
        // it. Answers nobody asked for are dropped, or the next test's first dialog would get
        // them.
        SetStrokeDialogs(nullptr);
        SetDefaultStrokePrefs();
        s_log = nullptr;
        Modal::ClearAnswers();
    }

    // Draws the points (the press, a move to each, the release) and lets
    // the posted recognition run.
    void Draw(const std::vector<IPoint2>& points, int flags = 0)
    {
        // `points` must not be empty. The first point is given twice, as press and as move, and
        // the last as move and as release; the numbers 0 and 1 tell the engine press from release.
        MouseCallBack* engine = TheStrokeEngine();
        engine->proc(m_window.get(), MOUSE_POINT, 0, flags, points.front());
        for (const IPoint2& p : points)
            engine->proc(m_window.get(), MOUSE_MOVE, 0, flags, p);
        engine->proc(m_window.get(), MOUSE_POINT, 1, flags, points.back());
        PumpUntilRecognised();
    }

    std::string CodeOf(const std::vector<IPoint2>& points, int flags = 0)
    {
        Draw(points, flags);
        return LastStrokeCapture().code;
    }

    // The record is handed to the set and not deleted here, so the returned pointer is for changes
    // made before the next ClearStrokes. `code` must fit the record's name.
    StrokeRecord* Bind(const char* code, int row, int kind, int crossing = 0)
    {
        auto* record = new StrokeRecord;
        std::strcpy(record->name, code);
        record->commandRow = row;
        record->kind = kind;
        record->crossing = crossing;
        AddStroke(record);
        return record;
    }

    DialogLog m_log;
    StrokeWindow m_window;
};

// A horizontal line across the middle, drawn with a point every 10 pixels;
// the extra last point is never counted.
std::vector<IPoint2> Across(int from, int to, int y = 150)
{
    std::vector<IPoint2> points;
    // The loop ends on equality, so the distance must be a multiple of 10. Across(0, 290) gives 30
    // points from x 0 to 290, then (290, 151), which is there to be the uncounted last one.
    const int step = from < to ? 10 : -10;
    for (int x = from; x != to + step; x += step)
        points.emplace_back(x, y);
    points.emplace_back(to, y + 1);
    return points;
}

std::vector<IPoint2> Down(int x, int from, int to)
{
    std::vector<IPoint2> points;
    for (int y = from; y <= to; y += 10)
        points.emplace_back(x, y);
    points.emplace_back(x + 1, to);
    return points;
}

TEST_F(StrokesTest, AGestureGivesTheLettersOfTheGridLinesItCrossesInOrder)
{
    // The zigzag crosses the two vertical lines twenty times.
    std::vector<IPoint2> zigzag;
    // A pass to the right adds C and D, the pass back D and C. The first eight passes fill the 16
    // letters a code can have and the rest of the zigzag is dropped.
    for (int i = 0; i < 10; ++i) {
        zigzag.emplace_back(0, 150);
        zigzag.emplace_back(290, 150);
    }
    zigzag.emplace_back(0, 151);
    // Through the grid nodes (100, 100) and (200, 200) of a 300-pixel
    // square, then up the right edge.
    const std::vector<IPoint2> throughNodes = {{0, 0}, {299, 299}, {299, 0}, {298, 0}};
    // 149 points across, then one more that would make the square tall:
    // the 150th is the last stored and never counts, the rest are not stored.
    std::vector<IPoint2> long_;
    for (int i = 0; i < 149; ++i)
        long_.emplace_back(i * 2, 150);
    long_.emplace_back(150, 299);
    for (int i = 0; i < 20; ++i)
        long_.emplace_back(150 + i, 0);

    // The modifiers come in a fixed order, Alt then Shift, before the letters. A gesture too small
    // to read gives an empty code and not the modifiers alone: the 20 pixels from x 10 to 30 are
    // under the limit of 25.
    const struct {
        const char* what;
        std::vector<IPoint2> points;
        int flags;
        const char* code;
    } cases[] = {
        {"left to right", Across(0, 290), 0, "CD"},
        {"right to left", Across(290, 0), 0, "DC"},
        {"downward", Down(150, 0, 290), 0, "HK"},
        {"with Alt and Shift", Across(0, 290), MOUSE_ALT | MOUSE_SHIFT, "Alt+Shift+CD"},
        {"only Shift", Across(0, 290), MOUSE_SHIFT, "Shift+CD"},
        {"through grid nodes", throughNodes, 0, "LI"},
        {"more than 16 crossings", zigzag, 0, "CDDCCDDCCDDCCDDC"},
        {"points past the 150th", long_, 0, "CD"},
        {"a square under 25 pixels", {{10, 10}, {30, 12}, {31, 12}}, MOUSE_ALT | MOUSE_SHIFT, ""},
        {"a click", {{10, 10}}, MOUSE_ALT, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, CodeOf(c.points, c.flags)) << c.what;
}

TEST_F(StrokesTest, WhatARecognisedStrokeDoes)
{
    StrokeCore core;
    PlainCamera camera;
    StateNode node(&camera), other(&camera);
    // Row 21 runs a main command on objects; row 18 on none; row 51 may
    // work on the selection.
    Bind("CD", 21, kStrokeSingleObject);
    Bind("DC", 18, kStrokeNoObjects);
    Bind("HK", 51, kStrokeSelection);

    // Found under the start point: it becomes the selection, then the command runs.
    core.underCursor = &node;
    core.selection = {&other};
    Draw(Across(0, 290));
    // The old selection goes without a redraw and the one redraw comes last, so the views are
    // drawn once for the whole stroke.
    EXPECT_EQ((std::vector<std::string>{"clear", "select", "command 44", "redraw 8"}), core.calls);
    EXPECT_EQ((std::vector<INode*>{&node}), core.selection);
    EXPECT_EQ(0, core.pickedAt.x);
    EXPECT_EQ(1, GetSaveRequiredFlag());
    SetSaveRequiredFlag(0);

    // Nothing under the start point: the user is told, nothing runs.
    core.calls.clear();
    core.underCursor = nullptr;
    Draw(Across(0, 290));
    EXPECT_TRUE(core.calls.empty());
    EXPECT_EQ(std::string("no object for ") + GetStrokeCommand(21).name, m_log.asked.back());

    // No objects: the command runs without touching the selection.
    Draw(Across(290, 0));
    EXPECT_EQ((std::vector<std::string>{"command 11", "redraw 8"}), core.calls);

    // The selection, empty: a warning, nothing runs.
    core.calls.clear();
    core.selection.clear();
    Modal::QueueAnswer(IDOK);
    Draw(Down(150, 0, 290));
    EXPECT_TRUE(core.calls.empty());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(ModalKind::MessageBox, asked.back().kind);

    // Ctrl always defines; an unknown code asks, and may define.
    m_log.asked.clear();
    // CD is bound, yet with Ctrl held it goes to the definition, and Ctrl does not show in the
    // code. Shift and Alt make other codes, which no record has: with the answer false the stroke
    // ends at the question, with true the definition follows.
    Draw(Across(0, 290), MOUSE_CTRL);
    Draw(Across(0, 290), MOUSE_SHIFT);
    m_log.defineFromNotFound = true;
    Draw(Across(0, 290), MOUSE_ALT);
    EXPECT_EQ((std::vector<std::string>{"define CD", "not found Shift+CD", "not found Alt+CD", "define Alt+CD"}),
              m_log.asked);
    EXPECT_TRUE(core.calls.empty());

    // A modifier alone is dropped without a word.
    m_log.asked.clear();
    // The diagonal passes through the grid's nodes, which counts as no crossing, so the code would
    // be the bare modifier.
    Draw({{0, 0}, {299, 299}, {298, 299}}, MOUSE_SHIFT);
    EXPECT_TRUE(m_log.asked.empty());
}

// A time of 0 gives no sleep call at all, not a sleep of 0. When both are set, the grid's time
// comes before the extents' time.
TEST_F(StrokesTest, DisplayTimesSleepOnlyWhenSet)
{
    StrokeCore core;
    Bind("DC", 18, kStrokeNoObjects);
    Draw(Across(290, 0));
    EXPECT_TRUE(m_log.sleeps.empty());
    GetStrokePrefs().gridTime = 120;
    GetStrokePrefs().extentsTime = 70;
    Draw(Across(290, 0));
    EXPECT_EQ((std::vector<DWORD>{120, 70}), m_log.sleeps);
}

// ---- the set and its files ----

class StrokeFilesTest : public StrokesTest {
  protected:
    // The order of these three matters: the path needs the directory and the folder needs the
    // path, and on the way out the folder is uninstalled before the directory goes. They exist
    // before SetUp runs, so the stroke system starts in the temporary folder.
    lumotest::TempDir m_dir;
    std::string m_path = lumotest::Narrow(m_dir.Path());
    ProgramFolder m_folder{m_path + "\\"};
};

void PutInt(std::string& bytes, int value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 4);
}

// Builds one record as the set file stores it: 26 bytes of name, two numbers, 40 bytes of command
// name, the point count, then 8 bytes for each point. Two points make 26 + 8 + 40 + 4 + 16 = 94
// bytes. The count is not limited here, so a test can write a record that is too large.
std::string RecordBytes(const char* name, const char* command, int points)
{
    std::string bytes(26, '\0');
    std::memcpy(&bytes[0], name, std::strlen(name));
    PutInt(bytes, 1);
    PutInt(bytes, 2);
    std::string field(40, '\0');
    std::memcpy(&field[0], command, std::strlen(command));
    bytes += field;
    PutInt(bytes, points);
    for (int i = 0; i < points; ++i) {
        PutInt(bytes, i);
        PutInt(bytes, -i);
    }
    return bytes;
}

TEST_F(StrokeFilesTest, ASetSurvivesItsFileAndUnknownCommandsAreDropped)
{
    // This is the longest code there can be, 10 characters of modifiers and 16 letters, so it
    // fills the file's 26 bytes with no closing zero.
    StrokeRecord* record = Bind("Alt+Shift+ABCDEFGHIJKLMNOP", 100, kStrokeRectangle, 1);
    record->pointCount = 2;
    record->points[1] = IPoint2(7, -8);
    Bind("HK", 177, kStrokeSelection);
    const std::string path = StrokeFilePath("Mine");
    ASSERT_TRUE(SaveStrokeSet(path.c_str()));

    ClearStrokes();
    ASSERT_TRUE(LoadStrokeSet(path.c_str()));
    ASSERT_EQ(2, StrokeCount());
    const StrokeRecord* read = FindStroke("Alt+Shift+ABCDEFGHIJKLMNOP");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(100, read->commandRow);
    EXPECT_EQ(kStrokeRectangle, read->kind);
    EXPECT_EQ(1, read->crossing);
    EXPECT_EQ(2, read->pointCount);
    EXPECT_EQ(IPoint2(7, -8), read->points[1]);

    std::string bytes;
    // The header is 0, the version that loads, and then the count. The record with the unknown
    // command has three points that must be read past, or the CD record after it would start in
    // the wrong place.
    PutInt(bytes, 0);
    PutInt(bytes, 2);
    bytes += RecordBytes("XY", "no such command", 3) + RecordBytes("CD", GetStrokeCommand(18).name, 1);
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), bytes).Ok());
    ASSERT_TRUE(LoadStrokeSet(path.c_str()));
    ASSERT_EQ(1, StrokeCount());
    EXPECT_EQ(18, GetStroke(0)->commandRow);
}

TEST_F(StrokeFilesTest, DamagedSetFilesNeverReadPastTheirRoom)
{
    Bind("CD", 18, kStrokeNoObjects);
    const std::string path = StrokeFilePath("Damaged");
    const std::string good = RecordBytes("DC", GetStrokeCommand(18).name, 2);
    std::string other;
    PutInt(other, 1);
    PutInt(other, 0);
    std::string tooManyPoints;
    PutInt(tooManyPoints, 0);
    PutInt(tooManyPoints, 3);
    // Reading stops at the record with 151 points, one more than the 150 a stroke can hold, so the
    // first is kept and the good one behind it is lost.
    tooManyPoints += good + RecordBytes("HK", GetStrokeCommand(18).name, 151) + good;
    std::string shortFile;
    PutInt(shortFile, 0);
    // 1000 records are promised, but one whole record of 94 bytes and 50 bytes of a second are
    // there: the whole one is kept.
    PutInt(shortFile, 1000);
    shortFile += good + good.substr(0, 50);
    std::string hugeCount;
    PutInt(hugeCount, 0);
    PutInt(hugeCount, -5);

    // Where `loads` is false the old set stays, so the count of 1 is the CD bound before loading.
    // When the file loads, its records replace the old set, which is why a negative count leaves 0
    // and not 1.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
        int count;
    } cases[] = {
        {"another version", other, false, 1},
        {"a record of 151 points", tooManyPoints, true, 1},
        {"fewer records than counted", shortFile, true, 1},
        {"a negative count", hugeCount, true, 0},
    };
    for (const auto& c : cases) {
        ClearStrokes();
        Bind("CD", 18, kStrokeNoObjects);
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), c.bytes).Ok());
        if (!c.loads)
            Modal::QueueAnswer(IDOK);
        EXPECT_EQ(c.loads, LoadStrokeSet(path.c_str())) << c.what;
        EXPECT_EQ(c.count, StrokeCount()) << c.what;
    }
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size()) << "only the other version is reported";
    EXPECT_NE(std::wstring::npos, asked[0].caption.find(L"Strokes"));
}

// The current set's file of another version at start-up: one error box,
// then the default set.
TEST_F(StrokeFilesTest, AStartUpOnASetOfAnotherVersionSaysSoOnceAndTakesTheDefaultSet)
{
    SetDefaultStrokePrefs();
    std::string other;
    PutInt(other, 1);
    PutInt(other, 0);
    ASSERT_TRUE(ReplaceFileContents(StrokeFilePath(GetStrokePrefs().setName).c_str(), other).Ok());
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    LoadStrokeSystem();
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
    ASSERT_EQ(1, StrokeCount());
    EXPECT_STREQ("CD", GetStroke(0)->name);
}

TEST_F(StrokeFilesTest, PreferencesAreReadWhole)
{
    const std::string path = StrokePrefsPath();
    EXPECT_EQ(m_path + "\\StrokeSet1.prf", path);
    // Out-of-range values are brought to the nearest limit, not refused: 99999 to 2000, -4 to 0,
    // 500 to 20, 7 to 1. A name that would leave the folder is replaced by the default one.
    StrokePrefs wild = {99999, -4, 500, 7, "..\\..\\elsewhere"};
    // Cut off after 20 bytes, inside the structure. Such a file is refused as a whole instead of
    // setting the first few fields.
    std::string shortFile(reinterpret_cast<const char*>(&wild), 20);

    ASSERT_TRUE(ReplaceFileContents(path.c_str(), shortFile).Ok());
    EXPECT_FALSE(LoadStrokePrefs());
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), &wild, sizeof wild).Ok());
    ASSERT_TRUE(LoadStrokePrefs());
    const StrokePrefs& read = GetStrokePrefs();
    EXPECT_EQ(2000, read.extentsTime);
    EXPECT_EQ(0, read.gridTime);
    EXPECT_EQ(20, read.pointSize);
    EXPECT_EQ(1, read.reviewOrder);
    EXPECT_STREQ("StrokeSet1", read.setName);

    std::strcpy(GetStrokePrefs().setName, "Mine");
    ASSERT_TRUE(SaveStrokePrefs());
    // Putting the defaults back first makes sure that the name Mine can have come from the file
    // alone.
    SetDefaultStrokePrefs();
    ASSERT_TRUE(LoadStrokePrefs());
    EXPECT_STREQ("Mine", GetStrokePrefs().setName);
}

TEST(StrokeSetNames, OnlyPlainNamesBecomePaths)
{
    // Two dots are refused anywhere in a name, so x..y fails although it climbs to no other
    // folder.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"StrokeSet1", true}, {"My set", true}, {"", false},   {"a\\b", false},
                 {"a/b", false},       {"c:x", false},   {"..", false}, {"x..y", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.safe, IsSafeStrokeSetName(c.name)) << c.name;
}

TEST_F(StrokesTest, TheCommandTableNamesEachCommandOnceWithinTheFilesField)
{
    ASSERT_EQ(178, StrokeCommandCount());
    for (int row = 0; row < StrokeCommandCount(); ++row) {
        const StrokeCommand& command = GetStrokeCommand(row);
        EXPECT_GT(std::strlen(command.name), 0u) << row;
        EXPECT_LE(std::strlen(command.name), 39u) << row;
        // Looking a name up has to give its own row back, which also shows that no two rows share
        // a name. The set file stores the name and not the row, so a duplicate could load as the
        // wrong command.
        EXPECT_EQ(row, FindStrokeCommand(command.name)) << command.name;
    }
    const struct {
        int row;
        const char* kinds;
        int defaultKind;
    } patterns[] = {{0, "01111", 1},  {177, "01111", 1}, {4, "01000", 1},  {125, "01000", 1},
                    {11, "01001", 1}, {12, "10000", 0},  {112, "10000", 0}};
    for (const auto& p : patterns) {
        // The character at place k is 1 if the row allows kind k: 01111 is everything but kind 0,
        // 10000 is kind 0 alone.
        std::string kinds;
        for (int kind = 0; kind < kStrokeKindCount; ++kind)
            kinds += StrokeCommandAllows(p.row, kind) ? '1' : '0';
        EXPECT_EQ(p.kinds, kinds) << p.row;
        EXPECT_EQ(p.defaultKind, GetStrokeCommand(p.row).defaultKind) << p.row;
    }
    EXPECT_EQ(GetStrokeCommand(169).mainIndex, GetStrokeCommand(177).mainIndex);
    EXPECT_EQ(GetStrokeCommand(19).mainIndex, GetStrokeCommand(116).mainIndex);
    EXPECT_EQ(0, GetStrokeCommand(112).mainIndex) << "the main window's Reset";
}

// ---- the commands with handlers of their own ----

int RunRow(int row)
{
    // Calls the handler without a gesture, so nothing has picked nodes for it: where it needs
    // some, the test fills StrokeNodes() first. The row must be one that has a handler.
    return GetStrokeCommand(row).handler();
}

TEST_F(StrokesTest, TheLightCommandsTreatMixedLightsAlike)
{
    StrokeCore core;
    SwitchLight on(Point3(1, 0, 0), TRUE), off(Point3(0, 1, 0), FALSE);
    StateNode onNode(&on), offNode(&off);
    // One light on is enough to count the lights as on: the first run turns both off, and the
    // second, finding none on, turns both on. Switching each by itself would leave them mixed.
    StrokeNodes() = {&onNode, &offNode};
    RunRow(1);
    EXPECT_EQ(FALSE, on.on);
    EXPECT_EQ(FALSE, off.on);
    RunRow(1);
    EXPECT_EQ(TRUE, on.on);
    EXPECT_EQ(TRUE, off.on);

    // Different colours open the picker on black; OK gives both its colour.
    Modal::QueueAnswer(IDOK);
    RunRow(0);
    EXPECT_EQ(Point3(0, 0, 0), on.colour);
    EXPECT_EQ(Point3(0, 0, 0), off.colour);
    Modal::TakeTranscript();

    // No light among the nodes: a warning.
    PlainCamera camera;
    StateNode cameraNode(&camera);
    StrokeNodes() = {&cameraNode};
    Modal::QueueAnswer(IDOK);
    RunRow(1);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::MessageBox, asked[0].kind);
}

TEST_F(StrokesTest, CameraViewAndConstraintCommands)
{
    StrokeCore core;
    PlainCamera camera;
    SwitchLight light(Point3(1, 1, 1), TRUE);
    StateNode cameraNode(&camera), lightNode(&light);
    StrokeNodes() = {&cameraNode};
    RunRow(4);
    EXPECT_EQ(&cameraNode, core.view.camera);
    StrokeNodes() = {&lightNode};
    Modal::QueueAnswer(IDOK);
    RunRow(4);
    EXPECT_EQ(&cameraNode, core.view.camera);
    EXPECT_EQ(1u, Modal::TakeTranscript().size()) << "a non-camera warns";

    // End codes 1-6 map to the constraints; 0 sets none.
    const int expected[] = {-1, 3, 4, 5, 2, 0, 1};
    for (int code = 0; code <= 6; ++code) {
        core.calls.clear();
        m_log.constraintCode = code;
        RunRow(8);
        EXPECT_EQ(code ? std::vector<std::string>{"axis " + std::to_string(expected[code])}
                       : std::vector<std::string>{},
                  core.calls)
            << code;
    }
    core.calls.clear();
    m_log.constraintCode = 1;
    RunRow(6);
    EXPECT_EQ((std::vector<std::string>{"command 92", "axis 3"}), core.calls);
}

// ---- the dialogs ----

class StrokeDialogsTest : public StrokeFilesTest {
  protected:
    void SetUp() override
    {
        // The base goes first because it installs the log and empties the set. The custom controls
        // have to be registered before a dialog with a spinner can open. Restoring the defaults
        // overwrites the base's zero times, so they are set again.
        StrokeFilesTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        SetDefaultStrokePrefs();
        GetStrokePrefs().gridTime = 0;
        GetStrokePrefs().extentsTime = 0;
    }

    // The next dialog runs `drive`, which ends it.
    static void Drive(const std::function<void(HWND)>& drive)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
    }

    static void Command(HWND dialog, int id, int code = BN_CLICKED)
    {
        // Sends what a real control would: the id in the low word, the code in the high word and
        // the control's window in lParam. The call returns when the dialog has handled it.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    static void ChooseCommand(HWND dialog, const char* name)
    {
        HWND list = GetDlgItem(dialog, 1047);
        const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name));
        ASSERT_GE(at, 0) << name;
        SendMessageA(list, LB_SETCURSEL, at, 0);
        // LB_SETCURSEL tells the dialog nothing, so the change notice is sent by hand.
        Command(dialog, 1047, LBN_SELCHANGE);
    }

    // The first command whose default kind is `kind`.
    static const char* CommandOfDefault(int kind)
    {
        for (int row = 0; row < StrokeCommandCount(); ++row) {
            if (GetStrokeCommand(row).defaultKind == kind)
                return GetStrokeCommand(row).name;
        }
        return "";
    }

    int SavedStrokeCount()
    {
        std::string bytes;
        ReadFileContents(StrokeFilePath("StrokeSet1").c_str(), &bytes, 1 << 20);
        // The count follows the 4-byte version; its lowest byte is enough for fewer than 256
        // strokes. -1 means no file, or none with a whole header, as opposed to 0 for a saved
        // empty set.
        return bytes.size() >= 8 ? static_cast<int>(static_cast<unsigned char>(bytes[4])) : -1;
    }
};

TEST_F(StrokeDialogsTest, DefineStrokeBindsTheChosenCommandAndSavesTheSet)
{
    // OK without a command is a Cancel.
    Drive([](HWND dialog) { Command(dialog, IDOK); });
    DefineStroke("DC");
    EXPECT_EQ(0, StrokeCount());
    EXPECT_EQ(-1, SavedStrokeCount());

    // An object command, then a no-objects one: no kind button stays
    // checked, so the stroke works on no objects.
    const std::string noObjects = CommandOfDefault(kStrokeNoObjects);
    Drive([&](HWND dialog) {
        ChooseCommand(dialog, CommandOfDefault(kStrokeSingleObject));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1015));
        ChooseCommand(dialog, noObjects.c_str());
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1015));
        Command(dialog, IDOK);
    });
    DefineStroke("DC");
    ASSERT_EQ(1, StrokeCount());
    EXPECT_EQ(kStrokeNoObjects, GetStroke(0)->kind);
    EXPECT_EQ(noObjects, StrokeCommandName(GetStroke(0)));
    EXPECT_EQ(1, SavedStrokeCount());

    // Defining it again asks first; No keeps it.
    Drive([](HWND dialog) { Command(dialog, IDNO); });
    DefineStroke("DC");
    EXPECT_EQ(noObjects, StrokeCommandName(GetStroke(0)));
    EXPECT_EQ(3u, Modal::TakeTranscript().size()) << "two Define Strokes, then Replace Stroke and nothing after No";
}

TEST_F(StrokeDialogsTest, TheReviewDeletesChangesOnlyOnOkAndGivesTheOrderBack)
{
    Bind("HK", 3, kStrokeNoObjects);
    Bind("CD", 5, kStrokeNoObjects);
    GetStrokePrefs().reviewOrder = 0;

    // Cancel gives the set back, in its order; the order choice is
    // the dialog's own.
    Drive([](HWND dialog) {
        // The order changes in the preferences at once, while the dialog is still open, so Cancel
        // has to put back the 0 as well as the deleted stroke.
        Command(dialog, 1042);
        EXPECT_EQ(1, GetStrokePrefs().reviewOrder);
        Command(dialog, 1011);
        Command(dialog, IDCANCEL);
    });
    ReviewStrokes(true);
    ASSERT_EQ(2, StrokeCount());
    EXPECT_STREQ("HK", GetStroke(0)->name);
    EXPECT_EQ(0, GetStrokePrefs().reviewOrder);

    // Deleting the last stroke leaves an empty set, which OK saves.
    Drive([](HWND dialog) {
        Command(dialog, 1011);
        Command(dialog, 1011);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1618)));
        Command(dialog, IDOK);
    });
    ReviewStrokes(true);
    EXPECT_EQ(0, StrokeCount());
    // 0 and not -1: an empty set is still written as a file with a header.
    EXPECT_EQ(0, SavedStrokeCount());

    // Opened from Define Stroke, the review is read-only.
    Bind("CD", 5, kStrokeNoObjects);
    Drive([](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1011)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1010)));
        Command(dialog, IDOK);
    });
    ReviewStrokes(false);
    Modal::TakeTranscript();
}

TEST_F(StrokeDialogsTest, PreferencesKeepTheirValuesOnlyOnOkAndRefuseUnsafeSetNames)
{
    const auto setPointSize = [](HWND dialog, int size) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, 1005));
        ASSERT_TRUE(spinner != nullptr);
        // TRUE makes the spinner report the change, so the dialog puts the size into the
        // preferences at once, as the 9 below shows.
        spinner->SetValue(size, TRUE);
        ReleaseISpinner(spinner);
    };
    Drive([&](HWND dialog) {
        setPointSize(dialog, 9);
        Command(dialog, 1046);
        EXPECT_EQ(9, GetStrokePrefs().pointSize);
        EXPECT_EQ(1, GetStrokePrefs().reviewOrder);
        // A name that would leave the program folder is refused.
        SetDlgItemTextA(dialog, 1013, "..\\elsewhere");
        Command(dialog, 4);
        // The default set is never deleted: nothing is asked.
        SetDlgItemTextA(dialog, 1013, "StrokeSet1");
        Command(dialog, 3);
        Command(dialog, IDCANCEL);
    });
    // Answers are used in the order they are queued: the first drives the dialog, this one is for
    // the box that refuses the name while the dialog is open. With two entries in the transcript,
    // the delete of the default set asked nothing.
    Modal::QueueAnswer(IDOK);
    ShowStrokePreferences();
    EXPECT_EQ(4, GetStrokePrefs().pointSize);
    EXPECT_STREQ("StrokeSet1", GetStrokePrefs().setName);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(ModalKind::MessageBox, asked[1].kind);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_path + "\\..\\elsewhere.str").c_str()));

    Drive([&](HWND dialog) {
        setPointSize(dialog, 12);
        Command(dialog, IDOK);
    });
    ShowStrokePreferences();
    EXPECT_EQ(12, GetStrokePrefs().pointSize);
    SetDefaultStrokePrefs();
    ASSERT_TRUE(LoadStrokePrefs());
    EXPECT_EQ(12, GetStrokePrefs().pointSize) << "OK writes the preference file";
    Modal::TakeTranscript();
}

TEST_F(StrokeDialogsTest, TheConstraintsPickerAnswersTheRowOrNothing)
{
    Drive([](HWND dialog) {
        SendDlgItemMessageA(dialog, 1104, LB_SETCURSEL, 3, 0);
        Command(dialog, 1104, LBN_DBLCLK);
    });
    // Row 3 answers 4, since 0 is kept for Cancel. OK without a choice gives 1, so the first row
    // is selected when the dialog opens.
    EXPECT_EQ(4, PickStrokeConstraints());
    Drive([](HWND dialog) { Command(dialog, IDCANCEL); });
    EXPECT_EQ(0, PickStrokeConstraints());
    Drive([](HWND dialog) { Command(dialog, IDOK); });
    EXPECT_EQ(1, PickStrokeConstraints());
    Modal::TakeTranscript();
}

// The preview in a memory picture: the frame and grid lines in black, the
// first point's cross green, the path white, the last point's cross red.
TEST(StrokePreview, DrawsTheGridAndThePathWithItsEnds)
{
    constexpr int kSize = 90;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen and not from `dc`: a new memory context holds a monochrome bitmap, and
    // a bitmap compatible with it would have no colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, kSize, kSize);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT rect = {0, 0, kSize, kSize};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &rect, grey);
    DeleteObject(grey);

    StrokeRecord record;
    record.pointCount = 3;
    record.points[0] = IPoint2(0, 50);
    record.points[1] = IPoint2(50, 50);
    record.points[2] = IPoint2(100, 50);
    DrawStrokePreview(dc, rect, &record);

    // The points map to x 3, 45 and 86 on the line y 45.
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 0, 10));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 30, 2));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 80, 60));
    // Two pixels right and down from the first point at (3, 45), so on an arm of its cross and off
    // the path. The red check at (84, 43) is two pixels left and up from the last point at (86,
    // 45).
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(dc, 5, 47));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 20, 45));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 84, 43));
    EXPECT_EQ(RGB(128, 128, 128), GetPixel(dc, 50, 80)) << "nothing drawn off the lines";

    // A bitmap can't be deleted while it is selected into a context, so the old one is put back
    // first.
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
}

} // namespace
