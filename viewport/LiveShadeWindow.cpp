// The LiveShade window object: construction around the renderer's clone and
// the viewer, the session, closing and deleting, activation, the progress
// callback with its message pump, the floating rectangle and drops.
#include <viewport/LiveShade.h>

#include <viewport/LiveShadeHosting.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>
#include <orvane/interact/ActionManager.h>
#include <orvane/services/SceneState.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

// Notifications that close every window: the program shuts down, a reset
// or a file open replaces the scene the renderer draws.
constexpr int kNotifyShuttingDown = 73;
constexpr int kNotifyPreReset = 5;
constexpr int kNotifyPreOpen = 9;
constexpr int kClosingNotifications[] = {kNotifyShuttingDown, kNotifyPreReset, kNotifyPreOpen};

constexpr int kLiveShadeNameId = 10401;
constexpr int kNoViewTextId = 10181;
constexpr int kNoViewCaptionId = 10182;
constexpr int kNoInteractiveTitleId = 10404;
constexpr int kNoInteractiveTextId = 10405;
constexpr int kCloseExistingTextId = 10417;
constexpr int kProgressFormatId = 10420;
constexpr DWORD kLogError = 1;
constexpr int kLiveShadeRedrawAll = 2;

constexpr int kViewerSetting = 3815;
constexpr DWORD kBitmapFlagsAdded = 2;
constexpr const char* kFloatingSection = "FloatingLiveShadeWindowRectangle";
constexpr const char* kFloatingKey = "RectangleXYWH";

// The main context, set aside while a LiveShade window is active.
constexpr ActionContextId kMainActionContext = 0;

std::vector<LiveShadeWindow*> s_windows;
LiveShadeWindow* s_current = nullptr;

std::string ResourceText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

void LogError(BOOL showBox, const std::string& title, const std::string& text)
{
    AppLogEntry(kLogError, showBox, title.empty() ? nullptr : title.c_str(), text.c_str());
}

// Copies at most `size` - 1 bytes, never cutting a multibyte character.
void CopyWholeCharacters(char* out, size_t size, const char* text)
{
    if (!size)
        return;
    size_t used = 0;
    for (const char* p = text ? text : ""; *p;) {
        const size_t length = IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] ? 2 : 1;
        if (used + length >= size)
            break;
        for (size_t i = 0; i < length; ++i)
            out[used++] = *p++;
    }
    out[used] = '\0';
}

void LiveShadeNotifyProc(void* param, NotifyInfo* info)
{
    if (!param || !info)
        return;
    for (int code : kClosingNotifications) {
        if (info->intcode == code) {
            static_cast<LiveShadeWindow*>(param)->Close();
            return;
        }
    }
}

ActionManager* LiveShadeActionManager()
{
    return static_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
}

void SetActionContextActive(ActionContextId id, bool active)
{
    ActionManager* manager = LiveShadeActionManager();
    if (ActionContext* context = manager ? manager->FindActionContext(id) : nullptr)
        context->m_enabled = active;
}

} // namespace

void ReportNoLiveShadeView()
{
    LogError(FALSE, "", ResourceText(kNoViewTextId));
    ModalMessageBoxA(GetAppMainWindow(), ResourceText(kNoViewTextId).c_str(), ResourceText(kNoViewCaptionId).c_str(),
                     MB_OK);
}

namespace {

// The view the new window renders and the window whose size it takes: the
// viewport of a focused LiveShade slot, else the active viewport.
bool ChooseView(Viewport** viewport, HWND* sizeWindow)
{
    ViewPanel* panel = GetViewPanel();
    HostedSlotWindow* focused = panel ? panel->FindFocusedHostedWindow() : nullptr;
    if (auto* hosted = dynamic_cast<LiveShadeViewWindow*>(focused)) {
        LiveShadeWindow* shown = hosted->GetLiveShade();
        *viewport = shown ? shown->GetViewport() : nullptr;
        *sizeWindow = shown ? shown->GetHWnd() : nullptr;
        return *viewport != nullptr;
    }
    const int active = panel ? panel->GetActiveViewportIndex() : -1;
    if (active < 0) {
        ReportNoLiveShadeView();
        return false;
    }
    *viewport = ViewportOfViewExp(GetCOREInterface()->GetActiveViewExp());
    if (!*viewport)
        *viewport = panel->GetViewport(active);
    *sizeWindow = panel->GetLabelWindow(active);
    return *viewport != nullptr;
}

} // namespace

