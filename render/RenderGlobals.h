// The render data that is not per render mode: the render globals record
// (saved with the scene together with the gamma settings), the
// end-of-render beep and sound, and the adopt-file-gamma preference.
#pragma once

#include <orvane/SceneFile.h>

#include <windows.h>

// One global record of renderer options.  Words 0 to 5 are also read and
// written one by one by the application interface.
struct RenderGlobals {
    int word0;                      // copied into the renderer parameter record
    int numberFilesByRenderedFrame; // word 1: file number = frame / every Nth
    int word2;                      // copied into the renderer parameter record
    int fieldOrder;                 // word 3
    int videoColorStandard;         // word 4: the colour-check table is built for it
    int word5;                      // copied into the renderer parameter record
    float sizeQueryValue;           // word 6: the renderer parameter interface's size query; not saved
    int word7;
    int word8;
    float ambientColor[3]; // words 9-11: a new environment's ambient colour; not saved
    int word12;
    int maxGBufferLayerDepth; // word 13
    int word14;               // flag, copied into the renderer parameter record
    int word15;               // flag: value 4 in the renderer parameter record's flag word
    int word16;               // flag, copied into the renderer parameter record
};

// The one record; its defaults are plain data, set before any code runs.
RenderGlobals& GetRenderGlobals();
// Puts the defaults back (tests).
void ResetRenderGlobals();

// Bits of the renderer parameter record's flag word that come from the
// globals and the Display task's "Hide Frozen Objects".
constexpr int kRendFlagFromWord15 = 4;
constexpr int kRendFlagHideFrozen = 8;
int RenderGlobalsFlagWord(const RenderGlobals& globals, int hideFrozen);

// Scene chunk 0x2160 (the render service set's SaveRenderGlobals and
// LoadRenderGlobals call these).  Loading applies the file only in batch mode (word 1);
// an interactive session keeps its own gamma and globals.
IOResult SaveRenderGlobalsChunks(ISave* isave);
IOResult LoadRenderGlobalsChunks(ILoad* iload);

// ---- end of render ----
int GetRenderEndBeep();
void SetRenderEndBeep(int on);
int GetRenderEndBeepFrequency();
void SetRenderEndBeepFrequency(int hertz);
int GetRenderEndBeepDuration();
void SetRenderEndBeepDuration(int milliseconds);
int GetRenderEndSound();
void SetRenderEndSound(int on);
const char* GetRenderEndSoundFile();

// ---- the preferences' adopt-file-gamma switch ----
int GetAdoptFileGamma();
void SetAdoptFileGamma(int on);
