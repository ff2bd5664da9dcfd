// The frame manager and the frame window class.  Frames dock on one edge
// (ordered by rank) or float; the manager keeps the layout preferences the
// program saves with the UI-layout file.
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>

#include "intern/ControlWindow.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

const int kDefaultImageSize = 24;
const int kDefaultTextButtonWidth = 50;
const DWORD kAllPositions = CUI_TOP_DOCK | CUI_BOTTOM_DOCK | CUI_LEFT_DOCK | CUI_RIGHT_DOCK | CUI_FLOATING;

class CUIFrame final : public ICUIFrame {
  public:
    explicit CUIFrame(HWND hwnd) : m_hwnd(hwnd) {}

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (m_handler && (msg == CUI_POSDATA_MSG || msg == WM_COMMAND)) {
            int handled = m_handler->ProcessMessage(msg, wParam, lParam);
            if (handled || msg == CUI_POSDATA_MSG)
                return handled;
        }
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_hwnd, &ps);
            RECT rc;
            GetClientRect(m_hwnd, &rc);
            FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
            EndPaint(m_hwnd, &ps);
            return 0;
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }

    HWND GetHwnd() override { return m_hwnd; }
    BOOL IsHidden() override { return m_hidden; }
    void Hide(BOOL hide) override
    {
        m_hidden = hide ? TRUE : FALSE;
        ShowWindow(m_hwnd, m_hidden ? SW_HIDE : SW_SHOWNA);
    }
    void ToggleHidden() override { Hide(!m_hidden); }
    void SetPosType(DWORD allowed) override { m_allowed = allowed; }
    DWORD GetPosType() override { return m_allowed; }
    void SetCurPosition(DWORD position) override
    {
        if (position & m_allowed)
            m_position = position;
    }
    DWORD GetCurPosition() override { return m_position; }
    BOOL IsFloating() override { return (m_position & CUI_FLOATING) != 0; }
    void SetPosRank(int rank) override { m_rank = rank; }
    int GetPosRank() override { return m_rank; }
    void SetSystemWindow(BOOL on) override { m_system = on ? TRUE : FALSE; }
    BOOL GetSystemWindow() override { return m_system; }
    void InstallMsgHandler(CUIFrameMsgHandler* handler) override { m_handler = handler; }
    CUIFrameMsgHandler* GetMsgHandler() override { return m_handler; }
    void GetName(char* name, int max) override
    {
        if (name && max > 0)
            GetWindowTextA(m_hwnd, name, max);
    }

  private:
    HWND m_hwnd;
    BOOL m_hidden = FALSE;
    DWORD m_allowed = kAllPositions;
    DWORD m_position = CUI_FLOATING;
    int m_rank = 0;
    BOOL m_system = FALSE;
    CUIFrameMsgHandler* m_handler = nullptr;
};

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

class CUIFrameMgr final : public ICUIFrameMgr {
  public:
    void SetAppHWnd(HWND hApp) override { m_app = hApp; }
    HWND GetAppHWnd() override { return m_app; }
    const char* GetConfigFile() override { return m_configFile.c_str(); }
    void SetConfigFile(const char* path) override { m_configFile = path ? path : ""; }
    const char* GetCUIDirectory() override;
    void SetReservedSize(DWORD edge, int size) override
    {
        int i = EdgeIndex(edge);
        if (i >= 0)
            m_reserved[i] = std::max(0, size);
    }
    int GetReservedSize(DWORD edge) override
    {
        int i = EdgeIndex(edge);
        return i >= 0 ? m_reserved[i] : 0;
    }
    void RecalcLayout(BOOL) override;
    int GetPanelSize(DWORD edge, BOOL) override;
    HWND CreateCUIFrameWindow(HWND parent, const char* name, int x, int y, int w, int h) override;
    ICUIFrame* GetICUIFrame(const char* name) override;
    BOOL DockCUIWindow(HWND hFrame, DWORD edge, RECT*, BOOL) override;
    BOOL FloatCUIWindow(HWND hFrame, RECT* rect, BOOL) override;
    void HideFloaters(BOOL hide) override;
    BOOL AllFloatersAreHidden() override;
    void ExpertMode(BOOL on) override { m_expert = on ? TRUE : FALSE; }
    BOOL GetExpertMode() override { return m_expert; }
    void EnableAllCUIWindows(BOOL enable) override
    {
        for (HWND hwnd : LiveFrames())
            EnableWindow(hwnd, enable);
    }
    int GetImageSize() override { return m_imageSize; }
    void SetImageSize(int size) override
    {
        if (size == 16 || size == 24)
            m_imageSize = size;
    }
    int GetTextButtonWidth() override { return m_textButtonWidth; }
    void SetTextButtonWidth(int w) override { m_textButtonWidth = std::max(1, w); }
    BOOL GetHorizTextButtons() override { return m_horizText; }
    void HorizTextButtons(BOOL on) override { m_horizText = on ? TRUE : FALSE; }
    BOOL GetFixedWidthTextButtons() override { return m_fixedText; }
    void FixedWidthTextButtons(BOOL on) override { m_fixedText = on ? TRUE : FALSE; }
    DWORD GetLockLayout() override { return m_lock; }
    void SetLockLayout(DWORD word) override { m_lock = word; }

