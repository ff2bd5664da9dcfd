// The rollup window: a scrolling column of pages, each a modeless dialog
// under a title bar that opens and closes it.  Plug-ins call IRollupWindow
// by position, so its operations are declared in their fixed order after
// the core's three base slots; never insert or reorder.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>
#include <orvane/controls/ControlIds.h>

#include <windows.h>

class IRollupWindow;

// Append / replace flags.
const DWORD APPENDROLL_CLOSED = 0x1;
// Category of a page appended without one; pages keep ascending categories.
const int ROLLUP_CAT_STANDARD = 4000;
// Answered for a page that does not exist.
const int ROLLUP_NO_PAGE = -1;

// A page as the callbacks see it.
class IRollupPanel {
  public:
    virtual HWND GetHWnd() = 0;     // the page dialog
    virtual HWND GetTitleWnd() = 0; // its title bar
    virtual int GetCategory() = 0;
    virtual void SetCategory(int category) = 0;

  protected:
    ~IRollupPanel() = default;
};

// Told about drops of one page onto another and asked for the class the
// pages belong to; open all / close all come from the title menu.
class IRollupCallback {
  public:
    // Answers TRUE when it handled the drop itself.
    virtual BOOL HandleDrop(IRollupPanel* src, IRollupPanel* target, bool before) = 0;
    virtual BOOL GetEditObjClassID(DWORD& superClassId, Class_ID& classId) = 0;
    virtual void HandleOpenAll() = 0;
    virtual void HandleCloseAll() = 0;

  protected:
    ~IRollupCallback() = default;
};

// An entry of a page title's right-click menu.
class IRollupRCMenuItem {
  public:
    virtual const char* RRCMMenuText() = 0;
    virtual void RRCMExecute() = 0;
    virtual bool RRCMShowChecked() = 0;
    virtual bool RRCMHasSeparator() = 0;
    virtual bool RRCMIsEnabled() { return true; }

  protected:
    ~IRollupRCMenuItem() = default;
};

// Open state of every page, for save / restore around a rebuild.
const int kRollupStatePages = 64;
struct RollupState {
    int count = 0;
    int scroll = 0;
    BYTE open[kRollupStatePages] = {};
};

class IRollupWindow : public ThreeSlotBase {
  public:
    virtual HWND GetHwnd() = 0;                                                                       // 3
    virtual void Enable(BOOL onOff = TRUE) = 0;                                                       // 4
    virtual void Disable() = 0;                                                                       // 5
    virtual BOOL IsEnabled() = 0;                                                                     // 6
    virtual void SetEnabledFlag(BOOL onOff) = 0;                                                      // 7
    virtual INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) = 0; // 8
    virtual void Show(int index) = 0;                                                                 // 9
    virtual void Show() = 0;                                                                          // 10
    virtual void Hide(int index) = 0;                                                                 // 11
    virtual void Hide() = 0;                                                                          // 12
    virtual HWND GetPanelDlg(int index) = 0;                                                          // 13
    virtual int GetPanelIndex(HWND hDlg) = 0;                                                         // 14
    virtual void SetPanelTitle(int index, const char* title) = 0;                                     // 15
    virtual int AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                             LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) = 0; // 16
    virtual int AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                             LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) = 0; // 17
    virtual int ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                              const char* title, LPARAM param = 0, DWORD flags = 0,
                              int category = ROLLUP_CAT_STANDARD) = 0; // 18
    virtual int ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                              LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) = 0; // 19
    virtual void DeleteRollup(int index, int count) = 0;                                                  // 20
    virtual void SetPageDlgHeight(int index, int height) = 0;                                             // 21
    virtual void SaveState(RollupState* state) = 0;                                                       // 22
    virtual void RestoreState(RollupState* state) = 0;                                                    // 23
    virtual void DlgMouseMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) = 0;                  // 24
    virtual int GetNumPanels() = 0;                                                                       // 25
    virtual BOOL IsPanelOpen(int index) = 0;                                                              // 26
    virtual void SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags = TRUE) = 0;                       // 27
    virtual int GetScrollPos() = 0;                                                                       // 28
    virtual void SetScrollPos(int pos) = 0;                                                               // 29
    virtual BOOL MoveRollupPanelFrom(IRollupWindow* from, HWND hPanel, BOOL top) = 0;                     // 30
    virtual int GetPanelHeight(int index) = 0;                                                            // 31
    virtual int GetScrollHeight() = 0;                                                                    // 32
    virtual void UpdateLayout() = 0;                                                                      // 33
    virtual IRollupPanel* GetPanel(HWND hDlg) = 0;                                                        // 34
    virtual void RegisterRollupCallback(IRollupCallback* callback) = 0;                                   // 35
    virtual void UnRegisterRollupCallback(IRollupCallback* callback) = 0;                                 // 36
    virtual void RegisterRCMenuItem(IRollupRCMenuItem* item) = 0;                                         // 37
    virtual void UnRegisterRCMenuItem(IRollupRCMenuItem* item) = 0;                                       // 38
    virtual void ResetCategories(bool update = true) = 0;                                                 // 39
    virtual int GetLastPanel() = 0;                                                                       // 40
    virtual void SetPanelCategory(int index, int category) = 0;                                           // 41
    virtual void SetOwnerCallback(IRollupCallback* callback) = 0;                                         // 42
    virtual void SetMenuCallback(IRollupRCMenuItem* item) = 0;                                            // 43

  protected:
    ~IRollupWindow() = default;
};

// The rollup control of a "RollupWindow" window; null for other windows.
ORVANE_API IRollupWindow* GetIRollup(HWND hCtrl);
ORVANE_API void ReleaseIRollup(IRollupWindow* rollup);

// ---- the rollup-order store: a core interface ----
// Remembers, per edited class and page title, the category a user dragged
// a page into, so pages come back in the user's order.
#define ROLLUP_ORDER_INTERFACE Interface_ID(0x281a65e8, 0x12db025d)

class FPInterface;

class IRollupOrderStore {
  public:
    // The category to use for a page; `defaultCategory` when none is kept.
    virtual int GetCategory(DWORD superClassId, Class_ID classId, const char* title, int defaultCategory) = 0;
    virtual void Remember(DWORD superClassId, Class_ID classId, const char* title, int category) = 0;
    // Forgets every page of the class.
    virtual void Forget(DWORD superClassId, Class_ID classId) = 0;
    // Writes the store to its file; FALSE when it has none or writing failed.
    virtual BOOL Save() = 0;
    virtual void Reset() = 0;

  protected:
    ~IRollupOrderStore() = default;
};

// The store registered under ROLLUP_ORDER_INTERFACE; never null.
ORVANE_API IRollupOrderStore* GetRollupOrderStore();
// Where the store is kept; reads it at once (a missing file is empty).
ORVANE_API BOOL SetRollupOrderFile(const char* path);
ORVANE_API void ResetRollupOrder();
