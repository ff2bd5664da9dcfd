// What the trackbar's files share: string ids, colour ids and sizes.
#pragma once

#include <lexari/ResourceManager.h>

#include <windows.h>

// Strings of the default module.
constexpr int kTipStartString = 60203;
constexpr int kTipEndString = 60204;
constexpr int kTipRangeString = 60205;

// Colour manager ids.
constexpr unsigned kTrackBarBackColor = 18;
constexpr unsigned kTrackBarFocusBackColor = 19;
constexpr unsigned kTrackBarTextColor = 20;
constexpr unsigned kTrackBarTickColor = 21;
constexpr unsigned kTrackBarKeyColor = 22;
constexpr unsigned kTrackBarSelKeyColor = 23;
constexpr unsigned kTrackBarCursorColor = 24;

// Marks an animatable the filtered walk has handled: a callback finds it
// set on an animatable the walk reached before.
constexpr DWORD kTrackBarWalkedFlag = 0x10000000;

// Entries the key cache grows by.
constexpr int kKeyCacheGrowth = 100;

class Animatable;
class IWaveform;
class TrackBar;

// Evaluates a key controller at the current time once before its keys go,
// as the controllers expect.
void EvaluateBeforeKeyDelete(Animatable* anim);
// The scene's sound object's waveform interface; null when it offers none.
IWaveform* SceneSoundWaveform();
// The trackbar the published descriptor answers for (null when none).
void SetCurrentTrackBar(TrackBar* bar);

// The application's font (the GUI font while there is none).
HFONT TrackBarFont();

inline const char* TrackBarString(int id)
{
    return getResMgr()->getString(id);
}
