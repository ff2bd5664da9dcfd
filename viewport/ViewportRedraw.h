// A viewport's side of drawing a frame: choosing the display level (with
// adaptive degradation), preparing the graphics window, ending the frame
// and booking its time.  The scene's redraw driver reaches these steps
// through the viewport services, whose forwarding functions take a
// Viewport*; the steps themselves take the viewport by reference.
//
// Times are in the C run time's clock ticks; the clock is injectable so
// that tests are exact.  The pass deadline and the abort mark are the
// redraw pass's: it sets them at the start of every pass.
#pragma once

#include <services/Viewport.h>

// Bits of the redraw flags handed to the steps.
constexpr int kRedrawFullQuality = 0x02;
constexpr int kRedrawNoDegrade = 0x08;
// The two states whose allowed display levels Viewport::SetDegradeLevels
// sets.
constexpr int kDegradeStateInactive = 0;
constexpr int kDegradeStateActive = 1;
constexpr int kRedrawAddNodeViewTime = 0x10;
// Bits of Viewport::redrawState.
constexpr int kRedrawPrepared = 0x1;
constexpr int kRedrawNotStarted = 0x2;
// The command mode whose display follows every new frame: it is popped
// and pushed again after each redraw.
constexpr int kRedrawFollowingModeId = 205;

// The render-level flag word of a display level (0 outside 0-7).
DWORD GetDisplayLevelFlags(int level);

using RedrawClock = long (*)();
// null restores the C run time's clock.
void SetViewportRedrawClock(RedrawClock clock);
long ViewportRedrawClock();

// The deadline of the pass under way, in clock ticks; without one the
// budget is unlimited and nothing degrades.
void SetRedrawPassDeadline(long deadline);
void ClearRedrawPassDeadline();
int GetRedrawAbortState();
void SetRedrawAbortState(int aborted);

// Picks the current level; true when it differs from the display level.
BOOL ChooseDegradeLevel(Viewport& vp, int redrawFlags);
// The render level a redraw prepares the viewport's window with: its
// current display level and its own render words.
DWORD GetViewportRenderLevel(Viewport& vp);
void PrepareViewportRedraw(Viewport& vp, int redrawFlags);
void EndViewportRedraw(Viewport& vp, int finishScene);
void ToggleViewportBoxMode(Viewport& vp);
void AbortViewportRedraw(Viewport& vp);
BOOL IsDisplayLevelWireframe(const Viewport& vp);
BOOL IsDisplayLevelLit(const Viewport& vp);
BOOL IsTransparencyBlocking(const Viewport& vp);
BOOL ViewportCheckForInterrupt(Viewport& vp);
void SetViewportAmbientLight(Viewport& vp, float r, float g, float b);
// Refuses a level outside 0-7 (assertion report, level kept); a new level
// also restarts degradation from it.
void SetViewportDisplayLevel(Viewport& vp, int level);