    // Frames alive now, oldest first (destroyed ones drop out).
    std::vector<HWND> LiveFrames()
    {
        m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(),
                                      [](HWND h) { return !IsWindowOfClass(h, CUIFRAMEWINDOWCLASS); }),
                       m_frames.end());
        return m_frames;
    }

  private:
    std::vector<HWND> DockedOn(DWORD edge);

    HWND m_app = nullptr;
    std::string m_configFile;
    std::string m_cuiDirectory;
    int m_reserved[4] = {0, 0, 0, 0};
    std::vector<HWND> m_frames;
    BOOL m_expert = FALSE;
    BOOL m_floatersHidden = FALSE;
    int m_imageSize = kDefaultImageSize;
    int m_textButtonWidth = kDefaultTextButtonWidth;
    BOOL m_horizText = FALSE;
    BOOL m_fixedText = FALSE;
    DWORD m_lock = 0;
};

CUIFrameMgr& Manager()
{
    static CUIFrameMgr manager;
    return manager;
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

std::vector<HWND> CUIFrameMgr::DockedOn(DWORD edge)
{
    std::vector<HWND> docked;
    for (HWND hwnd : LiveFrames()) {
        ICUIFrame* frame = ::GetICUIFrame(hwnd);
        if (frame && !frame->IsHidden() && (frame->GetCurPosition() & CUI_DOCK_MASK) == edge)
            docked.push_back(hwnd);
    }
    std::stable_sort(docked.begin(), docked.end(),
                     [](HWND a, HWND b) { return ::GetICUIFrame(a)->GetPosRank() < ::GetICUIFrame(b)->GetPosRank(); });
    return docked;
}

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
    client.top += m_reserved[0];
    client.bottom -= m_reserved[1];
    client.left += m_reserved[2];
    client.right -= m_reserved[3];
    const DWORD edges[] = {CUI_TOP_DOCK, CUI_BOTTOM_DOCK, CUI_LEFT_DOCK, CUI_RIGHT_DOCK};
    for (DWORD edge : edges) {
        for (HWND hwnd : DockedOn(edge)) {
            RECT rc;
            GetWindowRect(hwnd, &rc);
            int w = rc.right - rc.left;
            int h = rc.bottom - rc.top;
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

HWND CUIFrameMgr::CreateCUIFrameWindow(HWND parent, const char* name, int x, int y, int w, int h)
{
    HWND hwnd = CreateWindowExA(0, CUIFRAMEWINDOWCLASS, name ? name : "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                                w, h, parent, nullptr, CoreModule(), nullptr);
    if (hwnd)
        m_frames.push_back(hwnd);
    return hwnd;
}

ICUIFrame* CUIFrameMgr::GetICUIFrame(const char* name)
{
    if (!name)
        return nullptr;
    for (HWND hwnd : LiveFrames()) {
        char text[128] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        if (lstrcmpiA(text, name) == 0)
            return ::GetICUIFrame(hwnd);
    }
    return nullptr;
}

BOOL CUIFrameMgr::DockCUIWindow(HWND hFrame, DWORD edge, RECT*, BOOL)
{
    ICUIFrame* frame = ::GetICUIFrame(hFrame);
    if (!frame || EdgeIndex(edge) < 0 || !(frame->GetPosType() & edge))
        return FALSE;
    frame->SetCurPosition(edge);
    RecalcLayout(FALSE);
    return TRUE;
}

BOOL CUIFrameMgr::FloatCUIWindow(HWND hFrame, RECT* rect, BOOL)
{
    ICUIFrame* frame = ::GetICUIFrame(hFrame);
    if (!frame || !(frame->GetPosType() & CUI_FLOATING))
        return FALSE;
    frame->SetCurPosition(CUI_FLOATING);
    if (rect)
        SetWindowPos(hFrame, nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout(FALSE);
    return TRUE;
}

void CUIFrameMgr::HideFloaters(BOOL hide)
{
    m_floatersHidden = hide ? TRUE : FALSE;
    for (HWND hwnd : LiveFrames()) {
        ICUIFrame* frame = ::GetICUIFrame(hwnd);
        if (frame->IsFloating())
            ShowWindow(hwnd, hide || frame->IsHidden() ? SW_HIDE : SW_SHOWNA);
    }
}

BOOL CUIFrameMgr::AllFloatersAreHidden()
{
    for (HWND hwnd : LiveFrames()) {
        ICUIFrame* frame = ::GetICUIFrame(hwnd);
        if (frame->IsFloating() && (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE))
            return FALSE;
    }
    return TRUE;
}

} // namespace

namespace orvane_controls {

bool RegisterFrames()
{
    return RegisterControlClass(CUIFRAMEWINDOWCLASS, ControlWndProc<CUIFrame>, nullptr);
}

} // namespace orvane_controls

ICUIFrameMgr* GetCUIFrameMgr()
{
    RegisterFrames();
    return &Manager();
}

ICUIFrame* GetICUIFrame(HWND hFrame)
{
    if (!IsWindowOfClass(hFrame, CUIFRAMEWINDOWCLASS))
        return nullptr;
    return ObjectOf<CUIFrame>(hFrame);
}

void ReleaseICUIFrame(ICUIFrame*) {}
