// UI frames: the docked and floating windows that hold toolbars and the
// command panel, and the one frame manager that lays them out around the
// edges the main window reserves.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// Docking edges and position flags (low four bits: the docked edge).
const DWORD CUI_TOP_DOCK = 1;
const DWORD CUI_BOTTOM_DOCK = 2;
const DWORD CUI_LEFT_DOCK = 4;
const DWORD CUI_RIGHT_DOCK = 8;
const DWORD CUI_FLOATING = 16;
const DWORD CUI_DOCK_MASK = 0xF;
#define CUIFRAMEWINDOWCLASS "CUIFrame"

// Asked by the manager for a frame's preferred size.
const UINT CUI_POSDATA_MSG = 0xB412;

// Handles the messages of a frame's contents (e.g. the command panel's
// size request).
class CUIFrameMsgHandler {
  public:
    virtual int ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        (void)msg;
        (void)wParam;
        (void)lParam;
        return FALSE;
    }

  protected:
    ~CUIFrameMsgHandler() = default;
};

class ICUIFrame {
  public:
    virtual HWND GetHwnd() = 0;
    virtual BOOL IsHidden() = 0;
    virtual void Hide(BOOL hide) = 0;
    virtual void ToggleHidden() = 0;
    virtual void SetPosType(DWORD allowed) = 0; // allowed positions, e.g. left | right | floating
    virtual DWORD GetPosType() = 0;
    virtual void SetCurPosition(DWORD position) = 0; // refused when not allowed
    virtual DWORD GetCurPosition() = 0;
    virtual BOOL IsFloating() = 0;
    virtual void SetPosRank(int rank) = 0;
    virtual int GetPosRank() = 0;
    virtual void SetSystemWindow(BOOL on) = 0;
    virtual BOOL GetSystemWindow() = 0;
    virtual void InstallMsgHandler(CUIFrameMsgHandler* handler) = 0;
    virtual CUIFrameMsgHandler* GetMsgHandler() = 0;
    virtual void GetName(char* name, int max) = 0;

  protected:
    ~ICUIFrame() = default;
};

class ICUIFrameMgr {
  public:
    virtual void SetAppHWnd(HWND hApp) = 0;
    virtual HWND GetAppHWnd() = 0;
    virtual const char* GetConfigFile() = 0;
    virtual void SetConfigFile(const char* path) = 0;
    virtual const char* GetCUIDirectory() = 0;
    // Reserved pixels along one edge (CUI_*_DOCK); other edges answer 0.
    virtual void SetReservedSize(DWORD edge, int size) = 0;
    virtual int GetReservedSize(DWORD edge) = 0;
    virtual void RecalcLayout(BOOL entireApp = FALSE) = 0;
    // Total size of the docked frames along an edge.
    virtual int GetPanelSize(DWORD edge, BOOL includeTabs = TRUE) = 0;
    virtual HWND CreateCUIFrameWindow(HWND parent, const char* name, int x, int y, int w, int h) = 0;
    virtual ICUIFrame* GetICUIFrame(const char* name) = 0;
    virtual BOOL DockCUIWindow(HWND hFrame, DWORD edge, RECT* rect = nullptr, BOOL init = FALSE) = 0;
    virtual BOOL FloatCUIWindow(HWND hFrame, RECT* rect = nullptr, BOOL init = FALSE) = 0;
    virtual void HideFloaters(BOOL hide) = 0;
    virtual BOOL AllFloatersAreHidden() = 0;
    virtual void ExpertMode(BOOL on) = 0;
    virtual BOOL GetExpertMode() = 0;
    virtual void EnableAllCUIWindows(BOOL enable) = 0;
    virtual int GetImageSize() = 0; // 16 or 24
    virtual void SetImageSize(int size) = 0;
    virtual int GetTextButtonWidth() = 0;
    virtual void SetTextButtonWidth(int w) = 0;
    virtual BOOL GetHorizTextButtons() = 0;
    virtual void HorizTextButtons(BOOL on) = 0;
    virtual BOOL GetFixedWidthTextButtons() = 0;
    virtual void FixedWidthTextButtons(BOOL on) = 0;
    virtual DWORD GetLockLayout() = 0;
    virtual void SetLockLayout(DWORD word) = 0;

  protected:
    ~ICUIFrameMgr() = default;
};

ORVANE_API ICUIFrameMgr* GetCUIFrameMgr();
ORVANE_API ICUIFrame* GetICUIFrame(HWND hFrame);
ORVANE_API void ReleaseICUIFrame(ICUIFrame* frame);
