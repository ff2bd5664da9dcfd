// The track view in the real program: the application internals open a
// named view over the fixture scene (Box01 keyed); its floating frame sits
// over the viewport panel, 300 pixels high, titled with the view's name,
// with its label and key panes; a click on the scene row's open box folds
// the rows; its time ruler, wheel zoom and split follow; the view closes by
// name.
#include <animation/tests/TrackViewRunRows.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDeleteTrackViewCommand = 40279;
constexpr int kShowSelectedTrackCommand = 1120;
constexpr int kTrackPickCommand = 40206;
constexpr int kDeleteTrackViewList = 1572;
constexpr int kTrackViewUtilityCommand = 670;
constexpr int kTrackViewUtilityList = 1573;
constexpr int kModifyTaskCommand = 301;
constexpr int kModifyStackList = 1689;
constexpr int kRemoveModifierTool = 1108;

constexpr int kTrackViewRunHeight = 300;

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string ControlText(HWND control)
{
    char text[128] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    return text;
}

// A copy on the fixture scene whose fixture plug-in opens the view "Keys".
class TrackViewRun : public testing::Test {
  protected:
    void Start(const std::wstring& answers, const std::wstring& environment, const std::wstring& views = L"Keys")
    {
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(
            program.Start(L"\"" + scene + L"\"", answers, L"LUMO_FIXTURE_TRACKVIEW=" + views + L"\n" + environment));
        mainWindow = program.WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_TRUE(runtest::WaitUntil([&] {
            frame = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", nullptr, true);
            return frame != nullptr;
        })) << "no track view frame; questions: "
            << program.Transcript();
    }

    lumotest::TempDir dir;
    lumotest::TempDir programDir;
    ProgramCopy program{programDir};
    HWND mainWindow = nullptr;
    HWND frame = nullptr;
};

TEST_F(TrackViewRun, ANamedViewOpensOverTheViewportPanelWithItsPanes)
{
    ASSERT_NO_FATAL_FAILURE(Start(L"NO", L"LUMO_FIXTURE_KEYS=Box01\nLUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")));

    // A new view shows its frame before it takes the asked name.
    char title[64] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        GetWindowTextA(frame, title, sizeof title);
        return std::string(title) == "Keys";
    })) << title;
    HWND panel = probe::FindChild(mainWindow, "ViewPanel");
    if (panel) {
        const RECT panelRect = WindowRectOf(panel);
        const RECT frameRect = WindowRectOf(frame);
        EXPECT_EQ(frameRect.left, panelRect.left - 1);
        EXPECT_EQ(frameRect.right - frameRect.left, panelRect.right - panelRect.left + 1);
        EXPECT_EQ(frameRect.bottom - frameRect.top, kTrackViewRunHeight);
    }
    HWND labels = probe::FindChild(frame, "TVLabelWindow");
    HWND keys = probe::FindChild(frame, "TVTrackWindow");
    ASSERT_TRUE(labels && keys);
    EXPECT_TRUE(IsWindowVisible(labels));
    EXPECT_TRUE(IsWindowVisible(keys));
    EXPECT_LT(WindowRectOf(labels).right, WindowRectOf(keys).right) << "labels left of the keys";

    // Show Selected Track opens the tree down to Box01, which the fixture
    // selected: the view has more rows.
    HWND view = probe::FindChild(frame, "TVWindow");
    HWND rows = probe::FindChild(view, "ScrollBar");
    ASSERT_TRUE(view && rows);
    const int lastRow = tvrows::LastRow(rows);
    ASSERT_GT(lastRow, 0);
    PostMessageA(view, WM_COMMAND, kShowSelectedTrackCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return tvrows::LastRow(rows) > lastRow; })) << tvrows::LastRow(rows);

    // The time ruler lies along the key panes; the grip above the row bar
    // drags a split into two views, and a wheel step in the key pane zooms
    // the time axis, whose scroll range grows.
    HWND ruler = probe::FindChild(view, "TVTimeWindow");
    ASSERT_NE(ruler, nullptr);
    EXPECT_TRUE(IsWindowVisible(ruler));
    const RECT rulerRect = WindowRectOf(ruler), keyRect = WindowRectOf(keys);
    EXPECT_EQ(rulerRect.left, keyRect.left - 1);
    EXPECT_EQ(rulerRect.bottom, keyRect.bottom);
    HWND timeBar = nullptr;
    for (HWND bar : probe::FindChildren(view, "ScrollBar")) {
        if ((GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) == 0 && WindowRectOf(bar).left > keyRect.left - 8)
            timeBar = bar;
    }
    ASSERT_NE(timeBar, nullptr);
    auto timeRange = [timeBar] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        DWORD_PTR answered = 0;
        SendMessageTimeoutA(timeBar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG, 5000,
                            &answered);
        return info.nMax - info.nMin;
    };
    const int rangeBefore = timeRange();
    PostMessageA(keys, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return timeRange() > rangeBefore; })) << rangeBefore;

    const std::vector<HWND> labelPanes = probe::FindChildren(view, "TVLabelWindow");
    ASSERT_EQ(labelPanes.size(), 2u);
    EXPECT_FALSE(IsWindowVisible(labelPanes[1])) << "one view until split";
    HWND grip = nullptr;
    for (HWND splitter : probe::FindChildren(view, "TVSplitWindow")) {
        const RECT rc = WindowRectOf(splitter);
        if (rc.bottom - rc.top == 6 && rc.right - rc.left < 30)
            grip = splitter;
    }
    ASSERT_NE(grip, nullptr);
    const RECT viewRect = WindowRectOf(view);
    const RECT gripRect = WindowRectOf(grip);
    const int splitY = (viewRect.bottom - viewRect.top) / 2;
    const int down = viewRect.top + splitY - gripRect.top;
    PostMessageA(grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, down));
    PostMessageA(grip, WM_LBUTTONUP, 0, MAKELPARAM(2, down));
    EXPECT_TRUE(runtest::WaitUntil([&] { return IsWindowVisible(labelPanes[1]) != FALSE; }));
    EXPECT_EQ(WindowRectOf(labelPanes[0]).bottom, viewRect.top + splitY);

    // The scene row's open box folds the scene's tracks: the frame stays.
    SendMessageA(rows, SBM_SETPOS, 0, TRUE);
    PostMessageA(view, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(rows));
    PostMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, tvrows::kRowHeight / 2));
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    EXPECT_TRUE(IsWindow(frame));

    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(frame); }));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

