// The viewports' colour and background dialogs, driven through their
// procedures over the program's own templates.
#include <viewport/ViewportBkgDialog.h>
#include <viewport/ViewportColorsDialog.h>
#include <viewport/intern/PanelServices.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/testing/BackgroundViewportServices.h>
#include <services/testing/RecordingRenderServices.h>

#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the dialogs reach outside the viewports: redraws, the time and
// whether the scene has an environment map.
class DialogNeighbours : public SceneServices, public FixedTimeModeServices, public NeutralMtlEditorServices {
  public:
    // Puts itself into all three service slots for as long as it lives, so a dialog run by a test
    // finds it without being handed it. The time 160 comes back as environmentBackgroundTime in
    // the background colour test.
    DialogNeighbours() : FixedTimeModeServices(160)
    {
        InstallSceneServices(this);
        InstallModeServices(this);
        InstallMtlEditorServices(this);
    }
    ~DialogNeighbours() override
    {
        // The slots hold a bare pointer to this object, so they are emptied in the reverse of the
        // constructor's order before it goes.
        InstallMtlEditorServices(nullptr);
        InstallModeServices(nullptr);
        InstallSceneServices(nullptr);
    }
    // Keeps the kind and drops the time; the length of the list then tells how many redraws there
    // were.
    void RedrawViews(int, int kind) override { redraws.push_back(kind); }
    BOOL HasBackgroundMap() override { return backgroundMap; }

    std::vector<int> redraws;
    BOOL backgroundMap = FALSE;
};

// A colour controller that keeps what it was given and whether committed.
class ColourControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_POINT3_CLASS_ID; }
    // val is an untyped pointer that the caller must have aimed at a Point3; the validity interval
    // is left as it came in.
    void GetValue(TimeValue, void* val, Interval&, int) override { *static_cast<Point3*>(val) = value; }
    void SetValue(TimeValue t, void* val, int commit, int method) override
    {
        value = *static_cast<Point3*>(val);
        setAt = t;
        committed = commit;
        absolute = method == CTRL_ABSOLUTE;
    }
    Point3 value{0.0f, 0.0f, 0.0f};
    TimeValue setAt = -1;
    // Starts at -1, since the tests expect 0 after a write: a controller that was never set can't
    // pass for one set without a commit.
    int committed = -1;
    bool absolute = false;
};

// Answers -1 when the dialog has no such spinner, so a wrong id shows up as a failed comparison
// instead of a null call.
int SpinnerValue(HWND dialog, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    const int value = spinner ? spinner->GetIVal() : -1;
    ReleaseISpinner(spinner);
    return value;
}

// Sets the value, then sends the change message itself. SendMessageA returns only once the dialog
// procedure has handled it, so the other controls can be read straight after. The ASSERT leaves
// this helper only, not the test that called it.
void SetSpinner(HWND dialog, int id, int value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    ASSERT_NE(nullptr, spinner);
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
    SendMessageA(dialog, CC_SPINNER_CHANGE, id, reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

COLORREF SwatchColour(HWND dialog, int id)
{
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(dialog, id));
    const COLORREF colour = swatch ? swatch->GetColor() : CLR_INVALID;
    ReleaseIColorSwatch(swatch);
    return colour;
}

// Sends the dialog no message. A test that needs the dialog to react sends CC_COLOR_CHANGE after
// it, while the background tests leave the new colour for Apply or OK to read.
void SetSwatch(HWND dialog, int id, COLORREF colour)
{
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(dialog, id));
    ASSERT_NE(nullptr, swatch);
    swatch->SetColor(colour);
    ReleaseIColorSwatch(swatch);
}

