// The frame manager: frames dock on one edge (ordered by rank) or float,
// inside the margins the main window reserves; the manager keeps the layout
// preferences the program saves with the UI-layout file.
#include <modal/CallbackBoundary.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>
#include <orvane/controls/UIServices.h>

#include "intern/CUIFrameMgrIntern.h"
#include "intern/ControlWindow.h"
#include "intern/ToolbarIntern.h"

#include <algorithm>

namespace orvane_controls {

namespace {

const int kMinTextButtonWidth = 1;
// Menu ids start at 1, which leaves 0 free to mean that nothing was chosen. Frames take 1, 2, 3
// and so on, and kCmdLockLayout lies above them as long as there are fewer than 4096 frames.
const UINT kCmdFirstFrame = 1;
const UINT kCmdLockLayout = 0x1000;
const char* const kTextLockLayout = "Lock UI Layout";
// Bit of the layout-lock word that the menu switches.
const DWORD kLockLayoutBit = 1;

// Gives the slot in m_reserved. The match is exact, so a combination such as left and top
// together, or CUI_FLOATING, answers -1; DockCUIWindow uses that to refuse anything but a single
// edge.
int EdgeIndex(DWORD edge)
{
    switch (edge) {
    case CUI_TOP_DOCK:
        return 0;
    case CUI_BOTTOM_DOCK:
        return 1;
    case CUI_LEFT_DOCK:
        return 2;
    case CUI_RIGHT_DOCK:
        return 3;
    default:
        return -1;
    }
}

// Carries the wanted id into the EnumChildWindows callback and the window found back out.
struct FindById {
    int id;
    HWND found;
};

// TRUE continues the enumeration and FALSE ends it at the first match. The parent test is needed
// because EnumChildWindows also visits deeper descendants, such as the inner windows of a tool,
// whose ids may coincide.
BOOL CALLBACK FindChildById(HWND hwnd, LPARAM param)
{
    FindById* find = reinterpret_cast<FindById*>(param);
    if (GetDlgCtrlID(hwnd) != find->id || !IsToolbarWindow(GetParent(hwnd)))
        return TRUE;
    find->found = hwnd;
    return FALSE;
}

// True when `tool` is a window with the id on a toolbar inside one of the
// frames.
bool IsToolInFrames(HWND tool, int id, const std::vector<HWND>& frames)
{
    // The handle may be old: its window can be gone, or the system may have given the value to
    // another window. That is why the id, the toolbar and the frame are all tested again.
    if (!IsWindow(tool) || GetDlgCtrlID(tool) != id)
        return false;
    HWND toolbar = GetParent(tool);
    if (!IsToolbarWindow(toolbar))
        return false;
    // Climbs from the toolbar through its ancestors, so the toolbar need not be a direct child of
    // the frame.
    for (HWND up = GetParent(toolbar); up; up = GetParent(up)) {
        if (std::find(frames.begin(), frames.end(), up) != frames.end())
            return true;
    }
    return false;
}

// A frame whose contents answer the position-data request gets the width
// (docked at a side) or height (at the top or bottom) they want; one that
// does not answer, or answers less than 0, keeps its present size.
void WantedSize(HWND hwnd, DWORD edge, int& w, int& h)
{
    // The answer is a pointer carried in the message result, and 0 means that no size is offered.
    // Docked left with an answer of 200, only `w` becomes 200; `h` is left alone.
    auto* data = reinterpret_cast<CUIPosData*>(SendMessageA(hwnd, CUI_POSDATA_MSG, 0, 0));
    if (!data)
        return;
    if (edge == CUI_LEFT_DOCK || edge == CUI_RIGHT_DOCK) {
        const int wanted = data->GetWidth(CUI_SIZE_PREFERRED, CUI_VERT);
        if (wanted >= 0)
            w = wanted;
    } else {
        const int wanted = data->GetHeight(CUI_SIZE_PREFERRED, CUI_HORIZ);
        if (wanted >= 0)
            h = wanted;
    }
}

} // namespace

// The manager is a function static, built at the first call and shared by all callers.
CUIFrameMgr& FrameManager()
{
    static CUIFrameMgr manager;
    return manager;
}

HWND FrameCommandTarget()
{
    return FrameManager().GetAppHWnd();
}

// Drops handles that no longer belong to a frame, then answers a copy in creation order. Callers
// can therefore create or destroy frames while they loop over the result without disturbing their
// iteration.
std::vector<HWND> CUIFrameMgr::LiveFrames()
{
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(), [](HWND h) { return !FrameOf(h); }),
                   m_frames.end());
    return m_frames;
}

