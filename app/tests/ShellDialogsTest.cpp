// The about box, the Additional Help list and the camera and spot light
// choosers, run through the modal seam with their real procedures.
#include <app/ShellDialogs.h>

#include <app/Application.h>
#include <app/commands/tests/ViewCommandDoubles.h>
#include <app/init/PluginIni.h>

#include <gtest/gtest.h>

#include <aidra/HelpSys.h>
#include <modal/ModalQuestion.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shelldialogstest {
namespace {

using viewcmds::CallLog;
using viewcmds::RecordingViewports;
using viewcmds::TestNode;

constexpr int kVersionText = 1255;
constexpr int kCreditsFrame = 1625;
constexpr int kFirstCreditLabel = 1626;
constexpr int kArchiveButton = 1286;
constexpr int kArchiveClose = 3;
constexpr int kChoiceList = 1104;
constexpr UINT_PTR kPauseTimer = 1;
constexpr UINT_PTR kScrollTimer = 2;

// Queues a function to be called with the dialog's window when a dialog next runs through the
// modal seam. It must come before the call that opens the dialog, once for each dialog. The
// functions capture the test's locals by reference, which works because the dialog ends within the
// test.
void Drive(const std::function<void(HWND)>& drive)
{
    ModalAnswer answer;
    answer.drive = drive;
    Modal::QueueAnswer(answer);
}

// The credits page's top inside the frame.
int CreditsTop(HWND dialog)
{
    HWND frame = GetDlgItem(dialog, kCreditsFrame);
    HWND page = GetWindow(frame, GW_CHILD);
    RECT rect;
    GetWindowRect(page, &rect);
    // Maps both corners of the rectangle from screen to frame coordinates. The top is 0 at rest
    // and negative once the page has scrolled up.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
}

TEST(AboutBox, ShowsTheVersionScrollsItsCreditsAfterAPauseAndStartsOverAtTheTop)
{
    // The dialog is gone when RunAboutBox returns, so everything to be checked is copied out here
    // first.
    std::string version;
    std::vector<int> tops;
    HFONT bold = nullptr;
    RECT before{};
    RECT after{};
    bool swapped = false;
    Drive([&](HWND dialog) {
        char text[64] = "";
        GetDlgItemTextA(dialog, kVersionText, text, sizeof text);
        version = text;
        HWND page = GetWindow(GetDlgItem(dialog, kCreditsFrame), GW_CHILD);
        bold = reinterpret_cast<HFONT>(SendDlgItemMessageA(page, kFirstCreditLabel, WM_GETFONT, 0, 0));
        RECT pageRect;
        GetWindowRect(page, &pageRect);
        // One step more than the page is high brings it round to the top. For a page 100 high this
        // is 101: three steps reach -3, and the second loop, starting at 3, sends the other 98.
        const int height = pageRect.bottom - pageRect.top + 1;
        tops.push_back(CreditsTop(dialog));
        // The timer messages are sent by hand, so the test need not wait for the real pause.
        SendMessageA(dialog, WM_TIMER, kPauseTimer, 0);
        for (int i = 0; i < 3; ++i)
            SendMessageA(dialog, WM_TIMER, kScrollTimer, 0);
        tops.push_back(CreditsTop(dialog));
        for (int i = 3; i < height; ++i)
            SendMessageA(dialog, WM_TIMER, kScrollTimer, 0);
        tops.push_back(CreditsTop(dialog));

        GetWindowRect(dialog, &before);
        SendMessageA(dialog, WM_COMMAND, kArchiveButton, 0);
        GetWindowRect(dialog, &after);
        const auto shown = [dialog](int id) {
            // Reads the control's own style bit, because IsWindowVisible would also require its
            // parent windows to be visible.
            return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
        };
        swapped = !shown(IDOK) && shown(kArchiveClose) && !IsWindowEnabled(GetDlgItem(dialog, kArchiveButton));
        SendMessageA(dialog, WM_COMMAND, kArchiveClose, 0);
    });
    RunAboutBox(nullptr);
    EXPECT_EQ("4.2 lumo", version);
    EXPECT_EQ((std::vector<int>{0, -3, 0}), tops);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the archive button keeps the dialog's size";
    EXPECT_TRUE(swapped);
    ASSERT_NE(nullptr, bold);
    // GetObjectType answers 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(0u, GetObjectType(bold)) << "the credit fonts are freed with the dialog";
}

class ChooserTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallViewportServices(&m_viewports);
        getHelpSys()->clearRecordedCalls();
        // The lambda captures nothing, which is why the list it fills is static. It is cleared for
        // each test because it outlives the fixture.
        SetHelpFileOpener([](HWND, const char* path) { s_opened.push_back(path); });
        s_opened.clear();
        SetApplication(&m_app);
        m_app.m_pluginIni = std::make_unique<PluginIni>("C:\\lumo", "plugin.ini");
        m_app.m_pluginIni->AddHelpEntry("Guide", "C:\\help\\Guide.CHM");
        m_app.m_pluginIni->AddHelpEntry("Notes", "C:\\help\\notes.hlp");
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        SetApplication(nullptr);
        SetHelpFileOpener(nullptr);
        InstallViewportServices(nullptr);
        // Drops answers that no dialog used, so a failed test cannot drive a dialog of the next
        // one.
        Modal::ClearAnswers();
    }
    static std::vector<std::string> s_opened;
    CallLog m_log;
    // Takes the log by reference, so m_log has to be declared before it.
    RecordingViewports m_viewports{m_log};
    Application m_app{GetModuleHandleA(nullptr), "", SW_HIDE};
};