LiveShadeWindow::LiveShadeWindow(HWND parent, int style, int hostSerial)
    : m_parent(parent), m_style(style), m_hostSerial(hostSerial)
{
    Interface* ip = GetCOREInterface();
    Renderer* assigned = ip ? ip->GetRendererByMode(kLiveShadeRendererMode) : nullptr;
    if (!assigned)
        return;
    RemapDir* remap = NewRemapDir(FALSE);
    m_clone = static_cast<Renderer*>(remap->CloneRef(assigned));
    remap->DeleteThis();
    if (!m_clone)
        return;
    m_interactive = static_cast<InteractiveRenderInterface*>(m_clone->GetInterface(I_INTERACTIVE_RENDER));
    if (!m_interactive)
        return;
    for (int code : kClosingNotifications)
        RegisterNotification(LiveShadeNotifyProc, this, code);
    if (!CreateViewer(parent))
        return;
    s_windows.push_back(this);
    m_valid = TRUE;
}

LiveShadeWindow::~LiveShadeWindow()
{
    RemoveTip();
    UnRegisterNotification(LiveShadeNotifyProc, this);
    if (m_active)
        SetActive(FALSE);
    // A viewer still showing would go on calling the hooks of this object.
    if (m_viewer) {
        m_viewer->UnDisplay();
        ReleaseIKivBitmapViewer(m_viewer);
        m_viewer = nullptr;
    }
    if (m_bitmap)
        m_bitmap->DeleteThis();
    for (Bitmap* bitmap : m_retired)
        bitmap->DeleteThis();
    if (m_clone) {
        if (m_interactive)
            m_clone->ReleaseInterface(I_INTERACTIVE_RENDER, m_interactive);
        m_clone->DeleteThis();
    }
    s_windows.erase(std::remove(s_windows.begin(), s_windows.end(), this), s_windows.end());
    if (s_current == this)
        s_current = nullptr;
}

bool LiveShadeWindow::MakeBitmap(int width, int height)
{
    if (!TheManager || (!TheManager->IsInitialized() && !TheManager->Initialize()))
        return false;
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(info.Flags() | kBitmapFlagsAdded);
    info.SetAspect(1.0f);
    m_bitmap = TheManager->Create(&info);
    return m_bitmap != nullptr;
}

bool LiveShadeWindow::CreateViewer(HWND parent)
{
    HWND sizeWindow = nullptr;
    if (!ChooseView(&m_viewport, &sizeWindow))
        return false;
    m_view = ViewExpOfViewport(m_viewport);
    RECT rect{0, 0, 0, 0};
    if (m_style == kLiveShadeHosted) {
        if (sizeWindow)
            GetClientRect(sizeWindow, &rect);
    } else if (Interface* ip = GetCOREInterface()) {
        rect.right = ip->GetRendWidth();
        rect.bottom = ip->GetRendHeight();
    }
    const int width = std::max(1, static_cast<int>(rect.right - rect.left));
    const int height = std::max(1, static_cast<int>(rect.bottom - rect.top));
    m_image.left = 0;
    m_image.top = 0;
    m_image.right = width - 1;
    m_image.bottom = height - 1;
    m_region.SetEmpty();
    if (!MakeBitmap(width, height))
        return false;
    m_viewer = CreateIKivBitmapViewer(m_bitmap, m_style);
    if (!m_viewer)
        return false;
    m_viewer->SetMessageHook(this);
    m_viewer->SetPaintHook(this);
    m_viewer->SetSwitchA(FALSE);
    m_viewer->SetSwitchB(FALSE);
    m_viewer->SetSwitchC(FALSE);
    m_viewer->SetSwitchD(TRUE);
    m_viewer->SetSetting(kViewerSetting);
    // Drops of materials come as in-window drags (below, once the window
    // exists); the viewer's OLE drop handler stays unset.
    if (m_style == kLiveShadeFloating)
        LoadFloatingRect(rect);
    m_viewer->Display(ResourceText(kLiveShadeNameId).c_str(), parent, rect.left, rect.top, rect.right, rect.bottom);
    HWND shown = m_viewer->GetHWnd();
    if (!shown)
        return false;
    if (IDADWindow* drops = GetIDADWindow(shown))
        drops->SetDADMgr(this);
    return true;
}

