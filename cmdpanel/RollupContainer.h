// The rollup area of a command panel task: one "RollupWindow" control per
// column, side by side, offered to the task and to plug-ins as one rollup
// window.  Pages are numbered across the columns; the container moves pages
// between columns so that each column holds what fits, and keeps the order
// a user drags pages into per edited class in the rollup order store.
#pragma once

#include <orvane/controls/Rollup.h>

#include <windows.h>

#include <vector>

class PanelTaskInterface;

class RollupContainer : public IRollupWindow, public IRollupCallback {
  public:
    RollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance);
    virtual ~RollupContainer();
    RollupContainer(const RollupContainer&) = delete;
    RollupContainer& operator=(const RollupContainer&) = delete;

    // ---- what the tasks call ----
    // column -1: every column by the column geometry, mirrored while the
    // panel is docked at the left.  Answers 1.
    int MoveColumns(int x, int y, int width, int height, int column, BOOL repaint);
    void OffsetColumns(float dy, int column, BOOL repaint);
    void GrowColumns(float dh, int column, BOOL repaint);
    void InvalidateColumns(const RECT* rect, int column, BOOL erase);
    void SetColumnCount(int count);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    void Layout(bool resort);
    void SetLayoutSuspended(bool suspended) { m_layoutSuspended = suspended; }
    HWND GetColumnWindow(int column) const;
    IRollupWindow* GetColumn(int column) const;
    // The first global page index of a column, and the column and local
    // index of a global page index (false past the last page).
    int FirstPageIndex(int column);
    bool FindPage(int index, int& column, int& local);
    void RegisterRollupMenuItem(IRollupRCMenuItem* item);
    // Forgets the page order kept for the class the owner shows and has the
    // owner rebuild its pages.
    void ResetRollupOrder();
    // Renumbers the pages' categories so that `src` stands before or after
    // `target`, then re-sorts; answers 1 (handled) whether or not it moved.
    BOOL HandleRollupDrop(IRollupPanel* src, IRollupPanel* target, bool before);

    // ---- IRollupWindow ----
    HWND GetHwnd() override;
    void Enable(BOOL onOff = TRUE) override;
    void Disable() override;
    BOOL IsEnabled() override;
    void SetEnabledFlag(BOOL onOff) override;
    INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) override;
    void Show(int index) override;
    void Show() override;
    void Hide(int index) override;
    void Hide() override;
    HWND GetPanelDlg(int index) override;
    int GetPanelIndex(HWND hDlg) override;
    void SetPanelTitle(int index, const char* title) override;
    int AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title, LPARAM param = 0,
                     DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) override;
    int AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param = 0,
                     DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) override;
    int ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                      LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) override;
    int ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                      LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollup(int index, int count) override;
    void SetPageDlgHeight(int index, int height) override;
    void SaveState(RollupState* state) override;
    void RestoreState(RollupState* state) override;
    void DlgMouseMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    int GetNumPanels() override;
    BOOL IsPanelOpen(int index) override;
    void SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags = TRUE) override;
    int GetScrollPos() override;
    void SetScrollPos(int pos) override;
    BOOL MoveRollupPanelFrom(IRollupWindow* from, HWND hPanel, BOOL top) override;
    int GetPanelHeight(int index) override;
    int GetScrollHeight() override;
    void UpdateLayout() override;
    IRollupPanel* GetPanel(HWND hDlg) override;
    void RegisterRollupCallback(IRollupCallback* callback) override;
    void UnRegisterRollupCallback(IRollupCallback* callback) override;
    void RegisterRCMenuItem(IRollupRCMenuItem* item) override;
    void UnRegisterRCMenuItem(IRollupRCMenuItem* item) override;
    void ResetCategories(bool update = true) override;
    int GetLastPanel() override;
    void SetPanelCategory(int index, int category) override;
    void SetOwnerCallback(IRollupCallback* callback) override;
    void SetMenuCallback(IRollupRCMenuItem* item) override;

    // ---- IRollupCallback: what the column controls ask ----
    BOOL HandleDrop(IRollupPanel* src, IRollupPanel* target, bool before) override;
    BOOL GetEditObjClassID(DWORD& superClassId, Class_ID& classId) override;
    void HandleOpenAll() override;
    void HandleCloseAll() override;

  private:
    void CreateColumn();
    void RemoveColumn(int column);
    // Moves a page (by its dialog window) to the top or the end of a column.
    void MovePage(IRollupWindow* from, HWND dlg, int toColumn, bool top);
    void PullBackPages(int threshold);
    void PushOnPages(int threshold);
    void ResortPages();
    void StoreRollupOrder();
    // The panel of a global page index; null past the last page.
    IRollupPanel* PanelAt(int index);
    int CategoryForNewPage(const char* title, int category);
    // Lays out after a page was added or replaced in `column` at `local`;
    // answers the page's global index.
    int PlaceNewPage(IRollupWindow* column, int local);
    void SetEveryPageOpen(bool open);
    int ColumnHolding(HWND hDlg);

    PanelTaskInterface* m_owner;
    HWND m_parent;
    HINSTANCE m_instance;
    std::vector<IRollupWindow*> m_columns;
    std::vector<HWND> m_columnWindows;
    std::vector<IRollupRCMenuItem*> m_menuItems;
    IRollupRCMenuItem* m_resetItem = nullptr;
    bool m_layoutSuspended = false;
};

RollupContainer* NewRollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance);
