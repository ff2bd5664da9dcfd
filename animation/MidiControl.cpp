// MIDI time slider control: the settings and their ini keys, the switch,
// the MIDI callback and the hidden window's jog and stop.
#include <animation/MidiControl.h>
#include <modal/CallbackBoundary.h>

#include <animation/AnimationSubsystem.h>
#include <animation/TimeSlider.h>

#include <services/ModeServices.h>

#include <orvane/TimeUnits.h>

#include <midiman/MidiMan.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// Turns MIDI control-change messages into time slider jogs and playback commands. MidiControlStart
// creates a hidden child window, reads the ini settings and then opens MIDI if it is enabled. The
// callback compares controller numbers with the effective settings and only posts messages, so the
// work is done on the threads that own the windows. A jog gathers its queued steps, moves the time
// and restarts a timer whose expiry ends the scrub. The file-level variables hold the windows, the
// settings and the running jog for all of these.
const char* const kMidiWindowClass = "MIDIDummyWindow";
const char* const kMidiSection = "MIDITimeSliderControl";
const char* const kEnabledKey = "Enabled";
const char* const kTypeKey = "Type";
const char* const kChannelKey = "Channel";
// A jog counts as finished once this many milliseconds pass without a further step.
const UINT kJogTimerMs = 500;
const BYTE kControlChange = 0xB;
const int kSignBit = 64;
const int kSevenBits = 128;
// Commands to the main window, with notification code 1.
const WPARAM kCommandCode = 0x10000;
const WPARAM kGoToStartCommand = kCommandCode + 50019;
const WPARAM kPreviousFrameCommand = kCommandCode + 50020;
const WPARAM kPlayCommand = kCommandCode + 50021;
const WPARAM kNextFrameCommand = kCommandCode + 50022;
const WPARAM kGoToEndCommand = kCommandCode + 50023;
const int kPresetNameString = 30819;
const int kMaxChannel = 15;
const int kMaxSensitivity = 100;

// Pairs an ini key with its settings field, so reading and writing share one table and cannot
// drift apart.
struct IniField {
    const char* key;
    int MIDITimeSliderSettings::*field;
};
// The keys read at start and written with new settings, after "Type".
const IniField kIniFields[] = {
    {"Start", &MIDITimeSliderSettings::start},     {"End", &MIDITimeSliderSettings::end},
    {"Stop", &MIDITimeSliderSettings::stop},       {"Play", &MIDITimeSliderSettings::play},
    {"Jog", &MIDITimeSliderSettings::jog},         {"Sensitivity", &MIDITimeSliderSettings::sensitivity},
    {"Forward", &MIDITimeSliderSettings::forward}, {"Backward", &MIDITimeSliderSettings::backward}};

// Begins as the preset, which stays in force when the ini file has no section for this feature.
MIDITimeSliderSettings s_settings = MidiPresetSettings();
BOOL s_midiEnabled = FALSE;
HWND s_midiWindow = nullptr;
HWND s_midiMainWindow = nullptr;
// True from the scrub's begin message to its end message, so the main window gets one of each per
// jog.
bool s_jogRunning = false;
// The time the last jog step arrived at, from which the next step of the same jog counts.
TimeValue s_jogBase = 0;

void OpenMidi()
{
    MIDIMan_Open(MidiControlCallback);
    MIDIMan_Start();
}

void CloseMidi()
{
    MIDIMan_Stop();
    MIDIMan_Close(MidiControlCallback);
}

void ReadIni()
{
    ConfigManager* config = getCfgMgr();
    if (!config->sectionExists(kMidiSection))
        return;
    config->setSection(kMidiSection);
    BOOL enabled = FALSE;
    // The flag changes only if the key could be read. Opening the device is left to
    // MidiControlStart, which looks at the flag afterwards.
    if (config->getBool(kEnabledKey, &enabled))
        s_midiEnabled = enabled ? TRUE : FALSE;
    config->getInt(kTypeKey, &s_settings.type);
    for (const IniField& f : kIniFields)
        config->getInt(f.key, &(s_settings.*f.field));
    config->getInt(kChannelKey, &s_settings.channel);
    // A hand-edited value outside its range is held to it.
    s_settings.channel = std::clamp(s_settings.channel, 0, kMaxChannel);
    s_settings.sensitivity = std::clamp(s_settings.sensitivity, 0, kMaxSensitivity);
}

