// MIDI time slider control: messages injected through the MIDI manager's
// test hook as a device would send them, the hidden window pumped, the
// jog's arithmetic, the ini keys and the setup dialog.
#include "SliderFixture.h"

#include <animation/AnimationSubsystem.h>
#include <animation/MidiControl.h>

#include <services/AnimationServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/controls/CustCtrl.h>

#include <midiman/MidiMan.h>

namespace slidertest {
namespace {

// The channel is the zero-based number carried in the message, so the setup dialog shows it as 16.
// The controller numbers are written out here instead of being read from MidiPresetSettings, so a
// changed preset makes these tests fail.
const BYTE kPresetChannel = 15;
const int kJog = 96;
const int kStart = 19;
const int kStop = 21;

DWORD ControlChange(BYTE channel, int controller, int value)
{
    // Status goes in the low byte, then the controller, then the value: channel 15, controller 96,
    // value 3 gives 0x000360BF. Nothing is masked, so a channel above 15 would spill into the
    // status bits.
    return static_cast<DWORD>((0xB0 | channel) | (controller << 8) | (value << 16));
}

class TimedModes : public ModesDouble {
  public:
    using ModesDouble::ModesDouble;
    // The tests set this time by hand; it does not follow the slider, which lets them tell a jog's
    // starting time from the time reported later.
    TimeValue CmdGetTime() override { return now; }
    TimeValue now = 0;
};

class MidiControlTest : public SliderTest {
  protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        InstallModeServices(&m_timed);
        InstallAnimationSubsystem();
        SetTimeDisplayMode(DISPTIME_FRAMETICKS);
        SetAnimStart(0);
        SetAnimEnd(16000);
        // Creating the slider reads the MIDI settings from the ini, so the preset and the switch
        // are set after it and override whatever was stored there. A failure here ends SetUp and
        // the test body is not run.
        ASSERT_TRUE(TimeSliderCreateWindows(m_owner, WS_CHILD | WS_VISIBLE, 0, 16000));
        SetMIDISettings(MidiPresetSettings());
        SetMIDIControlEnabled(TRUE);
        // Clears last, so that calls logged during set-up do not count in a test's expected log.
        m_log.clear();
    }
    void TearDown() override
    {
        // The settings and the switch outlive a single test, so both are put back while the
        // subsystem is still installed.
        SetMIDIControlEnabled(FALSE);
        SetMIDISettings(MidiPresetSettings());
        ShutdownAnimationSubsystem();
        SliderTest::TearDown();
    }