std::vector<std::string> ChooserTest::s_opened;

// Compiled help goes to the help system whatever the case of its
// extension, other help files to the viewer; nothing chosen, nothing shown.
TEST_F(ChooserTest, AdditionalHelpOpensTheChosenEntrysFileByItsKind)
{
    // Picks follow the order of the entries added in SetUp: 0 is the .CHM guide, 1 the .hlp notes,
    // and -1 clears the list's choice. A helpType of 0 means that no help call is expected.
    const struct {
        int pick;
        int helpType;
        const char* opened;
    } cases[] = {{0, 9, ""}, {1, 0, "C:\\help\\notes.hlp"}, {-1, 0, ""}};
    for (const auto& c : cases) {
        getHelpSys()->clearRecordedCalls();
        s_opened.clear();
        Drive([&](HWND dialog) {
            SendDlgItemMessageA(dialog, kChoiceList, LB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        RunAdditionalHelpDialog(nullptr);
        const std::vector<HelpCall> calls = getHelpSys()->getRecordedCalls();
        EXPECT_EQ(c.helpType ? 1u : 0u, calls.size()) << c.pick;
        if (!calls.empty()) {
            EXPECT_EQ(c.helpType, calls[0].type);
            // The recorded call carries the file's path as a number, so it is cast back to a
            // string pointer.
            EXPECT_STREQ("C:\\help\\Guide.CHM", reinterpret_cast<const char*>(calls[0].data));
        }
        EXPECT_EQ(c.opened, s_opened.empty() ? "" : s_opened[0]) << c.pick;
        // At most one file may have been opened.
        EXPECT_GE(1u, s_opened.size());
    }
}

TEST_F(ChooserTest, TheChoosersOfferTheScenesCamerasOrSpotLightsAndShowTheOneChosen)
{
    TestNode first("Camera01");
    TestNode second("Camera02");
    TestNode spot("Spot01");
    m_viewports.cameras = {&first, &second};
    m_viewports.spotLights = {&spot};
    // The low word counts the cameras and the high word the spot lights, matching the two lists
    // above.
    m_viewports.viewsMenuCounts = MAKELONG(2, 1);

    std::string title;
    int preselected = -1;
    // The first camera is preselected; the drive moves to index 1, so Camera02 must be the one
    // shown.
    Drive([&](HWND dialog) {
        preselected = static_cast<int>(SendDlgItemMessageA(dialog, kChoiceList, LB_GETCURSEL, 0, 0));
        SendDlgItemMessageA(dialog, kChoiceList, LB_SETCURSEL, 1, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, RunCameraPickDialog(nullptr, FALSE));
    EXPECT_EQ(0, preselected);

    Drive([&](HWND dialog) {
        char text[64] = "";
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        // OK is sent without touching the list, so the spot light shown is the one the dialog
        // preselected.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, RunCameraPickDialog(nullptr, TRUE));
    EXPECT_EQ("Select Spot Light", title);

    Drive([&](HWND dialog) {
        SendDlgItemMessageA(dialog, kChoiceList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(0, RunCameraPickDialog(nullptr, FALSE));
    // Three dialogs ran but only two views were set: OK with nothing chosen returned 0 and left
    // the viewport alone.
    EXPECT_EQ("SetCameraView(vp0,Camera02); SetSpotView(vp0,Spot01)", m_log.Joined());
}

} // namespace
} // namespace shelldialogstest
