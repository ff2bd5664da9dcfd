// The viewport set the program installs: the node-view, background and
// display answers with the view panel's own.  Tests derive from it to
// record what the panel would do.
#pragma once

#include <viewport/ConstructionPlanePoints.h>
#include <viewport/FrameCache.h>
#include <viewport/ViewExpPositions.h>
#include <viewport/ViewControlPanel.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewTypeSwitch.h>
#include <viewport/ViewWindows.h>
#include <viewport/ViewportConfigDialog.h>
#include <viewport/ViewportMagnifier.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>
#include <viewport/LabelMenu.h>
#include <viewport/RenderRegionRects.h>
#include <viewport/ViewsMenu.h>
#include <viewport/ViewportTips.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/intern/DisplayServices.h>

#include <services/AppShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <drawsy/GraphicsWindow.h>
#include <modal/ModalQuestion.h>
#include <revoka/UndoManager.h>
#include <tessal/Box3.h>

#include <cstdlib>

// Answers viewport calls by passing them to one view panel and one navigation panel, both owned
// here, or to free functions that work on a single viewport. NewViewPanel and NewViewControlPanel
// have to run before the calls that depend on those panels do anything; until then such calls are
// dropped or return a neutral value such as null, 0, FALSE or -1. Active-viewport queries go
// through the panel's active index, where a negative index means that none is active. The two
// panels meet in ToggleMaximizeViewport, which copies the layout's state onto a navigation button.
// Display switches go through a small table that ties a command and a scene chunk to one field of
// the viewport.
class PanelServices : public DisplayServices {
  private:
    // The exit code of a run that could make no graphics window at all.
    static constexpr int kExitNoGraphicsWindow = 3;
    // Shown only when the program is not in batch mode; the debug line in NewViewPanel is printed
    // either way.
    static constexpr const char* kNoGraphicsWindowText =
        "No graphics window could be created; the program cannot show viewports.";
    static constexpr const char* kNoGraphicsWindowCaption = "Viewports";
    // The main window's commands that flip the active viewport's home grid.
    static constexpr int kShowAllHomeGridsCommand = 340;
    // IsActiveViewportSwitchOn gives 340 and 40078 the same answer, because both read the
    // viewport's one showGrid field.
    static constexpr int kShowHomeGridCommand = 40078;
    // The panel's switches the main window's commands flip.
    static constexpr int kShadeSelectedCommand = 40212;
    // Belongs to the panel and not to a viewport, so IsViewPanelSwitchOn answers it and the table
    // below has no row for it.
    static constexpr int kGhostingCommand = 40313;

    // The viewport's display switches kept in its scene chunks, with the
    // command of the main window that flips each.
    struct DisplaySwitchRow {
        // Search key for IsActiveViewportSwitchOn. It has to be unique in the table, since the
        // search stops at the first match.
        int command;
        // Search key for GetViewportDisplaySwitch and SetViewportDisplaySwitch, unique for the
        // same reason.
        int chunk;
        // A pointer to member, not to data: it names which int of a Viewport holds the switch, and
        // is combined with a particular viewport at the time of use.
        int Viewport::*word;
    };
    // A new switch needs only a row here to be found by command and by chunk. Command 369 and
    // chunk 0x2836, for example, both lead to edgesOnShaded.
    static constexpr DisplaySwitchRow kDisplaySwitchRows[] = {
        {369, 0x2836, &Viewport::edgesOnShaded},
        {370, 0x3054, &Viewport::suppressBrackets},
        {371, 0x3058, &Viewport::shadeSelectedFaces},
        {59230, 0x305C, &Viewport::edgesOnSelected},
    };

    // The key parameter picks the column to compare, so one loop serves both lookups. With the
    // command column and 370, the first row (369) fails and the second matches, which gives
    // suppressBrackets. The returned row lies in the static table, so callers may keep the pointer
    // but must not delete it.
    static const DisplaySwitchRow* FindDisplaySwitch(int DisplaySwitchRow::*key, int value)
    {
        for (const DisplaySwitchRow& row : kDisplaySwitchRows) {
            if (row.*key == value)
                return &row;
        }
        // An unknown number is an ordinary outcome, and the callers test for null before they use
        // the row.
        return nullptr;
    }