// The selected node's row at the top of the view, opened: answers the
// depth at which it opened, or -1.
int OpenSelectedNode(HWND view, HWND labels, HWND rows)
{
    const int closed = tvrows::LastRow(rows);
    if (!runtest::WaitUntil([&] {
            SendMessageTimeoutA(view, WM_COMMAND, kShowSelectedTrackCommand, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
            return tvrows::LastRow(rows) > closed;
        }))
        return -1;
    return tvrows::OpenRow(labels, rows, 0, 0);
}

// Opens the selected node's tracks, its transform's and its position's in
// the view of that frame; answers how many rows the position's opening
// added, or -1, and the node row's depth in `nodeDepth`.
int PositionRowsOpened(HWND frame, int* nodeDepth = nullptr)
{
    HWND view = probe::FindChild(frame, "TVWindow");
    HWND labels = view ? probe::FindChild(view, "TVLabelWindow") : nullptr;
    HWND rows = view ? probe::FindChild(view, "ScrollBar") : nullptr;
    if (!labels || !rows)
        return -1;
    const int node = OpenSelectedNode(view, labels, rows);
    if (nodeDepth)
        *nodeDepth = node;
    const int transform = node < 0 ? -1 : tvrows::OpenRow(labels, rows, 1, node + 1);
    if (transform < 0)
        return -1;
    const int before = tvrows::LastRow(rows);
    return tvrows::OpenRow(labels, rows, 2, transform + 1) < 0 ? -1 : tvrows::LastRow(rows) - before;
}

// A position made of one float track per axis lists the three under it;
// a view whose filter leaves out the Y curve lists X and Z only.  The
// node's icon takes it out of the scene selection with Ctrl and puts it
// back without.
TEST_F(TrackViewRun, AxisTracksFollowTheirCurveFilterBitsAndANodesIconSelectsIt)
{
    const std::wstring report = dir.Path() + L"\\scene.txt";
    ASSERT_NO_FATAL_FAILURE(
        Start(L"NO", L"LUMO_FIXTURE_AXIS_POSITION=Box02\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_FIXTURE_SCREEN=" + report,
              L"Keys,NoY/1:800"));
    HWND noY = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        frame = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Keys", true);
        noY = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"NoY", true);
        return frame && noY;
    })) << program.Transcript();
    int nodeDepth = -1;
    EXPECT_EQ(PositionRowsOpened(frame, &nodeDepth), 3);
    EXPECT_EQ(PositionRowsOpened(noY), 2);

    ASSERT_GE(nodeDepth, 0);
    HWND labels = probe::FindChild(probe::FindChild(frame, "TVWindow"), "TVLabelWindow");
    ASSERT_NE(labels, nullptr);
    auto selected = [&] {
        const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box02 ");
        EXPECT_FALSE(line.empty());
        return line.find(" selected") != std::string::npos;
    };
    auto clickIcon = [&](WPARAM keys) {
        const LPARAM at = MAKELPARAM(nodeDepth * tvrows::kIndent + 4 + 9 + 2 + 8, tvrows::kRowHeight / 2);
        SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        SendMessageA(labels, WM_LBUTTONUP, 0, at);
    };
    EXPECT_TRUE(selected());
    clickIcon(MK_CONTROL);
    EXPECT_FALSE(selected());
    clickIcon(0);
    EXPECT_TRUE(selected());
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

// Clicks a row's name: it is selected alone.
void ChooseRow(HWND labels, int row, int depth)
{
    const LPARAM at = MAKELPARAM(depth * tvrows::kIndent + 44, row * tvrows::kRowHeight + tvrows::kRowHeight / 2);
    SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(labels, WM_LBUTTONUP, 0, at);
}

// A view's panes and the track operations' buttons, commands and paste
// dialog, driven from outside the program.
class TrackViewRunOps {
  public:
    explicit TrackViewRunOps(HWND frame)
    {
        view = probe::FindChild(frame, "TVWindow");
        labels = view ? probe::FindChild(view, "TVLabelWindow") : nullptr;
        rows = view ? probe::FindChild(view, "ScrollBar") : nullptr;
        toolbar = view ? GetDlgItem(view, kMainToolbar) : nullptr;
    }
    bool Found() const { return view && labels && rows && toolbar; }
    void Command(int id) const
    {
        DWORD_PTR done = 0;
        SendMessageTimeoutA(view, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 5000, &done);
    }
    bool Enabled(int button) const { return IsWindowEnabled(GetDlgItem(toolbar, button)) != FALSE; }
    // Pastes the copied track onto the chosen rows as an instance through
    // the real paste dialog; false when the dialog did not come.
    bool PasteAsInstance(ProgramCopy& program) const
    {
        PostMessageA(view, WM_COMMAND, kPasteTrack, 0);
        HWND dialog = runtest::WaitForDialog(program, L"Paste Track");
        if (!dialog)
            return false;
        DWORD_PTR set = 0;
        SendMessageTimeoutA(GetDlgItem(dialog, kCopyRadio), BM_SETCHECK, BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, 5000,
                            &set);
        SendMessageTimeoutA(GetDlgItem(dialog, kInstanceRadio), BM_SETCHECK, BST_CHECKED, 0, SMTO_ABORTIFHUNG, 5000,
                            &set);
        runtest::PressButton(dialog, IDOK);
        return true;
    }

    static constexpr int kMainToolbar = 200;
    static constexpr int kCopyTrack = 610;
    static constexpr int kPasteTrack = 620;
    static constexpr int kCopyRadio = 1207;
    static constexpr int kInstanceRadio = 1208;
    HWND view = nullptr;
    HWND labels = nullptr;
    HWND rows = nullptr;
    HWND toolbar = nullptr;
};

// Closes the program, answering No to the exit's save question.
int CloseWithoutSaving(ProgramCopy& program, HWND mainWindow)
{
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    if (HWND exitQuestion = runtest::WaitForDialog(program, L"lumo"))
        runtest::PressButton(exitQuestion, IDNO);
    return program.Wait();
}

// The track operations on Box02's rows: a visibility track added to the
// node, copied and pasted through the real paste dialog as an instance onto
// its box's first parameter's controller, which then shares it; make unique
// gives the parameter its own; deleting the visibility track leaves the
// parameter's.  The running scene's report reads each result.
TEST_F(TrackViewRun, TrackOperationsAddPasteMakeUniqueAndDeleteTracks)
{
    constexpr int kAddVisibility = 640;
    constexpr int kDeleteVisibility = 650;
    constexpr int kMakeUnique = 450;
    const std::wstring report = dir.Path() + L"\\tracks.txt";
    program.LeaveQuestionsUnscripted();
    ASSERT_NO_FATAL_FAILURE(
        Start(L"", L"LUMO_FIXTURE_KEYS=Box02\nLUMO_SCENE_REPORT_TRACKS=1\nLUMO_FIXTURE_SCREEN=" + report));
    const TrackViewRunOps ops(frame);
    ASSERT_TRUE(ops.Found());
    HWND labels = ops.labels;
    HWND rows = ops.rows;
    auto tracks = [&] {
        const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box02 ");
        const size_t at = line.find(" vis=");
        return at == std::string::npos ? line : line.substr(at + 1);
    };
    EXPECT_EQ(tracks(), "vis=- spin=0.0");

    // Box02 at the top with its tracks open: the node, then its transform
    // and its object.
    const int node = OpenSelectedNode(ops.view, labels, rows);
    ASSERT_GE(node, 0);
    ChooseRow(labels, 0, node);
    EXPECT_FALSE(ops.Enabled(TrackViewRunOps::kCopyTrack)) << "a node row is never copied";
    EXPECT_FALSE(ops.Enabled(TrackViewRunOps::kPasteTrack)) << "nothing copied yet";
    const int before = tvrows::LastRow(rows);
    ops.Command(kAddVisibility);
    EXPECT_EQ(tvrows::LastRow(rows), before + 1) << "the visibility row";
    EXPECT_EQ(tracks(), "vis=1.0 spin=0.0");

    // The visibility track, then the object's rows: its block's, or its
    // parameters' straight away.
    ChooseRow(labels, 1, node + 1);
    EXPECT_TRUE(ops.Enabled(TrackViewRunOps::kCopyTrack));
    ops.Command(TrackViewRunOps::kCopyTrack);
    const int objectRow = 3;
    const int beforeObject = tvrows::LastRow(rows);
    const int objectDepth = tvrows::OpenRow(labels, rows, objectRow, node + 1);
    ASSERT_GE(objectDepth, 0);
    int spinRow = objectRow + 1;
    int spinDepth = objectDepth + 1;
    if (tvrows::LastRow(rows) - beforeObject == 1) {
        ASSERT_GE(tvrows::OpenRow(labels, rows, spinRow, spinDepth), 0);
        ++spinRow;
        ++spinDepth;
    }
    ChooseRow(labels, spinRow, spinDepth);
    EXPECT_TRUE(ops.Enabled(TrackViewRunOps::kPasteTrack));
    EXPECT_FALSE(ops.Enabled(kMakeUnique)) << "the parameter's controller is its own";
    ASSERT_TRUE(ops.PasteAsInstance(program)) << program.Transcript();
    std::string shown;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        shown = tracks();
        return shown == "vis=1.0 spin=1.0=vis";
    })) << shown;

    // One chosen row asks nothing.
    ChooseRow(labels, spinRow, spinDepth);
    EXPECT_TRUE(ops.Enabled(kMakeUnique)) << "shared with the visibility track";
    PostMessageA(ops.view, WM_COMMAND, kMakeUnique, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        shown = tracks();
        return shown == "vis=1.0 spin=1.0";
    })) << shown;
    EXPECT_TRUE(runtest::WaitUntil([&] { return !ops.Enabled(kMakeUnique); }));

    ChooseRow(labels, 1, node + 1);
    const int withVisibility = tvrows::LastRow(rows);
    ops.Command(kDeleteVisibility);
    EXPECT_EQ(tvrows::LastRow(rows), withVisibility - 1);
    EXPECT_EQ(tracks(), "vis=- spin=1.0");

    EXPECT_EQ(CloseWithoutSaving(program, mainWindow), 0) << program.Transcript();
}

