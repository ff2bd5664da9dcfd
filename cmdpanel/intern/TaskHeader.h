// What the task headers share: the name field that follows the selection
// and renames it, the colour swatch of the selection and its frame (every
// task's swatch, the Modify task's too), and the pages their sub-panels add
// and delete.
#pragma once

#include <baskel/DebugPrint.h>
#include <baskel/Tab.h>

#include <windows.h>

#include <type_traits>
#include <utility>

class ICustEdit;
class INode;
class RollupContainer;

namespace TaskHeader {

// The selected nodes, in selection order.
Tab<INode*> SelectedNodes();
// The name of the one selected node or closed group, enabled, with the
// group marker for a whole group; else empty (none selected) or the
// "multiple selected" text (two or more), disabled.
void ShowSelectionName(ICustEdit* field);
// Renames the one selected node or closed group to the field's text
// (notification 30 first); not undoable.  Nothing for other selections or
// an empty field.
void RenameSelection(ICustEdit* field);
// The wire colour of the first selected node whose object takes one, at the
// first node's validity start when it has one.
bool FirstWireColor(const Tab<INode*>& nodes, COLORREF& colour);
// The one-pixel frame of every task header's colour swatch: left and top
// in UI colour 16 and right and bottom in UI colour 20 when the colour is
// known, the other way round when not.
void DrawSwatchFrame(HDC dc, const RECT& rect, bool known);
// A swatch filled with `colour` inside that frame.
void DrawSwatch(HDC dc, const RECT& rect, COLORREF colour, bool known);
// The swatch of the selection: the first wire colour, grey when no node
// takes one (then the frame says so), the active object colour without a
// selection.
void DrawSelectionSwatch(const DRAWITEMSTRUCT& item);
// The swatch's click: the selection's wire colour dialog over `header`,
// unless the selection refuses a colour change; then the swatch repaints.
void ClickSwatch(HWND header, int swatchId);
// The tooltip of a header control: the program's string of its id.
void AnswerTooltip(LPARAM notice);

// The ids of a header's name field and colour swatch.
struct HeaderIds {
    int nameEdit;
    int swatch;
};

// The header messages every task answers alike: the tooltips, the swatch's
// drawing and Enter in the name field (the focus goes back to the main
// window).  True when `message` was one of them, with the dialog's answer
// in `*result`.
bool AnswerHeaderMessage(const HeaderIds& ids, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

// The mouse messages a page passes on to its container (dragging, the
// right-click menu).
bool IsRollupMouseMessage(UINT message);
// Appends a sub-panel's page to the task's container in the task pages'
// category, puts it on the main loop's dialog list and gives it `owner` as
// its window data; null (with a debug line naming `task`) when the page
// could not be made.
HWND AddTaskPage(RollupContainer* rollups, int dialog, int titleId, DLGPROC proc, void* owner, const char* task);
// Lays a task window out at the place given: its header at the top, from
// `headerLeft`, and the rollup columns below it.
void LayOutTask(HWND window, HWND header, RollupContainer* rollups, int headerLeft, const RECT& place);
// Takes the page off the dialog list and out of the container, so that the
// list does not grow with every switch and a recycled handle never gets
// another dialog's keys.
void DeleteTaskPage(RollupContainer* rollups, HWND page);

// The window procedure of a task's header: the header keeps its `Task` as
// window data (none yet: nothing is answered) and the task's
// OnHeaderMessage answers.  A throw is logged under `Task::kLogName` and
// answered as not handled.
template <class Task> INT_PTR CALLBACK HeaderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    auto* task = reinterpret_cast<Task*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!task)
        return FALSE;
    try {
        return task->OnHeaderMessage(dialog, message, wParam, lParam);
    } catch (...) {
        DebugPrint("%s task: header message %u failed\n", Task::kLogName, message);
        return FALSE;
    }
}

// The window procedure of a page AddTaskPage made for a `SubPanel`: the
// mouse messages go to its task's container first, then the sub-panel's
// PageProc answers; a throw is logged and answered as above.
template <class SubPanel> INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    using Task = std::remove_pointer_t<decltype(std::declval<SubPanel&>().Task())>;
    if (message == WM_INITDIALOG)
        return TRUE;
    auto* owner = reinterpret_cast<SubPanel*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (!owner)
        return FALSE;
    if (IsRollupMouseMessage(message)) {
        if (auto* rollups = owner->Task()->Rollups())
            rollups->DlgMouseMessage(page, message, wParam, lParam);
    }
    try {
        return owner->PageProc(page, message, wParam, lParam);
    } catch (...) {
        DebugPrint("%s task: page message %u failed\n", Task::kLogName, message);
        return FALSE;
    }
}

} // namespace TaskHeader