// The command goes to the dialog, not to the button. A disabled button would get through as well,
// and a radio button's mark moves only if the dialog procedure moves it.
void Press(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Hue, saturation and value spinners against the core's conversion.
void ExpectHSVOf(HWND dialog, COLORREF colour)
{
    int h = 0, s = 0, v = 0;
    RGBtoHSV(colour, &h, &s, &v);
    // The three ids are hue, saturation and value in that order, matching what RGBtoHSV filled in
    // above.
    EXPECT_EQ(h, SpinnerValue(dialog, 1077));
    EXPECT_EQ(s, SpinnerValue(dialog, 1075));
    EXPECT_EQ(v, SpinnerValue(dialog, 1073));
}

class ViewportDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Comes before a dialog is made, because the templates use the spinner and swatch classes.
        InitCustomControls(GetModuleHandleA(nullptr));
        SetCurrentScene(&m_scene);
        for (Viewport& vp : m_viewports.viewports) {
            // As floats all three lie slightly above their decimals, so times 255 and truncated
            // they give 51, 102 and 153, not one less.
            vp.ambientLight[0] = 0.2f;
            vp.ambientLight[1] = 0.4f;
            vp.ambientLight[2] = 0.6f;
        }
    }
    void TearDown() override
    {
        // m_scene is destroyed after TearDown, so the current scene must not keep pointing at it.
        SetCurrentScene(nullptr);
        // Taken only to be dropped: what one test's dialogs asked must not count in the next
        // test's transcript.
        Modal::TakeTranscript();
    }
    // Queues `drive` for the next dialog.
    static void Drive(std::function<void(HWND)> drive)
    {
        // The function runs later, inside the dialog, once the dialog code reaches its question.
        // It has to be queued before the run and has to end by closing the dialog, as the tests do
        // with OK, Cancel or WM_CLOSE.
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
    }
    int Logged(const std::string& entry) const
    {
        // Compares whole entries, so the viewport number at the end has to match too; 0 means that
        // the call was never made.
        return static_cast<int>(std::count(m_viewports.log.begin(), m_viewports.log.end(), entry));
    }

    Scene m_scene;
    BackgroundViewportServices m_viewports;
    DialogNeighbours m_neighbours;
    RecordingRenderServices m_render;
};

// ---- the ambient colour ----

TEST_F(ViewportDialogsTest, AmbientSpinnersStayInStepAndTheCloseBoxAppliesLikeOK)
{
    Drive([](HWND dialog) {
        // The first viewport's colour, as bytes truncated.
        EXPECT_EQ(51, SpinnerValue(dialog, 1018));
        EXPECT_EQ(102, SpinnerValue(dialog, 1022));
        EXPECT_EQ(153, SpinnerValue(dialog, 1024));
        EXPECT_EQ(RGB(51, 102, 153), SwatchColour(dialog, 1039));
        ExpectHSVOf(dialog, RGB(51, 102, 153));

        SetSpinner(dialog, 1018, 255);
        EXPECT_EQ(RGB(255, 102, 153), SwatchColour(dialog, 1039));
        ExpectHSVOf(dialog, RGB(255, 102, 153));

        // Now the other way round: a change in value must move red, green and blue. The expected
        // colour is built from the three HSV spinners as they stand after the change.
        SetSpinner(dialog, 1073, 100);
        const COLORREF fromHSV = static_cast<COLORREF>(
            HSVtoRGB(SpinnerValue(dialog, 1077), SpinnerValue(dialog, 1075), SpinnerValue(dialog, 1073)));
        EXPECT_EQ(GetRValue(fromHSV), SpinnerValue(dialog, 1018));
        EXPECT_EQ(GetBValue(fromHSV), SpinnerValue(dialog, 1024));
        EXPECT_EQ(fromHSV, SwatchColour(dialog, 1039));

        // A finished pick in the swatch sets every spinner.
        SetSwatch(dialog, 1039, RGB(10, 20, 30));
        // The low word names the swatch and the 1 in the high word marks the pick as finished.
        SendMessageA(dialog, CC_COLOR_CHANGE, MAKEWPARAM(1039, 1), 0);
        EXPECT_EQ(10, SpinnerValue(dialog, 1018));
        EXPECT_EQ(30, SpinnerValue(dialog, 1024));
        ExpectHSVOf(dialog, RGB(10, 20, 30));
        SendMessageA(dialog, WM_CLOSE, 0, 0);
    });
    // The 1 is the answer for OK, here reached by WM_CLOSE.
    EXPECT_EQ(1, RunViewportColorsDialog(nullptr, GetModuleHandleA(nullptr)));
    for (int i = 0; i < 4; ++i) {
        // The colour is read from the first viewport but written to all four. A count of one also
        // shows that the spinner changes made inside the dialog applied nothing by themselves.
        EXPECT_EQ(1, Logged("ResetViewportLights " + std::to_string(i)));
        EXPECT_EQ(1, Logged("InvalidateViewport " + std::to_string(i)));
        // A byte goes back to a fraction times 0.003921569, about 1/255: 10 becomes 0.0392 and 30
        // becomes 0.1176.
        EXPECT_FLOAT_EQ(10 * 0.003921569f, m_viewports.viewports[i].ambientLight[0]);
        EXPECT_FLOAT_EQ(30 * 0.003921569f, m_viewports.viewports[i].ambientLight[2]);
    }
    // One redraw of kind 2 serves all four viewports.
    EXPECT_EQ(std::vector<int>{2}, m_neighbours.redraws);
}