// Bent01's object row opens on its Test Bend modifier and its box, whose
// parameters open under it.  The modifier's row copied and pasted through
// the real paste dialog onto the box's row puts the modifier at the bottom
// of the stack too.
TEST_F(TrackViewRun, AModifiedBoxListsItsModifierAndItsBoxAndTakesAPastedModifier)
{
    const std::wstring report = dir.Path() + L"\\bent.txt";
    program.LeaveQuestionsUnscripted();
    ASSERT_NO_FATAL_FAILURE(Start(L"", L"LUMO_FIXTURE_CONTROL=Bent01\nLUMO_FIXTURE_SCREEN=" + report));
    const TrackViewRunOps ops(frame);
    ASSERT_TRUE(ops.Found());
    HWND labels = ops.labels;
    HWND rows = ops.rows;
    auto modifiers = [&] {
        const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Bent01 ");
        const size_t at = line.find(" modifiers=");
        const size_t end = line.find(" mesh=", at);
        return at == std::string::npos ? line : line.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    };
    EXPECT_EQ(modifiers(), "modifiers=Test Bend");

    // Bent01 at the top: its transform, then its modified object.
    const int node = OpenSelectedNode(ops.view, labels, rows);
    ASSERT_GE(node, 0);
    const int beforeModified = tvrows::LastRow(rows);
    const int modified = tvrows::OpenRow(labels, rows, 2, node + 1);
    ASSERT_GE(modified, 0) << "the modified object's row opens";
    EXPECT_EQ(tvrows::LastRow(rows) - beforeModified, 2) << "the modifier's row and the box's";
    const int beforeBox = tvrows::LastRow(rows);
    ASSERT_GE(tvrows::OpenRow(labels, rows, 4, modified + 1), 0);
    EXPECT_GT(tvrows::LastRow(rows) - beforeBox, 0) << "the box's parameters";

    ChooseRow(labels, 3, modified + 1);
    EXPECT_TRUE(ops.Enabled(TrackViewRunOps::kCopyTrack)) << "the modifier's row";
    ops.Command(TrackViewRunOps::kCopyTrack);
    ChooseRow(labels, 4, modified + 1);
    EXPECT_TRUE(ops.Enabled(TrackViewRunOps::kPasteTrack)) << "a modifier goes onto its derived object's box";
    ASSERT_TRUE(ops.PasteAsInstance(program)) << program.Transcript();
    std::string shown;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        shown = modifiers();
        return shown == "modifiers=Test Bend,Test Bend";
    })) << shown;

    // The Modify task lists both entries, both chosen as the current
    // level's rows; Remove Modifier on the one picked takes it alone, and
    // the view's row bar follows the shorter list.
    const int beforeRemoval = tvrows::LastRow(rows);
    PostMessageW(mainWindow, WM_COMMAND, kModifyTaskCommand, 0);
    HWND stack = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        stack = runtest::FindTaskControl(mainWindow, "ModifyTask", kModifyStackList);
        DWORD_PTR count = 0;
        return stack && SendMessageTimeoutA(stack, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) && count == 3;
    })) << "the stack lists both entries and the box";
    PostMessageW(stack, LB_SETSEL, FALSE, -1);
    PostMessageW(stack, LB_SETSEL, TRUE, 0);
    PostMessageW(GetParent(stack), WM_COMMAND, MAKEWPARAM(kModifyStackList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(stack));
    PostMessageW(GetParent(stack), WM_COMMAND, kRemoveModifierTool, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        shown = modifiers();
        return shown == "modifiers=Test Bend";
    })) << shown;
    EXPECT_TRUE(runtest::WaitUntil([&] { return tvrows::LastRow(rows) == beforeRemoval - 1; }))
        << beforeRemoval << " -> " << tvrows::LastRow(rows);

    EXPECT_EQ(CloseWithoutSaving(program, mainWindow), 0) << program.Transcript();
}

int ListCount(HWND list)
{
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count))
        return -1;
    return static_cast<int>(count);
}