void LiveShadeWindow::SetViewport(Viewport* viewport)
{
    m_viewport = viewport;
    m_view = viewport ? ViewExpOfViewport(viewport) : nullptr;
    if (!viewport)
        m_valid = FALSE;
}

Bitmap* LiveShadeWindow::GetBitmap() const
{
    return m_viewer ? m_viewer->GetBitmap() : m_bitmap;
}

HWND LiveShadeWindow::GetHWnd()
{
    return m_viewer ? m_viewer->GetHWnd() : nullptr;
}

void LiveShadeWindow::SetPos(int x, int y, int w, int h)
{
    if (m_viewer)
        m_viewer->SetPos(x, y, w, h);
}

void LiveShadeWindow::Show()
{
    if (m_viewer)
        m_viewer->Show();
}

void LiveShadeWindow::Hide()
{
    if (m_viewer)
        m_viewer->Hide();
}

void LiveShadeWindow::UpdateDisplay()
{
    if (!m_viewer)
        return;
    m_viewer->Refresh(0);
    if (HWND window = m_viewer->GetHWnd())
        UpdateWindow(window);
}

void LiveShadeWindow::Render()
{
    if (!m_interactive) {
        LogError(FALSE, "", ResourceText(kNoInteractiveTextId));
        return;
    }
    RunRenderer([](InteractiveRenderInterface& renderer, Bitmap* bitmap) { renderer.Render(bitmap); });
}

// A hosted viewer resized while the renderer draws gets a new bitmap: the
// render is stopped at its next progress call and run again into the new
// one, and the old bitmap lives until the renderer has let go of it.
void LiveShadeWindow::RunRenderer(void (*call)(InteractiveRenderInterface&, Bitmap*))
{
    constexpr int kMostRestarts = 4;
    ++m_renderDepth;
    for (int run = 0; run <= kMostRestarts; ++run) {
        m_resizedDuringRender = false;
        call(*m_interactive, GetBitmap());
        if (!m_resizedDuringRender || m_closePending)
            break;
    }
    if (--m_renderDepth > 0)
        return;
    for (Bitmap* bitmap : m_retired)
        bitmap->DeleteThis();
    m_retired.clear();
    // The renderer drew into the bitmap behind the viewer's back.
    if (m_viewer)
        m_viewer->Refresh(0);
    PostDeferredClose();
}

void LiveShadeWindow::PostDeferredClose()
{
    HWND window = GetHWnd();
    if (m_closePending && m_renderDepth == 0 && window)
        PostMessageA(window, WM_CLOSE, 0, 0);
}

void LiveShadeWindow::ToggleToolbar()
{
    if (m_viewer)
        m_viewer->ToggleToolbar();
}

BOOL LiveShadeWindow::IsRendering()
{
    return m_interactive ? m_interactive->IsRendering() : FALSE;
}

bool LiveShadeWindow::NodePasses(INode* node) const
{
    return m_selected.empty() || std::find(m_selected.rbegin(), m_selected.rend(), node) != m_selected.rend();
}

void LiveShadeWindow::SetImageRect(const Box2& box)
{
    m_image = box;
    m_region.SetEmpty();
    UpdateDisplay();
}

