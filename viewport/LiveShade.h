// LiveShade, the interactive render view: a bitmap viewer window showing
// what the renderer assigned to the interactive role draws for one
// viewport's view, floating over the main window (style 0) or standing in a
// viewport slot (style 1).  The renderer does the drawing through its
// interactive render interface; the window owns the renderer's clone, the
// viewer and the bitmap, pumps messages while the renderer reports
// progress, keeps the select-mode node list and the render region, and
// takes materials dropped onto nodes of the image.
//
// At most one window is open at a time (LiveShadeAskCloseExisting).  Every
// window whose construction succeeded is listed; the one last activated is
// the current one that the service object and the commands work on.
#pragma once

#include <viewport/DefaultLights.h>

#include <orvane/interact/DADWindow.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>
#include <tessal/Box2.h>
#include <viewra/Viewra.h>

#include <windows.h>

#include <vector>

class Bitmap;
class INode;
class Renderer;
class ViewExp;
class Viewport;

// What the interactive renderer is handed: the window around it.
class InteractiveRenderHost {
  public:
    virtual BOOL IsValid() = 0;
    virtual void SetActive(BOOL on) = 0;
    virtual HWND GetHWnd() = 0;
    virtual ViewExp* GetViewExp() = 0;
    virtual void UpdateDisplay() = 0;
    virtual void Render() = 0;
    virtual BOOL IsRendering() = 0;

  protected:
    ~InteractiveRenderHost() = default;
};

// The progress callback the renderer is given: the standard operations,
// then the progress line's orientation and colour and the name the prompt
// shows.
class LiveShadeProgressCallback : public RendProgressCallback {
  public:
    virtual void SetOrientation(int orientation) = 0;
    virtual int GetOrientation() = 0;
    virtual void SetColor(float r, float g, float b) = 0;
    virtual const float* GetColor() = 0;
    virtual void SetProgressName(const char* name) = 0;
    virtual const char* GetProgressName() = 0;

  protected:
    ~LiveShadeProgressCallback() = default;
};

constexpr int kLiveShadeFloating = 0;
constexpr int kLiveShadeHosted = 1;
constexpr int kLiveShadeModeNone = 0;
constexpr int kLiveShadeModeRegion = 1;
constexpr int kLiveShadeModeSelect = 2;
constexpr int kLiveShadeTextSize = 64;
// Posted to the viewer by a resize: the session starts again into the new
// bitmap once the resize (inside the panel's layout) is over.
constexpr UINT kLiveShadeRestartMessage = WM_APP + 0x135;