// The interface's multiple track pick answers that rows were picked.
// Command 670 offers the installed track view utilities; the one chosen
// joins the open view and shows how many rows its host holds.  The Views
// menu's Delete Track View lists the closed view once and, after it was
// deleted, nothing.  The track pick dialog holds a view of the
// scene whose rows the command's filter (float controllers) refuses but
// one: a double click on the scene's row picks nothing, OK closes it.
TEST_F(TrackViewRun, TheDeleteDialogDeletesTheClosedView)
{
    program.LeaveQuestionsUnscripted();
    program.AddPlugins(L"plugins", L"TestUtilities.dlu");
    const std::wstring picked = dir.Path() + L"\\picked.txt";
    ASSERT_NO_FATAL_FAILURE(
        Start(L"", L"LUMO_FIXTURE_PICKTRACKS=" + picked + L"\nLUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")));

    // The interface's multiple pick: Ctrl adds each row the view lets
    // be chosen, and OK answers that some were.
    HWND multiple = runtest::WaitForDialog(program, L"Pick Fixture Tracks");
    ASSERT_NE(multiple, nullptr);
    HWND multipleLabels = probe::FindChild(multiple, "TVLabelWindow");
    ASSERT_NE(multipleLabels, nullptr);
    for (int row = 1; row <= 4; ++row)
        PostMessageA(multipleLabels, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                     MAKELPARAM(60, row * tvrows::kRowHeight + tvrows::kRowHeight / 2));
    ASSERT_TRUE(runtest::Settle(multipleLabels));
    runtest::PressButton(multiple, IDOK);
    std::string answer;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        answer = lumotest::ReadFileBytes(picked);
        return !answer.empty();
    }));
    EXPECT_EQ(answer, "picked=1\n");

    HWND view = probe::FindChild(frame, "TVWindow");
    ASSERT_NE(view, nullptr);
    PostMessageA(view, WM_COMMAND, kTrackViewUtilityCommand, 0);
    HWND utilities = runtest::WaitForDialog(program, L"Track View Utilities");
    ASSERT_NE(utilities, nullptr);
    ASSERT_TRUE(runtest::PickListLine(utilities, kTrackViewUtilityList, L"Test Track View Utility"));
    runtest::PressButton(utilities, IDOK);
    HWND utility = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        utility = FindWindowW(nullptr, L"Test Track View Utility");
        DWORD owner = 0;
        GetWindowThreadProcessId(utility, &owner);
        return utility && owner == program.ProcessId();
    }));
    // The window shows before its text does.
    char count[32] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        DWORD_PTR copied = 0;
        HWND text = GetWindow(utility, GW_CHILD);
        return text &&
               SendMessageTimeoutA(text, WM_GETTEXT, sizeof count, reinterpret_cast<LPARAM>(count), SMTO_ABORTIFHUNG,
                                   5000, &copied) != 0 &&
               std::atoi(count) > 0;
    })) << "the utility's host counts the view's rows: "
        << count;

    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(frame); }));
    PostMessageW(mainWindow, WM_COMMAND, kDeleteTrackViewCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Delete Track View");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListCount(GetDlgItem(dialog, kDeleteTrackViewList)), 1);
    ASSERT_TRUE(runtest::PickListLine(dialog, kDeleteTrackViewList, L"Keys"));
    runtest::PressButton(dialog, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    PostMessageW(mainWindow, WM_COMMAND, kDeleteTrackViewCommand, 0);
    dialog = runtest::WaitForDialog(program, L"Delete Track View");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListCount(GetDlgItem(dialog, kDeleteTrackViewList)), 0) << "the view was deleted";
    runtest::PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    PostMessageW(mainWindow, WM_COMMAND, kTrackPickCommand, 0);
    HWND pick = runtest::WaitForDialog(program, L"Pick Track");
    ASSERT_NE(pick, nullptr);
    HWND labels = probe::FindChild(pick, "TVLabelWindow");
    HWND rows = probe::FindChild(probe::FindChild(pick, "TVWindow"), "ScrollBar");
    ASSERT_TRUE(labels && rows);
    EXPECT_GE(tvrows::LastRow(rows), 0) << "the scene's rows";
    PostMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 8));
    PostMessageA(labels, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 8));
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    EXPECT_TRUE(IsWindow(pick)) << "a refused row is not picked";
    runtest::PressButton(pick, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(pick); }));

    // Closing the view may have left the scene changed: the exit question
    // is answered No when it comes.
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    HWND save = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        save = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", L"lumo", true);
        return save != nullptr || !program.Running();
    }));
    if (save)
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(program.Wait(), 0);
}

// A start-up script opens a view by a name no saved view has, switches
// it to the curve mode, whose value bar then stands between the labels and
// the keys, hides lights through its filter by name and saves the scene
// only when every answer was as expected; the saved record has the name
// and the filter bit.  The script then picks two tracks in the multiple
// pick dialog and saves again only when both came back; a click into the
// view afterwards gives it the track view's keys back (F3, the ranges
// mode).
TEST_F(TrackViewRun, AStartUpScriptOpensANamedViewInTheCurveModeAndFiltersIt)
{
    runtest::HostFolder host("lumo-trackview-script");
    const std::wstring saved = host.File(L"scripted.lumo");
    const std::wstring picked = host.File(L"picked.lumo");
    ASSERT_TRUE(runtest::WriteAutorun(
        programDir, "v = trackviews.getTrackView(\"Script View\")\n"
                    "v.editMode = #editFCurves\n"
                    "assert(v.editMode == #editFCurves, \"the curve mode\")\n"
                    "assert(trackviews.setFilter(\"script view\", #noRedraw, #hideLights), \"the filter\")\n"
                    "assert(trackviews.isOpen(\"Script View\"), \"open\")\n"
                    "saveKivFile(" +
                        runtest::ScriptString(saved) +
                        ")\n"
                        "p = trackviews.pickTrackDlg(#multiple)\n"
                        "assert(p[2].anim != undefined, \"two picks\")\n"
                        "saveKivFile(" +
                        runtest::ScriptString(picked) + ")\n"));
    // The pick dialog shows for real.
    program.LeaveQuestionsUnscripted();
    ASSERT_NO_FATAL_FAILURE(Start(L"", L""));
    HWND scripted = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        scripted = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Script View", true);
        return scripted != nullptr;
    })) << program.Transcript();
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(saved); })) << "the script stopped early";

    HWND view = probe::FindChild(scripted, "TVWindow");
    HWND labels = probe::FindChild(view, "TVLabelWindow");
    ASSERT_TRUE(view && labels);
    const RECT labelRect = WindowRectOf(labels);
    bool valueBar = false;
    for (HWND bar : probe::FindChildren(view, "ScrollBar")) {
        const RECT rc = WindowRectOf(bar);
        valueBar = valueBar || ((GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) && IsWindowVisible(bar) &&
                                rc.left >= labelRect.right - 2 && rc.left <= labelRect.right + 8);
    }
    EXPECT_TRUE(valueBar) << "the curve mode's value bar beside the labels";

    HWND pick = runtest::WaitForDialog(program, L"Pick Track");
    ASSERT_NE(pick, nullptr);
    HWND pickLabels = probe::FindChild(pick, "TVLabelWindow");
    ASSERT_NE(pickLabels, nullptr);
    for (int row = 1; row <= 2; ++row)
        PostMessageA(pickLabels, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                     MAKELPARAM(60, row * tvrows::kRowHeight + tvrows::kRowHeight / 2));
    ASSERT_TRUE(runtest::Settle(pickLabels));
    runtest::PressButton(pick, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(picked); })) << "the picks did not come back";

    HWND status = GetDlgItem(view, 201);
    HWND prompt = status ? GetDlgItem(status, 1000) : nullptr;
    ASSERT_NE(prompt, nullptr);
    PostMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, tvrows::kRowHeight / 2));
    PostMessageA(labels, WM_LBUTTONUP, 0, MAKELPARAM(60, tvrows::kRowHeight / 2));
    PostMessageA(view, WM_KEYDOWN, VK_F3, 1);
    PostMessageA(view, WM_KEYUP, VK_F3, 0xC0000001);
    std::string shown;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        shown = ControlText(prompt);
        return shown == "Drag a range bar or its ends to change a range";
    })) << "F3 in the view clicked after the pick dialog: "
        << shown;

    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        question = runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", L"lumo", true);
        return question != nullptr || !program.Running();
    }));
    if (question)
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(program.Wait(), 0);

    const std::string file = host.Unix("scripted.lumo");
    RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --trackviews " + file + " > " + file +
                  ".txt 2>&1; echo exit $? >> " + file + ".txt");
    const std::string report = lumotest::ReadFileBytes(host.File(L"scripted.lumo.txt"));
    EXPECT_NE(report.find("\nview Script View 0x01f7fff8 0x0000ffc4\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nexit 0\n"), std::string::npos) << report;
}

} // namespace

