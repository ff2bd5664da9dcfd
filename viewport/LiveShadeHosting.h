// LiveShade in a viewport slot, its commands and its service object.
//
// A LiveShadeViewWindow stands in a slot and owns the LiveShade window it
// shows; deleting it (a new layout, another window in the slot, closing
// the viewer) deletes that window.  The action callback runs the LiveShade
// command table (region and select modes, toolbar, close, render); the
// service object is what plug-ins and scripts get from the application
// interface: every operation works on the current window and does nothing
// (answering false or null) while there is none.
#pragma once

#include <viewport/LiveShade.h>

#include <services/HostedSlotWindow.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/interact/ActionManager.h>
#include <orvane/interact/ActionTable.h>

class ViewPanel;

class LiveShadeViewWindow final : public HostedSlotWindow {
  public:
    // Takes the next hosted serial and makes a hosted LiveShade window on
    // `parent` (the panel's window).
    explicit LiveShadeViewWindow(HWND parent);
    ~LiveShadeViewWindow() override;
    LiveShadeViewWindow(const LiveShadeViewWindow&) = delete;
    LiveShadeViewWindow& operator=(const LiveShadeViewWindow&) = delete;

    LiveShadeWindow* GetLiveShade() const { return m_window; }
    bool IsValid() const { return m_valid; }

    void DrawViewportBorder(HDC dc) override;
    void SetViewportPosition(int x, int y, int width, int height) override;
    void ShowViewport() override;
    void HideViewport() override;
    BOOL IsViewportVisible() override { return TRUE; }
    int GetViewType() override { return kViewTypeLiveShade; }
    int GetHostedSerial() override { return m_serial; }
    const char* GetHostedName() override { return nullptr; }
    void DeactivateHosted() override { m_active = FALSE; }
    BOOL IsHostedActive() override { return m_active; }
    void SetHostedActive(BOOL active) override { m_active = active ? TRUE : FALSE; }
    HWND GetHostedHwnd() override;

  private:
    int m_serial;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    LiveShadeWindow* m_window;
    bool m_valid;
    BOOL m_active = FALSE;
};

// The command table's callback: 40706 render, 40707 region mode, 40709
// select mode, 40710 toolbar, 40713 close, 40714 the renderer flag.
class LiveShadeActionCallback final : public ActionCallback {
  public:
    BOOL ExecuteAction(int id) override;
};
LiveShadeActionCallback& GetLiveShadeActionCallback();

// The LiveShade command table: its keys (accelerator 443 of the program's
// resources) take part while a LiveShade window is active, in a context of
// its own, since the window sets the main context aside.
constexpr ActionTableId kLiveShadeActionTableId = 6;
constexpr ActionContextId kLiveShadeActionContextId = 6;
constexpr int kLiveShadeAccelerators = 443;
// Builds the table with its texts from `instance` (which also holds
// accelerator 443) and registers its context with `manager`; the caller
// registers the table.  Its region, select and renderer-option items show
// checked while the current window is in that state.
ActionTable* CreateLiveShadeActionTable(ActionManager& manager, HINSTANCE instance);

// The service object (interface id 0xDAE01000 of the application
// interface), in its fixed order after the three base operations.
class LiveShadeInterface : public BaseInterface {
  public:
    virtual BOOL AskCloseExisting();
    virtual BOOL OpenFloating(int style, int hostSerial);
    virtual void DestroyCurrent();
    virtual void StartCurrent();
    virtual void CloseCurrent();
    virtual void SetImageRect(const Box2& box);
    virtual Box2 GetImageRect();
    virtual void ClearNodeSelection();
    virtual BOOL NodeIsSelected(ULONG handle);
    virtual void SetNodeSelected(ULONG handle, BOOL on);
    virtual BOOL ExecuteRendererAction(int id);
    virtual int QueryRendererAction(int id);
    virtual BOOL HasRendererAction(int id);
    virtual LiveShadeWindow* GetCurrentWindow();
    virtual InteractiveRenderInterface* GetInteractiveRenderInterface();
    virtual void* RendererQuery();
    virtual IKivBitmapViewer* GetViewer();
};
LiveShadeInterface& GetLiveShadeServiceObject();

// The viewport command: LiveShade in the active viewport's slot, started
// unless `start` is false.
void OpenLiveShadeInActiveViewport(ViewPanel& panel, bool start);
// LiveShade in a slot of the layout being applied, replacing what the slot
// holds, started unless `start` is false.
void OpenLiveShadeInViewportSlot(ViewPanel& panel, int slot, bool start);
// Puts the view window into the viewport's slot and renders that
// viewport's view; false (the window invalid) when it cannot.
bool LiveShadeBindToSlot(ViewPanel& panel, LiveShadeWindow& window, int viewport, LiveShadeViewWindow* view);