// The folder of the layout file, or of the program when none is set.
const char* CUIFrameMgr::GetCUIDirectory()
{
    std::string path = m_configFile;
    if (path.empty()) {
        char module[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, module, MAX_PATH);
        path = module;
    }
    size_t slash = path.find_last_of("\\/");
    m_cuiDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return m_cuiDirectory.c_str();
}

void CUIFrameMgr::SetReservedSize(DWORD edge, int size)
{
    int i = EdgeIndex(edge);
    if (i >= 0)
        m_reserved[i] = std::max(0, size);
}

int CUIFrameMgr::GetReservedSize(DWORD edge)
{
    int i = EdgeIndex(edge);
    return i >= 0 ? m_reserved[i] : 0;
}

void CUIFrameMgr::EnableAllCUIWindows(BOOL enable)
{
    for (HWND hwnd : LiveFrames())
        EnableWindow(hwnd, enable);
}

void CUIFrameMgr::SetImageSize(int size)
{
    // Other sizes are ignored and the present one stays.
    if (size == 16 || size == 24)
        m_imageSize = size;
}

void CUIFrameMgr::SetTextButtonWidth(int w)
{
    m_textButtonWidth = std::max(kMinTextButtonWidth, w);
}

// Hidden frames are left out, so they take no room on their edge. The stable sort keeps frames of
// equal rank in creation order, which stops them from changing places between layouts.
std::vector<HWND> CUIFrameMgr::DockedOn(DWORD edge)
{
    std::vector<HWND> docked;
    for (HWND hwnd : LiveFrames()) {
        CUIFrame* frame = FrameOf(hwnd);
        if (!frame->IsHidden() && (frame->GetCurPosition() & CUI_DOCK_MASK) == edge)
            docked.push_back(hwnd);
    }
    std::stable_sort(docked.begin(), docked.end(),
                     [](HWND a, HWND b) { return FrameOf(a)->GetPosRank() < FrameOf(b)->GetPosRank(); });
    return docked;
}

// Adds up the sizes the windows have now, heights for top and bottom and widths for the sides. It
// does not ask the contents what they want, so the sum reflects the last layout.
int CUIFrameMgr::GetPanelSize(DWORD edge, BOOL)
{
    int size = 0;
    bool horizontal = edge == CUI_TOP_DOCK || edge == CUI_BOTTOM_DOCK;
    for (HWND hwnd : DockedOn(edge)) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        size += horizontal ? rc.bottom - rc.top : rc.right - rc.left;
    }
    return size;
}