    // Sends the messages as a device would, then runs the hidden window's
    // and the owner's queue.
    void Send(std::initializer_list<DWORD> messages, UINT kind = kMidiKindData)
    {
        // All the messages are injected before any is dispatched, so they wait together as one
        // batch. An empty list only pumps.
        for (DWORD m : messages)
            MIDIMan_TestInject(kind, m);
        MSG msg;
        // A null window takes the messages of every window on this thread, hidden ones included,
        // and the loop ends once the queue is empty.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    void Jog(std::initializer_list<int> values)
    {
        // Drains what is still queued first, so the step that follows comes from these values
        // alone.
        Send({});
        for (int v : values)
            MIDIMan_TestInject(kMidiKindData, ControlChange(kPresetChannel, kJog, v));
        Send({});
    }
    TimeValue SliderTime() { return TimeSliderGetTime(); }

    // Shares the fixture's log, so the mode calls and the slider's commands appear in one
    // sequence. The log belongs to the base class and therefore exists before this member is
    // built.
    TimedModes m_timed{&m_log};
};

TEST(MidiJog, TimesWrapAroundTheRangeAndAnEmptyRangeGivesTheStart)
{
    // The sum adds up signed squares of the jog values: 3 counts as 9, and 126, read as -2, counts
    // as -4. The time is base + sum x sensitivity, wrapped by the length of the range: 15990 + 2 x
    // 10 = 16010 becomes 10. The huge sum gives a product far beyond 32 bits, so the arithmetic
    // must be done in 64.
    struct Case {
        long long sum;
        int sensitivity;
        TimeValue base;
        TimeValue start;
        TimeValue end;
        TimeValue expected;
    };
    const Case cases[] = {
        {9, 10, 0, 0, 16000, 90},            // value 3
        {-4, 10, 1000, 0, 16000, 960},       // value 126 (-2)
        {2, 10, 15990, 0, 16000, 10},        // past the end: to the start side
        {-2, 10, 10, 0, 16000, 15990},       // before the start: to the end side
        {3, 0, 500, 0, 16000, 500},          // sensitivity 0 stands still
        {9, 10, 160, 160, 160, 160},         // an empty range: the start
        {1LL << 40, 100, 0, 0, 16000, 9600}, // far past the end stays in range
    };
    for (const Case& c : cases) {
        const TimeValue t = MidiJogTime(c.sum, c.sensitivity, c.base, c.start, c.end);
        EXPECT_EQ(t, c.expected) << c.sum << " from " << c.base;
        EXPECT_TRUE(t >= c.start && t <= std::max(c.start, c.end));
    }
}

TEST_F(MidiControlTest, TheJogScrubsInOneStepPerBatchAndTheTimerEndsIt)
{
    m_timed.now = 0;
    Jog({3});
    EXPECT_EQ(SliderTime(), 90);
    EXPECT_EQ(m_log, (std::vector<std::string>{"begin 0", "step 0"}));
    m_timed.now = 90;
    // The running sum falls from 9 to 5, which gives 50 from the base of 0.
    Jog({126});
    EXPECT_EQ(SliderTime(), 50);
    // Each 1 adds 1, so the sum goes from 5 to 8 and the time to 80. Starting again from the
    // reported time of 90 would give 120, so the base must stay fixed while a jog runs.
    Jog({1, 1, 1});
    EXPECT_EQ(SliderTime(), 80) << "three queued messages make one step";
    EXPECT_EQ(m_log.size(), 4u);
    MidiControlJogTimer();
    MidiControlJogTimer();
    EXPECT_EQ(m_log.back(), "end 0");
    EXPECT_EQ(m_log.size(), 5u) << "the timer ends a running jog only";

    // A new jog starts from the current time; past the end it wraps.
    m_timed.now = 15990;
    // The sum starts afresh with the new jog: 15990 + 40 = 16030, which wraps to 30.
    Jog({2}); // 2 x 2 x 10 = 40
    EXPECT_EQ(SliderTime(), 30);
}

TEST_F(MidiControlTest, ButtonsActOnReleaseOnTheirChannelOnly)
{
    struct Case {
        UINT kind;
        DWORD message;
        bool playing;
        std::vector<std::string> log;
    };
    // A value of 0 is the release. Stop sends the same command as controller 22, but only while
    // playing, so a stray Stop does nothing. The note carries the start button's number in its
    // second byte and must be turned down by its status alone.
    const Case cases[] = {
        {kMidiKindData, ControlChange(kPresetChannel, kStart, 127), false, {}},
        {kMidiKindData, ControlChange(kPresetChannel, kStart, 0), false, {"command 0x1C363"}},
        {kMidiKindData, ControlChange(kPresetChannel, 20, 0), false, {"command 0x1C367"}},
        {kMidiKindData, ControlChange(kPresetChannel, 22, 0), false, {"command 0x1C365"}},
        {kMidiKindData, ControlChange(kPresetChannel, 11, 0), false, {"command 0x1C366"}},
        {kMidiKindData, ControlChange(kPresetChannel, 10, 0), false, {"command 0x1C364"}},
        {kMidiKindData, ControlChange(kPresetChannel, kStop, 0), false, {}},
        {kMidiKindData, ControlChange(kPresetChannel, kStop, 0), true, {"command 0x1C365"}},
        {kMidiKindData, ControlChange(3, kStart, 0), false, {}},           // another channel
        {kMidiKindData, 0x90 | kPresetChannel | (kStart << 8), false, {}}, // a note
        {kMidiKindData + 1, ControlChange(kPresetChannel, kStart, 0), false, {}},
        {kMidiKindData, ControlChange(kPresetChannel, 50, 0), false, {}}, // unassigned
    };
    for (const Case& c : cases) {
        m_log.clear();
        m_timed.playing = c.playing ? TRUE : FALSE;
        Send({c.message}, c.kind);
        EXPECT_EQ(m_log, c.log) << std::hex << c.message;
    }
}

// A preset's numbers count whatever the record holds, the channel is the
// record's own; a custom record's numbers count, the jog before the others.
TEST_F(MidiControlTest, APresetTakesItsOwnNumbersAndTheJogComesFirst)
{
    MIDITimeSliderSettings settings = MidiPresetSettings();
    settings.channel = 2;
    settings.start = 40;
    SetMIDISettings(settings);
    // The first message uses the record's start number, which a preset ignores; the second has the
    // right number but the preset's channel, which the record has replaced.
    Send({ControlChange(2, 40, 0), ControlChange(kPresetChannel, kStart, 0)});
    EXPECT_TRUE(m_log.empty());
    Send({ControlChange(2, kStart, 0)});
    EXPECT_EQ(m_log, std::vector<std::string>{"command 0x1C363"});

    // Type 0 is custom. Jog and start now share number 40, so the one message matches both.
    settings.type = 0;
    settings.jog = 40;
    SetMIDISettings(settings);
    m_log.clear();
    Send({ControlChange(2, 40, 1)});
    EXPECT_EQ(m_log, (std::vector<std::string>{"begin 0", "step 0"}));
    MidiControlJogTimer();
}

TEST_F(MidiControlTest, SettingsAndTheSwitchAreKeptInTheIni)
{
    MIDITimeSliderSettings settings = MidiPresetSettings();
    settings.type = 0;
    settings.channel = 4;
    settings.jog = 70;
    settings.sensitivity = 33;
    SetMIDISettings(settings);
    // The default of -1 keeps a missing key from passing as a stored 0.
    auto read = [this](const char* key) {
        return GetPrivateProfileIntA("MIDITimeSliderControl", key, -1, m_ini.c_str());
    };
    EXPECT_EQ(read("Type"), 0);
    EXPECT_EQ(read("Channel"), 4);
    EXPECT_EQ(read("Jog"), 70);
    EXPECT_EQ(read("Sensitivity"), 33);
    EXPECT_EQ(read("Backward"), 10);
    EXPECT_EQ(read("Enabled"), 1);
    SetMIDIControlEnabled(FALSE);
    EXPECT_EQ(read("Enabled"), 0);
    EXPECT_FALSE(IsMIDIControlEnabled());

    // A new slider reads them back; a hand-edited channel is held to 0-15.
    SetMIDISettings(MidiPresetSettings());
    // Written after the preset was restored, since SetMIDISettings itself writes these keys; a jog
    // of 70 can then only come from the file.
    WritePrivateProfileStringA("MIDITimeSliderControl", "Enabled", "1", m_ini.c_str());
    WritePrivateProfileStringA("MIDITimeSliderControl", "Jog", "70", m_ini.c_str());
    WritePrivateProfileStringA("MIDITimeSliderControl", "Channel", "99", m_ini.c_str());
    getCfgMgr()->setIniFile(m_ini.c_str());
    ASSERT_TRUE(TimeSliderCreateWindows(m_owner, WS_CHILD | WS_VISIBLE, 0, 16000));
    EXPECT_TRUE(IsMIDIControlEnabled());
    EXPECT_EQ(MidiControlSettings().jog, 70);
    EXPECT_EQ(MidiControlSettings().channel, 15);
}

// The dialog shows the preset's channel + 1 and numbers, greyed; choosing
// Custom enables them and OK reads them back; Cancel keeps the type.
TEST_F(MidiControlTest, TheSetupDialogShowsThePresetGreyedAndReadsCustomValuesBack)
{
    // Gives the value and whether the spinner is enabled; a missing control gives -1 and false,
    // which no expectation here accepts.
    auto spinner = [](HWND dialog, int id) {
        ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, id));
        const int value = s ? s->GetIVal() : -1;
        const BOOL enabled = s ? s->IsEnabled() : FALSE;
        ReleaseISpinner(s);
        return std::make_pair(value, enabled != FALSE);
    };
    // The type stays preset while the channel differs, so the dialog has to show 16 for the preset
    // and 4 once Custom is chosen.
    MIDITimeSliderSettings live = MidiPresetSettings();
    live.channel = 3;
    SetMIDISettings(live);