void SendScrub(UINT message, TimeValue t)
{
    // Sent, not posted: the main window has handled the scrub message before the jog goes on.
    if (s_midiMainWindow)
        SendMessageA(s_midiMainWindow, message, reinterpret_cast<WPARAM>(GetTimeSlider()), static_cast<LPARAM>(t));
}

int SignedSquare(WPARAM value)
{
    // The cast to short brings back the sign of a step packed into a word: 0xFFFD is -3 and gives
    // -9, while 3 gives 9. Squaring makes quick turns move the time much further than slow ones.
    const int v = static_cast<short>(LOWORD(value));
    return v * std::abs(v);
}

void Jog(HWND window, WPARAM value)
{
    // Only the first step of a jog reads the current time and announces the scrub; later ones
    // carry on from s_jogBase.
    if (!s_jogRunning) {
        s_jogRunning = true;
        s_jogBase = CmdGetTime();
        SendScrub(kTimeSliderScrubBegin, 0);
    }
    KillTimer(window, kMidiJogTimer);
    long long sum = SignedSquare(value);
    MSG queued;
    // Merges the steps already waiting into a single time change, so slow redraws do not leave a
    // backlog. Steps 2, 3 and -1 add up to 4 + 9 - 1 = 12.
    while (PeekMessageA(&queued, window, kMidiJogMessage, kMidiJogMessage, PM_REMOVE))
        sum += SignedSquare(queued.wParam);
    // Taken before the time changes, because the step message below reports the time that was
    // left.
    const TimeValue old = CmdGetTime();
    const TimeValue t = MidiJogTime(sum, s_settings.sensitivity, s_jogBase, GetAnimStart(), GetAnimEnd());
    // Keeps the wrapped time, so the base stays within the animation range however long the jog
    // lasts.
    s_jogBase = t;
    TimeSliderSetTime(t, TRUE);
    SendScrub(kTimeSliderScrubStep, old);
    SetTimer(window, kMidiJogTimer, kJogTimerMs, nullptr);
}

LRESULT CALLBACK MidiWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kMidiJogMessage:
        Jog(window, wParam);
        return 0;
    case kMidiStopMessage:
        // Stop has no command of its own: it sends the play command, and only while the animation
        // plays, so that it cannot start playback.
        if (CmdIsAnimPlaying() && s_midiMainWindow)
            SendMessageA(s_midiMainWindow, WM_COMMAND, kPlayCommand, 0);
        return 0;
    case WM_TIMER:
        if (wParam == kMidiJogTimer)
            MidiControlJogTimer();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Posts, so the MIDI callback returns without waiting for the main window to carry out the
// command.
void PostToMain(WPARAM command)
{
    if (s_midiMainWindow)
        PostMessageA(s_midiMainWindow, WM_COMMAND, command, 0);
}

} // namespace

MIDITimeSliderSettings MidiPresetSettings()
{
    // The values are matched to the fields by position. Reordering the fields of the struct would
    // give them each other's numbers without a word from the compiler.
    return {1, kPresetNameString, 15, 19, 20, 21, 22, 96, 10, 11, 10};
}

// Type 0 uses the stored numbers as they are. For any other type the preset's numbers apply, and
// only the type and the sensitivity are kept from `settings`.
MIDITimeSliderSettings MidiEffectiveSettings(const MIDITimeSliderSettings& settings)
{
    if (settings.type == 0)
        return settings;
    MIDITimeSliderSettings effective = MidiPresetSettings();
    effective.type = settings.type;
    effective.sensitivity = settings.sensitivity;
    return effective;
}

TimeValue MidiJogTime(long long sum, int sensitivity, TimeValue base, TimeValue start, TimeValue end)
{
    // Also keeps the length used as divisor below from being zero.
    if (end <= start)
        return start;
    // With base 0, sensitivity 10 and a sum of 9 the time moves to 90. The arithmetic is done in
    // 64 bits and narrowed only after wrapping.
    long long t = sum * sensitivity + base;
    const long long length = static_cast<long long>(end) - start;
    // Wraps past the end: in a range of 0 to 100, a time of 250 becomes 150 % 100 + 0 = 50.
    if (t > end)
        t = (t - end) % length + start;
    // The remainder keeps the sign of a negative number, so it is added to the end: in a range of
    // 0 to 100, -30 becomes 70.
    if (t < start)
        t = (t - start) % length + end;
    return static_cast<TimeValue>(t);
}

