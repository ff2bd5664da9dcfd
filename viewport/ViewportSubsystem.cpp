#include <viewport/ViewportSubsystem.h>

#include <viewport/ViewPanel.h>

#include <services/AppShellServices.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <drawsy/GraphicsWindow.h>
#include <modal/ModalQuestion.h>

#include <cstdlib>

namespace {

// The exit code of a run that could make no graphics window at all.
constexpr int kExitNoGraphicsWindow = 3;
constexpr const char* kNoGraphicsWindowText = "No graphics window could be created; the program cannot show viewports.";
constexpr const char* kNoGraphicsWindowCaption = "Viewports";
// Set by the tests of a run without graphics windows; makes createGW fail.
constexpr const char* kCreateGWFailureVariable = "LUMO_TEST_CREATEGW_FAILURE";

class PanelServices : public ViewportServices {
  public:
    ViewPanel* NewViewPanel(HWND parent, DWORD style) override
    {
        delete m_panel;
        m_panel = new ViewPanel();
        if (!m_panel->CreateViewPanel(parent, style)) {
            // Even the headless window failed: a run without viewports is
            // useless, and ending it with success would hide the failure.
            DebugPrint("viewport panel: no graphics window could be created\n");
            if (!IsAppBatchMode())
                ModalMessageBoxA(parent, kNoGraphicsWindowText, kNoGraphicsWindowCaption, MB_OK | MB_ICONSTOP);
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
        if (m_panel)
            MoveWindow(m_panel->GetWindow(), x, y, width, height, TRUE);
    }
    void ResizeViewPanel() override
    {
        if (!m_panel)
            return;
        RECT client;
        GetClientRect(m_panel->GetWindow(), &client);
        m_panel->ResizeViewPanel(client.right, client.bottom);
    }
    int GetActiveViewportIndex() override { return m_panel ? m_panel->GetActiveViewportIndex() : -1; }
    void SetActiveViewportIndex(int index) override
    {
        if (m_panel)
            m_panel->SetActiveViewportIndex(index);
    }
    int GetNumViewports() override { return m_panel ? m_panel->GetNumViewports() : 0; }
    Viewport* GetLayoutViewport(int index) override { return m_panel ? m_panel->GetViewport(index) : nullptr; }
    Viewport* GetActiveViewport() override { return m_panel ? m_panel->GetActiveViewport() : nullptr; }
    HWND GetViewPanelWindow() override { return m_panel ? m_panel->GetWindow() : nullptr; }
    // Callers pass the active viewport's index and want its input window:
    // the label window over its slot.
    HWND GetViewportWindow(int index) override
    {
        if (!m_panel || index < 0 || index >= m_panel->GetNumViewports())
            return nullptr;
        return m_panel->GetLabelWindow(index);
    }
    int FindViewportIndex(HWND window) override { return m_panel ? m_panel->FindViewportIndex(window) : -1; }
    void SetViewportLabel(int index, const char* text) override
    {
        if (m_panel)
            m_panel->SetViewportLabel(index, text);
    }
    int GetViewPanelLayoutCode() override { return m_panel ? m_panel->GetLayoutCode() : 0; }
    int GetViewportViewType(Viewport* vp) override { return vp ? vp->viewType : 0; }
    int GetActiveViewType() override
    {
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
    BOOL IsViewLayoutMaximized() override { return FALSE; }
    void DeleteHostedWindows() override
    {
        if (m_panel)
            m_panel->DeleteHostedWindows();
    }

    ViewPanel* m_panel = nullptr;
};

PanelServices s_services;

} // namespace

void InstallViewportSubsystem()
{
    char flag[2] = "";
    if (GetEnvironmentVariableA(kCreateGWFailureVariable, flag, sizeof flag) > 0)
        SetCreateGWFailure(1);
    InstallViewportServices(&s_services);
}

ViewPanel* GetViewPanel()
{
    return s_services.m_panel;
}