namespace {

// A scene saved with two named views open keeps both, with the default
// filters, in Config block 0x20A0, as the chunk walker reads it; the
// controller class hidden in one view's filter dialog (its first float
// class) is kept in that view's record.
TEST(TrackViewRunFile, TwoOpenViewsAreSavedInTheConfigBlock)
{
    constexpr int kFilterCommand = 330;
    constexpr int kFilterClassList = 1570;
    constexpr int kFirstFloatClassLine = 1;
    constexpr int kSaveCommand = 40006;
    runtest::HostFolder host("lumo-trackview");
    std::string error;
    const std::wstring scene = fixture::CopyScene(host.Path(), L"views.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    // The filter dialog shows for real.
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_TRACKVIEW=Keys,Curves"));
    HWND mainWindow = program.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(runtest::WaitUntil([&] {
        HWND first = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Keys", true);
        HWND second = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Curves", true);
        return first && second;
    })) << program.Transcript();
    HWND curves = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Curves", true);
    PostMessageA(probe::FindChild(curves, "TVWindow"), WM_COMMAND, kFilterCommand, 0);
    HWND filters = runtest::WaitForDialog(program, L"Filters");
    ASSERT_NE(filters, nullptr) << program.Transcript();
    DWORD_PTR selected = 0;
    ASSERT_TRUE(SendMessageTimeoutA(GetDlgItem(filters, kFilterClassList), LB_SETSEL, TRUE, kFirstFloatClassLine,
                                    SMTO_ABORTIFHUNG, 5000, &selected));
    runtest::PressButton(filters, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(filters); }));
    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the copy's
    PostMessageW(mainWindow, WM_COMMAND, kSaveCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << program.Transcript();
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();

    const std::string file = host.Unix("views.lumo");
    RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --trackviews " + file + " > " + file +
                  ".txt 2>&1; echo exit $? >> " + file + ".txt");
    const std::string report = lumotest::ReadFileBytes(host.File(L"views.lumo.txt"));
    const std::string expected = "count 3\nview  0x01f7fff8 0x0000ffc0\nview Keys 0x01f7fff8 0x0000ffc0\n"
                                 "view Curves 0x01f7fff8 0x0000ffc0 hidden 1 0x9003:";
    EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
    EXPECT_NE(report.find("\nexit 0\n"), std::string::npos) << report;
}

// A scene whose saved view "Keys" was damaged (an edit mode past the five,
// a time zoom that is no number, label panes wider than any screen) opens,
// and the toolbar's Open Track View brings the view back: the program goes
// on and closes normally.
TEST(TrackViewRunFile, ADamagedSavedViewOpensWithoutEndingTheProgram)
{
    constexpr int kSaveCommand = 40006;
    constexpr int kOpenTrackViewCommand = 50025;
    runtest::HostFolder host("lumo-trackview-damaged");
    std::string error;
    const std::wstring scene = fixture::CopyScene(host.Path(), L"damaged.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    {
        lumotest::TempDir programDir;
        ProgramCopy program(programDir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_TRACKVIEW=Keys"));
        HWND mainWindow = program.WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_TRUE(runtest::WaitUntil([&] {
            return runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Keys", true) != nullptr;
        })) << program.Transcript();
        const ULONGLONG before = runtest::WriteTime(scene);
        Sleep(1100); // a later write time than the copy's
        PostMessageW(mainWindow, WM_COMMAND, kSaveCommand, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << program.Transcript();
        EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
    }
    const std::string file = host.Unix("damaged.lumo");
    RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --trackviews " + file +
                  " 0x320=0x20000000 0x230=nan 0x100=0x7fffffff > " + file + ".txt 2>&1; echo exit $? >> " + file +
                  ".txt");
    ASSERT_EQ(lumotest::ReadFileBytes(host.File(L"damaged.lumo.txt")), "exit 0\n");

    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_SCREEN=" + programDir.File(L"report.txt")));
    HWND mainWindow = program.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    // The fixture's window comes at the end of the start-up.
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WaitForPostedHandled(program); })) << program.Transcript();
    PostMessageW(mainWindow, WM_COMMAND, kOpenTrackViewCommand, 0);
    HWND frame = nullptr;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frame = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Keys", true);
        return frame != nullptr || !program.Running();
    })) << program.Transcript();
    ASSERT_NE(frame, nullptr) << "the program ended: " << program.Transcript();
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

} // namespace

namespace {

constexpr int kUndoCommand = 40015;
constexpr UINT kFitTimeAxis = 0xBDA1;
constexpr int kRunFrame = 160;
// The view's fit of the time axis to the animation range (frames 0 to
// 100): its margin and the tenth it leaves around the range.
constexpr int kFitMarginPixels = 8;
constexpr double kFitRoom = 1.1;

// The frames of Box02's transform keys in the running copy's report, the
// selection marks left out; empty when the report has none.
std::string KeyFrames(const ProgramCopy& program, const std::wstring& report)
{
    const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box02 ");
    const size_t at = line.find(" keys=");
    if (at == std::string::npos)
        return "";
    std::string frames;
    for (char c : line.substr(at + 6)) {
        if (c == ' ')
            break;
        if (c != '*')
            frames += c;
    }
    return frames;
}

// Box02's row at the top, its transform's under it, then the position:
// the selected node is shown and both rows opened, answering the depths at
// which they opened; false when the rows did not open.
bool OpenSelectedTransform(HWND view, HWND labels, HWND rows, int& nodeDepth, int& transformDepth)
{
    nodeDepth = OpenSelectedNode(view, labels, rows);
    transformDepth = nodeDepth >= 0 ? tvrows::OpenRow(labels, rows, 1, nodeDepth + 1) : -1;
    return transformDepth >= 0;
}

// Posted drags and clicks run alone: another program taking the focus
// mid-drag would abort it.
class TrackViewKeyPointerRun : public TrackViewRun {
  protected:
    // Starts on Box02's position keys (frames 0, 50 and 100) in the keys
    // mode, opens the rows down to them and finds the middle key's pixel.
    void OpenPositionKeys(const std::wstring& report)
    {
        ASSERT_NO_FATAL_FAILURE(
            Start(L"NO", L"LUMO_FIXTURE_KEYS=Box02\nLUMO_SCENE_REPORT_KEYS=1\nLUMO_FIXTURE_SCREEN=" + report));
        ASSERT_NO_FATAL_FAILURE(FindMiddleKey(report));
    }
    void FindMiddleKey(const std::wstring& report);