TEST_F(ViewportDialogsTest, AmbientCancelChangesNothingAndRedrawsNothing)
{
    Drive([](HWND dialog) {
        // Moves red from 51 to 0 in the controls alone; the viewport's 0.2 must still be there
        // after Cancel.
        SetSpinner(dialog, 1018, 0);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(0, RunViewportColorsDialog(nullptr, GetModuleHandleA(nullptr)));
    EXPECT_TRUE(m_viewports.log.empty());
    EXPECT_TRUE(m_neighbours.redraws.empty());
    EXPECT_FLOAT_EQ(0.2f, m_viewports.viewports[0].ambientLight[0]);
}

TEST(ViewportColorsTest, HSVFractionsGoThroughTruncatedBytes)
{
    int h = 0, s = 0, v = 0;
    RGBtoHSV(RGB(127, 0, 255), &h, &s, &v);
    // 0.5 x 255 is 127.5, cut to 127, which is why the expected values come from RGB(127, 0, 255).
    // Rounding would start from 128 instead.
    const Point3 hsv = RGBToHSVFractions(0.5f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(h * 0.003921569f, hsv.x);
    EXPECT_FLOAT_EQ(s * 0.003921569f, hsv.y);
    EXPECT_FLOAT_EQ(v * 0.003921569f, hsv.z);
}

// ---- the viewport background ----

class ViewportBkgDialogTest : public ViewportDialogsTest {
  protected:
    void SetUp() override
    {
        ViewportDialogsTest::SetUp();
        // The choice outlives a dialog and so also a test; without this a test that ended with it
        // on would change the next one.
        SetBkgApplyToAll(FALSE);
        m_render.backgroundController = &m_backgroundControl;
        m_render.ambientController = &m_ambientControl;
        m_render.environmentAmbient = Point3(0.0f, 0.5f, 1.0f);
        // Shown in the swatch as 128, 64 and 255: 0.25 x 255 + 0.5 is 64.25, cut to 64.
        Point3 background(0.5f, 0.25f, 1.0f);
        // UI colours are shared by the whole program, so TearDown puts this one back.
        m_savedBackground = GetUIColor(41);
        SetUIColor(41, background);
        m_viewports.active = 1;
        m_viewports.names[1] = "sky.png";
        // Chosen so that the settings and the controls can differ: the environment is wanted
        // though there is no map at first, and the lock is on though aspect 0 keeps its box
        // disabled.
        m_viewports.settings[1].aspect = 0;
        m_viewports.settings[1].useEnvironment = TRUE;
        m_viewports.settings[1].lock = TRUE;
        m_viewports.settings[1].display = TRUE;
    }
    void TearDown() override
    {
        SetUIColor(41, m_savedBackground);
        ViewportDialogsTest::TearDown();
    }
    int Run() { return RunViewportBkgDialog(nullptr, GetModuleHandleA(nullptr)); }
    // How often an apply reached the viewport, told by the dirty mark it leaves in the log.
    int Touched(int index) const { return Logged("MarkBackgroundDirty " + std::to_string(index)); }

    ColourControl m_backgroundControl;
    ColourControl m_ambientControl;
    Point3 m_savedBackground;
};

TEST_F(ViewportBkgDialogTest, OpeningShowsTheActiveViewportAndTheEnvironmentColours)
{
    Drive([](HWND dialog) {
        // No environment map: the choice is disabled and cleared, which
        // frees the source buttons; "Match Viewport" keeps the lock off.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1002));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1256)));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1283));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1402)));
        // The lock box follows the aspect buttons at once, with no Apply in between.
        Press(dialog, 1284);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1402)));
        Press(dialog, 1283);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1402)));

        char text[64] = "";
        GetDlgItemTextA(dialog, 1036, text, sizeof text);
        EXPECT_STREQ("sky.png", text);
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1003));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1001));
        // One entry for each viewport; the selection counts from 0, so 1 is the active viewport
        // set up above.
        EXPECT_EQ(4, SendDlgItemMessageA(dialog, 1595, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(1, SendDlgItemMessageA(dialog, 1595, CB_GETCURSEL, 0, 0));
        // Colours as value x 255 + 0.5.
        EXPECT_EQ(RGB(128, 64, 255), SwatchColour(dialog, 2120));
        EXPECT_EQ(RGB(0, 128, 255), SwatchColour(dialog, 2121));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(0, Run());
    // Neither opening the dialog nor trying its aspect buttons wrote anything to a viewport.
    EXPECT_TRUE(m_viewports.log.empty());
    EXPECT_TRUE(m_neighbours.redraws.empty());

    // With a map the viewport's own choice shows and holds the buttons.
    m_neighbours.backgroundMap = TRUE;
    Drive([](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1002));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1256)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1284)));
        // Unchecked although the viewport's own lock setting is TRUE.
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1402));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(0, Run());
}

