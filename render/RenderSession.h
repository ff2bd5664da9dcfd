// The render session: the one object that drives a renderer over a
// sequence of frames into the frame buffer and the output files.  It works
// out the frames (the current frame, the animation, a range with every Nth,
// or a frame list), checks and opens the output file and device, keeps the
// frame buffer from one render to the next when it fits, fills the records
// the renderer gets, renders and writes each frame and closes everything.
// It is the renderer's progress callback and watches for Escape while a
// frame renders; the status panel's progress shows its title and bar only
// (no times, counts or memory).
//
// A render command calls RunRenderSession with the mode's settings, its
// renderer and environment, the render type and, for Render Last View, the
// view.  Messages and questions go through the system log (the application
// shell's LogEntry) and the modal-question seam.
#pragma once

#include <render/RendParams.h>

#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>

#include <baskel/CStr.h>
#include <pixmor/BitmapInfo.h>

#include <windows.h>

#include <string>
#include <vector>

class Bitmap;
class CameraObject;
class PBBitmap;
class RenderSettings;
class Viewport;

constexpr int kSessionLogError = 1; // the log's entry type of rendering errors

class RenderSession : public RendProgressCallback {
  public:
    RenderSession() = default;
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;
    ~RenderSession();

    // ---- the progress callback a renderer reports to ----
    void SetTitle(const char* text) override;
    // 0 asks the renderer to stop: after Escape, WM_QUIT or a write failure.
    int Progress(int done, int total) override;
    void SetCurField(int field) override { m_currentField = field; }
    void SetSceneStats(int, int, int, int, int) override {}

    // Opens, renders every frame and closes; 1 only when every frame was
    // rendered and written.  0 at once, doing nothing, while a session runs.
    // A given view (Render Last View) renders the current frame and opens no
    // output; the preview flag renders the current frame without the main
    // output, the device, the overwrite check and the render effects.
    int Run(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
            int renderType, Viewport* view, BOOL preview);
    int Open(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
             int renderType, Viewport* view, BOOL preview);
    int RenderFrame(int index, HWND owner, BOOL preview);
    // Renders the frame at `t` in the passes of the camera's multi-pass
    // effect into the frame buffer; 0 when a pass bitmap cannot be made or
    // a pass fails.
    int RenderMultiPassFrame(CameraObject* camera, TimeValue t, HWND owner, BOOL preview);
    Bitmap* GetPassBitmap() const { return m_passBitmap; }
    // Frees the pass bitmaps; the next multi-pass frame makes them again.
    void FreePassBitmaps();
    // Closes the renderer and the outputs; 0 when an output could not be
    // finished (a movie left incomplete).
    int Close(HWND owner, int success);

    // Takes the pending messages while a frame renders: Escape and WM_QUIT
    // set the abort flag and are posted again for the main loop; the given
    // window's, the frame buffer window's and their children's messages and
    // every paint message are dispatched; keyboard, mouse and menu input for
    // other windows is dropped; everything else stays queued.  0 on abort.
    int CheckAbort(HWND window);

    // Deletes the frame buffer's G-buffer channels the open did not make.
    void RemoveExtraChannels();
    // G-buffer channels the next open makes besides the outputs' (what the
    // effects dialog's preview needs); the open uses them up.
    void SetExtraChannels(DWORD channels) { m_extraChannels = channels; }
    Bitmap* GetFrameBuffer() const { return m_frameBuffer; }
    const char* GetTitle() const { return m_title.data(); }
    BOOL IsRunning() const { return m_busy; }
    void FreeFrameBuffer();
    // Shows the last rendering in its window (with a save button).
    void ShowFrameBuffer();

    // ---- what the last session did (the commands and tests read it) ----
    int GetFrameCount() const { return m_frameCount; }
    BOOL GetElementsSupported() const { return m_elementsSupported; }
    BOOL WasAborted() const { return m_abort; }
    const RendParams& GetRendParams() const { return m_rendParams; }
    // Milliseconds of the last frame and of the whole session so far.
    DWORD GetLastFrameTime() const { return m_lastFrameTime; }
    DWORD GetTotalTime() const { return m_totalTime; }
    // A new scene starts its statistics from 0.
    void ResetStatistics() { m_lastFrameTime = m_totalTime = 0; }