    HWND view = nullptr;
    HWND keys = nullptr;
    int x = 0;
    int tenFrames = 0;
    int positionY = 0;
};

void TrackViewKeyPointerRun::FindMiddleKey(const std::wstring& report)
{
    view = probe::FindChild(frame, "TVWindow");
    HWND labels = view ? probe::FindChild(view, "TVLabelWindow") : nullptr;
    keys = view ? probe::FindChild(view, "TVTrackWindow") : nullptr;
    HWND rows = view ? probe::FindChild(view, "ScrollBar") : nullptr;
    HWND ruler = view ? probe::FindChild(view, "TVTimeWindow") : nullptr;
    ASSERT_TRUE(labels && keys && rows && ruler);
    EXPECT_EQ(KeyFrames(program, report), "0,50,100");

    int nodeDepth = -1, transformDepth = -1;
    ASSERT_TRUE(OpenSelectedTransform(view, labels, rows, nodeDepth, transformDepth));
    positionY = 2 * tvrows::kRowHeight + tvrows::kRowHeight / 2;

    // Fitted to the animation range, a frame is `scale` * 160 pixels, and a
    // time's pixel follows from the time bar's position.
    SendMessageTimeoutA(view, kFitTimeAxis, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    RECT rulerRect{}, keyRect{};
    GetClientRect(ruler, &rulerRect);
    GetWindowRect(keys, &keyRect);
    HWND timeBar = nullptr;
    for (HWND bar : probe::FindChildren(view, "ScrollBar")) {
        if ((GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) == 0 && WindowRectOf(bar).left > keyRect.left - 8)
            timeBar = bar;
    }
    ASSERT_NE(timeBar, nullptr);
    DWORD_PTR position = 0;
    ASSERT_TRUE(SendMessageTimeoutA(timeBar, SBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position));
    const float scale = static_cast<float>((rulerRect.right - kFitMarginPixels) /
                                           (static_cast<double>(100 * kRunFrame + 1) * kFitRoom));
    const int origin = 2 * static_cast<int>(position) - 7;
    x = static_cast<int>(std::floor(50 * kRunFrame * static_cast<double>(scale) + 0.5)) - origin;
    tenFrames = static_cast<int>(std::lround(10 * kRunFrame * static_cast<double>(scale)));
    ASSERT_GT(tenFrames, 10);
}

// A key drag in a real view: the middle key is pressed, dragged ten frames
// later and let go, and the main window's Undo puts it back in one step.
TEST_F(TrackViewKeyPointerRun, AKeyDraggedInTheKeyPaneMovesAndOneUndoPutsItBack)
{
    const std::wstring report = dir.Path() + L"\\keys.txt";
    ASSERT_NO_FATAL_FAILURE(OpenPositionKeys(report));
    PostMessageA(keys, WM_MOUSEMOVE, 0, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + tenFrames / 2, positionY));
    PostMessageA(keys, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + tenFrames, positionY));
    PostMessageA(keys, WM_LBUTTONUP, 0, MAKELPARAM(x + tenFrames, positionY));
    std::string frames;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,60,100";
    })) << frames;

    PostMessageW(mainWindow, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,50,100";
    })) << frames;
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

// Edit > Delete while the view's frame is active deletes the key a click
// selected, not the selected Box02; Undo brings the key back.
TEST_F(TrackViewKeyPointerRun, EditDeleteInAnActiveViewDeletesItsSelectedKeys)
{
    constexpr int kDeleteCommand = 40020;
    const std::wstring report = dir.Path() + L"\\keys.txt";
    ASSERT_NO_FATAL_FAILURE(OpenPositionKeys(report));
    PostMessageA(keys, WM_MOUSEMOVE, 0, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_LBUTTONUP, 0, MAKELPARAM(x, positionY));
    SetForegroundWindow(frame);
    ASSERT_TRUE(runtest::WaitUntil([&] { return GetForegroundWindow() == frame; }));
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    PostMessageW(mainWindow, WM_COMMAND, kDeleteCommand, 0);
    std::string frames;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,100";
    })) << frames;
    const std::string box = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box02 ");
    EXPECT_NE(box, "") << "Box02 is still there";
    PostMessageW(mainWindow, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,50,100";
    })) << frames;
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    if (question)
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(program.Wait(), 0);
}

// The edit modes switch the prompt of the view's tool, and the status bar's
// time edit takes the key a click selected to the frame typed there, one
// step that Undo takes back; scripts then reach the same track by name.
TEST_F(TrackViewKeyPointerRun, TheModesSwitchThePromptAndTheTimeEditMovesTheSelectedKey)
{
    constexpr int kStatusBar = 201;
    constexpr int kPromptField = 1000;
    constexpr int kTimeField = 1070;
    const std::wstring report = dir.Path() + L"\\keys.txt";
    // The script file chooser shows for real.
    program.LeaveQuestionsUnscripted();
    ASSERT_NO_FATAL_FAILURE(OpenPositionKeys(report));
    HWND status = GetDlgItem(view, kStatusBar);
    HWND prompt = status ? GetDlgItem(status, kPromptField) : nullptr;
    HWND timeEdit = status ? GetDlgItem(status, kTimeField) : nullptr;
    ASSERT_TRUE(prompt && timeEdit);
    const std::string keysPrompt = ControlText(prompt);
    EXPECT_EQ(keysPrompt, "Click or drag to select keys, drag selected keys to move them");
    const struct {
        int command;
        std::string prompt;
    } modes[] = {{40323, "Drag to select a stretch of time"},
                 {40324, "Drag a range bar or its ends to change a range"},
                 {40325, "Drag a range bar to move a range"},
                 {40322, keysPrompt}};
    for (const auto& mode : modes) {
        PostMessageA(view, WM_COMMAND, mode.command, 0);
        std::string shown;
        EXPECT_TRUE(runtest::WaitUntil([&] {
            shown = ControlText(prompt);
            return shown == mode.prompt;
        })) << mode.command
            << ": " << shown;
    }

    PostMessageA(keys, WM_MOUSEMOVE, 0, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, positionY));
    PostMessageA(keys, WM_LBUTTONUP, 0, MAKELPARAM(x, positionY));
    std::string time;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        time = ControlText(timeEdit);
        return time == "50";
    })) << "the selected key's time: "
        << time;
    // A click gives the edit the keyboard: Enter is then its own, not the
    // track view's key.
    PostMessageA(timeEdit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(timeEdit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(runtest::Settle(timeEdit));
    DWORD_PTR done = 0;
    SendMessageTimeoutA(timeEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("70"), SMTO_ABORTIFHUNG, 5000, &done);
    PostMessageA(timeEdit, WM_KEYDOWN, VK_RETURN, 0);
    std::string frames;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,70,100";
    })) << frames;
    PostMessageW(mainWindow, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] {
        frames = KeyFrames(program, report);
        return frames == "0,50,100";
    })) << frames;

    // Scripts run from the menu name the same track from its node, as the
    // macro recorder writes it: its keys move and grow, then a new
    // controller takes the track over.
    constexpr WPARAM kRunScriptCommand = 40470;
    const struct {
        const char* script;
        const char* frames;
    } scripts[] = {
        {"t = $Box02[#transform][#position]\nmoveKeys t 160t\naddNewKey(t, 4800t, #select)\n", "1,30,51,101"},
        {"$Box02[3][1].controller = TestAxisPosition()\n", ""},
    };
    for (const auto& run : scripts) {
        const std::wstring file = dir.Path() + L"\\track.ks";
        ASSERT_TRUE(lumotest::WriteFileBytes(file, run.script));
        PostMessageW(mainWindow, WM_COMMAND, kRunScriptCommand, 0);
        ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open", file)) << program.Transcript();
        EXPECT_TRUE(runtest::WaitUntil([&] {
            frames = KeyFrames(program, report);
            return frames == run.frames;
        })) << run.script
            << frames;
    }
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_NE(question, nullptr) << "the scripts changed the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(program.Wait(), 0);
}

