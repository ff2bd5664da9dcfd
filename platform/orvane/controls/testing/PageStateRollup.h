// A rollup window without windows: a row of pages that are open or closed
// and a scroll position, for tests of code that only reads and sets those.
// Every other operation does nothing and answers 0.
#pragma once

#include <orvane/controls/Rollup.h>

#include <vector>

// Models a rollup as two public pieces of state, `open` with one BOOL per page and `scroll`, which
// a test may set or read directly. A page's index is its position in `open`, so appending and
// deleting pages change the count and the later indices. The panel queries and setters check the
// index against that vector first. No page has a window, so the calls that hand out or take
// windows have nothing to work on.
class PageStateRollup final : public IRollupWindow {
  public:
    explicit PageStateRollup(int pages = 0) : open(pages, TRUE) {}

    std::vector<BOOL> open;
    int scroll = 0;

    HWND GetHwnd() override { return nullptr; }
    void Enable(BOOL) override {}
    void Disable() override {}
    BOOL IsEnabled() override { return TRUE; }
    void SetEnabledFlag(BOOL) override {}
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }
    void Show(int) override {}
    void Show() override {}
    void Hide(int) override {}
    void Hide() override {}
    HWND GetPanelDlg(int) override { return nullptr; }
    // The answer is -1 and not 0, because 0 would name the first page.
    int GetPanelIndex(HWND) override { return -1; }
    void SetPanelTitle(int, const char*) override {}
    int AppendRollup(HINSTANCE, const DLGTEMPLATE*, DLGPROC, const char*, LPARAM, DWORD, int) override
    {
        return Append();
    }
    int AppendRollup(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int) override { return Append(); }
    // The page keeps its open state, and the index goes back unchecked, even when no such page
    // exists.
    int ReplaceRollup(int index, HINSTANCE, const DLGTEMPLATE*, DLGPROC, const char*, LPARAM, DWORD, int) override
    {
        return index;
    }
    int ReplaceRollup(int index, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int) override
    {
        return index;
    }
    // Erases at the same index `count` times, since later pages move down after each erase. With
    // four pages, DeleteRollup(1, 2) removes pages 1 and 2, and the old page 3 becomes page 1. The
    // range is tested again on each pass, so a count past the end stops at the last page.
    void DeleteRollup(int index, int count) override
    {
        for (int i = 0; i < count && index >= 0 && index < GetNumPanels(); ++i)
            open.erase(open.begin() + index);
    }
    void SetPageDlgHeight(int, int) override {}
    void SaveState(RollupState*) override {}
    void RestoreState(RollupState*) override {}
    void DlgMouseMessage(HWND, UINT, WPARAM, LPARAM) override {}
    int GetNumPanels() override { return static_cast<int>(open.size()); }
    BOOL IsPanelOpen(int index) override { return Valid(index) ? open[index] : FALSE; }
    void SetPanelOpen(int index, BOOL isOpen, BOOL) override
    {
        // An index outside the row is ignored, and any nonzero value is stored as TRUE, so tests
        // can compare with TRUE.
        if (Valid(index))
            open[index] = isOpen ? TRUE : FALSE;
    }
    int GetScrollPos() override { return scroll; }
    // Stored as given, without clamping, so a test reads back exactly what the code under test
    // asked for.
    void SetScrollPos(int pos) override { scroll = pos; }
    BOOL MoveRollupPanelFrom(IRollupWindow*, HWND, BOOL) override { return FALSE; }
    int GetPanelHeight(int) override { return 0; }
    int GetScrollHeight() override { return 0; }
    void UpdateLayout() override {}
    IRollupPanel* GetPanel(HWND) override { return nullptr; }
    void RegisterRollupCallback(IRollupCallback*) override {}
    void UnRegisterRollupCallback(IRollupCallback*) override {}
    void RegisterRCMenuItem(IRollupRCMenuItem*) override {}
    void UnRegisterRCMenuItem(IRollupRCMenuItem*) override {}
    void ResetCategories(bool) override {}
    // Gives -1 for an empty rollup.
    int GetLastPanel() override { return GetNumPanels() - 1; }
    void SetPanelCategory(int, int) override {}
    void SetOwnerCallback(IRollupCallback*) override {}
    void SetMenuCallback(IRollupRCMenuItem*) override {}

  private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(open.size()); }
    // New pages start open, like those made by the constructor. The result is the new page's
    // index, so the first page added to an empty rollup gets 0.
    int Append()
    {
        open.push_back(TRUE);
        return GetNumPanels() - 1;
    }
};