void LiveShadeWindow::SetupRenderer(bool start)
{
    if (!m_interactive) {
        LogError(TRUE, ResourceText(kNoInteractiveTitleId), ResourceText(kNoInteractiveTextId));
        return;
    }
    GetRendererDefaultLights(m_lights, 2, 0, m_viewport, 1);
    m_lightCount = m_viewport && m_viewport->oneDefaultLight ? 1 : 2;
    Interface* ip = GetCOREInterface();
    m_interactive->SetOwnerWnd(GetHWnd());
    m_interactive->SetHost(this);
    m_interactive->SetBitmap(GetBitmap());
    m_interactive->SetSceneINode(ip ? ip->GetRootNode() : nullptr);
    m_interactive->SetUseViewINode(FALSE);
    m_interactive->SetViewINode(nullptr);
    m_interactive->SetViewExp(m_view);
    m_interactive->SetRegion(m_region);
    m_interactive->SetDefaultLights(m_lights, m_lightCount);
    m_interactive->SetProgressCallback(this);
    if (!start)
        return;
    // A close the pump meets waits for the session's start to return.
    ++m_renderDepth;
    if (ip)
        ip->RealTimeMessagePump();
    --m_renderDepth;
    StartSession();
    PostDeferredClose();
}

void LiveShadeWindow::StartSession()
{
    if (!m_interactive || m_closePending)
        return;
    m_sessionStarted = true;
    RunRenderer([](InteractiveRenderInterface& renderer, Bitmap*) { renderer.BeginSession(); });
}

bool LiveShadeWindow::IsBusy()
{
    return m_renderDepth > 0 || IsRendering();
}

// While the renderer or a pump inside one of its calls is under way, the
// window must outlive the call: the close comes back as a posted WM_CLOSE,
// once the call has returned (posted at once it would keep a pump that
// runs until the queue is empty going for ever).
void LiveShadeWindow::Close()
{
    if (IsBusy()) {
        m_closePending = 1;
        if (m_renderDepth == 0)
            PostDeferredClose();
        return;
    }
    if (m_interactive)
        m_interactive->EndSession();
    if (m_style == kLiveShadeFloating) {
        SaveFloatingRect();
        Delete();
        if (HWND main = GetAppMainWindow())
            UpdateWindow(main);
        return;
    }
    Destroy();
}

void LiveShadeWindow::Destroy()
{
    ViewPanel* panel = m_style == kLiveShadeHosted ? GetViewPanel() : nullptr;
    int slot = -1;
    HostedSlotWindow* hosted = panel ? panel->FindHostedWindowByHwnd(GetHWnd(), &slot) : nullptr;
    if (!dynamic_cast<LiveShadeViewWindow*>(hosted) || slot < 0) {
        // No slot holds this window (any longer): nothing else would free it.
        Delete();
        return;
    }
    // Removing the slot deletes its view window, which deletes this window.
    panel->RemoveSlotWindow(slot);
    if (panel->GetActiveViewportIndex() < 0)
        panel->SetActiveViewportIndex(slot);
    panel->UpdateGraphicsWindowStates();
    RedrawViews(CmdGetTime(), kLiveShadeRedrawAll);
    InvalidateRect(panel->GetWindow(), nullptr, FALSE);
    UpdateWindow(panel->GetWindow());
}

void LiveShadeWindow::Delete()
{
    if (m_viewer) {
        m_viewer->UnDisplay();
        ReleaseIKivBitmapViewer(m_viewer);
        m_viewer = nullptr;
    }
    delete this;
}

