// Small pieces of scene-wide state the core keeps for the program: the
// save-required flag, the scene's object count, the render globals the core
// is told about, and the program's set-key handler stack.
#pragma once

#include <orvane/BaseTypes.h>

// ---- save-required flag ----
// The scene counts as changed since it was last loaded or saved when the
// flag is set or an undo step was added since.  Both getters answer that
// whole state, so a caller that keeps it around an undo reset and sets it
// back loses no change.  SetSaveRequiredFlag takes any int: nonzero marks
// the scene changed; zero marks it saved, which also forgets the undo
// steps counted so far.
ORVANE_API BOOL IsSaveRequired();
ORVANE_API BOOL GetSaveRequiredFlag();
ORVANE_API void SetSaveRequiredFlag(int flag = 1);

// ---- object count ----
// The number of scene nodes, handed over by the program when it counts
// them; negative counts are taken as 0.
ORVANE_API void SetCurObjectCount(int count);
ORVANE_API int GetCurObjectCount();

// ---- render globals ----
// Rebuilds the video colour-check table for a colour standard
// (0 NTSC, 1 PAL); another value keeps the table it had.
ORVANE_API void BuildHotTable(int colorStandard);
ORVANE_API int GetHotTableStandard();
// Deepest number of layers a G-buffer keeps per pixel; at least 1.
ORVANE_API void SetMaximumGBufferLayerDepth(int depth);
ORVANE_API int GetMaximumGBufferLayerDepth();

// ---- set-key handler stack ----
// An object that takes the Set Keys command over from the scene's own
// buffers while it is the top of the stack (the last pushed), such as a
// plug-in that keeps its own buffered changes.
class SetKeyHandler : public ThreeSlotBase {
  public:
    // Turns the buffered changes into keys at the current time; the
    // program holds the undo step around it.
    virtual void CommitSetKeys() = 0;
    // Told once set-key mode was switched; the answer is what switching it
    // answers the script.
    virtual int SetKeyModeChanged(BOOL on) = 0;

  protected:
    ~SetKeyHandler() = default;
};

// The program's stack of set-key handlers.  The program owns and
// registers the one instance; plug-ins reach it through
// GetSetKeyHandlerStack.
class SetKeyHandlerStack : public ThreeSlotBase {
  public:
    virtual void Push(SetKeyHandler* handler) = 0;
    // Removes the first entry equal to the handler; answers the number of
    // entries when it was not there.
    virtual int Remove(SetKeyHandler* handler) = 0;
    virtual int ActivateSetKeyMode(BOOL on) = 0;
    virtual void AllTracksCommitSetKeyBuffer() = 0;
    virtual void AllTracksRevertSetKeyBuffer() = 0;
    virtual BOOL AllTracksSetKeyBufferPresent() = 0;

  protected:
    ~SetKeyHandlerStack() = default;
};

ORVANE_API void RegisterSetKeyHandlerStack(SetKeyHandlerStack* stack);
// Null until the program registers its stack.
ORVANE_API SetKeyHandlerStack* GetSetKeyHandlerStack();
