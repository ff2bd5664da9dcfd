// Toolbars: a row (or, for the vertical toolbar, a column) of child
// controls laid out in the order they were added.  Commands of the tools go
// on to the toolbar's parent.
#include <modal/CallbackBoundary.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/Notify.h>
#include <orvane/interact/ActionManager.h>

#include "intern/CUIFrameIntern.h"
#include "intern/ControlWindow.h"
#include "intern/ToolbarIntern.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

const int kBorder = 2;
const int kGap = 1;
const int kStatusHeight = 20;
// Button heights for 16- and 24-pixel icons.
const int kSmallButtonHeight = 22;
const int kLargeButtonHeight = 31;

// Tooltip notifications the toolbar hands on (TTN_GETDISPINFOA, TTN_SHOW,
// TTN_POP).
const UINT kTipGetText = static_cast<UINT>(-520);
const UINT kTipShow = static_cast<UINT>(-521);
const UINT kTipPop = static_cast<UINT>(-522);

struct Tool {
    SavedTool saved;
    HWND hwnd = nullptr;
    ToolItem& Item() { return saved.item; }
};

// Mouse messages of a tool go on to its toolbar's tip, as the tip's own
// hold on the tool (TTF_SUBCLASS) would pass them.  That hold asks the
// window system for the tool's data at every message the tool gets, most
// of a program start's requests with toolbars of many tools; this one keeps
// each tool's previous procedure here.
struct TipRelay {
    WNDPROC previous;
    HWND toolbar;
};

HWND ToolbarTips(HWND toolbar);

std::map<HWND, TipRelay>& TipRelays()
{
    static std::map<HWND, TipRelay> relays;
    return relays;
}

LRESULT CALLBACK RelayToTip(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto found = TipRelays().find(hwnd);
    if (found == TipRelays().end())
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const TipRelay relay = found->second;
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (HWND tips = ToolbarTips(relay.toolbar)) {
            MSG relayed = {};
            relayed.hwnd = hwnd;
            relayed.message = msg;
            relayed.wParam = wParam;
            relayed.lParam = lParam;
            SendMessageA(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
        break;
    case WM_NCDESTROY:
        TipRelays().erase(found);
        break;
    default:
        break;
    }
    return CallWindowProcA(relay.previous, hwnd, msg, wParam, lParam);
}

void RelayMouseToTip(HWND tool, HWND toolbar)
{
    if (TipRelays().count(tool))
        return;
    const LONG_PTR previous = GetWindowLongPtrA(tool, GWLP_WNDPROC);
    TipRelays()[tool] = {reinterpret_cast<WNDPROC>(previous), toolbar};
    SetWindowLongPtrA(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<RelayToTip>));
}

// The action a macro button runs; null when its table or action is not
// (yet) known to the program's action manager.
ActionItem* MacroAction(const ToolItem& item)
{
    ActionManager* manager = dynamic_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
    if (!manager)
        return nullptr;
    ActionTable* table = manager->FindActionTable(static_cast<ActionTableId>(item.actionTable));
    return table ? table->GetAction(item.actionId) : nullptr;
}

class CustToolbar final : public ICustToolbar {
  public:
    explicit CustToolbar(HWND hwnd) : m_hwnd(hwnd)
    {
        m_vertical = IsWindowOfClass(hwnd, VERTTOOLBARWINDOWCLASS) || (GetWindowLongA(hwnd, GWL_STYLE) & CCS_VERT) != 0;
        RegisterNotification(OnColorChange, this, TB_REFRESH_NOTIFY);
    }
    ~CustToolbar()
    {
        UnRegisterNotification(OnColorChange, this, TB_REFRESH_NOTIFY);
        if (IsWindow(m_tips))
            DestroyWindow(m_tips);
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);
    bool IsVertical() const { return m_vertical; }

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override
    {
        EnableWindow(m_hwnd, onOff);
        for (Tool& tool : m_tools) {
            if (tool.hwnd)
                EnableWindow(tool.hwnd, onOff);
        }
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }

