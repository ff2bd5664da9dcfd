// Render Map of the active slot's map: dialog 207 keeps its frame range in
// order and Cancel puts the choices back; a range written through a device
// of one file per frame gets numbered names from the first frame's index;
// closing the display window stops the render and lets the picture go.
#include "ZirodTestSupport.h"

#include <zirod/MapRender.h>
#include <zirod/RenderMap.h>

#include <modal/ModalQuestion.h>
#include <orvane/builtin/Shade.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <pixmor/Bitmap.h>
#include <testsupport/LumoTest.h>

#include <functional>

namespace {

// Drives the Render Map dialog through queued modal answers: a callback gets the dialog window,
// sends it spinner and command messages, and ends it with OK or Cancel. The dialog, the render and
// the display window share one settings object reached through a global getter, and the tests read
// their results from it after the call returns. The rendered map is the fixture's own, placed in
// slot 0, and its row hook lets a test act in the middle of a render. The last test opens no
// dialog and judges output file names alone.
constexpr int kFromSpinner = 1285;
constexpr int kToSpinner = 1287;
constexpr int kNthSpinner = 1289;
constexpr int kRangeRadio = 1283;
constexpr int kSaveFile = 1420;

class ZirodRenderMapTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        // The base comes first because the lines below use its editor. A failed ASSERT here makes
        // the test framework skip the test body, so no test runs the dialog on some other map than
        // m_map.
        ZirodTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        OpenPlainEditorWindow();
        m_editor->MtlEditorPutMtlToSlot(0, &m_map);
        ASSERT_EQ(&m_map, m_editor->ZirodCurrentSlotMtl(m_editor->ActiveSlot()));
        ZirodGetRenderMapSettings() = ZirodRenderMapSettings();
    }
    void TearDown() override
    {
        // The abort is cleared after the stop and the settings are put back after both, so neither
        // a stopped render nor a changed size or output name carries over into the next test.
        ZirodMtlEditorStopRender();
        ZirodClearMapRenderAbort();
        ZirodGetRenderMapSettings() = ZirodRenderMapSettings();
        Modal::ClearAnswers();
        ZirodTest::TearDown();
    }
    // Runs Render Map with `drive` on its dialog; the drive ends it.
    void RunRenderMap(const std::function<void(HWND)>& drive)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        ZirodRenderMap();
        // Shows that the dialog did open and take the answer. Without this check a Render Map that
        // returned early would leave the caller's captured variables at their starting values.
        EXPECT_EQ(0u, Modal::PendingAnswers());
    }
    static void Spin(HWND dialog, int spinner, int value)
    {
        // The value is set first, then the change notice is sent by hand with the spinner's id in
        // the low word. SendMessage returns after the dialog has handled it, so the other spinner
        // can be read on the very next line.
        ZirodSetSpinnerInt(dialog, spinner, value);
        SendMessageA(dialog, CC_SPINNER_CHANGE, MAKEWPARAM(spinner, 0), 0);
    }

    ZirodUVMap m_map;
};

