// MIDI time slider control: a MIDI controller's jog wheel scrubs the time
// slider and its buttons go to the start or end, step a frame, play and
// stop.  The MIDI manager (platform/midiman) calls the callback for every
// incoming message, on its own thread; the callback only posts to the main
// window or to the hidden window "MIDIDummyWindow", whose procedure moves
// the time on the main thread.  Off until enabled; the settings and the
// switch live in the ini section "MIDITimeSliderControl".
#pragma once

#include <services/AnimationServices.h>

#include <windows.h>

constexpr UINT kMidiJogMessage = 1460;
constexpr UINT kMidiStopMessage = 1461;
constexpr UINT_PTR kMidiJogTimer = 1;

// The built-in preset, type 1 (the live settings at program start).
MIDITimeSliderSettings MidiPresetSettings();

// Makes the hidden window under `mainWindow`, which gets the scrub messages
// and the commands; reads the ini; opens MIDI input when enabled.
void MidiControlStart(HINSTANCE instance, HWND mainWindow);
// Closes MIDI input when enabled and destroys the hidden window.
void MidiControlStop();
void MidiControlSetEnabled(BOOL on);
BOOL MidiControlIsEnabled();
const MIDITimeSliderSettings& MidiControlSettings();
// Takes new settings and writes them to the ini.
void MidiControlSetSettings(const MIDITimeSliderSettings& settings);

// Dialog 219 of resource module 3 on a copy of the live settings; 1 for OK
// (the copy then holds the dialog's values), 0 for Cancel.
int MidiSetupDialog(HWND parent, MIDITimeSliderSettings* settings);
// The values a record stands for: a preset's controller numbers and
// channel, the record's own sensitivity.
MIDITimeSliderSettings MidiEffectiveSettings(const MIDITimeSliderSettings& settings);

// The callback the MIDI manager calls (kind, packed short message).
int MidiControlCallback(UINT kind, DWORD message);
// The jog timer's work: ends a jog that runs.
void MidiControlJogTimer();
// A jog of `sum` squared units from `base`, wrapped into [start, end];
// an empty range gives the start.
TimeValue MidiJogTime(long long sum, int sensitivity, TimeValue base, TimeValue start, TimeValue end);
