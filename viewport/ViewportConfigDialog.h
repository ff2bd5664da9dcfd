// The Viewport Configuration dialog (dialog 151): a tabbed frame with the
// rendering method page (dialog 493), which edits the display settings of
// the active viewport and applies them to it, to all viewports or to the
// others, and the layout page (dialog 149), which picks the panel's layout
// and the view each slot shows (ViewportLayoutPage.cpp).  Pages hear the
// tabbed dialog's hidden, shown and apply messages.
#pragma once

#include <windows.h>

class ViewPanel;

constexpr int kViewportConfigFrame = 151;
constexpr int kRenderMethodPage = 493;
constexpr int kLayoutPage = 149;

// The panel the dialog works on: the one set here, else the program's.
void SetViewportConfigPanel(ViewPanel* panel);
ViewPanel* GetViewportConfigPanel();

// Runs the dialog modally; nonzero when it was confirmed.
int RunViewportConfigDialog(HWND owner, HINSTANCE instance);
// The page the next opening starts on (-1: the page last confirmed).
void SetViewportConfigStartPage(int page);

INT_PTR CALLBACK ViewportConfigFrameDlgProc(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ViewportConfigPage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ViewportLayoutPageDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

// The "CamSelect" window class of the slot view choosers.
void RegisterCamSelectClass(HINSTANCE instance);
LRESULT CALLBACK CamSelectWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// What a slot of the layout being configured is to show: a view type (0-9,
// 12, 13 the 3D views; 10 nothing chosen; 11 track view; 14, 15 hosted
// windows; 16 and up a plug-in view window class) and its sub-type (grid
// plane, camera or light number; -1 for none).
struct SlotViewChoice {
    int type;
    int subType;
};
SlotViewChoice* GetSlotViewChoices(); // four entries
// The choice of slot's entry put into the panel's slot (of its current
// layout).
void ApplySlotView(ViewPanel& panel, int slot, int layout, int flag);

// The panel's chooser over a hosted window (its private messages 36545,
// 36547 and 36548): opens the chooser for the slot whose hosted window is
// `hosted`, at the click point in that window; false when no slot of the
// layout hosts it.
bool OpenHostedSlotChooser(ViewPanel& panel, HWND hosted, int x, int y, UINT message);
// Message 5376: the chooser's choice applied to its slot; 5377: the chooser
// closed.
void ApplyHostedSlotChoice(ViewPanel& panel);
void CloseHostedSlotChooser();
