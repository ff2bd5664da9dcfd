// The MIDI manager: MIDI input from every device present, handed to
// registered callbacks.  It runs without any device.
//
// Callbacks run on the MIDI input thread (never on the caller's), with no
// lock of the manager held, so a callback may post messages but must not
// wait for the main thread.
#pragma once

#include <windows.h>

#ifdef MIDIMAN_BUILD
#define MIDIMAN_API __declspec(dllexport)
#else
#define MIDIMAN_API __declspec(dllimport)
#endif

// Kind of a short message delivered to callbacks (the winmm MIM_DATA).
constexpr UINT kMidiKindData = 963;

// (kind, packed short message: status in the low byte, then data 1 and
// data 2); answers 0.
typedef int (*MIDIManCallback)(UINT kind, DWORD shortMessage);

extern "C" {
// Registers `callback`; the first registration opens the input devices.
// Nonzero on success (also with no device); 0 for a null or repeated
// callback or when the table is full.
MIDIMAN_API int __cdecl MIDIMan_Open(MIDIManCallback callback);
// Starts and stops input on the open devices.
MIDIMAN_API void __cdecl MIDIMan_Start();
MIDIMAN_API void __cdecl MIDIMan_Stop();
// Unregisters `callback`; the last one closes the devices.
MIDIMAN_API void __cdecl MIDIMan_Close(MIDIManCallback callback);
// Test hook: delivers (kind, message) to the registered callbacks from a
// worker thread, as a device would, and returns once they have run.
MIDIMAN_API void __cdecl MIDIMan_TestInject(UINT kind, DWORD shortMessage);
}