// Docked frames stack inwards from their edge, inside the reserved margins
// of the main window's client area.
void CUIFrameMgr::RecalcLayout(BOOL)
{
    if (!IsWindow(m_app))
        return;
    RECT client;
    GetClientRect(m_app, &client);
    // The slots follow EdgeIndex: top, bottom, left, right.
    client.top += m_reserved[0];
    client.bottom -= m_reserved[1];
    client.left += m_reserved[2];
    client.right -= m_reserved[3];
    // The order decides who gets the corners: top and bottom frames span the full width, and side
    // frames fit between them. In a 1000 by 800 area, a top frame 30 high takes 0 to 30, and a
    // left frame 200 wide then runs from 30 down to 800.
    const DWORD edges[] = {CUI_TOP_DOCK, CUI_BOTTOM_DOCK, CUI_LEFT_DOCK, CUI_RIGHT_DOCK};
    for (DWORD edge : edges) {
        for (HWND hwnd : DockedOn(edge)) {
            RECT rc;
            GetWindowRect(hwnd, &rc);
            int w = rc.right - rc.left;
            int h = rc.bottom - rc.top;
            WantedSize(hwnd, edge, w, h);
            // Starts as all the space still free, so each branch sets just the side facing inwards
            // and then takes the same strip off `client`. The next frame on the edge lands beside
            // it, which puts the lowest rank outermost.
            RECT at = client;
            if (edge == CUI_TOP_DOCK) {
                at.bottom = at.top + h;
                client.top += h;
            } else if (edge == CUI_BOTTOM_DOCK) {
                at.top = at.bottom - h;
                client.bottom -= h;
            } else if (edge == CUI_LEFT_DOCK) {
                at.right = at.left + w;
                client.left += w;
            } else {
                at.left = at.right - w;
                client.right -= w;
            }
            SetWindowPos(hwnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// The name becomes the window text, which is what GetICUIFrame searches. New frames go to the end
// of m_frames, and this keeps the creation order that the menu and GetFrame count by.
HWND CUIFrameMgr::CreateCUIFrameWindow(HWND parent, const char* name, int x, int y, int w, int h)
{
    RegisterFrames();
    HWND hwnd = CreateWindowExA(0, CUIFRAMEWINDOWCLASS, name ? name : "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                                w, h, parent, nullptr, CoreModule(), nullptr);
    if (hwnd)
        m_frames.push_back(hwnd);
    return hwnd;
}

// Case is ignored, and the first match in creation order wins.
ICUIFrame* CUIFrameMgr::GetICUIFrame(const char* name)
{
    if (!name)
        return nullptr;
    for (HWND hwnd : LiveFrames()) {
        char text[kCUINameMax] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        if (lstrcmpiA(text, name) == 0)
            return FrameOf(hwnd);
    }
    return nullptr;
}

// Refuses a window that is not a frame, an edge that is not exactly one of the four, and an edge
// the frame's PosType does not allow. RecalcLayout then picks the place; the rectangle and the
// last flag play no part.
BOOL CUIFrameMgr::DockCUIWindow(HWND hFrame, DWORD edge, RECT*, BOOL)
{
    CUIFrame* frame = FrameOf(hFrame);
    if (!frame || EdgeIndex(edge) < 0 || !(frame->GetPosType() & edge))
        return FALSE;
    frame->SetCurPosition(edge);
    RecalcLayout(FALSE);
    return TRUE;
}

BOOL CUIFrameMgr::FloatCUIWindow(HWND hFrame, RECT* rect, BOOL)
{
    CUIFrame* frame = FrameOf(hFrame);
    if (!frame || !(frame->GetPosType() & CUI_FLOATING))
        return FALSE;
    frame->SetCurPosition(CUI_FLOATING);
    // Without a rectangle the frame floats where it already is.
    if (rect)
        SetWindowPos(hFrame, nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // Closes the gap the frame leaves on the edge it was docked to.
    RecalcLayout(FALSE);
    return TRUE;
}

// Works on the windows alone and leaves each frame's own hidden state untouched, so showing the
// floaters again does not bring back one that was hidden by itself. SW_SHOWNA shows without taking
// the activation.
void CUIFrameMgr::HideFloaters(BOOL hide)
{
    m_floatersHidden = hide ? TRUE : FALSE;
    for (HWND hwnd : LiveFrames()) {
        CUIFrame* frame = FrameOf(hwnd);
        if (frame->IsFloating())
            ShowWindow(hwnd, hide || frame->IsHidden() ? SW_HIDE : SW_SHOWNA);
    }
}

BOOL CUIFrameMgr::AllFloatersAreHidden()
{
    for (HWND hwnd : LiveFrames()) {
        // Reads the frame's own style bit; IsWindowVisible would also report FALSE when a parent
        // window is hidden. With no floating frames the answer is TRUE.
        if (FrameOf(hwnd)->IsFloating() && (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE))
            return FALSE;
    }
    return TRUE;
}

// Expert mode gives the viewports the whole window: every shown frame is
// hidden, and only those come back when it ends.
void CUIFrameMgr::ExpertMode(BOOL on)
{
    BOOL expert = on ? TRUE : FALSE;
    // A repeated call must stop here: switching on twice would clear m_hiddenByExpert while the
    // frames are already hidden, and none of them would come back.
    if (expert == m_expert)
        return;
    m_expert = expert;
    if (expert) {
        m_hiddenByExpert.clear();
        for (HWND hwnd : LiveFrames()) {
            CUIFrame* frame = FrameOf(hwnd);
            if (!frame->IsHidden()) {
                frame->Hide(TRUE);
                m_hiddenByExpert.push_back(hwnd);
            }
        }
    } else {
        for (HWND hwnd : m_hiddenByExpert) {
            // A frame may have been destroyed while expert mode was on, so each handle is tested
            // before use.
            if (CUIFrame* frame = FrameOf(hwnd))
                frame->Hide(FALSE);
        }
        m_hiddenByExpert.clear();
    }
    RecalcLayout(TRUE);
}

// Creates no frame itself; it readies the window class, and the frames come from ReadConfig or
// CreateCUIFrameWindow.
BOOL CUIFrameMgr::CreateSystemWindows(BOOL)
{
    m_floatersHidden = FALSE;
    return RegisterFrames() ? TRUE : FALSE;
}

void CUIFrameMgr::DeleteSystemWindows(BOOL)
{
    for (HWND hwnd : LiveFrames()) {
        if (FrameOf(hwnd)->GetSystemWindow())
            DestroyWindow(hwnd);
    }
    // Called for its side effect: it takes the destroyed windows out of m_frames at once.
    LiveFrames();
}

BOOL CUIFrameMgr::LoadBitmapImages()
{
    ReloadIconFiles();
    return TRUE;
}

void CUIFrameMgr::ResetIconImages()
{
    ReloadIconFiles();
    // RDW_ALLCHILDREN carries the repaint down to the toolbars and their tools, which draw the
    // images.
    for (HWND hwnd : LiveFrames())
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ReadConfig gives these to the frames and toolbars it creates, so they have to be set before it
// runs. Values set earlier are replaced and not freed here.
void CUIFrameMgr::SetDefaultData(CUIFrameMsgHandler* handler, HIMAGELIST images16, HIMAGELIST images24)
{
    m_defaultHandler = handler;
    m_images16 = images16;
    m_images24 = images24;
}

void CUIFrameMgr::SetMacroButtonStates(BOOL)
{
    for (HWND hwnd : LiveFrames()) {
        for (HWND toolbar : FrameOf(hwnd)->Toolbars())
            ToolbarRefreshMacros(toolbar);
    }
}

// Frames in creation order, each checked while shown; choosing one shows or
// hides it.  The last entry locks the layout.
BOOL CUIFrameMgr::ProcessCUIMenu(HWND hwnd, POINT point)
{
    // The same list builds the menu and decodes the choice, so id 3 means frames[2] even if
    // m_frames changes while the menu is open.
    std::vector<HWND> frames = LiveFrames();
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return FALSE;
    for (size_t i = 0; i < frames.size(); ++i) {
        char name[kCUINameMax] = {};
        GetWindowTextA(frames[i], name, sizeof(name));
        UINT flags = MF_STRING | (FrameOf(frames[i])->IsHidden() ? MF_UNCHECKED : MF_CHECKED);
        AppendMenuA(menu, flags, kCmdFirstFrame + static_cast<UINT>(i), name);
    }
    if (!frames.empty())
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | ((m_lock & kLockLayoutBit) ? MF_CHECKED : 0), kCmdLockLayout, kTextLockLayout);
    POINT screen = point;
    // Without a window the point is used as a screen position.
    if (hwnd)
        ClientToScreen(hwnd, &screen);
    UINT cmd = TrackControlMenu(menu, hwnd, screen);
    DestroyMenu(menu);
    if (cmd == kCmdLockLayout) {
        // Flips one bit and keeps the rest of the lock word: 5 becomes 4, and 4 becomes 5.
        m_lock ^= kLockLayoutBit;
    } else if (cmd >= kCmdFirstFrame && cmd < kCmdFirstFrame + frames.size()) {
        CUIFrame* frame = FrameOf(frames[cmd - kCmdFirstFrame]);
        // The frame can disappear while the menu is open, so it is checked again.
        if (frame) {
            frame->ToggleHidden();
            // Only docked frames take room from the others; showing or hiding a floating one moves
            // nothing.
            if (frame->GetCurPosition() & CUI_DOCK_MASK)
                RecalcLayout(TRUE);
        }
    }
    return TRUE;
}

ICUIFrame* CUIFrameMgr::GetFrame(int index)
{
    std::vector<HWND> frames = LiveFrames();
    if (index < 0 || index >= static_cast<int>(frames.size()))
        return nullptr;
    return FrameOf(frames[index]);
}

BOOL CUIFrameMgr::IsFloating(HWND hwnd)
{
    CUIFrame* frame = FrameOf(hwnd);
    return frame && frame->IsFloating();
}

// Tools are looked up by id at every change of a button's state, and a walk
// of the frames' windows asks the window system once for every window in
// them: the tool found for an id is kept and answered again while it is
// still a tool with that id on a toolbar inside a live frame.
HWND CUIFrameMgr::GetItemHwnd(int id)
{
    // Taken once, so the check of the kept tool and the search below use the same set of frames.
    const std::vector<HWND> frames = LiveFrames();
    auto kept = m_items.find(id);
    if (kept != m_items.end()) {
        if (IsToolInFrames(kept->second, id, frames))
            return kept->second;
        // The kept tool no longer qualifies, so its entry goes and the search starts afresh.
        // Misses are not kept: an id that no toolbar has costs a full walk at each call.
        m_items.erase(kept);
    }
    for (HWND hwnd : frames) {
        FindById find = {id, nullptr};
        EnumChildWindows(hwnd, GuardedEnumProc<FindChildById>, reinterpret_cast<LPARAM>(&find));
        if (find.found) {
            m_items[id] = find.found;
            return find.found;
        }
    }
    return nullptr;
}

ICustButton* CUIFrameMgr::GetICustButton(int id)
{
    // The leading :: is required, because the member of the same name would otherwise hide the
    // global function.
    return ::GetICustButton(GetItemHwnd(id));
}

ICustEdit* CUIFrameMgr::GetICustEdit(int id)
{
    return ::GetICustEdit(GetItemHwnd(id));
}

// Runs at each GetCUIFrameMgr call and before each frame is created, so repeated registration has
// to remain harmless.
bool RegisterFrames()
{
    return RegisterControlClass(CUIFRAMEWINDOWCLASS, ControlWndProc<CUIFrame>, nullptr);
}

} // namespace orvane_controls

// The pointer refers to the one static manager and must not be deleted by the caller.
ICUIFrameMgr* GetCUIFrameMgr()
{
    orvane_controls::RegisterFrames();
    return &orvane_controls::FrameManager();
}

ICUIFrame* GetICUIFrame(HWND hFrame)
{
    return orvane_controls::FrameOf(hFrame);
}

// Has nothing to undo, because GetICUIFrame only looks the frame up and takes no reference.
void ReleaseICUIFrame(ICUIFrame*) {}