class LiveShadeWindow final : public InteractiveRenderHost,
                              public DADMgr,
                              private LiveShadeProgressCallback,
                              private ViewerMessageHook,
                              private ViewerPaintHook {
  public:
    LiveShadeWindow(HWND parent, int style, int hostSerial);
    ~LiveShadeWindow();
    LiveShadeWindow(const LiveShadeWindow&) = delete;
    LiveShadeWindow& operator=(const LiveShadeWindow&) = delete;

    // ---- the host ----
    BOOL IsValid() override { return m_valid; }
    void SetActive(BOOL on) override;
    BOOL IsActive() const { return m_active; }
    HWND GetHWnd() override;
    ViewExp* GetViewExp() override { return m_view; }
    Viewport* GetViewport() const { return m_viewport; }
    // The view follows its viewport record into another slot; null makes
    // the window invalid.
    void SetViewport(Viewport* viewport);
    void SetPos(int x, int y, int w, int h);
    void Show();
    void Hide();
    void UpdateDisplay() override;
    void Render() override;
    void SetRenderDelay(int ms) { m_renderDelay = ms; }
    int GetRenderDelay() const { return m_renderDelay; }
    // Ends the session and goes away: at once when the renderer is idle,
    // through a posted WM_CLOSE when it is busy.  Hosted windows leave
    // their slot, which deletes them.
    void Close();
    // Frees the window without ending its session or keeping its place: a
    // window in a slot leaves the slot (the slot's view window owns it and
    // frees it), any other is deleted.
    void Destroy();
    // The viewer off the screen first, so that none of its hooks reaches
    // this window again, then the window freed.
    void Delete();
    void SetCommandMode(int mode);
    int GetCommandMode() const { return m_mouseMode; }
    void SetRendererFlag(BOOL on) { m_rendererFlag = on ? 1 : 0; }
    BOOL GetRendererFlag() const { return m_rendererFlag; }
    void ToggleToolbar();
    int GetDisplayStyle() const { return m_style; }
    int GetHostSerial() const { return m_hostSerial; }
    BOOL IsRendering() override;
    // Rendering, or inside a call that pumps messages for the renderer.
    bool IsBusy();
    BOOL AnyNodesSelected() const { return !m_selected.empty(); }
    // True when no node is listed or the node is.
    bool NodePasses(INode* node) const;

    // ---- the session ----
    // Hands the renderer everything it draws from; `start` also starts it.
    void SetupRenderer(bool start);
    void BeginRender() { SetupRenderer(true); }
    // Starts the session with what the renderer was given before.
    void StartSession();
    InteractiveRenderInterface* GetInteractive() const { return m_interactive; }
    IKivBitmapViewer* GetViewer() const { return m_viewer; }
    Bitmap* GetBitmap() const;
    const Box2& GetImageRect() const { return m_image; }
    void SetImageRect(const Box2& box);
    const Box2& GetRegion() const { return m_region; }
    std::vector<INode*>& SelectedNodes() { return m_selected; }
    bool IsClosePending() const { return m_closePending != 0; }
    LiveShadeProgressCallback* GetProgress() { return this; }
    const char* GetTitle() const { return m_title; }
    const char* GetPrompt() const { return m_prompt; }
    float GetProgressFraction() const { return m_fraction; }
    // The viewer's hooks, reachable for the tests that drive them.
    ViewerMessageHook* GetMessageHook() { return this; }
    ViewerPaintHook* GetPaintHook() { return this; }

    // ---- drops (in-window drags of materials) ----
    int SlotOwner() override { return 1; }
    BOOL OkToDrop(ReferenceTarget* thing, HWND source, HWND target, POINT p, SClass_ID type, BOOL isNew) override;
    void Drop(ReferenceTarget* thing, HWND target, POINT p, SClass_ID type) override;

  private:
    // ---- the progress callback ----
    void SetTitle(const char* title) override;
    int Progress(int done, int total) override;
    void SetOrientation(int orientation) override { m_orientation = orientation; }
    int GetOrientation() override { return m_orientation; }
    void SetColor(float r, float g, float b) override;
    const float* GetColor() override { return m_colour; }
    void SetProgressName(const char* name) override { m_progressName = name; }
    const char* GetProgressName() override;

    // ---- the viewer's hooks (LiveShadeInput.cpp) ----
    BOOL hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void hook(HWND hwnd, HDC dc) override;

    bool CreateViewer(HWND parent);
    bool MakeBitmap(int width, int height);
    void LoadFloatingRect(RECT& rect) const;
    void SaveFloatingRect() const;
    INode* NodeAtWindowPoint(int x, int y) const;
    void ActivateSlot();
    void OnSize();
    void OnMouseMove(WPARAM keys, int x, int y);
    void OnLeftDown(WPARAM keys, int x, int y);
    void OnLeftUp();
    void OnRightDown(WPARAM wParam, LPARAM lParam);
    void DragTo(int x, int y);
    void DrawRegionFrame(HDC dc, const Box2& box);
    void DrawBrackets(HDC dc);
    void DrawProgressLine(const Box2& over);
    void RunRenderer(void (*call)(InteractiveRenderInterface&, Bitmap*));
    void PostDeferredClose();
    void ShowTip();
    void RemoveTip();
    POINT ClampedBitmapPoint(int x, int y) const;

    HWND m_parent;
    int m_style;
    int m_hostSerial;
    bool m_dragging = false;
    bool m_dragStarted = false;
    Box2 m_drag;
    int m_tipX = -1;
    int m_tipY = -1;
    HWND m_tipWindow = nullptr;
    INode* m_tipNode = nullptr;
    char m_title[kLiveShadeTextSize] = "";
    char m_prompt[kLiveShadeTextSize] = "";
    int m_orientation = 1;
    float m_colour[3] = {1.0f, 1.0f, 1.0f};
    COLORREF m_packedColour = RGB(255, 255, 255);
    const char* m_progressName = nullptr;
    float m_fraction = 0.0f;
    Renderer* m_clone = nullptr;
    InteractiveRenderInterface* m_interactive = nullptr;
    DefaultLight m_lights[2];
    int m_lightCount = 2;
    Viewport* m_viewport = nullptr;
    ViewExp* m_view = nullptr;
    IKivBitmapViewer* m_viewer = nullptr;
    Bitmap* m_bitmap = nullptr;
    BOOL m_active = FALSE;
    BOOL m_valid = FALSE;
    int m_renderDelay = 750;
    Box2 m_image;
    Box2 m_region;
    std::vector<INode*> m_selected;
    int m_mouseMode = kLiveShadeModeNone;
    BOOL m_rendererFlag = TRUE;
    int m_closePending = 0;
    // Calls into the renderer under way, and the bitmaps a resize replaced
    // during one: the renderer may still be drawing into them.
    int m_renderDepth = 0;
    bool m_sessionStarted = false;
    bool m_resizedDuringRender = false;
    std::vector<Bitmap*> m_retired;
};

// A window object on `parent`; returned also when its construction failed
// (callers test IsValid and destroy it).  Null only when out of memory.
LiveShadeWindow* MakeLiveShadeWindow(HWND parent, int style, int hostSerial);
void DestroyLiveShadeWindow(LiveShadeWindow* window);
// The window last activated; null when none.
LiveShadeWindow* GetCurrentLiveShadeWindow();
// The windows whose construction succeeded, oldest first.
const std::vector<LiveShadeWindow*>& GetLiveShadeWindows();
// True when a new window may open: with one open the user is asked whether
// to close it first (Cancel keeps it and answers false).
BOOL LiveShadeAskCloseExisting();
// Serves the thread's queue during a render: the viewer's messages and
// every paint are handled, other windows' input is thrown away, other
// windows' posted messages stay queued; false when the render is to stop
// (a close, Escape, a quit, which are queued again for later).
bool LiveShadePumpMessages(LiveShadeWindow& window, HWND viewer);

// No viewport is active: logged and told through the modal seam.
void ReportNoLiveShadeView();

// The interactive render role's index among the render modes.
constexpr int kLiveShadeRendererMode = 2;
