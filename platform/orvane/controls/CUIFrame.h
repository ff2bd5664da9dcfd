// UI frames: the docked and floating windows that hold toolbars and the
// command panel, and the one frame manager that lays them out around the
// edges the main window reserves.
#pragma once

#include <orvane/Export.h>

#include <windows.h>
#include <commctrl.h>

class ICustButton;
class ICustEdit;

// Docking edges and position flags (low four bits: the docked edge).
const DWORD CUI_TOP_DOCK = 1;
const DWORD CUI_BOTTOM_DOCK = 2;
const DWORD CUI_LEFT_DOCK = 4;
const DWORD CUI_RIGHT_DOCK = 8;
const DWORD CUI_FLOATING = 16;
const DWORD CUI_DOCK_MASK = 0xF;
#define CUIFRAMEWINDOWCLASS "CUIFrame"

// Names of the tabs of a tabbed frame and of frames are cut to this length.
const int kCUINameMax = 128;

// Asked by the manager for a frame's preferred size: a frame's handler
// answers with its CUIPosData, or 0 to keep the frame's present size.
const UINT CUI_POSDATA_MSG = 0xB412;

// Size kinds and orientations of the position-data request.
const int CUI_SIZE_PREFERRED = 0;
const int CUI_HORIZ = 0;
const int CUI_VERT = 1;

// The size a frame's contents want.  The manager gives a frame docked at
// the left or right the width it answers, and one docked at the top or
// bottom the height.
class CUIPosData {
  public:
    virtual ~CUIPosData() = default;
    virtual int GetWidth(int sizeType, int orient)
    {
        (void)sizeType;
        (void)orient;
        return kDefaultSize;
    }
    virtual int GetHeight(int sizeType, int orient)
    {
        (void)sizeType;
        (void)orient;
        return kDefaultSize;
    }

  private:
    static const int kDefaultSize = 50;
};

// Handles the messages of a frame's contents (e.g. the command panel's
// size request).  The frame hands it WM_COMMAND, WM_NOTIFY, WM_SIZE,
// WM_SIZING, WM_MOVE and CUI_POSDATA_MSG.  An answer of 0 leaves the
// message to the frame: commands and notifications go on to the main
// window, a size or move gets the frame's own handling.
class CUIFrameMsgHandler {
  public:
    virtual LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam)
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

    // Contents.  A plain frame holds one window (a toolbar or a panel)
    // sized to its client area; a tabbed frame holds one toolbar per named
    // tab and shows the current one under a row of tabs.
    virtual void SetContentHandle(HWND content) = 0;
    virtual HWND GetContentHandle() = 0; // the current tab's toolbar when tabbed
    virtual void SetTabbed(BOOL on) = 0;
    virtual BOOL IsTabbed() = 0;
    // Answers the new tab's index, -1 when the frame is not tabbed or the
    // window is not a toolbar.
    virtual int AddToolbarTab(HWND toolbar, CUIFrameMsgHandler* handler, const char* name, int pos = -1) = 0;
    virtual void DeleteToolbarTab(int index) = 0;
    virtual int GetToolbarCount() = 0;
    virtual HWND GetToolbarHWnd(int index) = 0;
    virtual void GetTabName(int index, char* name, int max) = 0; // empty for no such tab
    virtual void SetCurrentTab(int index) = 0;                   // ignored for no such tab
    virtual int GetCurrentTab() = 0;                             // -1 without tabs
    // A pair of integers kept for the frame's contents (the command panel
    // keeps its column layout here); saved with the layout.
    virtual void SetValuePair(int first, int second) = 0;
    virtual void GetValuePair(int& first, int& second) = 0;
    // A frame that may not be resized by the user / whose contents may not
    // be customised.
    virtual void SetFixedSize(BOOL on) = 0;
    virtual BOOL IsFixedSize() = 0;
    virtual void SetLocked(BOOL on) = 0;
    virtual BOOL IsLocked() = 0;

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
    // On: hides every shown frame; off: shows those again.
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

    // The program's frames around the main window.  Deleting drops every
    // frame marked as a system window (the toolbar frames a layout file
    // re-creates) and keeps the others, whose contents belong to their
    // owners; creating readies the manager for a new layout.
    virtual BOOL CreateSystemWindows(BOOL reset = FALSE) = 0;
    virtual void DeleteSystemWindows(BOOL all = TRUE) = 0;
    // Loads (again) the icon files the toolbars take their images from.
    virtual BOOL LoadBitmapImages() = 0;
    // Rebuilds icon images after a colour change and repaints the frames.
    virtual void ResetIconImages() = 0;
    // The UI-layout file (GetConfigFile): ReadConfig re-creates the frames
    // and toolbars it holds and answers FALSE (leaving the frames alone)
    // when the file is missing or holds no usable layout; WriteConfig keeps
    // every section of the file it does not own and never damages the file
    // it replaces.
    virtual BOOL ReadConfig() = 0;
    virtual BOOL WriteConfig() = 0;
    // The handler and image lists given to frames and toolbars that a
    // layout file creates.
    virtual void SetDefaultData(CUIFrameMsgHandler* handler, HIMAGELIST images16, HIMAGELIST images24) = 0;
    virtual CUIFrameMsgHandler* GetDefaultHandler() = 0;
    virtual HIMAGELIST GetDefaultImageList(int size) = 0;
    // Macro buttons take their checked and enabled states from their
    // actions again.
    virtual void SetMacroButtonStates(BOOL force) = 0;
    // The right-click menu of the main window: one entry per frame that
    // shows or hides it.  `point` is in `hwnd`'s client coordinates;
    // answers whether a menu was offered.
    virtual BOOL ProcessCUIMenu(HWND hwnd, POINT point) = 0;
    virtual int GetCount() = 0;
    virtual ICUIFrame* GetFrame(int index) = 0;
    // Whether the window is a frame that floats.
    virtual BOOL IsFloating(HWND hwnd) = 0;
    // A control of that id in any frame's toolbars; null when none.
    virtual ICustButton* GetICustButton(int id) = 0;
    virtual ICustEdit* GetICustEdit(int id) = 0;
    virtual HWND GetItemHwnd(int id) = 0;

  protected:
    ~ICUIFrameMgr() = default;
};

ORVANE_API ICUIFrameMgr* GetCUIFrameMgr();
ORVANE_API ICUIFrame* GetICUIFrame(HWND hFrame);
ORVANE_API void ReleaseICUIFrame(ICUIFrame* frame);