    ModalAnswer look;
    look.drive = [&](HWND dialog) {
        EXPECT_EQ(spinner(dialog, 1692), std::make_pair(16, false)) << "the preset's channel, shown + 1";
        EXPECT_EQ(spinner(dialog, 1677), std::make_pair(96, false));
        // Sensitivity stays editable under a preset, unlike the channel and the controller
        // numbers.
        EXPECT_EQ(spinner(dialog, 1679), std::make_pair(10, true));
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1667, CB_GETCOUNT, 0, 0), 2);
        SendDlgItemMessageA(dialog, 1667, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would cause is
        // sent by hand.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1667, CBN_SELCHANGE), 0);
        EXPECT_EQ(spinner(dialog, 1692), std::make_pair(4, true)) << "the record's own channel";
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    // Queued beforehand, because the dialog call returns only after the answer has closed it.
    Modal::QueueAnswer(look);
    // Starts with type 0, so the 1 expected after Cancel must have been filled in by the dialog.
    MIDITimeSliderSettings edited = {};
    EXPECT_EQ(ShowMIDISetupDialog(m_owner, &edited), 0);
    EXPECT_EQ(edited.type, 1) << "Cancel puts the type back";

    ModalAnswer custom;
    custom.drive = [](HWND dialog) {
        SendDlgItemMessageA(dialog, 1667, CB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1667, CBN_SELCHANGE), 0);
        // The channel is entered as shown, so 9 comes back as 8.
        for (auto [id, value] : {std::make_pair(1692, 9), std::make_pair(1677, 50), std::make_pair(1679, 77)}) {
            ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, id));
            s->SetValue(value, FALSE);
            ReleaseISpinner(s);
        }
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(custom);
    EXPECT_EQ(ShowMIDISetupDialog(m_owner, &edited), 1);
    EXPECT_EQ(edited.type, 0);
    EXPECT_EQ(edited.channel, 8);
    EXPECT_EQ(edited.jog, 50);
    EXPECT_EQ(edited.sensitivity, 77);
    EXPECT_EQ(edited.start, kStart);
    EXPECT_EQ(MidiControlSettings().type, 1) << "the live settings change only through SetMIDISettings";
}

} // namespace
} // namespace slidertest
