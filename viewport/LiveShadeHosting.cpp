// LiveShade in a slot, its command table's callback and its service object.
#include <viewport/LiveShadeHosting.h>

#include <viewport/ViewPanel.h>
#include <viewport/ViewWindows.h>
#include <viewport/ViewportSubsystem.h>

#include <services/AppShellServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/interact/ActionManager.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kRenderCommand = 40706;
constexpr int kRegionModeCommand = 40707;
constexpr int kSelectModeCommand = 40709;
constexpr int kToolbarCommand = 40710;
constexpr int kCloseCommand = 40713;
constexpr int kRendererFlagCommand = 40714;

// The main window's render-scene command, as its action table runs it.
constexpr WPARAM kRenderSceneCommand = 60010;
constexpr WORD kFromActionTable = 1;

constexpr int kLiveShadeTableName = 60090;

struct LiveShadeActionText {
    int command;
    int text;
};
constexpr LiveShadeActionText kLiveShadeActions[] = {
    {kRenderCommand, 60091},  {kRegionModeCommand, 60092}, {kSelectModeCommand, 60093},
    {kToolbarCommand, 60094}, {kCloseCommand, 60095},      {kRendererFlagCommand, 60096},
};

class LiveShadeActionTable final : public ActionTable {
  public:
    using ActionTable::ActionTable;
    BOOL IsChecked(int command) override
    {
        LiveShadeWindow* window = GetCurrentLiveShadeWindow();
        if (!window)
            return FALSE;
        switch (command) {
        case kRegionModeCommand:
            return window->GetCommandMode() == kLiveShadeModeRegion;
        case kSelectModeCommand:
            return window->GetCommandMode() == kLiveShadeModeSelect;
        case kRendererFlagCommand:
            return window->GetRendererFlag();
        default:
            return FALSE;
        }
    }
};
// The manager frees tables as their base.
static_assert(sizeof(LiveShadeActionTable) == sizeof(ActionTable));

void ToggleMode(int mode)
{
    if (LiveShadeWindow* window = GetCurrentLiveShadeWindow())
        window->SetCommandMode(window->GetCommandMode() == mode ? kLiveShadeModeNone : mode);
}

INode* NodeOfHandle(ULONG handle)
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->getNodeByHandle(handle) : nullptr;
}

// Runs a renderer action with its context switched on for the time of
// the call; false when the current window's renderer has no such action.
template <typename Use> bool WithRendererAction(int id, Use use)
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    InteractiveRenderInterface* interactive = window ? window->GetInteractive() : nullptr;
    auto* manager = static_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
    ActionTable* table = interactive && manager ? manager->FindActionTable(interactive->GetActionTableId()) : nullptr;
    ActionItem* item = table ? table->GetAction(id) : nullptr;
    ActionContext* context = item ? manager->FindActionContext(table->GetContextId()) : nullptr;
    if (!context)
        return false;
    const bool saved = context->m_enabled;
    context->m_enabled = true;
    use(*item);
    context->m_enabled = saved;
    return true;
}

} // namespace

// ---- the view window ----

LiveShadeViewWindow::LiveShadeViewWindow(HWND parent)
    : m_serial(viewwindows::NextHostedWindowSerial()),
      m_window(MakeLiveShadeWindow(parent, kLiveShadeHosted, m_serial)), m_valid(m_window && m_window->IsValid())
{
}

LiveShadeViewWindow::~LiveShadeViewWindow()
{
    if (m_window)
        m_window->Delete();
}

HWND LiveShadeViewWindow::GetHostedHwnd()
{
    return m_window ? m_window->GetHWnd() : nullptr;
}

void LiveShadeViewWindow::DrawViewportBorder(HDC dc)
{
    DrawHostedWindowBorder(dc, m_x, m_y, m_width, m_height, m_active);
}

void LiveShadeViewWindow::SetViewportPosition(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_window)
        m_window->SetPos(x, y, width, height);
}

void LiveShadeViewWindow::ShowViewport()
{
    if (m_window)
        m_window->Show();
}

void LiveShadeViewWindow::HideViewport()
{
    if (m_window)
        m_window->Hide();
}

// ---- opening in a slot ----

bool LiveShadeBindToSlot(ViewPanel& panel, LiveShadeWindow& window, int viewport, LiveShadeViewWindow* view)
{
    Viewport* rendered = window.GetViewport();
    GraphicsWindow* gw = rendered ? rendered->gw : nullptr;
    panel.SetSlotWindow(viewport, view);
    Viewport* owner = nullptr;
    // All four records: the one moved out of sight still renders.
    for (int i = 0; i < kViewportSlotCount && !owner; ++i) {
        Viewport* vp = panel.GetViewport(i);
        if (vp && gw && vp->gw == gw)
            owner = vp;
    }
    window.SetViewport(owner);
    return window.IsValid() != FALSE;
}

