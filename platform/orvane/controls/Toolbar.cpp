// Toolbars: a row (or, for the vertical toolbar, a column) of child
// controls laid out in the order they were added.  Commands of the tools go
// on to the toolbar's parent.
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

#include <vector>

using namespace orvane_controls;

namespace {

const int kBorder = 2;
const int kGap = 1;
const int kStatusHeight = 20;

struct Tool {
    ToolItem item;
    HWND hwnd = nullptr;
};

class CustToolbar final : public ICustToolbar {
  public:
    explicit CustToolbar(HWND hwnd) : m_hwnd(hwnd)
    {
        m_vertical = IsWindowOfClass(hwnd, VERTTOOLBARWINDOWCLASS) || (GetWindowLongA(hwnd, GWL_STYLE) & CCS_VERT) != 0;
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
        for (Tool& tool : m_tools) {
            if (tool.item.kind != TI_SEPARATOR && tool.item.id == id)
                return tool.hwnd;
        }
        return nullptr;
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

  private:
    HWND CreateTool(const ToolItem& item);
    void Layout();
    void OnPaint();

    HWND m_hwnd;
    bool m_vertical = false;
    HIMAGELIST m_images = nullptr;
    std::vector<Tool> m_tools;
    bool m_setting = false;
    bool m_topBorder = false;
    bool m_bottomBorder = false;
    HWND m_frame = nullptr;
    CUIFrameMsgHandler* m_frameHandler = nullptr;
};

HWND CustToolbar::CreateTool(const ToolItem& item)
{
    const char* className = CUSTBUTTONWINDOWCLASS;
    DWORD style = WS_CHILD | WS_VISIBLE;
    int height = item.height;
    switch (item.kind) {
    case TI_SEPARATOR:
        className = CUSTSEPARATORWINDOWCLASS;
        break;
    case TI_OTHER:
        className = item.className ? item.className : "static";
        style |= item.style;
        break;
    case TI_STATUS:
        className = CUSTSTATUSWINDOWCLASS;
        height = kStatusHeight;
        break;
    default:
        break;
    }
    HWND hwnd = CreateWindowExA(0, className, item.label ? item.label : "", style, 0, 0, item.width, height, m_hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), CoreModule(), nullptr);
    if (!hwnd)
        return nullptr;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (ICustButton* button = ::GetICustButton(hwnd)) {
        button->SetType(item.kind == TI_BUTTON ? item.type : CBT_PUSH);
        if (m_images)
            button->SetImage(m_images, item.images[0], item.images[1], item.images[2], item.images[3], item.imageW,
                             item.imageH);
    }
    return hwnd;
}

void CustToolbar::AddTool(const ToolItem& item, int pos)
{
    Tool tool;
    tool.item = item;
    // The caller's texts may be temporary; the child window keeps its own.
    tool.item.className = nullptr;
    tool.item.label = nullptr;
    tool.hwnd = CreateTool(item);
    if (pos < 0 || pos > static_cast<int>(m_tools.size()))
        pos = static_cast<int>(m_tools.size());
    m_tools.insert(m_tools.begin() + pos, tool);
    Layout();
}

void CustToolbar::DeleteTools(int start, int count)
{
    int size = static_cast<int>(m_tools.size());
    if (start < 0 || start >= size)
        return;
    int end = (count < 0 || start + count > size) ? size : start + count;
    for (int i = start; i < end; ++i) {
        if (m_tools[i].hwnd)
            DestroyWindow(m_tools[i].hwnd);
    }
    m_tools.erase(m_tools.begin() + start, m_tools.begin() + end);
    Layout();
}

void CustToolbar::Layout()
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    int along = kBorder;
    int across = kBorder + (m_topBorder ? 1 : 0);
    for (Tool& tool : m_tools) {
        if (!tool.hwnd)
            continue;
        RECT child;
        GetWindowRect(tool.hwnd, &child);
        int w = child.right - child.left;
        int h = child.bottom - child.top;
        if (m_vertical) {
            int x = ((rc.right - rc.left) - w) / 2;
            SetWindowPos(tool.hwnd, nullptr, x, along, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            along += h + kGap;
        } else {
            SetWindowPos(tool.hwnd, nullptr, along, across + tool.item.yOffset, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            along += w + kGap;
        }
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
    case WM_NOTIFY:
    case CC_SPINNER_CHANGE:
    case CC_SPINNER_BUTTONDOWN:
    case CC_SPINNER_BUTTONUP:
    case CC_EDIT_ENTER:
        return NotifyParent(m_hwnd, msg, wParam, lParam);
    case WM_RBUTTONUP:
        SendCommand(m_hwnd, TB_RIGHTCLICK);
        return 0;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

} // namespace

namespace orvane_controls {

bool RegisterToolbars()
{
    bool ok = RegisterControlClass(CUSTTOOLBARWINDOWCLASS, ControlWndProc<CustToolbar>, nullptr);
    return RegisterControlClass(VERTTOOLBARWINDOWCLASS, ControlWndProc<CustToolbar>, nullptr) && ok;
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