  public:
    // Returns a panel that this set still owns, and never returns null: if creation fails, the
    // process ends inside the call. A second call destroys the first panel, so pointers to it, or
    // to anything it owns, must not be kept across the call.
    ViewPanel* NewViewPanel(HWND parent, DWORD style) override
    {
        delete m_panel;
        // The member is set before the windows are created, so a call that comes back into this
        // set during CreateViewPanel already finds the new panel.
        m_panel = new ViewPanel();
        if (!m_panel->CreateViewPanel(parent, style)) {
            // Even the headless window failed: a run without viewports is
            // useless, and ending it with success would hide the failure.
            DebugPrint("viewport panel: no graphics window could be created\n");
            // A modal box waits for somebody to press OK, which would hang an unattended batch
            // run.
            if (!IsAppBatchMode())
                ModalMessageBoxA(parent, kNoGraphicsWindowText, kNoGraphicsWindowCaption, MB_OK | MB_ICONSTOP);
            // exit still runs static destructors and atexit handlers. Clearing the pointer first
            // means that code reaching this set from there finds no panel instead of a deleted
            // one.
            delete m_panel;
            m_panel = nullptr;
            exit(kExitNoGraphicsWindow);
        }
        // The main window lays the panel out itself.
        m_panel->SetAspectLock(0.0f);
        return m_panel;
    }
    void ViewPanelMove(int x, int y, int width, int height) override
    {
        // The last argument, TRUE, asks Windows to repaint the window at its new place.
        if (m_panel)
            MoveWindow(m_panel->GetWindow(), x, y, width, height, TRUE);
    }
    void ResizeViewPanel() override
    {
        if (!m_panel)
            return;
        RECT client;
        // A client rectangle starts at 0,0, so right and bottom are already the width and height:
        // a client area of 800 by 600 gives right 800 and bottom 600.
        GetClientRect(m_panel->GetWindow(), &client);
        m_panel->ResizeViewPanel(client.right, client.bottom);
    }
    int ShowViewportConfigDialog(HWND owner, HINSTANCE instance) override
    {
        return m_panel ? RunViewportConfigDialog(owner, instance) : 0;
    }
    void ResetDefaultViews() override
    {
        if (m_panel)
            m_panel->ResetDefaultViews();
    }
    // Without a panel there is nothing to write, and that counts as success, not as an I/O error.
    // Loading follows the same rule and reads nothing.
    IOResult SaveViewportConfig(ISave* isave) override { return m_panel ? m_panel->SaveViewportConfig(isave) : IO_OK; }
    IOResult LoadViewportConfig(ILoad* iload) override { return m_panel ? m_panel->LoadViewportConfig(iload) : IO_OK; }
    void SetViewportRestoreUnits(BOOL on) override
    {
        if (m_panel)
            m_panel->SetRestoreUnits(on);
    }
    void RegisterViewWindowClass(ViewWindow* window) override { viewwindows::Register(window); }
    void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out) override
    {
        // Emptied before the lookup, so a getter that writes nothing leaves 0,0,0,0 and not the
        // caller's old contents.
        SetRectEmpty(out);
        if (blowup)
            ViewportGetBlowupRect(vp, out);
        else
            ViewportGetRegionRect(vp, out);
    }
    void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect) override
    {
        if (blowup)
            ViewportSetBlowupRect(vp, rect);
        else
            ViewportSetRegionRect(vp, rect);
    }
    int UnregisterViewWindowClass(ViewWindow* window) override { return viewwindows::Unregister(window) ? 1 : 0; }
    void OpenViewWindowInActiveViewport(int index) override
    {
        if (m_panel)
            viewwindows::OpenInActiveSlot(*m_panel, index);
    }
    BOOL IsSlotHosted(int slot) override { return m_panel ? m_panel->IsSlotHosted(slot) : FALSE; }
    // Takes ownership of the hosted window. With a panel the pointer is handed on; without one it
    // is deleted here, because nobody else would release it. The caller must not delete it, nor
    // use it afterwards unless it knows that a panel exists.
    void SetSlotWindow(int viewport, HostedSlotWindow* hosted) override
    {
        if (m_panel)
            m_panel->SetSlotWindow(viewport, hosted);
        else
            delete hosted;
    }
    HostedSlotWindow* GetHostedSlotWindow(int slot) override
    {
        return m_panel ? m_panel->GetHostedSlotWindow(slot) : nullptr;
    }
    int GetViewportOfSlot(int slot) override { return m_panel ? m_panel->GetViewportOfSlot(slot) : -1; }
    int NextHostedWindowSerial() override { return viewwindows::NextHostedWindowSerial(); }
    // The -1 for a missing panel falls under the same test, less than 0, that callers use for no
    // active viewport.
    int GetActiveViewportIndex() override { return m_panel ? m_panel->GetActiveViewportIndex() : -1; }
    void SetActiveViewportIndex(int index) override
    {
        if (m_panel)
            m_panel->SetActiveViewportIndex(index);
    }
    void SetActiveViewportByWindow(HWND window, int updateButtons) override
    {
        if (m_panel)
            m_panel->SetActiveViewportByWindow(window, updateButtons);
    }
    // Zero without a panel, so a loop over the viewports simply does not run.
    int GetNumViewports() override { return m_panel ? m_panel->GetNumViewports() : 0; }
    Viewport* GetLayoutViewport(int index) override { return m_panel ? m_panel->GetViewport(index) : nullptr; }
    Viewport* GetActiveViewport() override { return m_panel ? m_panel->GetActiveViewport() : nullptr; }
    HWND GetViewPanelWindow() override { return m_panel ? m_panel->GetWindow() : nullptr; }
    // Callers pass the active viewport's index and want its input window:
    // the label window over its slot.
    HWND GetViewportWindow(int index) override
    {
        // The lower bound matters because GetActiveViewportIndex can return -1 and callers pass
        // its result straight in. With four viewports, 0 to 3 are accepted, while -1 and 4 give
        // null.
        if (!m_panel || index < 0 || index >= m_panel->GetNumViewports())
            return nullptr;
        return m_panel->GetLabelWindow(index);
    }
    // Perspective views keep their field of view where orthographic ones keep
    // their effective zoom.
    float GetViewportFOV(Viewport* vp) override { return vp ? vp->projWords[2] : 0.0f; }
    float GetViewportFocalDistance(Viewport* vp) override { return vp ? vp->focalDist : 0.0f; }
    int FindViewportIndex(HWND window) override { return m_panel ? m_panel->FindViewportIndex(window) : -1; }
    void SetViewportLabel(int index, const char* text) override
    {
        if (m_panel)
            m_panel->SetViewportLabel(index, text);
    }
    // A viewport keeps no name apart from its label: the name handed to
    // each shown viewport changes nothing.
    int GetViewPanelLayoutCode() override { return m_panel ? m_panel->GetLayoutCode() : 0; }
    // A null viewport gives 0 here, whereas GetActiveViewType gives -1 when there is no active
    // viewport; the two results must not be tested alike.
    int GetViewportViewType(Viewport* vp) override { return vp ? vp->viewType : 0; }
    int GetActiveViewType() override
    {
        // The index is checked before the viewport is fetched, because the result of
        // GetActiveViewport is dereferenced below without a test of its own.
        if (!m_panel || m_panel->GetActiveViewportIndex() < 0)
            return -1;
        return m_panel->GetActiveViewport()->viewType;
    }
    const char* GetActiveViewportLabel() override
    {
        if (!m_panel || m_panel->GetActiveViewportIndex() < 0)
            return "";
        return m_panel->GetViewportLabel(m_panel->GetActiveViewportIndex());
    }
    ViewPanelGhosting* GetViewPanelGhosting() override { return m_panel ? m_panel->GetGhosting() : nullptr; }
    BOOL GetGhostInWireframe() override { return m_panel ? m_panel->GetGhostInWireframe() : FALSE; }
    void SetGhostInWireframe(BOOL on) override
    {
        if (m_panel)
            m_panel->SetGhostInWireframe(on);
    }
    int GetViewportLightAttenuation() override { return m_panel ? m_panel->GetLightAttenuation() : 0; }
    void SetViewportLightAttenuation(int on) override
    {
        if (m_panel)
            m_panel->SetLightAttenuation(on);
    }
    BOOL IsViewLayoutMaximized() override { return m_panel ? m_panel->IsLayoutMaximized() : FALSE; }
    BOOL ActivateMaximizedViewType(int viewType) override
    {
        return m_panel ? m_panel->ActivateMaximizedViewType(viewType) : FALSE;
    }
    void ToggleMaximizeViewport() override
    {
        if (!m_panel)
            return;
        // The toggle comes first and the state is read back afterwards, so the button shows what
        // the layout really became, even if the panel left it as it was. Without a navigation
        // panel the layout still changes.
        m_panel->ToggleMaximizeViewport();
        if (m_navigation)
            m_navigation->SetViewControlButtonState(kNavMaximize, m_panel->IsLayoutMaximized());
    }
    DWORD FillViewsMenu(HMENU menu) override { return FillViewsMenuItems(menu, true); }
    INode* GetNthCameraNode(int index) override { return FindNthViewCamera(index); }
    INode* GetNthSpotLightNode(int index) override { return FindNthViewLight(index); }
    BOOL IsSpotLightObject(Object* object) override { return IsViewLightObject(object); }
    void ScheduleViewportTooltip(HWND window, int keyState, LPARAM position) override
    {
        ScheduleViewportTip(window, keyState, position);
    }
    void ShowViewportTooltip(HWND window) override
    {
        // The window is turned into its viewport first; one that belongs to no viewport of the
        // panel is ignored.
        if (Viewport* vp = m_panel ? m_panel->FindViewport(window) : nullptr)
            ShowViewportTip(*vp, window);
    }
    void RemoveViewportTooltip(HWND window) override
    {
        if (Viewport* vp = m_panel ? m_panel->FindViewport(window) : nullptr)
            RemoveViewportTip(*vp);
    }
    void BeginPreviewLayout(int width, int height) override
    {
        if (m_panel)
            m_panel->BeginPreviewLayout(width, height);
    }
    void EndPreviewLayout() override
    {
        if (m_panel)
            m_panel->EndPreviewLayout();
    }
    void SetActiveViewType(int viewType) override
    {
        Viewport* vp = m_panel ? m_panel->GetActiveViewport() : nullptr;
        // The panel gets the first chance to handle the type through its maximized layout, and
        // only a FALSE from it lets the active viewport itself be changed. The leading :: is
        // needed because the member of the same name hides the free function; the other forwarding
        // methods use it for the same reason.
        if (vp && !ActivateMaximizedViewType(viewType))
            ::SetActiveViewType(*vp, viewType);
    }
    void SetActiveSlotKind(int kind) override
    {
        if (m_panel)
            m_panel->SetActiveSlotKind(kind);
    }
    BOOL GetViewportBufferCaching() override { return m_panel ? m_panel->GetBufferCaching() != 0 : FALSE; }
    void DeleteHostedWindows() override
    {
        if (m_panel)
            m_panel->DeleteHostedWindows();
    }
    void OpenViewportLabelMenu(HWND window, int x, int y) override { OpenLabelMenu(window, x, y); }
    void ViewportMenuCommand(HWND window, WPARAM wParam, LPARAM) override
    {
        // The command is in the low word, as in WM_COMMAND; the high word is discarded. A wParam
        // of 0x00010171 therefore runs command 0x171, which is 369.
        if (Viewport* vp = m_panel ? m_panel->FindViewport(window) : nullptr)
            RunLabelMenuCommand(*vp, window, LOWORD(wParam));
    }
    void PrepareViewportMenuPopup(HWND window, HMENU menu) override
    {
        // The no-degrade switch is handed over separately because it is kept in the panel's redraw
        // pass, not in the viewport whose menu is being prepared.
        if (Viewport* vp = m_panel ? m_panel->FindViewport(window) : nullptr)
            PrepareLabelMenu(*vp, m_panel->GetRedrawPass().GetViewportsNoDegrade(), menu);
    }
    void ToggleViewportClipping(Viewport* vp) override
    {
        if (vp)
            ::ToggleViewportClipping(*vp);
    }
    void SaveActiveView() override
    {
        // The panel keeps the saved views and is told which viewport is meant. With no active
        // viewport, saving does nothing, and HasSavedActiveView answers FALSE.
        if (m_panel && m_panel->GetActiveViewportIndex() >= 0)
            m_panel->GetSavedViews().Save(*m_panel->GetActiveViewport());
    }
    void RestoreActiveView() override
    {
        if (m_panel && m_panel->GetActiveViewportIndex() >= 0)
            m_panel->GetSavedViews().Restore(*m_panel->GetActiveViewport());
    }
    BOOL HasSavedActiveView() override
    {
        if (!m_panel || m_panel->GetActiveViewportIndex() < 0)
            return FALSE;
        return m_panel->GetSavedViews().Has(*m_panel->GetActiveViewport());
    }
    void SetViewportConfigApplied(Viewport* vp, BOOL applied) override
    {
        // Stored as exactly 1 or 0, so a nonzero argument such as 5 becomes 1.
        if (vp)
            vp->configApplied = applied ? 1 : 0;
    }
    // A scene is about to be read: the viewport is drawn whole afterwards.
    void ResetViewportForLoad(int index) override
    {
        // The upper bound is the fixed slot count and not GetNumViewports, so a viewport beyond
        // the ones the current layout shows can be marked as well.
        Viewport* vp = m_panel && index >= 0 && index < kViewportSlotCount ? m_panel->GetViewport(index) : nullptr;
        // Only marks the background and foreground as out of date; nothing is drawn in this call.
        if (vp)
            vp->backgroundDirty = vp->foregroundDirty = 1;
    }
    int FindFocusedHostedIndex() override { return m_panel ? m_panel->FindFocusedHostedIndex() : -1; }
    HWND GetHostedWindow(int slot) override
    {
        // Null has two causes here, no panel or no hosted window in the slot, and both give a null
        // handle.
        HostedSlotWindow* hosted = m_panel ? m_panel->GetHostedSlotWindow(slot) : nullptr;
        return hosted ? hosted->GetHostedHwnd() : nullptr;
    }
    void ToggleMaximizeHostedWindow(int serial) override
    {
        if (m_panel)
            m_panel->ToggleMaximizeHostedWindow(serial);
    }

    BOOL GetViewportsNoDegrade() override { return m_panel ? m_panel->GetRedrawPass().GetViewportsNoDegrade() : FALSE; }
    void SetViewportsNoDegrade(BOOL on) override
    {
        // The setting lives in the redraw pass reached through the panel, so setting it before a
        // panel exists has no effect and is not remembered.
        if (m_panel)
            m_panel->GetRedrawPass().SetViewportsNoDegrade(on);
    }
    BOOL GetAdaptiveDegradation() override
    {
        return m_panel ? m_panel->GetRedrawPass().GetAdaptiveDegradation() : FALSE;
    }
    void SetAdaptiveDegradation(BOOL on) override
    {
        if (m_panel)
            m_panel->GetRedrawPass().SetAdaptiveDegradation(on);
    }

    // ---- redraw pass ----
    void StartRedrawTimer(int) override
    {
        // The int argument is not used: the timer belongs to the panel's single redraw pass.
        // EndRedrawTimer ignores its argument in the same way.
        if (m_panel)
            m_panel->GetRedrawPass().StartRedrawTimer();
    }
    Viewport* NextViewportToRedraw() override
    {
        return m_panel ? m_panel->GetRedrawPass().NextViewportToRedraw() : nullptr;
    }
    void EndRedrawTimer(int) override
    {
        if (m_panel)
            m_panel->GetRedrawPass().EndRedrawTimer();
    }

    // ---- redraw steps and adaptive degradation ----
    int ChooseDegradeLevel(Viewport* vp, int kind) override { return vp ? ::ChooseDegradeLevel(*vp, kind) : 0; }
    void PrepareViewportRedraw(Viewport* vp, int kind) override
    {
        if (vp)
            ::PrepareViewportRedraw(*vp, kind);
    }
    void EndViewportRedraw(Viewport* vp, int finish) override
    {
        if (vp)
            ::EndViewportRedraw(*vp, finish);
    }
    void ResetDegradeTimes(Viewport* vp) override
    {
        if (vp)
            vp->ResetDegradeTimes();
    }
    BOOL ViewportCheckForInterrupt(Viewport* vp) override { return vp ? ::ViewportCheckForInterrupt(*vp) : FALSE; }
    void AbortViewportRedraw(Viewport* vp) override
    {
        if (vp)
            ::AbortViewportRedraw(*vp);
    }
    // A selected node draws as the viewport draws the others, its level's
    // wireframe bit included: the scene adds what selection changes.
    DWORD GetViewportSelectionRenderFlags(Viewport* vp) override { return vp ? GetViewportRenderLevel(*vp) : 0; }
    BOOL IsTransparencyBlocking(Viewport* vp) override { return vp ? ::IsTransparencyBlocking(*vp) : FALSE; }
    BOOL IsDisplayLevelLit(Viewport* vp) override { return vp ? ::IsDisplayLevelLit(*vp) : FALSE; }
    void ResetViewportLights(Viewport* vp, const Point3& ambient) override
    {
        if (vp)
            SetViewportAmbientLight(*vp, ambient.x, ambient.y, ambient.z);
    }

    // ---- what the ViewExp adapter asks ----
    void SetViewportGridSpacing(Viewport* vp, float spacing) override
    {
        if (vp)
            ::SetViewportGridSpacing(*vp, spacing);
    }
    BOOL GetActiveViewportGridSpacing(float& out) override
    {
        // On FALSE the caller's spacing is left untouched, so the return value has to be checked
        // before it is read.
        if (!m_panel || m_panel->GetActiveViewportIndex() < 0)
            return FALSE;
        out = m_panel->GetActiveViewport()->gridSpacing;
        return TRUE;
    }
    void ViewportResetView(Viewport* vp, int perspective) override
    {
        if (vp)
            ::ViewportResetView(*vp, perspective);
    }
    void FitClipPlanesToBox(Viewport* vp, const Box3& box) override
    {
        if (!vp)
            return;
        vp->FitClipPlanesToBox(box);
        // FIXME: the fit to an empty box stores the default range without
        // handing the graphics window the new projection, so orthographic
        // views kept clipping away the plane through the origin; the
        // projection is handed on here until the fit does it itself.
        vp->UpdateViewportProjection();
    }

    // ---- construction plane points ----
    void GetPointOnConstructionPlane(Viewport* vp, const IPoint2& screen, Point3* out) override
    {
        // Without a viewport or an output pointer nothing is computed, and the point keeps
        // whatever value the caller gave it.
        if (vp && out)
            ::GetPointOnConstructionPlane(*vp, *out, screen);
    }
    void GetPointOnPlane(Viewport* vp, Point3& out, const float* screen, const Matrix3& plane) override
    {
        if (vp && screen)
            ::GetPointOnPlane(*vp, out, screen, plane);
    }
    void ViewportSnapPoint(Viewport* vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                           DWORD flags) override
    {
        // Copied before the viewport is tested, so screenOut is set even when vp is null: the
        // pixel (40, 25) then comes back as (40, 25), unsnapped. The 3D point out gets no such
        // default and stays as the caller left it.
        screenOut = screenIn;
        if (vp)
            ::ViewportSnapPoint(*vp, out, screenIn, screenOut, plane, flags);
    }
    float ViewExpGetCPDisplacement(Viewport* vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                                   const IPoint2& screen2, BOOL snap) override
    {
        return vp ? ::ViewExpGetCPDisplacement(*vp, base, direction, screen1, screen2, snap) : 0.0f;
    }
    // The viewport is ignored and only the length is passed on, so a null viewport makes no
    // difference here.
    float ViewportSnapLength(Viewport*, float length) override { return ::ViewportSnapLength(length); }

    // ---- the 2D magnifier ----
    BOOL GetViewportMagnify(Viewport* vp) override { return vp ? vp->magnifyOn : FALSE; }
    void SetViewportMagnify(Viewport* vp, BOOL on) override
    {
        if (vp)
            ::SetViewportMagnify(*vp, on);
    }
    void MagnifyCommand(Viewport* vp, int command) override
    {
        if (vp)
            ::MagnifyCommand(*vp, command);
    }

    // ---- display switches the main window's commands flip and its menus show ----
    int GetViewportDisplaySwitch(Viewport* vp, int chunk) override
    {
        const DisplaySwitchRow* row = FindDisplaySwitch(&DisplaySwitchRow::chunk, chunk);
        // The -> binds tighter than ->*, so row->word is read first and then applied to vp. An
        // unknown chunk gives 0, which looks the same as a switch that is off.
        return vp && row ? vp->*row->word : 0;
    }
    void SetViewportDisplaySwitch(Viewport* vp, int chunk, int value) override
    {
        // A null viewport makes the row null too, so one test covers both cases and an unknown
        // chunk is ignored. The value is stored as given, not reduced to 0 or 1.
        if (const DisplaySwitchRow* row = vp ? FindDisplaySwitch(&DisplaySwitchRow::chunk, chunk) : nullptr)
            vp->*row->word = value;
    }
    BOOL GetViewportGridDisplay(Viewport* vp) override { return vp && vp->showGrid ? TRUE : FALSE; }
    void SetViewportGridDisplay(Viewport* vp, BOOL on) override
    {
        if (vp)
            vp->showGrid = on ? 1 : 0;
    }
    BOOL IsActiveViewportSwitchOn(int command) override
    {
        Viewport* vp = m_panel ? m_panel->GetActiveViewport() : nullptr;
        if (!vp)
            return FALSE;
        // The grid commands are not in the table, so they are handled before the lookup. The call
        // is virtual: a derived set that overrides GetViewportGridDisplay changes this answer too.
        if (command == kShowAllHomeGridsCommand || command == kShowHomeGridCommand)
            return GetViewportGridDisplay(vp);
        const DisplaySwitchRow* row = FindDisplaySwitch(&DisplaySwitchRow::command, command);
        // The switch word may hold a nonzero number other than 1, and the menus get a plain TRUE
        // for it.
        return row && vp->*row->word ? TRUE : FALSE;
    }
    BOOL IsViewPanelSwitchOn(int command) override
    {
        if (!m_panel)
            return FALSE;
        if (command == kShadeSelectedCommand)
            return GetViewportsNoDegrade();
        // A command that is neither of the panel's two switches ends here as FALSE, because the
        // comparison fails before the ghosting state is read.
        return command == kGhostingCommand && m_panel->GetGhosting()->ghostingOn ? TRUE : FALSE;
    }

    // ---- view undo ----
    void ViewportUndoViewChange(Viewport* vp) override
    {
        // A viewport may have no history at all, so the pointer is tested before canUndo; undo
        // runs only when there is a step to take back. Redo below follows the same pattern.
        if (vp && vp->viewUndo && vp->viewUndo->canUndo())
            vp->viewUndo->undo();
    }
    void ViewportRedoViewChange(Viewport* vp) override
    {
        if (vp && vp->viewUndo && vp->viewUndo->canRedo())
            vp->viewUndo->redo();
    }
    BOOL ActiveViewCanUndo() override
    {
        UndoManager* history = ActiveViewUndo();
        return history && history->canUndo() ? TRUE : FALSE;
    }
    BOOL ActiveViewCanRedo() override
    {
        UndoManager* history = ActiveViewUndo();
        return history && history->canRedo() ? TRUE : FALSE;
    }
    int GetViewUndoNameId(ViewExp* view, BOOL redo) override
    {
        // The id is 0 for a null view, for a view with no viewport behind it and for a viewport
        // without history.
        Viewport* vp = view ? ViewportOfViewExp(view) : nullptr;
        if (!vp || !vp->viewUndo)
            return 0;
        return redo ? vp->viewUndo->getRedoNameId() : vp->viewUndo->getUndoNameId();
    }

    // ---- navigation panel ----
    ViewControlPanel* NewViewControlPanel(HWND parent, DWORD style) override
    {
        // The old panel goes first, so at most one navigation panel exists at a time and earlier
        // pointers to it become invalid.
        delete m_navigation;
        m_navigation = new ViewControlPanel();
        if (!m_navigation->CreateViewControlPanel(parent, style)) {
            DebugPrint("navigation panel: its windows could not be created\n");
            // Unlike a failed view panel, this does not end the program. The member returns to
            // null, so the methods below skip their work, and the caller receives null.
            delete m_navigation;
            m_navigation = nullptr;
        }
        return m_navigation;
    }
    HWND ViewControlPanelGetWindow() override { return m_navigation ? m_navigation->GetWindow() : nullptr; }
    // Goes through the virtual method above, so a derived set that overrides that one changes both
    // answers.
    HWND GetViewControlPanelWindow() override { return ViewControlPanelGetWindow(); }
    void MoveViewControlPanel(int x, int y, int width, int height) override
    {
        if (m_navigation)
            m_navigation->MoveViewControlPanel(x, y, width, height);
    }
    void UpdateViewControlButtons(int kind, int viewType) override
    {
        if (m_navigation)
            m_navigation->UpdateViewControlButtons(kind, viewType);
    }
    void ResetViewControlButtons() override
    {
        if (m_navigation)
            m_navigation->ResetViewControlButtons();
    }
    // A static call that needs no panel object, so the mode is passed on even before the
    // navigation panel exists, unlike the button calls around it.
    void SetZoomClickMode(int mode) override { ViewControlPanel::SetZoomClickMode(mode); }
    void SetViewControlButtonState(int id, int pressed) override
    {
        if (m_navigation)
            m_navigation->SetViewControlButtonState(id, pressed);
    }
    HCURSOR GetNavigationCursor(int id) override
    {
        return m_navigation ? m_navigation->GetNavigationCursor(id) : nullptr;
    }
    // Without a navigation panel the ordinary kind is reported, so callers need no separate case
    // for its absence.
    int GetViewControlViewportKind() override { return m_navigation ? m_navigation->GetKind() : kViewControlOrdinary; }
    void DestroyViewControlPanel() override
    {
        // Deleting null is harmless, so this may be called twice or before a panel was made.
        // Clearing the pointer turns later navigation calls into no-ops.
        delete m_navigation;
        m_navigation = nullptr;
    }

    // ---- view changes the navigation modes make ----
    void RecordViewUndo(Viewport* vp, int phase, int arg) override
    {
        if (vp)
            ::RecordViewUndo(*vp, phase, arg);
    }
    // The rescale switch travels as a pointer: a nonzero value passes the viewport itself as the
    // third argument of the free function, and FALSE passes null.
    void SetViewportZoom(Viewport* vp, float zoom, BOOL rescale) override
    {
        // Perspective views have no zoom: their field of view is the zoom.
        if (vp && !vp->perspective)
            ::SetViewportZoom(*vp, zoom, rescale ? vp : nullptr);
    }
    void ZoomViewport(Viewport* vp, float factor) override
    {
        if (vp)
            ::ZoomViewport(*vp, factor);
    }
    void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin) override
    {
        if (vp)
            ::ZoomViewportToBox2(*vp, left, top, right, bottom, margin);
    }
    void ViewportPanBy(Viewport* vp, int dx, int dy) override
    {
        if (vp)
            ::ViewportPanBy(*vp, dx, dy);
    }
    void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivotOffset) override
    {
        if (vp)
            ::RotateViewByQuat(*vp, q, pivotOffset);
    }
    void SetViewportFocalDistance(Viewport* vp, float distance) override
    {
        if (vp)
            ::SetViewportFocalDistance(*vp, distance);
    }
    void SetViewportFOV(Viewport* vp, float radians) override
    {
        if (vp)
            ::SetViewportFOV(*vp, radians);
    }

    // ---- frame cache and damage rectangles ----
    BOOL IsViewportValid(Viewport* vp) override { return vp ? ::IsViewportValid(*vp) : FALSE; }
    void InvalidateViewport(Viewport* vp, int foregroundOnly) override
    {
        if (vp)
            ::InvalidateViewport(*vp, foregroundOnly);
    }
    void InvalidateViewportRect(Viewport* vp, const RECT* rect) override
    {
        if (vp && rect)
            ::InvalidateViewportRect(*vp, ToBox(*rect));
    }
    void GetViewportRect(Viewport* vp, RECT* rect) override
    {
        if (!rect)
            return;
        // Emptied before the viewport is tested, so a null viewport yields 0,0,0,0 and not stale
        // numbers.
        SetRectEmpty(rect);
        if (!vp)
            return;
        Box2 box;
        ::GetViewportRect(*vp, box);
        *rect = box;
    }
    void ClearViewportRect(Viewport* vp, const RECT* rect) override
    {
        if (!vp || !rect)
            return;
        Box2 box = ToBox(*rect);
        ::ClearViewportRect(*vp, box);
    }
    void AddViewportDamageRect(Viewport* vp, const RECT* rect) override
    {
        if (vp && rect)
            ::AddViewportDamageRect(*vp, *rect);
    }
    void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect) override
    {
        if (vp && rect)
            ::AddViewportBkgDamageRect(*vp, *rect);
    }
    BOOL GetViewportDamageRect(Viewport* vp, RECT* rect) override
    {
        // With a null viewport or rectangle the answer is FALSE and nothing is written; otherwise
        // TakeRect fills the rectangle whatever the answer is.
        return vp && rect ? TakeRect(::GetViewportDamageRect, *vp, rect) : FALSE;
    }
    BOOL GetViewportBkgDamageRect(Viewport* vp, RECT* rect) override
    {
        return vp && rect ? TakeRect(::GetViewportBkgDamageRect, *vp, rect) : FALSE;
    }
    BOOL HasViewportDamage(Viewport* vp) override { return vp ? ::HasViewportDamage(*vp) : FALSE; }
    BOOL HasViewportBkgDamage(Viewport* vp) override { return vp ? ::HasViewportBkgDamage(*vp) : FALSE; }
    void ClearViewportDamage(Viewport* vp) override
    {
        if (vp)
            ::ClearViewportDamage(*vp);
    }
    void ClearViewportBkgDamage(Viewport* vp) override
    {
        if (vp)
            ::ClearViewportBkgDamage(*vp);
    }
    BOOL ViewportCanCacheFrame(Viewport* vp) override { return vp ? ::ViewportCanCacheFrame(*vp) : FALSE; }
    BOOL ViewportCanCacheDepth(Viewport* vp) override { return vp ? ::ViewportCanCacheDepth(*vp) : FALSE; }
    void SaveViewportFrame(Viewport* vp) override
    {
        if (vp)
            ::SaveViewportFrame(*vp);
    }
    BOOL RestoreViewportFrame(Viewport* vp, const RECT* rect) override
    {
        // FALSE also covers a missing viewport or rectangle, in which case nothing was restored.
        return vp && rect ? ::RestoreViewportFrame(*vp, ToBox(*rect)) : FALSE;
    }
    // The scene's redraw names the one flag in the sense of "the cache is
    // current" (see the set's comment).
    BOOL IsViewportFrameCacheInvalid(Viewport* vp) override { return vp ? IsViewportFrameCacheCurrent(*vp) : FALSE; }
    void InvalidateViewportFrameCache(Viewport* vp) override
    {
        // Sets the same flag in the same sense: despite the method's name, the cache is marked as
        // current here.
        if (vp)
            MarkViewportFrameCacheCurrent(*vp);
    }
    void TestViewportFrameCache(Viewport* vp) override
    {
        if (vp)
            ::TestViewportFrameCache(*vp);
    }

    // Owned by this set and null until NewViewPanel has run, which is why the methods test it on
    // every use. Code that replaces it must delete the old panel first.
    ViewPanel* m_panel = nullptr;
    // Owned as well, and independent of the view panel: either may exist without the other. It
    // becomes null again after DestroyViewControlPanel or a failed creation.
    ViewControlPanel* m_navigation = nullptr;

  private:
    // Null can mean no panel, no active viewport or a viewport that has no history, so callers
    // test the result before asking it anything.
    UndoManager* ActiveViewUndo()
    {
        if (!m_panel || m_panel->GetActiveViewportIndex() < 0)
            return nullptr;
        return m_panel->GetActiveViewport()->viewUndo;
    }
    static Box2 ToBox(const RECT& rect)
    {
        Box2 box;
        // Assigns through the RECT view of the box, copying the four edges as they are: left 10
        // and right 20 stay 10 and 20, and reversed edges are not swapped.
        static_cast<RECT&>(box) = rect;
        return box;
    }
    // Adapts getters that fill a Box2 to callers that hold a plain RECT; the function pointer lets
    // both damage queries share this code. The pointer rect must not be null, which both callers
    // check.
    static BOOL TakeRect(BOOL (*get)(Viewport&, Box2&), Viewport& vp, RECT* rect)
    {
        Box2 box;
        // The answer is held in a local because the box has to be copied out before returning. The
        // copy happens on FALSE too, so callers must go by the result and not by the rectangle.
        const BOOL any = get(vp, box);
        *rect = box;
        return any;
    }
};