int MidiControlCallback(UINT kind, DWORD message)
{
    const BYTE status = LOBYTE(LOWORD(message));
    // The status byte holds the message type in its upper four bits and the channel, counted from
    // 0, in the lower four: 0xBA is a control change on channel 10.
    if (kind != kMidiKindData || (status >> 4) != kControlChange || (status & 0xF) != s_settings.channel)
        return 0;
    const int controller = HIBYTE(LOWORD(message));
    const int value = LOBYTE(HIWORD(message));
    const MIDITimeSliderSettings e = MidiEffectiveSettings(s_settings);
    // Tested ahead of the buttons, so a controller number given to both the jog and a button works
    // as the jog.
    if (controller == e.jog) {
        // The seven-bit value is read as two's complement: 1 stays 1, 127 becomes -1 and 64
        // becomes -64.
        const int jog = value >= kSignBit ? value - kSevenBits : value;
        if (s_midiWindow)
            PostMessageA(s_midiWindow, kMidiJogMessage, static_cast<WPARAM>(static_cast<WORD>(jog)), 0);
        return 0;
    }
    // Buttons act when released (value 0).
    const std::pair<int, WPARAM> buttons[] = {
        {e.start, kGoToStartCommand}, {e.end, kGoToEndCommand},       {e.stop, 0},
        {e.play, kPlayCommand},       {e.forward, kNextFrameCommand}, {e.backward, kPreviousFrameCommand}};
    // The first entry with this number settles the matter, so if two buttons share a number, the
    // earlier one in the list acts.
    for (const auto& [number, command] : buttons) {
        if (controller != number)
            continue;
        if (value != 0)
            return 0;
        // Command 0 stands for stop, which goes to the hidden window because its procedure checks
        // whether the animation is playing.
        if (command == 0 && s_midiWindow)
            PostMessageA(s_midiWindow, kMidiStopMessage, 0, 0);
        else if (command != 0)
            PostToMain(command);
        return 0;
    }
    return 0;
}

void MidiControlJogTimer()
{
    // The timer is not killed here; later ticks find no jog running and return at this test.
    if (!s_jogRunning)
        return;
    s_jogRunning = false;
    SendScrub(kTimeSliderScrubEnd, 0);
}

void MidiControlStart(HINSTANCE instance, HWND mainWindow)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GuardedWindowProc<MidiWindowProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMidiWindowClass;
    RegisterClassA(&wc);
    s_midiMainWindow = mainWindow;
    s_jogRunning = false;
    // A child window needs a parent, so none is made without a main window. One left from an
    // earlier start is kept.
    if (mainWindow && !s_midiWindow)
        s_midiWindow =
            CreateWindowExA(0, kMidiWindowClass, "", WS_CHILD, 0, 0, 0, 0, mainWindow, nullptr, instance, nullptr);
    ReadIni();
    // Comes last, so that the window and the settings are in place before the first callback can
    // arrive.
    if (s_midiEnabled)
        OpenMidi();
}

void MidiControlStop()
{
    // MIDI is closed before the window goes, so that no further callback posts to a destroyed
    // window.
    if (s_midiEnabled)
        CloseMidi();
    // Destroying the main window takes its child along, so the stored handle may already be dead.
    if (s_midiWindow && IsWindow(s_midiWindow))
        DestroyWindow(s_midiWindow);
    s_midiWindow = nullptr;
    s_midiMainWindow = nullptr;
    s_jogRunning = false;
}

void MidiControlSetEnabled(BOOL on)
{
    // Reduces any non-zero value to TRUE; otherwise the comparison below could miss that nothing
    // changes and open the device twice.
    on = on ? TRUE : FALSE;
    if (on == s_midiEnabled)
        return;
    if (on)
        OpenMidi();
    else
        CloseMidi();
    s_midiEnabled = on;
    ConfigManager* config = getCfgMgr();
    config->setSection(kMidiSection);
    config->putBool(kEnabledKey, on);
}

BOOL MidiControlIsEnabled()
{
    return s_midiEnabled;
}

const MIDITimeSliderSettings& MidiControlSettings()
{
    return s_settings;
}

// The callback reads these settings for each message, so new ones apply from the next message
// without reopening MIDI. The enabled flag is not written here; MidiControlSetEnabled stores it.
void MidiControlSetSettings(const MIDITimeSliderSettings& settings)
{
    s_settings = settings;
    ConfigManager* config = getCfgMgr();
    config->beginBatch();
    config->setSection(kMidiSection);
    config->putInt(kTypeKey, settings.type);
    for (const IniField& f : kIniFields)
        config->putInt(f.key, settings.*f.field);
    config->putInt(kChannelKey, settings.channel);
    config->endBatch();
}