namespace {

// Binds a new view window to a viewport's slot.  The panel owns the view
// window once it is in a slot: a failed binding takes it out again, which
// deletes it.
bool BindNewViewWindow(ViewPanel& panel, LiveShadeViewWindow* view, int viewport)
{
    HWND hosted = view->GetHostedHwnd();
    if (LiveShadeBindToSlot(panel, *view->GetLiveShade(), viewport, view))
        return true;
    int slot = -1;
    if (panel.FindHostedWindowByHwnd(hosted, &slot) && slot >= 0)
        panel.RemoveSlotWindow(slot);
    return false;
}

void StartInSlot(LiveShadeWindow& window, bool start)
{
    if (!start || !window.IsValid())
        return;
    window.UpdateDisplay();
    window.BeginRender();
}

} // namespace

void OpenLiveShadeInActiveViewport(ViewPanel& panel, bool start)
{
    if (panel.GetActiveViewportIndex() < 0) {
        ReportNoLiveShadeView();
        return;
    }
    if (!LiveShadeAskCloseExisting())
        return;
    auto* view = new LiveShadeViewWindow(panel.GetWindow());
    LiveShadeWindow* window = view->GetLiveShade();
    if (!view->IsValid() || !window) {
        delete view;
        return;
    }
    const bool maximized = panel.IsLayoutMaximized() != 0;
    if (maximized)
        panel.ToggleMaximizeViewport();
    const int viewport = panel.GetActiveViewportIndex();
    if (viewport < 0) {
        delete view;
        return;
    }
    if (!BindNewViewWindow(panel, view, viewport))
        return;
    if (Interface* ip = GetCOREInterface())
        ip->ActivateHostedView(view->GetHostedHwnd());
    view->SetHostedActive(TRUE);
    panel.DeactivateOtherHostedWindows(view->GetHostedSerial());
    window->SetActive(TRUE);
    if (maximized)
        panel.ToggleMaximizeHostedWindow(view->GetHostedSerial());
    StartInSlot(*window, start);
}

// Unlike the viewport command this asks nothing about other LiveShade
// windows: a layout being applied puts LiveShade wherever it names it.
void OpenLiveShadeInViewportSlot(ViewPanel& panel, int slot, bool start)
{
    HostedSlotWindow* focused = panel.FindFocusedHostedWindow();
    const bool focusedLiveShade = focused && focused->GetViewType() == kViewTypeLiveShade;
    if (panel.GetActiveViewportIndex() < 0 && !focusedLiveShade) {
        ReportNoLiveShadeView();
        return;
    }
    auto* view = new LiveShadeViewWindow(panel.GetWindow());
    LiveShadeWindow* window = view->GetLiveShade();
    if (!view->IsValid() || !window) {
        delete view;
        return;
    }
    if (panel.IsSlotHosted(slot))
        panel.RemoveSlotWindow(slot);
    if (BindNewViewWindow(panel, view, panel.GetViewportOfSlot(slot)))
        StartInSlot(*window, start);
}

// ---- the command table's callback ----

BOOL LiveShadeActionCallback::ExecuteAction(int id)
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    switch (id) {
    case kRenderCommand:
        if (HWND main = GetAppMainWindow())
            SendMessageA(main, WM_COMMAND, MAKEWPARAM(kRenderSceneCommand, kFromActionTable), 0);
        return TRUE;
    case kRegionModeCommand:
        ToggleMode(kLiveShadeModeRegion);
        return TRUE;
    case kSelectModeCommand:
        ToggleMode(kLiveShadeModeSelect);
        return TRUE;
    case kToolbarCommand:
        if (window)
            window->ToggleToolbar();
        return TRUE;
    case kCloseCommand:
        if (window)
            window->Close();
        return TRUE;
    case kRendererFlagCommand:
        if (window)
            window->SetRendererFlag(!window->GetRendererFlag());
        return TRUE;
    default:
        return FALSE;
    }
}

LiveShadeActionCallback& GetLiveShadeActionCallback()
{
    static LiveShadeActionCallback callback;
    return callback;
}

ActionTable* CreateLiveShadeActionTable(ActionManager& manager, HINSTANCE instance)
{
    char name[64] = "";
    LoadStringA(instance, kLiveShadeTableName, name, static_cast<int>(sizeof(name)));
    ActionDescription descriptions[std::size(kLiveShadeActions)];
    for (size_t i = 0; i < std::size(kLiveShadeActions); ++i)
        descriptions[i] = {kLiveShadeActions[i].command, kLiveShadeActions[i].text, kLiveShadeActions[i].text,
                           kLiveShadeTableName};
    auto* table = new LiveShadeActionTable(kLiveShadeActionTableId, kLiveShadeActionContextId, name,
                                           LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kLiveShadeAccelerators)),
                                           static_cast<int>(std::size(kLiveShadeActions)), descriptions, instance);
    manager.RegisterActionContext(kLiveShadeActionContextId, name);
    return table;
}

