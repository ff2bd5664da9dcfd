/*
 * Keeps a table of callbacks and a list of open winmm input devices in one shared state, and
 * passes short messages from the devices to the callbacks. A message enters through MidiInProc,
 * which gives MIM_DATA to Deliver; Deliver copies the table under the lock and makes the calls
 * after releasing it. The first callback registered opens the devices and the last one removed
 * closes them, while start and stop act on the devices open at that moment.
 */
#include "MidiMan.h"

#include <mmsystem.h>

#include <vector>

namespace {

constexpr int kMaxCallbacks = 16;
constexpr DWORD kInjectWaitMs = 5000;

struct State {
    CRITICAL_SECTION lock;
    MIDIManCallback callbacks[kMaxCallbacks] = {};
    std::vector<HMIDIIN> devices;

    State() { InitializeCriticalSection(&lock); }
};

State& TheState()
{
    static State state;
    return state;
}

// Packs the used slots to the front of `out`, which must have room for kMaxCallbacks entries, and
// returns their number. With only slots 0 and 2 taken it fills out[0] and out[1] and returns 2.
int CopyCallbacks(MIDIManCallback* out)
{
    State& s = TheState();
    EnterCriticalSection(&s.lock);
    int n = 0;
    for (MIDIManCallback cb : s.callbacks) {
        if (cb)
            out[n++] = cb;
    }
    LeaveCriticalSection(&s.lock);
    return n;
}

// Calls every registered callback without holding the lock.
void Deliver(UINT kind, DWORD message)
{
    MIDIManCallback copy[kMaxCallbacks];
    int n = CopyCallbacks(copy);
    for (int i = 0; i < n; ++i)
        copy[i](kind, message);
}

void CALLBACK MidiInProc(HMIDIIN, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR)
{
    // winmm also reports opening, closing and long messages here; those are dropped.
    if (message == MIM_DATA)
        Deliver(kMidiKindData, static_cast<DWORD>(param1));
}

void OpenDevices(State& s)
{
    UINT count = midiInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        HMIDIIN device = nullptr;
        // A device that cannot be opened is skipped, and the others still serve.
        if (midiInOpen(&device, i, reinterpret_cast<DWORD_PTR>(&MidiInProc), 0, CALLBACK_FUNCTION) == MMSYSERR_NOERROR)
            s.devices.push_back(device);
    }
}

void CloseDevices(State& s)
{
    for (HMIDIIN device : s.devices) {
        midiInStop(device);
        midiInClose(device);
    }
    s.devices.clear();
}

int RegisteredCount(const State& s)
{
    int n = 0;
    for (MIDIManCallback cb : s.callbacks)
        n += cb ? 1 : 0;
    return n;
}

struct Injection {
    UINT kind;
    DWORD message;
};

DWORD WINAPI InjectThread(LPVOID param)
{
    const Injection* injection = static_cast<const Injection*>(param);
    Deliver(injection->kind, injection->message);
    return 0;
}

} // namespace

extern "C" MIDIMAN_API int __cdecl MIDIMan_Open(MIDIManCallback callback)
{
    // Null marks a free slot in the table, so it cannot be registered.
    if (!callback)
        return 0;
    State& s = TheState();
    EnterCriticalSection(&s.lock);
    int freeSlot = -1;
    bool known = false;
    for (int i = 0; i < kMaxCallbacks; ++i) {
        known = known || s.callbacks[i] == callback;
        if (!s.callbacks[i] && freeSlot < 0)
            freeSlot = i;
    }
    bool ok = !known && freeSlot >= 0;
    // Counted before the new callback is stored: afterwards the count could not be 0 and the
    // devices would not be opened.
    bool first = ok && RegisteredCount(s) == 0;
    if (ok)
        s.callbacks[freeSlot] = callback;
    LeaveCriticalSection(&s.lock);
    // Devices are opened outside the lock: their callbacks take it.
    if (first)
        OpenDevices(s);
    return ok ? 1 : 0;
}

extern "C" MIDIMAN_API void __cdecl MIDIMan_Start()
{
    for (HMIDIIN device : TheState().devices)
        midiInStart(device);
}

extern "C" MIDIMAN_API void __cdecl MIDIMan_Stop()
{
    for (HMIDIIN device : TheState().devices)
        midiInStop(device);
}

extern "C" MIDIMAN_API void __cdecl MIDIMan_Close(MIDIManCallback callback)
{
    State& s = TheState();
    EnterCriticalSection(&s.lock);
    bool removed = false;
    for (MIDIManCallback& cb : s.callbacks) {
        // Without the test for null, closing a null callback would match the free slots and could
        // pass for the last removal.
        if (cb && cb == callback) {
            cb = nullptr;
            removed = true;
        }
    }
    bool last = removed && RegisteredCount(s) == 0;
    LeaveCriticalSection(&s.lock);
    if (last)
        CloseDevices(s);
}

extern "C" MIDIMAN_API void __cdecl MIDIMan_TestInject(UINT kind, DWORD shortMessage)
{
    Injection injection = {kind, shortMessage};
    HANDLE thread = CreateThread(nullptr, 0, InjectThread, &injection, 0, nullptr);
    if (!thread)
        return;
    WaitForSingleObject(thread, kInjectWaitMs);
    CloseHandle(thread);
}
