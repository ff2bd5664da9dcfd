// The ways a render starts: the render command of the main window and the
// toolbar, Render Last View, the render dialog's Render button and the
// render box of the selected objects; the render-busy counter they and the
// material editor share; the renderer of each render mode; and the entry
// points through which plug-ins open, drive and close the current renderer
// themselves.
//
// A render runs the render session.  The commands reach it through one
// replaceable runner, so tests see what the commands ask of it.
#pragma once

#include <render/RenderRegions.h>

#include <orvane/services/Render.h>

#include <windows.h>

class Bitmap;
class INode;
class RenderSettings;
class Viewport;

// ---- render-busy counter ----
// Raised around every render and lowered after; never below 0.
void EnterRenderBusy();
void LeaveRenderBusy();
int GetRenderBusyCount();
// True while the counter is not 0 or the floating LiveShade window renders.
BOOL IsRenderBusy();

// ---- main toolbar render type ----
// The toolbar entry that starts the render box instead of a render.
constexpr int kRenderBoxEntry = 5;
// The session's render type for an entry of the toolbar's render type list.
int GetToolbarRenderType(int entry);
// Entries that render the region or crop of the selected objects.
BOOL IsSelectedRenderTypeEntry(int entry);

// ---- the session as the commands drive it ----
struct RenderSessionRequest {
    HWND owner = nullptr;
    RenderSettings* settings = nullptr;
    Renderer* renderer = nullptr;
    int renderType = RENDTYPE_NORMAL;
    Viewport* view = nullptr; // given: the current frame only, no output
    BOOL preview = FALSE;
    int extra = 0; // G-buffer channels the frame buffer gets besides the outputs'
};
// Runs one render; answers 1 when every frame was rendered and written.
using RenderSessionRunner = int (*)(const RenderSessionRequest& request);
// Installs a runner (null puts the program's own back); answers the
// previous one.
RenderSessionRunner SetRenderSessionRunner(RenderSessionRunner runner);

// The session's selected-objects flag (regions of the selected objects,
// the render box's blow-up) and the render box the box command fills.
BOOL GetRenderSelectedFlag();
void SetRenderSelectedFlag(BOOL on);
RenderBoxValues& GetRenderBoxValues();

// ---- commands ----
// RenderScene and RenderLastView of the render services reach these two.
// The render command: 0 when the mode has no renderer, a render is busy or
// the render cannot start; else the session's answer.
int RunRenderScene(HWND owner, BOOL preview, int extra);
// Renders the last rendered view again at the current frame, writing no
// file.  0 when busy or without a renderer.
int RunRenderLastView(HWND owner);
// The render dialog's Render button.
void RenderFromDialog(HWND owner);
// The hand-off path of the current settings (their hand-off flag is set):
// the question about an animation saved nowhere, then the log entry that
// hand-off is not supported.
void RunCurrentHandOff();
// The render box of the selected objects (toolbar entry 5): asks the box
// size, then renders the box as a blow-up.  0 without a selection.
int RenderBoxSelected();
int RenderBox(Viewport* view);
// The frame rectangle of aspect `aspect` inside the view's window (the
// safe frame when the view shows it).
void GetSafeFrameRect(RECT* rect, Viewport* view, float aspect);

// ---- renderers of the modes ----
void EnsureRendererForMode();
void EnsureProductionRenderer();
void EnsureDraftRenderer();
void EnsureLiveShadeRenderer();
BOOL CurrentModeHasRenderer();
// The render environment's renderer of the default class.
Renderer* GetDefaultRenderer();

// ---- renderer entry points of the application interface ----
// Open raises the busy counter and close lowers it, so callers pair them; a
// failed open lowers it again at once.
int OpenRendererForView(Renderer* renderer, INode* node, Viewport* view, int renderType, int width, int height);
int OpenRendererNoView(Renderer* renderer, ViewParams* viewParams, int renderType, int width, int height);
int RendererRenderOneFrame(Renderer* renderer, TimeValue t, Bitmap* bitmap, RendProgressCallback* progress,
                           float frameDuration, ViewParams* viewOverride, float subFrameDuration, RECT* region);
void CloseRendererSession(Renderer* renderer);
// The same on the render environment's current renderer (none answers 0).
int RenderDlgOpenCurrentRenderer(INode* node, Viewport* view, int renderType, int width, int height);
int RenderDlgOpenCurrentRendererNoView(ViewParams* viewParams, int renderType, int width, int height);
int RenderDlgCurrentRendererFrame(TimeValue t, Bitmap* bitmap, RendProgressCallback* progress, float frameDuration,
                                  ViewParams* viewOverride, float ignored, RECT* region);
void RenderDlgCloseCurrentRenderer();
// The region of a frame with the session's selected-objects flag and box.
void RenderDlgComputeRegion(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect);