// ---- the service object ----

BOOL LiveShadeInterface::AskCloseExisting()
{
    return LiveShadeAskCloseExisting();
}

// A window that could not be made is destroyed here: handing the renderer
// of an invalid window its settings would reach parts it never made.
BOOL LiveShadeInterface::OpenFloating(int style, int hostSerial)
{
    if (GetCurrentLiveShadeWindow())
        return FALSE;
    LiveShadeWindow* window = MakeLiveShadeWindow(GetAppMainWindow(), style, hostSerial);
    if (!window)
        return FALSE;
    if (!window->IsValid()) {
        window->Delete();
        return FALSE;
    }
    window->SetupRenderer(false);
    return TRUE;
}

// Ends the session and takes the viewer away before freeing, as deleting
// the window does: the viewer's hooks must never reach a freed window.  A
// window in a slot goes through its slot, whose view window owns it; while
// a call into its renderer is under way the window must outlive the call,
// so the destruction waits for it as a close does.
void LiveShadeInterface::DestroyCurrent()
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    if (!window)
        return;
    if (window->IsBusy()) {
        window->Close();
        return;
    }
    if (InteractiveRenderInterface* interactive = window->GetInteractive())
        interactive->EndSession();
    window->Destroy();
}

void LiveShadeInterface::StartCurrent()
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    if (!window || !window->GetInteractive())
        return;
    if (Interface* ip = GetCOREInterface())
        ip->RealTimeMessagePump();
    // The pump may have closed the window.
    if ((window = GetCurrentLiveShadeWindow()) != nullptr)
        window->StartSession();
}

void LiveShadeInterface::CloseCurrent()
{
    if (LiveShadeWindow* window = GetCurrentLiveShadeWindow())
        window->Close();
}

void LiveShadeInterface::SetImageRect(const Box2& box)
{
    if (LiveShadeWindow* window = GetCurrentLiveShadeWindow())
        window->SetImageRect(box);
}

Box2 LiveShadeInterface::GetImageRect()
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    return window ? window->GetImageRect() : Box2();
}

void LiveShadeInterface::ClearNodeSelection()
{
    if (LiveShadeWindow* window = GetCurrentLiveShadeWindow())
        window->SelectedNodes().clear();
}

BOOL LiveShadeInterface::NodeIsSelected(ULONG handle)
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    return window && window->NodePasses(NodeOfHandle(handle)) ? TRUE : FALSE;
}

// Works on the list itself: an empty list passes every node, so asking the
// filter whether a node is selected would never let a first node in.
void LiveShadeInterface::SetNodeSelected(ULONG handle, BOOL on)
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    INode* node = window ? NodeOfHandle(handle) : nullptr;
    if (!node)
        return;
    std::vector<INode*>& listed = window->SelectedNodes();
    auto found = std::find(listed.begin(), listed.end(), node);
    if (on && found == listed.end())
        listed.push_back(node);
    else if (!on && found != listed.end())
        listed.erase(found);
}

BOOL LiveShadeInterface::ExecuteRendererAction(int id)
{
    return WithRendererAction(id, [](ActionItem& item) { item.Execute(); }) ? TRUE : FALSE;
}

int LiveShadeInterface::QueryRendererAction(int id)
{
    int state = 0;
    WithRendererAction(id, [&state](ActionItem& item) { state = item.IsChecked() ? 1 : 0; });
    return state;
}

BOOL LiveShadeInterface::HasRendererAction(int id)
{
    return WithRendererAction(id, [](ActionItem&) {}) ? TRUE : FALSE;
}

LiveShadeWindow* LiveShadeInterface::GetCurrentWindow()
{
    return GetCurrentLiveShadeWindow();
}

InteractiveRenderInterface* LiveShadeInterface::GetInteractiveRenderInterface()
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    return window ? window->GetInteractive() : nullptr;
}

void* LiveShadeInterface::RendererQuery()
{
    InteractiveRenderInterface* interactive = GetInteractiveRenderInterface();
    return interactive ? interactive->QueryThrough(0) : nullptr;
}

IKivBitmapViewer* LiveShadeInterface::GetViewer()
{
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    return window ? window->GetViewer() : nullptr;
}

LiveShadeInterface& GetLiveShadeServiceObject()
{
    static LiveShadeInterface service;
    return service;
}