void LiveShadeWindow::SetActive(BOOL on)
{
    ActionManager* manager = LiveShadeActionManager();
    ActionCallback* rendererCallback = m_interactive ? m_interactive->GetActionCallback() : nullptr;
    const ActionTableId rendererTable = m_interactive ? m_interactive->GetActionTableId() : 0;
    if (on) {
        SetActionContextActive(kMainActionContext, false);
        s_current = this;
        if (manager) {
            manager->ActivateActionTable(&GetLiveShadeActionCallback(), kLiveShadeActionTableId);
            if (rendererCallback && rendererTable)
                manager->ActivateActionTable(rendererCallback, rendererTable);
        }
    } else {
        if (manager) {
            manager->DeactivateActionTable(&GetLiveShadeActionCallback(), kLiveShadeActionTableId);
            if (rendererCallback && rendererTable)
                manager->DeactivateActionTable(rendererCallback, rendererTable);
        }
        SetActionContextActive(kMainActionContext, true);
    }
    m_active = on ? TRUE : FALSE;
}

// ---- the floating rectangle ----

void LiveShadeWindow::LoadFloatingRect(RECT& rect) const
{
    ConfigManager* config = getCfgMgr();
    if (!config || !config->sectionExists(kFloatingSection))
        return;
    config->setSection(kFloatingSection);
    int values[4] = {};
    int count = 4;
    if (!config->getIntArray(kFloatingKey, values, &count, 4) || count < 4)
        return;
    SetRect(&rect, values[0], values[1], values[2], values[3]);
}

// Left, top, right and bottom, whatever the key's name says: ini files of
// earlier runs hold them so.
void LiveShadeWindow::SaveFloatingRect() const
{
    HWND window = m_viewer ? m_viewer->GetHWnd() : nullptr;
    ConfigManager* config = getCfgMgr();
    RECT rect;
    if (!window || !config || !GetWindowRect(window, &rect))
        return;
    const int values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    config->setSection(kFloatingSection);
    config->putIntArray(kFloatingKey, values, 4);
}

// ---- the progress callback ----

void LiveShadeWindow::SetTitle(const char* title)
{
    CopyWholeCharacters(m_title, sizeof m_title, title);
    if (Interface* ip = GetCOREInterface())
        ip->ReplacePrompt(m_title);
}

const char* LiveShadeWindow::GetProgressName()
{
    if (m_progressName)
        return m_progressName;
    return getResMgr()->getString(kLiveShadeNameId);
}