// The time mode's clipboard in a real view, read back from the running
// scene: Box02's position keys (frames 0, 50, 100) copied over 0-50 and
// pasted at 100 end at 150; the same stretch cut takes 50 frames out and
// Undo brings them back.  From the node's own row nothing copies or pastes
// until the subtree button is in; then its tracks' time over 50-150 pastes
// at 200.  Box01's menu selects it with its children; keys 2310 and 2300
// move it behind its sibling Bent01 and back, and the filter button's
// right click opens its menu below the button.
TEST_F(TrackViewRun, TheTimeClipboardAndTheSubtreeAndTheNodeOrderKeys)
{
    constexpr int kStatusBar = 201;
    constexpr int kStartField = 1070;
    constexpr int kEndField = 1080;
    constexpr int kTimeMode = 40323;
    constexpr int kCopyTime = 360;
    constexpr int kCutTime = 350;
    constexpr int kPasteTime = 370;
    constexpr int kSubtreeKey = 2060;
    constexpr int kPreviousTrack = 40331;
    constexpr int kNodeDownKey = 2310;
    constexpr int kNodeUpKey = 2300;
    constexpr int kFilterButton = 330;
    constexpr int kFocusStartKey = 2160;
    constexpr int kFocusEndKey = 2170;
    const std::wstring report = dir.Path() + L"\\clips.txt";
    // Two pastes; the exit's question.
    ASSERT_NO_FATAL_FAILURE(Start(L"OK,OK,NO", L"LUMO_FIXTURE_KEYS=Box02\nLUMO_SCENE_REPORT_KEYS=1\n"
                                               L"LUMO_SCENE_REPORT_SELECTED=1\nLUMO_FIXTURE_SCREEN=" +
                                                   report));
    HWND view = probe::FindChild(frame, "TVWindow");
    HWND labels = view ? probe::FindChild(view, "TVLabelWindow") : nullptr;
    HWND rows = view ? probe::FindChild(view, "ScrollBar") : nullptr;
    HWND status = view ? GetDlgItem(view, kStatusBar) : nullptr;
    HWND start = status ? GetDlgItem(status, kStartField) : nullptr;
    HWND end = status ? GetDlgItem(status, kEndField) : nullptr;
    ASSERT_TRUE(labels && rows && start && end);
    EXPECT_EQ(KeyFrames(program, report), "0,50,100");

    int nodeDepth = -1, transformDepth = -1;
    ASSERT_TRUE(OpenSelectedTransform(view, labels, rows, nodeDepth, transformDepth));
    const auto clickName = [labels](int row, int depth) {
        const LPARAM at = MAKELPARAM(depth * tvrows::kIndent + 44, row * tvrows::kRowHeight + tvrows::kRowHeight / 2);
        SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(labels, WM_LBUTTONUP, 0, at);
    };
    // Each command runs to its end before the next is sent, a paste's
    // scripted dialog included.
    const auto command = [view](int id) {
        DWORD_PTR done = 0;
        return SendMessageTimeoutA(view, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 60000, &done) != 0;
    };
    // The time mode's edits hold the stretch's start and end, in frames.
    // Each takes the focus through its key first; Enter is sent to the
    // edit itself, since a posted one could meet the view's keys before the
    // edit has the focus.
    const auto type = [&command, start](HWND edit, const char* frames) {
        DWORD_PTR done = 0;
        return command(edit == start ? kFocusStartKey : kFocusEndKey) &&
               SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(frames), SMTO_ABORTIFHUNG, 5000,
                                   &done) &&
               SendMessageTimeoutA(edit, WM_KEYDOWN, VK_RETURN, 0, SMTO_ABORTIFHUNG, 5000, &done);
    };
    const auto keysBecome = [&](const std::string& wanted) {
        std::string frames;
        const bool met = runtest::WaitUntil([&] {
            frames = KeyFrames(program, report);
            return frames == wanted;
        });
        EXPECT_TRUE(met) << frames << " instead of " << wanted << "; questions: " << program.Transcript();
        return met;
    };

    clickName(2, transformDepth + 1);
    ASSERT_TRUE(command(kTimeMode));
    ASSERT_TRUE(type(end, "50") && type(start, "0"));
    ASSERT_TRUE(command(kCopyTime));
    ASSERT_TRUE(type(end, "100") && type(start, "100"));
    ASSERT_TRUE(command(kPasteTime));
    ASSERT_TRUE(keysBecome("0,50,100,150"));
    ASSERT_TRUE(type(start, "0") && type(end, "50"));
    ASSERT_TRUE(command(kCutTime));
    ASSERT_TRUE(keysBecome("50,100"));
    PostMessageW(mainWindow, WM_COMMAND, kUndoCommand, 0);
    ASSERT_TRUE(keysBecome("0,50,100,150"));

    clickName(0, nodeDepth);
    ASSERT_TRUE(type(end, "150") && type(start, "50"));
    ASSERT_TRUE(command(kCopyTime));
    ASSERT_TRUE(type(end, "200") && type(start, "200"));
    ASSERT_TRUE(command(kPasteTime)) << "the node's row takes no time";
    EXPECT_EQ(KeyFrames(program, report), "0,50,100,150");
    ASSERT_TRUE(command(kSubtreeKey));
    ASSERT_TRUE(type(end, "150") && type(start, "50"));
    ASSERT_TRUE(command(kCopyTime));
    ASSERT_TRUE(type(end, "200") && type(start, "200"));
    ASSERT_TRUE(command(kPasteTime));
    ASSERT_TRUE(keysBecome("0,50,100,150,200,250,300")) << "three keys of 50-150 at 200";

    // From Box02's row to its parent's, which comes to the top: its menu's
    // Select Children (the eighth entry) selects Box01 beside its child.
    const auto selected = [&](const char* node) {
        const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), node);
        return line.find(" selected") != std::string::npos;
    };
    ASSERT_TRUE(selected("Box02 ") && !selected("Box01 "));
    ASSERT_TRUE(command(kPreviousTrack));
    const LPARAM box01 = MAKELPARAM((nodeDepth - 1) * tvrows::kIndent + 44, tvrows::kRowHeight / 2);
    PostMessageA(labels, WM_RBUTTONDOWN, MK_RBUTTON, box01);
    PostMessageA(labels, WM_RBUTTONUP, 0, box01);
    HWND rowMenu = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        rowMenu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr, true);
        return rowMenu != nullptr;
    })) << "Box01's menu";
    for (int entry = 0; entry < 7; ++entry)
        PostMessageA(rowMenu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(rowMenu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return selected("Box01 "); })) << "Box01 selected with its child";
    EXPECT_TRUE(selected("Box02 ") && !selected("Mesh01 "));

    // Box01 among the root's children: the report lists the nodes in their
    // order.
    const auto boxFirst = [&] {
        const std::string nodes = runtest::RunningSceneReport(program, report);
        const size_t box = nodes.find("Box01 "), bent = nodes.find("Bent01 ");
        return box != std::string::npos && bent != std::string::npos && box < bent;
    };
    ASSERT_TRUE(boxFirst());
    ASSERT_TRUE(command(kNodeDownKey));
    EXPECT_TRUE(runtest::WaitUntil([&] { return !boxFirst(); })) << "Box01 after Bent01";
    ASSERT_TRUE(command(kNodeUpKey));
    EXPECT_TRUE(runtest::WaitUntil(boxFirst)) << "Box01 back in front";

    HWND filter = GetDlgItem(GetDlgItem(view, 200), kFilterButton);
    ASSERT_NE(filter, nullptr);
    PostMessageA(filter, WM_RBUTTONUP, 0, MAKELPARAM(4, 4));
    HWND menu = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr, true);
        return menu != nullptr;
    })) << "the filter menu";
    const RECT button = WindowRectOf(filter), shown = WindowRectOf(menu);
    EXPECT_EQ(shown.left, button.left);
    EXPECT_EQ(shown.top, button.bottom);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(menu); }));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

} // namespace

