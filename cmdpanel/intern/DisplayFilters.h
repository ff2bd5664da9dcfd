// Hiding whole kinds of object: the scene's hide-by-category bits (one
// undoable step each change) and the display filters (switched on and off
// without undo), and the Add and Remove Display Filter dialogs.
#pragma once

#include <orvane/Hold.h>

#include <windows.h>

class ClassDisplayFilter;
class CStr;

namespace DisplayFilters {

constexpr int kAddFilterDialog = 447;
constexpr int kRemoveFilterDialog = 448;
constexpr int kAddFilterList = 2106;
constexpr int kRemoveFilterList = 2107;

// Sets the category bits: `refresh` refreshes the Display task's controls,
// `ownHold` runs the change as a step of its own, `deselect` deselects
// the nodes that become hidden.
void SetHideByCategory(int flags, BOOL refresh, BOOL ownHold, BOOL deselect);
// Switches one registered filter by its index (outside the table: none).
void SetHideCategoryAndFilter(int flags, BOOL refresh, int index, BOOL on);
// Switches every registered filter by whether its item of `list` is selected.
void SetHideCategoryAndFilterList(int flags, BOOL refresh, HWND list);
// Refills `list` with the registered filters' names and their on states.
void FillDisplayFilterList(HWND list);

// Undo of one change of the category bits.
class HideCategoryRestore : public RestoreObj {
  public:
    HideCategoryRestore(int oldFlags, int newFlags) : m_old(oldFlags), m_new(newFlags) {}
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

  private:
    int m_old;
    int m_new;
};

// The two dialogs; the parameter is the Display task's filter list box.
INT_PTR CALLBACK AddDisplayFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RemoveDisplayFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace DisplayFilters