void LiveShadeWindow::SetColor(float r, float g, float b)
{
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    const auto byte = [](float v) { return static_cast<BYTE>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    m_packedColour = RGB(byte(r), byte(g), byte(b));
}

int LiveShadeWindow::Progress(int done, int total)
{
    if (total > 0) {
        m_fraction = static_cast<float>(done) / static_cast<float>(total);
        // The name is the renderer's; the format is bounded by the field and
        // its result cut at a whole character.
        char prompt[kLiveShadeTextSize * 4];
        snprintf(prompt, sizeof prompt, ResourceText(kProgressFormatId).c_str(), GetProgressName(),
                 static_cast<int>(m_fraction * 100.0f));
        CopyWholeCharacters(m_prompt, sizeof m_prompt, prompt);
        if (Interface* ip = GetCOREInterface())
            ip->ReplacePrompt(m_prompt);
        if (m_fraction > 0.0f) {
            const bool regionShown = !m_region.IsEmpty() && !EqualRect(&m_region, &m_image);
            DrawProgressLine(regionShown ? m_region : m_image);
        }
    }
    if (done >= total)
        m_fraction = 0.0f;
    if (m_resizedDuringRender)
        return RENDPROG_ABORT;
    return LiveShadePumpMessages(*this, GetHWnd()) ? RENDPROG_CONTINUE : RENDPROG_ABORT;
}

namespace {

// At most this many paints per pump: a window that does not validate its
// area would otherwise keep the pump going.
constexpr int kMaxPaintsPerPump = 64;

bool StopsRender(const MSG& msg)
{
    return msg.message == WM_CLOSE || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
           (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE);
}

void DispatchFromPump(MSG& msg)
{
    if (!MainLoopPreTranslate(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

bool LiveShadePumpMessages(LiveShadeWindow& window, HWND viewer)
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    // A close anywhere stops the render and stays queued for afterwards.
    if (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE))
        return false;
    const auto forViewer = [viewer](HWND hwnd) {
        return hwnd && (hwnd == viewer || (viewer && IsChild(viewer, hwnd)));
    };
    // Input: the viewer's is handled, every other window's is thrown away.
    const UINT inputRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                   {WM_MOUSEFIRST, WM_MOUSELAST},
                                   {WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK},
                                   {WM_SYSCOMMAND, WM_SYSCOMMAND}};
    for (const auto& range : inputRanges) {
        while (PeekMessageA(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
            if (StopsRender(msg)) {
                // Queued again: the window sees it once the render has
                // stopped.
                PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
                return false;
            }
            if (!forViewer(msg.hwnd))
                continue;
            DispatchFromPump(msg);
            if (window.IsClosePending())
                return false;
        }
    }
    // The viewer's own messages.  Other windows' posted messages (commands,
    // notices, timers' work) stay queued for the main loop: they are not
    // the user's, and dropping them would lose what they tell.
    while (viewer && PeekMessageA(&msg, viewer, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (StopsRender(msg)) {
            PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            return false;
        }
        if (msg.message == WM_ENTERMENULOOP)
            continue;
        DispatchFromPump(msg);
        if (window.IsClosePending())
            return false;
    }
    for (int paints = 0; paints < kMaxPaintsPerPump && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints) {
        DispatchFromPump(msg);
        if (window.IsClosePending())
            return false;
    }
    return true;
}

// ---- drops ----

BOOL LiveShadeWindow::OkToDrop(ReferenceTarget*, HWND, HWND target, POINT p, SClass_ID type, BOOL)
{
    if (type != MATERIAL_CLASS_ID || !m_viewer || target != m_viewer->GetHWnd() || !m_interactive)
        return FALSE;
    return NodeAtWindowPoint(p.x, p.y) != nullptr;
}

void LiveShadeWindow::Drop(ReferenceTarget* thing, HWND, POINT p, SClass_ID type)
{
    // Only a material can become a node's material; the whole handle names
    // the node, however many nodes the scene has made.
    if (type != MATERIAL_CLASS_ID || !thing)
        return;
    INode* node = NodeAtWindowPoint(p.x, p.y);
    Interface* ip = GetCOREInterface();
    if (!node || !ip)
        return;
    ip->SelectSceneNode(node, TRUE);
    node->SetNodeMaterial(static_cast<Mtl*>(thing));
    ip->InvalidateNodeRectOnly(node);
    constexpr DWORD kRedrawAfterDrop = 4;
    ip->RedrawViewsAt(ip->GetTime(), kRedrawAfterDrop, nullptr);
    SetSaveRequiredFlag(1);
}

INode* LiveShadeWindow::NodeAtWindowPoint(int x, int y) const
{
    if (!m_viewer || !m_interactive)
        return nullptr;
    POINT p{x, y};
    m_viewer->WindowToBitmap(&p);
    const ULONG handle = m_interactive->GetNodeHandle(p.x, p.y);
    Interface* ip = GetCOREInterface();
    return handle && ip ? ip->getNodeByHandle(handle) : nullptr;
}

// ---- the program-wide list ----

LiveShadeWindow* MakeLiveShadeWindow(HWND parent, int style, int hostSerial)
{
    return new (std::nothrow) LiveShadeWindow(parent, style, hostSerial);
}

void DestroyLiveShadeWindow(LiveShadeWindow* window)
{
    delete window;
}

LiveShadeWindow* GetCurrentLiveShadeWindow()
{
    return s_current;
}

const std::vector<LiveShadeWindow*>& GetLiveShadeWindows()
{
    return s_windows;
}

BOOL LiveShadeAskCloseExisting()
{
    if (s_windows.size() != 1)
        return TRUE;
    const int answer = ModalMessageBoxA(GetAppMainWindow(), ResourceText(kCloseExistingTextId).c_str(),
                                        ResourceText(kLiveShadeNameId).c_str(), MB_OKCANCEL | MB_TASKMODAL);
    if (answer != IDOK)
        return FALSE;
    s_windows.back()->Close();
    return TRUE;
}