TEST_F(ViewportBkgDialogTest, ApplyTouchesTheEditedViewportOnlyAndSetsOnlyAChangedName)
{
    Drive([this](HWND dialog) {
        Press(dialog, 1284);
        // Checking a box this way sends no command, so Apply must read the boxes' state itself.
        CheckDlgButton(dialog, 1402, BST_CHECKED);
        CheckDlgButton(dialog, 1290, BST_CHECKED);
        // Id 3 is Apply: it writes the settings and leaves the dialog open.
        Press(dialog, 3);
        EXPECT_EQ(1, Touched(1));
        EXPECT_EQ(0, Touched(0) + Touched(2) + Touched(3));
        // The edit field still holds "sky.png", the name the viewport already has.
        EXPECT_EQ(0, Logged("ViewportSetBkgFileName 1"));
        EXPECT_EQ(1, Logged("InvalidateViewport 1"));
        const ViewportBkgSettings& s = m_viewports.settings[1];
        EXPECT_EQ(1, s.aspect);
        EXPECT_TRUE(s.lock);
        EXPECT_TRUE(s.animate);
        // The setting was TRUE, but opening without a map cleared the choice and Apply writes what
        // the box shows.
        EXPECT_FALSE(s.useEnvironment);
        EXPECT_EQ(0, s.outOfRange[0]);
        EXPECT_EQ(0, s.outOfRange[1]);
        // Skips the first log entry and compares the next three: the lock is set on, off and on
        // again. The number in brackets is the lock, the last one the viewport.
        const std::vector<std::string> lockOrder(m_viewports.log.begin() + 1, m_viewports.log.begin() + 4);
        EXPECT_EQ(
            (std::vector<std::string>{"SetBkgLockZoomPan(1) 1", "SetBkgLockZoomPan(0) 1", "SetBkgLockZoomPan(1) 1"}),
            lockOrder);

        // Another viewport chosen in the list becomes active and edited.
        SendDlgItemMessageA(dialog, 1595, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL does not notify the parent, so the notice a user's choice would cause is
        // sent by hand.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1595, CBN_SELCHANGE), 0);
        SetDlgItemTextA(dialog, 1036, "C:\\maps\\clouds.png");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(1, Run());
    EXPECT_EQ(3, m_viewports.active);
    EXPECT_EQ(1, Logged("ViewportSetBkgFileName 3"));
    EXPECT_EQ("C:\\maps\\clouds.png", m_viewports.names[3]);
    // Still one: the OK after the switch applied to viewport 3 and not to the one edited before.
    EXPECT_EQ(1, Touched(1));
    EXPECT_EQ(3, static_cast<int>(m_neighbours.redraws.size()));
}

TEST_F(ViewportBkgDialogTest, TheBackgroundColourGoesToTheEnvironmentItsControllerAndTheViewports)
{
    SetBkgApplyToAll(TRUE);
    Drive([](HWND dialog) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1000));
        SetSwatch(dialog, 2120, RGB(255, 0, 51));
        SetSwatch(dialog, 2121, RGB(0, 255, 0));
        Press(dialog, 3);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(1, Run());
    // Apply, then OK: all four, twice.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(2, Touched(i));
    // The swatch's bytes over 255: 51 / 255 is 0.2.
    const Point3 background(1.0f, 0.0f, 0.2f);
    EXPECT_EQ(background, m_render.environmentBackground);
    EXPECT_EQ(160, m_render.environmentBackgroundTime);
    EXPECT_EQ(background, m_backgroundControl.value);
    // The 0 shows that SetValue was called, and called without a commit.
    EXPECT_EQ(0, m_backgroundControl.committed);
    EXPECT_TRUE(m_backgroundControl.absolute);
    EXPECT_EQ(Point3(0.0f, 1.0f, 0.0f), m_ambientControl.value);
    EXPECT_EQ(0, m_ambientControl.committed);
    // Given to the viewports once: the second Apply brought the same colour.
    EXPECT_EQ(std::vector<COLORREF>{RGB(255, 0, 51)}, m_viewports.backgroundColours);

    // "All Views" is kept; the held controller gives the next opening's colour.
    m_backgroundControl.value = Point3(0.0f, 0.0f, 1.0f);
    Drive([](HWND dialog) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1000));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(0, Run());
}

TEST_F(ViewportBkgDialogTest, AFileThatCannotBeTakenWarnsAndKeepsTheDialogOpen)
{
    // Makes the first attempt to set a file name fail.
    m_viewports.nameAnswers = {FALSE};
    Drive([this](HWND dialog) {
        SetDlgItemTextA(dialog, 1036, "missing.png");
        Press(dialog, IDOK);
        // OK was refused, so the window is still there and Cancel has to end it; the run then
        // answers 0 as for a plain Cancel.
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(1, Logged("ViewportSetBkgFileName 1"));
        Press(dialog, IDCANCEL);
    });
    // The warning is asked inside the dialog, so its answer comes second.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, Run());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The first entry is the dialog itself, the second the warning, whose whole text is the file
    // name.
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(L"missing.png", asked[1].text);
    EXPECT_EQ(L"Viewport Background", asked[1].caption);
}

// ---- the viewports' background colour ----

TEST(ViewportBackgroundColourTest, TheColourReachesUIColour41TheWindowsAndARedrawOfEachViewport)
{
    BackgroundViewportServices viewports;
    drawsytest::RecordingGW windows[4];
    for (int i = 0; i < 4; ++i)
        viewports.viewports[i].gw = &windows[i];
    const Point3 saved = GetUIColor(41);
    PanelServices set;

    // The bytes of the colour it has keep the UI colour's own value.
    Point3 grey(0.69f, 0.69f, 0.69f);
    SetUIColor(41, grey);
    set.SetViewportBackgroundColor(RGB(175, 175, 175));
    EXPECT_EQ(grey, GetUIColor(41));
    // The window gets its colour even when the UI colour is left alone.
    EXPECT_EQ(grey, windows[0].color);

    set.SetViewportBackgroundColor(RGB(255, 0, 51));
    EXPECT_EQ(Point3(1.0f, 0.0f, 0.2f), GetUIColor(41));
    for (int i = 0; i < 4; ++i) {
        // One for each of the two calls, the one with the unchanged colour included.
        EXPECT_EQ(2, windows[i].Count("setColor"));
        EXPECT_EQ(Point3(1.0f, 0.0f, 0.2f), windows[i].color);
        EXPECT_EQ(2, static_cast<int>(std::count(viewports.log.begin(), viewports.log.end(),
                                                 "InvalidateViewport " + std::to_string(i))));
        // The windows are declared after the viewports and so destroyed first; no viewport may
        // still point at one then.
        viewports.viewports[i].gw = nullptr;
    }
    Point3 restore = saved;
    SetUIColor(41, restore);
}

} // namespace