TEST_F(ZirodRenderMapTest, TheRangeStaysInOrderAndCancelPutsTheTimeChoiceBack)
{
    // Starts as true, the opposite of what is expected, so a callback that did not run cannot
    // pass.
    bool saveEnabled = true;
    int toAfterFrom = 0, fromAfterTo = 0;
    RunRenderMap([&](HWND dialog) {
        // With to at 5, a from of 8 pushes to up to 8; a to of -3 then pulls from down from 8 to
        // -3.
        Spin(dialog, kToSpinner, 5);
        Spin(dialog, kFromSpinner, 8);
        toAfterFrom = ZirodGetSpinnerInt(dialog, kToSpinner);
        Spin(dialog, kToSpinner, -3);
        fromAfterTo = ZirodGetSpinnerInt(dialog, kFromSpinner);
        SendMessageA(dialog, WM_COMMAND, kRangeRadio, 0);
        saveEnabled = IsWindowEnabled(GetDlgItem(dialog, kSaveFile)) != FALSE;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(8, toAfterFrom) << "a from above the to raises the to";
    EXPECT_EQ(-3, fromAfterTo) << "a to below the from lowers the from";
    EXPECT_FALSE(saveEnabled) << "no output file is chosen";
    EXPECT_EQ(0, ZirodGetRenderMapSettings().timeOutput);
    EXPECT_EQ(nullptr, ZirodGetRenderMapSettings().display) << "nothing rendered";
}

TEST_F(ZirodRenderMapTest, ARangeThroughAFilePerFrameGetsNamesNumberedFromTheFirstWriteIndex)
{
    lumotest::TempDir dir;
    const std::string name = lumotest::Narrow(dir.File(L"frame.png"));
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    // The output name goes in before the dialog opens, since the save box is disabled while no
    // file is chosen.
    s.output.SetName(name.c_str());
    s.width = 8;
    s.height = 8;
    RunRenderMap([&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, kRangeRadio, 0);
        Spin(dialog, kToSpinner, 8);
        Spin(dialog, kFromSpinner, 4);
        Spin(dialog, kNthSpinner, 2);
        // This sets the box without sending a click to the dialog, so the choice has to be read
        // from the control when OK arrives.
        CheckDlgButton(dialog, kSaveFile, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // Frames 4, 6 and 8 at every second frame: write indices 2, 3 and 4.
    const struct {
        const wchar_t* file;
        bool written;
    } files[] = {{L"frame0001.png", false}, {L"frame0002.png", true},  {L"frame0003.png", true},
                 {L"frame0004.png", true},  {L"frame0005.png", false}, {L"frame.png", false}};
    for (const auto& file : files)
        EXPECT_EQ(file.written, GetFileAttributesW(dir.File(file.file).c_str()) != INVALID_FILE_ATTRIBUTES)
            << lumotest::Narrow(file.file);
    ASSERT_NE(nullptr, s.display);
    EXPECT_EQ(8, s.display->Width());
}

TEST_F(ZirodRenderMapTest, ClosingTheDisplayDuringARenderStopsItAndTheWindowGoesAfterwards)
{
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    s.width = 8;
    s.height = 64;
    int rows = 0;
    HWND display = nullptr;
    // Rows are counted across frames, so a total below the height of 64 also proves that no second
    // frame ran to its end.
    m_map.onRow = [&](int row) {
        ++rows;
        if (row == 10 && !display) {
            display = s.display->GetWindow();
            // Posted, not sent: the close waits in the queue until messages are pumped, instead of
            // running inside the row callback while the map is still being evaluated.
            PostMessageA(display, WM_CLOSE, 0, 0);
        }
    };
    RunRenderMap([&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, kRangeRadio, 0);
        Spin(dialog, kToSpinner, 3);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(display != nullptr);
    EXPECT_LT(rows, 64) << "the first frame stopped early, and no other frame began";
    EXPECT_TRUE(IsWindow(display)) << "the window stays until the run is over";
    MSG msg;
    // The window is destroyed and the display pointer cleared while these queued messages are
    // dispatched; s refers to the live settings, so the check below sees the change.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(display));
    EXPECT_EQ(nullptr, s.display);
}

TEST(ZirodMultiFrameOutputTest, OnlyADeviceKeepingAllFramesInOneFileCounts)
{
    const struct {
        const char* name;
        bool multi;
    } rows[] = {{"C:\\out\\shot.avi", true}, {"C:\\out\\shot.png", false}, {"C:\\out\\shot.nothing", false}};
    // An extension with no known device, as in the third row, must count as not multi-frame.
    for (const auto& row : rows) {
        BitmapInfo info;
        info.SetName(row.name);
        EXPECT_EQ(row.multi, ZirodIsMultiFrameOutput(info)) << row.name;
    }
}

} // namespace
