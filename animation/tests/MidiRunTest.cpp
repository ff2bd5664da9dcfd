// MIDI time slider control in the real program: with the switch on in the
// ini, the copy makes its hidden MIDI window under the main window at
// start-up; jog messages posted to it (as the MIDI callback posts them;
// Wine has no MIDI device) move the time, which the time panel's field
// then shows, queued ones merged into one step; once the jog has ended the
// program closes.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kMidiRunIni = "[WindowState]\r\nSize=700,460\r\nPlace=0,560\r\n"
                                    "[MIDITimeSliderControl]\r\nEnabled=1\r\nSensitivity=10\r\n";
constexpr UINT kMidiRunJog = 1460;
constexpr int kMidiRunTimeField = 60007;
constexpr int kMidiRunPolls = 100;
constexpr DWORD kMidiRunPollMs = 100;
constexpr DWORD kMidiRunJogEndMs = 2000;

HWND MidiRunTimeField(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, "TimePanel");
    for (HWND child = panel ? GetWindow(panel, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND field = GetDlgItem(child, kMidiRunTimeField))
            return field;
    }
    return nullptr;
}

std::string MidiRunText(HWND window)
{
    char text[64] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The field's text once it reads `expected`, or as it reads at last.
std::string MidiRunWaitForText(HWND field, const std::string& expected)
{
    std::string text = MidiRunText(field);
    for (int i = 0; i < kMidiRunPolls && text != expected; ++i) {
        Sleep(kMidiRunPollMs);
        text = MidiRunText(field);
    }
    return text;
}

void PostJog(HWND window, int value)
{
    PostMessageA(window, kMidiRunJog, static_cast<WPARAM>(static_cast<WORD>(value)), 0);
}

TEST(MidiRun, JogMessagesToTheHiddenWindowMoveTheTime)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    ASSERT_TRUE(probe::StartFreshCopy(program, L"TestPlugins.dlo", kMidiRunIni));
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    ASSERT_TRUE(mainWindow);
    HWND midi = probe::WaitForWindow([mainWindow] { return probe::FindChild(mainWindow, "MIDIDummyWindow"); });
    HWND field = probe::WaitForWindow([mainWindow] { return MidiRunTimeField(mainWindow); });
    ASSERT_TRUE(midi && field);
    EXPECT_FALSE(IsWindowVisible(midi));
    EXPECT_EQ(MidiRunWaitForText(field, "0"), "0");

    // 20 x 20 x 10 = 4000 ticks: frame 25.
    PostJog(midi, 20);
    EXPECT_EQ(MidiRunWaitForText(field, "25"), "25");
    // Two queued -10s: -2000 ticks in one step, snapped to frame 12.
    PostJog(midi, -10);
    PostJog(midi, -10);
    EXPECT_EQ(MidiRunWaitForText(field, "12"), "12");

    // The main window refuses to close while a scrub runs: the jog's timer
    // ends it half a second after the last jog.
    Sleep(kMidiRunJogEndMs);
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ(0, code) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(log.find("MIDITimeSliderControl is neutral"), std::string::npos);
}

} // namespace