  private:
    // Undoes what a failed open did: opened outputs, the xref render state.
    void UndoOpen();
    void CloseOutputs();
    bool OpenTimes(const RenderSettings& settings, bool currentOnly);
    bool CheckOverwrite(const RenderSettings& settings);
    bool MakeFrameBuffer(const RenderSettings& settings, int width, int height, BOOL preview);
    int FileNumberBase() const;
    // The name a frame's file gets: the plain name for a single frame or a
    // multi-frame format, else numbered.
    std::string OutputFileName(const BitmapInfo& info, int fileNumber) const;
    bool IsOwnWindow(HWND window, HWND given) const;
    // The status panel's progress title for a frame's file number.
    std::string ProgressTitle(int fileNumber) const;
    void ReportError(int stringId, BOOL showBox, const char* argument = nullptr);
    bool CheckStep(const RenderSettings& settings, bool currentOnly);
    // ---- render elements (RenderSessionElements.cpp) ----
    // The record's element interface, unless the record handles elements.
    IRenderElementMgr* ElementInterface();
    // Gives each enabled element a bitmap of the frame's size and opens its
    // output; false (reported) when a bitmap or an output cannot be made.
    bool OpenElementOutputs(RenderSettings& settings, bool& outputUsed);
    void CloseElementOutputs();
    bool WriteElementOutputs(int fileNumber);
    // Closes the element outputs, shows the element images after a
    // successful render and runs the compositor workspace script.
    void FinishElements(int success);
    // ---- multi-pass cameras (RenderMultiPass.cpp) ----
    // The view's camera when its multi-pass effect is on at `t` with passes.
    CameraObject* MultiPassCamera(TimeValue t);
    bool PreparePassBitmaps(IRenderElementMgr* elements);
    void SwapElementPassBitmaps(IRenderElementMgr* elements, bool summing, bool others);

    // Multi-pass frames: the bitmap each pass renders into and one per
    // render element, kept while the frame size stays.
    Bitmap* m_passBitmap = nullptr;
    std::vector<Bitmap*> m_elementPassBitmaps;
    bool m_multiPass = false;
    std::vector<PBBitmap*> m_openElementOutputs;
    int m_busy = 0;
    Bitmap* m_frameBuffer = nullptr;
    // Ticks between rendered frames; it fits a time whenever the session
    // steps through a range.
    long long m_step = 0;
    int m_startTime = 0;
    int m_endTime = 0;
    int m_outputOpen = 0;
    int m_deviceOpen = 0;
    int m_elementsSupported = 0;
    Viewport* m_view = nullptr;
    INode* m_viewNode = nullptr;
    HWND m_owner = nullptr;
    int m_abort = 0;
    Renderer* m_renderer = nullptr;
    RenderSettings* m_settings = nullptr;
    DWORD m_channelsPresent = 0;
    DWORD m_extraChannels = 0;
    int m_currentField = -1;
    int m_frameIndex = 0;
    int m_frameNumber = 0;
    int m_frameCount = 0;
    int m_viewIndex = -1;
    DWORD m_startTick = 0;
    DWORD m_lastFrameTick = 0;
    DWORD m_lastFrameTime = 0;
    DWORD m_totalTime = 0;
    RendParams m_rendParams;
    FrameRendParams m_frameParams;
    ViewParams m_viewParams;
    std::vector<int> m_frames;
    bool m_frameList = false;
    int m_numberByRenderedFrame = 0;
    RenderEnvironmentAccess* m_environment = nullptr;
    CStr m_title;
    CStr m_progressTitle;
    bool m_progressShown = false; // the status panel is in progress for this session
    int m_renderType = RENDTYPE_NORMAL;
    bool m_viewGiven = false;
    bool m_xrefsInRenderState = false;
    bool m_rendererOpen = false;
    DefaultLight m_lights[2];
    int m_lightCount = 0;

  public:
    // The render-box values the render-box command and the regions use.
    float m_boxAspect = 1.0f;
    int m_boxWidth = 512;
    int m_boxHeight = 512;
    int m_boxSelected = 0;
    int m_boxAspectLock = 1;
    float m_boxRegion[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The one session, made on first use.
RenderSession& GetRenderSession();
int RunRenderSession(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
                     int renderType, Viewport* view, BOOL preview);
BOOL IsRenderSessionRunning();
// HasRenderFrameBuffer, FreeRenderFrameBuffer and ShowRenderFrameBuffer
// reach the session through the render services.

// Asks before an existing file is replaced (Yes 1, No 0); checks that a new
// one can be created in its folder (1), else says so (0).
int ConfirmOutputFile(const char* path);

// The output name of a render element: the main output's name with "_" and
// the element's name before its extension (the '.' looked for only in the
// file-name part, the extension kept to 4 characters with the '.'); the
// characters a file name cannot hold become '_'.
std::string MakeElementFileName(const char* mainOutputName, const char* elementName);
