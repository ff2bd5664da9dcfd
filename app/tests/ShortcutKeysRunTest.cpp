// The main window's built-in keys in the real program, pressed as a user
// presses them: the modifiers held in the keyboard state the copy's thread
// reads, the key sent to the viewport that has the focus.  The keys here
// are those whose commands the main UI table lists no action for; the
// program's own fallback keys run them.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr int kActivateGridObjectCommand = 40084;
constexpr int kRenderButtonCommand = 50031;
// The axis constraints as the interface counts them.
constexpr int kConstraintXY = 2;
constexpr int kConstraintX = 3;
// The hide-by-category bits of lights, space warps and particle systems.
constexpr unsigned long kHideLights = 0x4;
constexpr unsigned long kHideWarps = 0x20;
constexpr unsigned long kHideParticles = 0x80;
constexpr BYTE kHeld = 0x80;
// The scan code and repeat count a key's message carries.
constexpr LPARAM kKeyDownBits = 1;
constexpr LPARAM kKeyUpBits = static_cast<LPARAM>(0xC0000001u);

struct Chord {
    const char* name;
    UINT key;
    BYTE modifiers;
};
constexpr BYTE kShift = 1;
constexpr BYTE kControl = 2;

// Holds a chord's modifiers in the input state the copy's main thread
// shares with this one while the key goes through its message loop.
class Keyboard {
  public:
    Keyboard(const ProgramCopy& program, HWND main) : m_program(program)
    {
        m_thread = GetWindowThreadProcessId(main, nullptr);
        m_attached = AttachThreadInput(GetCurrentThreadId(), m_thread, TRUE) != FALSE;
    }
    ~Keyboard()
    {
        if (m_attached)
            AttachThreadInput(GetCurrentThreadId(), m_thread, FALSE);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool Attached() const { return m_attached; }

    // Presses and releases the chord in `window`; true once the copy has
    // handled both and what they posted.
    bool Press(HWND window, const Chord& chord)
    {
        Hold(chord.modifiers);
        PostMessageW(window, WM_KEYDOWN, chord.key, kKeyDownBits);
        PostMessageW(window, WM_KEYUP, chord.key, kKeyUpBits);
        const bool handled = runtest::WaitForPostedHandled(m_program);
        Hold(0);
        return handled;
    }

  private:
    static void Hold(BYTE modifiers)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE shift = (modifiers & kShift) ? kHeld : 0;
        const BYTE control = (modifiers & kControl) ? kHeld : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift;
        keys[VK_CONTROL] = keys[VK_LCONTROL] = control;
        keys[VK_MENU] = keys[VK_LMENU] = 0;
        SetKeyboardState(keys);
    }

    const ProgramCopy& m_program;
    DWORD m_thread = 0;
    bool m_attached = false;
};

std::string ReportLine(const ProgramCopy& program, const std::wstring& file, const std::string& head)
{
    return runtest::ReportLine(runtest::RunningSceneReport(program, file), head);
}

// "tools axis=<id> hide=<hex>" of the fixture's report.
bool ReadTools(const ProgramCopy& program, const std::wstring& file, int& axis, unsigned long& hide)
{
    const std::string line = ReportLine(program, file, "tools ");
    return sscanf(line.c_str(), "tools axis=%d hide=%lx", &axis, &hide) == 2;
}

// The height of the node's pivot: the last of the twelve numbers of "tm=".
bool ReadHeight(const ProgramCopy& program, const std::wstring& file, const std::string& node, float& z)
{
    const std::string line = ReportLine(program, file, node + " parent=");
    const size_t at = line.find(" tm=");
    if (at == std::string::npos)
        return false;
    std::string numbers = line.substr(at + 4);
    for (char& c : numbers)
        c = c == ',' ? ' ' : c;
    std::istringstream in(numbers);
    float value = 0.0f;
    int count = 0;
    while (count < 12 && in >> value)
        ++count;
    z = value;
    return count == 12;
}

// How many renders the test renderer noted in its log.
size_t RendersOpened(const std::wstring& log)
{
    const std::string text = lumotest::ReadFileBytes(log);
    size_t count = 0;
    for (size_t at = text.find("open "); at != std::string::npos; at = text.find("open ", at + 1))
        ++count;
    return count;
}

HWND ShownWindowOf(const ProgramCopy& program, const wchar_t* className)
{
    return runtest::FindWindowOfProcess(program.ProcessId(), className, nullptr);
}

// Closes a window of the copy and waits until it no longer shows.
bool CloseShown(const ProgramCopy& program, HWND window, const wchar_t* className)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    return runtest::WaitUntil([&] { return ShownWindowOf(program, className) == nullptr; });
}