    void SetImage(HIMAGELIST images) override { m_images = images; }
    void AddTool(const ToolItem& item, int pos) override;
    void DeleteTools(int start, int count) override;
    void DeleteAllTools() override { DeleteTools(0, -1); }
    int GetNumItems() override { return static_cast<int>(m_tools.size()); }
    ICustButton* GetICustButton(int id) override { return ::GetICustButton(GetItemHwnd(id)); }
    ICustEdit* GetICustEdit(int id) override { return ::GetICustEdit(GetItemHwnd(id)); }
    ICustStatus* GetICustStatus(int id) override { return ::GetICustStatus(GetItemHwnd(id)); }
    HWND GetItemHwnd(int id) override
    {
        Tool* tool = ToolById(id);
        return tool ? tool->hwnd : nullptr;
    }
    void SetSetting(BOOL on) override { m_setting = on != FALSE; }
    void Refresh() override
    {
        Layout();
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    void SetTopBorder(BOOL on) override
    {
        m_topBorder = on != FALSE;
        Refresh();
    }
    void SetBottomBorder(BOOL on) override
    {
        m_bottomBorder = on != FALSE;
        Refresh();
    }
    void LinkToCUIFrame(HWND hFrame, CUIFrameMsgHandler* handler) override
    {
        m_frame = hFrame;
        m_frameHandler = handler;
    }

    void AddSaved(const SavedTool& saved, int pos);
    std::vector<SavedTool> Saved() const;
    void RefreshMacros();
    HWND Tips();

  private:
    // New UI colours: the toolbar and its tools repaint.
    static void OnColorChange(void* param, NotifyInfo*)
    {
        CustToolbar* self = static_cast<CustToolbar*>(param);
        self->Layout();
        RedrawWindow(self->m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    Tool* ToolById(int id)
    {
        for (Tool& tool : m_tools) {
            if (tool.Item().kind != TI_SEPARATOR && tool.Item().id == id)
                return &tool;
        }
        return nullptr;
    }
    Tool* ToolByHwnd(HWND hwnd)
    {
        for (Tool& tool : m_tools) {
            if (hwnd && tool.hwnd == hwnd)
                return &tool;
        }
        return nullptr;
    }
    static bool Stretches(Tool& tool) { return tool.Item().kind == TI_STATUS && !tool.Item().fixed; }
    int StretchedWidth(int rowWidth);
    HWND CreateTool(const SavedTool& saved);
    void AddTip(HWND tool);
    void AddToTips(HWND tool);
    void Layout();
    void OnPaint();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    LRESULT HandOn(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd;
    bool m_vertical = false;
    HIMAGELIST m_images = nullptr;
    std::vector<Tool> m_tools;
    bool m_setting = false;
    bool m_topBorder = false;
    bool m_bottomBorder = false;
    HWND m_frame = nullptr;
    CUIFrameMsgHandler* m_frameHandler = nullptr;
    // Made when a tool first relays the mouse to it: most toolbars never
    // show a tip, and each tip is a top-level window.
    HWND m_tips = nullptr;
    // The text a tip shows; it must outlive the notification.
    std::string m_tipText;
};

HWND CustToolbar::CreateTool(const SavedTool& saved)
{
    const ToolItem& item = saved.item;
    const char* className = CUSTBUTTONWINDOWCLASS;
    DWORD style = WS_CHILD | WS_VISIBLE;
    int width = item.width;
    int height = item.height;
    switch (item.kind) {
    case TI_SEPARATOR:
        className = CUSTSEPARATORWINDOWCLASS;
        break;
    case TI_OTHER:
        className = saved.className.empty() ? "static" : saved.className.c_str();
        style |= item.style;
        break;
    case TI_STATUS:
        className = CUSTSTATUSWINDOWCLASS;
        height = kStatusHeight;
        break;
    case TI_MACRO:
        // Unsized macro buttons look like the other text buttons.
        if (width <= 0)
            width = GetCUIFrameMgr()->GetTextButtonWidth();
        if (height <= 0)
            height = GetCUIFrameMgr()->GetImageSize() == 16 ? kSmallButtonHeight : kLargeButtonHeight;
        break;
    default:
        break;
    }
    HWND hwnd = CreateWindowExA(0, className, saved.label.c_str(), style, 0, 0, width, height, m_hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), CoreModule(), nullptr);
    if (!hwnd)
        return nullptr;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (ICustButton* button = ::GetICustButton(hwnd)) {
        button->SetType(item.kind == TI_BUTTON ? item.type : CBT_PUSH);
        if (m_images && item.kind == TI_BUTTON)
            button->SetImage(m_images, item.images[0], item.images[1], item.images[2], item.images[3], item.imageW,
                             item.imageH);
        if (!saved.tooltip.empty())
            button->SetTooltip(TRUE, saved.tooltip.c_str());
    }
    if (item.kind != TI_SEPARATOR)
        AddTip(hwnd);
    return hwnd;
}

// Every tool but a separator gets a tip whose text is asked for when it
// shows: the toolbar's frame handler and parent first, the tool's own text
// last.  Its mouse is followed from the start; the tip window holds it once
// made.
void CustToolbar::AddTip(HWND tool)
{
    RelayMouseToTip(tool, m_hwnd);
    if (m_tips)
        AddToTips(tool);
}

void CustToolbar::AddToTips(HWND tool)
{
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = m_hwnd;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(m_tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// The tip window, made with every tool but the separators the first time
// it is needed.
HWND CustToolbar::Tips()
{
    if (m_tips)
        return m_tips;
    m_tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr, CoreModule(), nullptr);
    if (!m_tips)
        return nullptr;
    for (Tool& tool : m_tools) {
        if (tool.hwnd && tool.Item().kind != TI_SEPARATOR)
            AddToTips(tool.hwnd);
    }
    return m_tips;
}

void CustToolbar::AddSaved(const SavedTool& saved, int pos)
{
    Tool tool;
    tool.saved = saved;
    tool.hwnd = CreateTool(saved);
    if (pos < 0 || pos > static_cast<int>(m_tools.size()))
        pos = static_cast<int>(m_tools.size());
    m_tools.insert(m_tools.begin() + pos, tool);
    if (saved.item.kind == TI_MACRO)
        RefreshMacros();
    Layout();
}

void CustToolbar::AddTool(const ToolItem& item, int pos)
{
    // The caller's texts may be temporary; the toolbar keeps copies.
    SavedTool saved;
    saved.item = item;
    saved.className = item.className ? item.className : "";
    saved.label = item.label ? item.label : "";
    saved.tooltip = item.tooltip ? item.tooltip : "";
    saved.item.className = nullptr;
    saved.item.label = nullptr;
    saved.item.tooltip = nullptr;
    AddSaved(saved, pos);
}

std::vector<SavedTool> CustToolbar::Saved() const
{
    std::vector<SavedTool> saved;
    for (const Tool& tool : m_tools)
        saved.push_back(tool.saved);
    return saved;
}

void CustToolbar::DeleteTools(int start, int count)
{
    int size = static_cast<int>(m_tools.size());
    if (start < 0 || start >= size)
        return;
    int end = (count < 0 || start + count > size) ? size : start + count;
    for (int i = start; i < end; ++i) {
        if (!m_tools[i].hwnd)
            continue;
        if (m_tips) {
            TTTOOLINFOA info = {};
            info.cbSize = TTTOOLINFOA_V1_SIZE;
            info.hwnd = m_hwnd;
            info.uId = reinterpret_cast<UINT_PTR>(m_tools[i].hwnd);
            SendMessageA(m_tips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
        DestroyWindow(m_tools[i].hwnd);
    }
    m_tools.erase(m_tools.begin() + start, m_tools.begin() + end);
    Layout();
}

void CustToolbar::RefreshMacros()
{
    for (Tool& tool : m_tools) {
        if (tool.Item().kind != TI_MACRO)
            continue;
        ICustButton* button = ::GetICustButton(tool.hwnd);
        ActionItem* action = MacroAction(tool.Item());
        if (!button || !action)
            continue;
        bool checked = action->IsChecked();
        button->SetType(checked ? CBT_CHECK : CBT_PUSH);
        button->SetCheck(checked);
        button->Enable(action->IsEnabled());
    }
}

// A status field that is not fixed shares, with the others of its kind,
// the room a horizontal row's other tools leave; it is never narrower than
// the width it was added with.  0 when the row has no such field.
int CustToolbar::StretchedWidth(int rowWidth)
{
    int taken = 2 * kBorder;
    int sharers = 0;
    int least = 0;
    for (Tool& tool : m_tools) {
        if (!tool.hwnd)
            continue;
        if (Stretches(tool)) {
            ++sharers;
            least = std::max(least, tool.Item().width);
            taken += kGap;
            continue;
        }
        RECT child;
        GetWindowRect(tool.hwnd, &child);
        taken += child.right - child.left + kGap;
    }
    if (sharers == 0)
        return 0;
    return std::max(least, (rowWidth - taken) / sharers);
}

// Only the tools whose place changes are moved: a toolbar is laid out again
// after every tool added, and moving each tool to where it already is costs
// a round of window messages per tool, most of a program start's window
// traffic for toolbars of many tools.
void CustToolbar::Layout()
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    const int stretched = m_vertical ? 0 : StretchedWidth(rc.right - rc.left);
    int along = kBorder;
    int across = kBorder + (m_topBorder ? 1 : 0);
    for (Tool& tool : m_tools) {
        if (!tool.hwnd)
            continue;
        RECT child;
        GetWindowRect(tool.hwnd, &child);
        int w = child.right - child.left;
        int h = child.bottom - child.top;
        if (stretched > 0 && Stretches(tool) && w != stretched) {
            w = stretched;
            SetWindowPos(tool.hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        POINT at;
        if (m_vertical) {
            at = {((rc.right - rc.left) - w) / 2, along};
            along += h + kGap;
        } else {
            at = {along, across + tool.Item().yOffset};
            along += w + kGap;
        }
        POINT now = {child.left, child.top};
        ScreenToClient(m_hwnd, &now);
        if (now.x != at.x || now.y != at.y)
            SetWindowPos(tool.hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CustToolbar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
    UINT edges = (m_topBorder ? BF_TOP : 0) | (m_bottomBorder ? BF_BOTTOM : 0);
    if (edges)
        DrawEdge(dc, &rc, EDGE_ETCHED, edges);
    EndPaint(m_hwnd, &ps);
}

// Messages of the tools go to the handler of the linked frame first and,
// when it leaves them, to the parent.
LRESULT CustToolbar::HandOn(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_frameHandler) {
        if (LRESULT handled = m_frameHandler->ProcessMessage(msg, wParam, lParam))
            return handled;
        // The frame would offer it to the same handler again.
        if (GetParent(m_hwnd) == m_frame && FrameOf(m_frame)) {
            HWND target = FrameCommandTarget();
            return target ? SendMessageA(target, msg, wParam, lParam) : 0;
        }
    }
    return NotifyParent(m_hwnd, msg, wParam, lParam);
}

// A click on a macro button runs its action instead of going on.
LRESULT CustToolbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    Tool* tool = ToolByHwnd(reinterpret_cast<HWND>(lParam));
    if (tool && tool->Item().kind == TI_MACRO && HIWORD(wParam) == BN_CLICKED) {
        if (ActionItem* action = MacroAction(tool->Item()))
            action->Execute();
        RefreshMacros();
        return 0;
    }
    return HandOn(WM_COMMAND, wParam, lParam);
}

LRESULT CustToolbar::OnNotify(WPARAM wParam, LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || !m_tips || header->hwndFrom != m_tips || header->code != kTipGetText)
        return HandOn(WM_NOTIFY, wParam, lParam);
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    info->lpszText = info->szText;
    info->szText[0] = '\0';
    info->hinst = nullptr;
    LRESULT handled = HandOn(WM_NOTIFY, wParam, lParam);
    bool filled = info->hinst || (info->lpszText && (info->lpszText != info->szText || info->szText[0]));
    if (handled || filled)
        return handled;
    // Nobody answered: the tool's own text.
    Tool* tool = ToolByHwnd(reinterpret_cast<HWND>(header->idFrom));
    m_tipText = tool ? tool->saved.tooltip : std::string();
    if (tool && m_tipText.empty()) {
        char text[sizeof(info->szText)] = {};
        GetWindowTextA(tool->hwnd, text, sizeof(text));
        m_tipText = text;
    }
    info->lpszText = const_cast<char*>(m_tipText.c_str());
    return 0;
}

LRESULT CustToolbar::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam);
    case CC_SPINNER_CHANGE:
    case CC_SPINNER_BUTTONDOWN:
    case CC_SPINNER_BUTTONUP:
    case CC_EDIT_ENTER:
    case WM_NEXTDLGCTL:
        return NotifyParent(m_hwnd, msg, wParam, lParam);
    case WM_RBUTTONUP:
        SendCommand(m_hwnd, TB_RIGHTCLICK);
        return 0;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

CustToolbar* ToolbarOf(HWND hwnd)
{
    if (!IsWindowOfClass(hwnd, CUSTTOOLBARWINDOWCLASS) && !IsWindowOfClass(hwnd, VERTTOOLBARWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustToolbar>(hwnd);
}

HWND ToolbarTips(HWND toolbar)
{
    CustToolbar* bar = ToolbarOf(toolbar);
    HWND tips = bar ? bar->Tips() : nullptr;
    return IsWindow(tips) ? tips : nullptr;
}

} // namespace

namespace orvane_controls {

bool RegisterToolbars()
{
    bool ok = RegisterControlClass(CUSTTOOLBARWINDOWCLASS, ControlWndProc<CustToolbar>, nullptr);
    return RegisterControlClass(VERTTOOLBARWINDOWCLASS, ControlWndProc<CustToolbar>, nullptr) && ok;
}

bool IsToolbarWindow(HWND hwnd)
{
    return ToolbarOf(hwnd) != nullptr;
}

bool ToolbarTools(HWND toolbar, std::vector<SavedTool>& tools)
{
    CustToolbar* bar = ToolbarOf(toolbar);
    if (!bar)
        return false;
    tools = bar->Saved();
    return true;
}

void ToolbarAddSaved(HWND toolbar, const SavedTool& tool)
{
    if (CustToolbar* bar = ToolbarOf(toolbar))
        bar->AddSaved(tool, -1);
}

void ToolbarRefreshMacros(HWND toolbar)
{
    if (CustToolbar* bar = ToolbarOf(toolbar))
        bar->RefreshMacros();
}

void ToolbarSetImages(HWND toolbar, HIMAGELIST images)
{
    if (CustToolbar* bar = ToolbarOf(toolbar))
        bar->SetImage(images);
}

} // namespace orvane_controls

ICustToolbar* GetICustToolbar(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, CUSTTOOLBARWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustToolbar>(hCtrl);
}

void ReleaseICustToolbar(ICustToolbar*) {}

ICustToolbar* GetIVertToolbar(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, VERTTOOLBARWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustToolbar>(hCtrl);
}

void ReleaseIVertToolbar(ICustToolbar*) {}
