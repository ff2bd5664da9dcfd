// The frame window object, shared by the frame manager and the layout file
// reader and writer.
#pragma once

#include <orvane/controls/CUIFrame.h>

#include <string>
#include <vector>

namespace orvane_controls {

// Height of the row of tabs of a tabbed frame.
const int kCUITabRowHeight = 20;

struct FrameTab {
    HWND toolbar = nullptr;
    CUIFrameMsgHandler* handler = nullptr;
    std::string name;
};

class CUIFrame final : public ICUIFrame {
  public:
    explicit CUIFrame(HWND hwnd) : m_hwnd(hwnd) {}

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHwnd() override { return m_hwnd; }
    BOOL IsHidden() override { return m_hidden; }
    void Hide(BOOL hide) override;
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
    void GetName(char* name, int max) override;

    void SetContentHandle(HWND content) override;
    HWND GetContentHandle() override;
    void SetTabbed(BOOL on) override;
    BOOL IsTabbed() override { return m_tabbed; }
    int AddToolbarTab(HWND toolbar, CUIFrameMsgHandler* handler, const char* name, int pos) override;
    void DeleteToolbarTab(int index) override;
    int GetToolbarCount() override { return static_cast<int>(m_tabs.size()); }
    HWND GetToolbarHWnd(int index) override { return ValidTab(index) ? m_tabs[index].toolbar : nullptr; }
    void GetTabName(int index, char* name, int max) override;
    void SetCurrentTab(int index) override;
    int GetCurrentTab() override { return m_tabs.empty() ? -1 : m_currentTab; }
    void SetValuePair(int first, int second) override
    {
        m_value[0] = first;
        m_value[1] = second;
    }
    void GetValuePair(int& first, int& second) override
    {
        first = m_value[0];
        second = m_value[1];
    }
    void SetFixedSize(BOOL on) override { m_fixedSize = on ? TRUE : FALSE; }
    BOOL IsFixedSize() override { return m_fixedSize; }
    void SetLocked(BOOL on) override { m_locked = on ? TRUE : FALSE; }
    BOOL IsLocked() override { return m_locked; }

    // Every toolbar of the frame: the tabs' or the plain content when it is
    // a toolbar.
    std::vector<HWND> Toolbars();
    // A tab's rectangle in the tab row; empty for no such tab.
    RECT TabRect(int index);

  private:
    bool ValidTab(int index) const { return index >= 0 && index < static_cast<int>(m_tabs.size()); }
    void LayoutContent();
    void OnPaint();
    void OnTabClick(LPARAM lParam);
    LRESULT ForwardToHandler(UINT msg, WPARAM wParam, LPARAM lParam);
    // The frame's handler alone; 0 when there is none.
    LRESULT AskHandler(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd;
    BOOL m_hidden = FALSE;
    DWORD m_allowed = CUI_TOP_DOCK | CUI_BOTTOM_DOCK | CUI_LEFT_DOCK | CUI_RIGHT_DOCK | CUI_FLOATING;
    DWORD m_position = CUI_FLOATING;
    int m_rank = 0;
    BOOL m_system = FALSE;
    CUIFrameMsgHandler* m_handler = nullptr;
    HWND m_content = nullptr;
    BOOL m_tabbed = FALSE;
    std::vector<FrameTab> m_tabs;
    int m_currentTab = 0;
    int m_value[2] = {0, 0};
    BOOL m_fixedSize = FALSE;
    BOOL m_locked = FALSE;
};

// The frame object of a frame window; null for other windows.
CUIFrame* FrameOf(HWND hwnd);
// The window commands go to when a frame's handler leaves them.
HWND FrameCommandTarget();

} // namespace orvane_controls