TEST(ShortcutKeysRun, TheBuiltInKeysOfCommandsWithoutAnActionRunTheirCommands)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"keys.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo FixtureScene.gup TestRenderer.dlo");
    ASSERT_TRUE(runtest::WriteAutorunLines(copyDir, {"select $Grid01"}));
    const std::wstring report = dir.File(L"report.txt");
    const std::wstring renders = dir.File(L"renders.log");
    // "NO" to the save question at the end.
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                              L"LUMO_FIXTURE_SCREEN=" + report + L"\nLUMO_TESTRENDERER_LOG=" + renders +
                                  L"\nLUMO_FIXTURE_GRID=1\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_SCENE_REPORT_TOOLS=1"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    ASSERT_TRUE(runtest::WaitUntil(
        [&] { return ReportLine(program, report, "Grid01 parent=").find(" selected") != std::string::npos; }));
    HWND view = runtest::FirstShownViewport(main);
    ASSERT_NE(nullptr, view);
    Keyboard keyboard(program, main);
    ASSERT_TRUE(keyboard.Attached());

    // The axis constraint: F5 (an action of the table) then F8 and
    // Shift+grave accent, which cycles the plane constraints.
    int axis = -1;
    unsigned long hide = 0;
    ASSERT_TRUE(keyboard.Press(view, {"F5", VK_F5, 0}));
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    ASSERT_EQ(kConstraintX, axis) << "F5 reached no command: the keys are not pressed as a user presses them";
    ASSERT_TRUE(keyboard.Press(view, {"F8", VK_F8, 0}));
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    EXPECT_EQ(kConstraintXY, axis) << "F8";
    ASSERT_TRUE(keyboard.Press(view, {"Shift+grave accent", VK_OEM_3, kShift}));
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    EXPECT_TRUE(axis != kConstraintXY && axis < kConstraintX) << "Shift+grave accent: " << axis;

    // Hide by category: Shift+L (an action of the table) hides the lights,
    // Shift+W the space warps, Shift+P the particle systems.
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    EXPECT_EQ(0ul, hide & (kHideLights | kHideWarps | kHideParticles));
    ASSERT_TRUE(keyboard.Press(view, {"Shift+L", 'L', kShift}));
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    ASSERT_EQ(kHideLights, hide & kHideLights) << "Shift+L reached no command: the Shift key is not held";
    ASSERT_TRUE(keyboard.Press(view, {"Shift+W", 'W', kShift}));
    ASSERT_TRUE(keyboard.Press(view, {"Shift+P", 'P', kShift}));
    ASSERT_TRUE(ReadTools(program, report, axis, hide));
    EXPECT_EQ(kHideWarps | kHideParticles, hide & (kHideWarps | kHideParticles)) << std::hex << hide;

    // The active grid object, nudged ten steps up and down again.
    float start = 0.0f;
    float lifted = 0.0f;
    float back = 0.0f;
    ASSERT_TRUE(ReadHeight(program, report, "Grid01", start));
    PostMessageW(main, WM_COMMAND, kActivateGridObjectCommand, 0);
    ASSERT_TRUE(keyboard.Press(view, {"Ctrl+number pad +", VK_ADD, kControl}));
    ASSERT_TRUE(ReadHeight(program, report, "Grid01", lifted));
    EXPECT_GT(lifted, start + 5.0f) << "Ctrl+number pad +";
    ASSERT_TRUE(keyboard.Press(view, {"Ctrl+number pad -", VK_SUBTRACT, kControl}));
    ASSERT_TRUE(ReadHeight(program, report, "Grid01", back));
    EXPECT_NEAR(start, back, 0.01f) << "Ctrl+number pad -";

    // Shift+R opens the render dialog.
    ASSERT_TRUE(keyboard.Press(view, {"Shift+R", 'R', kShift}));
    HWND dialog = runtest::WaitForDialog(program, L"Render Scene");
    EXPECT_NE(nullptr, dialog) << "Shift+R";
    if (dialog) {
        ASSERT_TRUE(CloseShown(program, dialog, L"#32770"));
    }

    // Shift+Q renders (the test renderer notes each render it opens),
    // Ctrl+I shows the last rendering, Shift+E renders the last view again.
    ASSERT_TRUE(keyboard.Press(view, {"Shift+Q", 'Q', kShift}));
    EXPECT_TRUE(runtest::WaitUntil([&] { return RendersOpened(renders) == 1; })) << "Shift+Q";
    if (RendersOpened(renders) == 0) {
        // The render button's command, so that the next keys have a last
        // rendering to show.
        PostMessageW(main, WM_COMMAND, kRenderButtonCommand, 0);
        ASSERT_TRUE(runtest::WaitUntil([&] { return RendersOpened(renders) == 1; }));
    }
    ASSERT_TRUE(keyboard.Press(view, {"Ctrl+I", 'I', kControl}));
    HWND frame = nullptr;
    EXPECT_TRUE(runtest::WaitUntil([&] { return (frame = ShownWindowOf(program, L"LumoFrameBuffer")) != nullptr; }))
        << "Ctrl+I";
    if (frame) {
        ASSERT_TRUE(CloseShown(program, frame, L"LumoFrameBuffer"));
    }
    ASSERT_TRUE(keyboard.Press(view, {"Shift+E", 'E', kShift}));
    EXPECT_TRUE(runtest::WaitUntil([&] { return RendersOpened(renders) == 2; })) << "Shift+E";

    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