namespace {

// Box02's position track, chosen in a view that shows transforms only: its
// out-of-range types set through the dialog's cycle picture, ease and
// multiplier curves applied, its keys reduced (the window given back
// after), the multiplier curve's types set and one ease curve deleted
// through their rows, all read back from the saved scene's controller
// chunks.
TEST(TrackViewRunFile, OutOfRangeTypesAndTheCurvesOfAChosenTrackAreSaved)
{
    constexpr int kSaveCommand = 40006;
    constexpr int kOutOfRangeCommand = 460;
    constexpr int kCyclePicture = 1016;
    constexpr int kConstantBefore = 1084;
    constexpr int kApplyEaseCommand = 2120;
    constexpr int kApplyMultCommand = 2130;
    constexpr int kMultOutOfRangeCommand = 570;
    constexpr int kLoopPicture = 1017;
    constexpr int kDeleteCurvesCommand = 540;
    constexpr int kReduceKeysCommand = 630;
    // Everything but the transforms hidden: objects, modifiers, bindings,
    // note tracks, sound, materials and visibility.
    const std::wstring views = L"Keys/0:1f00058";
    runtest::HostFolder host("lumo-trackedit");
    std::string error;
    const std::wstring scene = fixture::CopyScene(host.Path(), L"curves.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(
        program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_TRACKVIEW=" + views + L"\nLUMO_FIXTURE_KEYS=Box02"));
    HWND mainWindow = program.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    HWND frame = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        frame = runtest::FindWindowOfProcess(program.ProcessId(), L"TVPopUp", L"Keys", true);
        return frame != nullptr;
    })) << program.Transcript();
    HWND view = probe::FindChild(frame, "TVWindow");
    HWND labels = probe::FindChild(frame, "TVLabelWindow");
    HWND rows = probe::FindChild(view, "ScrollBar");
    ASSERT_TRUE(view && labels && rows);

    // Box02 (selected, without children) at the top, then its transform,
    // then the position.
    DWORD_PTR answered = 0;
    SendMessageTimeoutA(view, WM_COMMAND, kShowSelectedTrackCommand, 0, SMTO_ABORTIFHUNG, 5000, &answered);
    const int nodeDepth = tvrows::OpenRow(labels, rows, 0, 0);
    ASSERT_GE(nodeDepth, 0);
    const int transformDepth = tvrows::OpenRow(labels, rows, 1, nodeDepth + 1);
    ASSERT_GE(transformDepth, 0);
    const LPARAM positionName =
        MAKELPARAM((transformDepth + 1) * tvrows::kIndent + 44, 2 * tvrows::kRowHeight + tvrows::kRowHeight / 2);
    SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, positionName);
    SendMessageA(labels, WM_LBUTTONUP, 0, positionName);

    PostMessageA(view, WM_COMMAND, kOutOfRangeCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Param Curve Out-of-Range Types");
    ASSERT_NE(dialog, nullptr) << program.Transcript();
    LRESULT constant = 0;
    SendMessageTimeoutA(GetDlgItem(dialog, kConstantBefore), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        reinterpret_cast<PDWORD_PTR>(&constant));
    EXPECT_EQ(constant, BST_CHECKED) << "the track's own type is pressed";
    runtest::PressButton(dialog, kCyclePicture);
    runtest::PressButton(dialog, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));

    // Two ease curves and a multiplier curve on the position.
    PostMessageA(view, WM_COMMAND, kApplyEaseCommand, 0);
    PostMessageA(view, WM_COMMAND, kApplyEaseCommand, 0);
    PostMessageA(view, WM_COMMAND, kApplyMultCommand, 0);
    PostMessageA(view, WM_COMMAND, kReduceKeysCommand, 0);
    dialog = runtest::WaitForDialog(program, L"Reduce Keys");
    ASSERT_NE(dialog, nullptr) << program.Transcript();
    runtest::PressButton(dialog, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    // The reduction's progress reads the queue, where a sent question is
    // answered before the reduction ends.
    EXPECT_TRUE(runtest::WaitUntil([&] { return IsWindowEnabled(frame) != FALSE; }))
        << "the reduction gave its window back";

    // The position's curves are its rows, eases first: the multiplier
    // curve loops, and the second ease curve is deleted.
    const int curvesAt = 3;
    const int closed = tvrows::LastRow(rows);
    const int positionDepth = tvrows::OpenRow(labels, rows, 2, transformDepth + 1);
    ASSERT_GE(positionDepth, 0) << "the curves made the position a branch";
    ASSERT_EQ(tvrows::LastRow(rows), closed + 3) << "two ease rows and a multiplier row";
    const auto pickRow = [&](int row) {
        const LPARAM name =
            MAKELPARAM((positionDepth + 1) * tvrows::kIndent + 44, row * tvrows::kRowHeight + tvrows::kRowHeight / 2);
        SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, name);
        SendMessageA(labels, WM_LBUTTONUP, 0, name);
    };
    pickRow(curvesAt + 2);
    PostMessageA(view, WM_COMMAND, kMultOutOfRangeCommand, 0);
    dialog = runtest::WaitForDialog(program, L"Multiplier Curve Out-of-Range Types");
    ASSERT_NE(dialog, nullptr) << program.Transcript();
    runtest::PressButton(dialog, kLoopPicture);
    runtest::PressButton(dialog, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    pickRow(curvesAt + 1);
    PostMessageA(view, WM_COMMAND, kDeleteCurvesCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return tvrows::LastRow(rows) == closed + 2; }))
        << "one curve row left the list";

    const ULONGLONG before = runtest::WriteTime(scene);
    Sleep(1100); // a later write time than the copy's
    PostMessageW(mainWindow, WM_COMMAND, kSaveCommand, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << program.Transcript();
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();

    const std::string file = host.Unix("curves.lumo");
    RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --controllers " + file + " > " + file +
                  ".txt 2>&1; echo exit $? >> " + file + ".txt");
    // The multiplier curve loops; one ease curve is left.
    EXPECT_EQ("Linear Float ort=3,3 curves=0,0\nLinear Float ort=6,6 curves=0,0\nLinear Position ort=2,2 curves=1,1\n"
              "exit 0\n",
              lumotest::ReadFileBytes(host.File(L"curves.lumo.txt")));
}

} // namespace
