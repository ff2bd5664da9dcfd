// Pre-translation of the one message loop, the stacks of modeless dialogs
// and of accelerator tables, the nested message pump and small focus and
// menu helpers.  Main thread only; nothing here is locked.
#pragma once

#include <windows.h>

class Animatable;

// Answers nonzero when a step consumed the message, else the result of
// DispatchMessage.
LRESULT PreTranslateAppMessage(MSG* message);
// 1 when a keyboard shortcut consumed the message, else 0.
int TranslateAppAccelerators(MSG* message);
// Serves the queue until it is empty (1); a quit request is posted again
// and answers 0 at once, so that the main loop still ends.
int PumpPendingMessages();

// Modeless dialogs, newest first.  Entries whose window no longer exists
// are dropped before a message is offered, so that a recycled handle never
// receives another dialog's keys.
int RegisterModelessDialog(HWND dialog);
// Removes the newest occurrence; 0 when the window is not on the stack.
int UnregisterModelessDialog(HWND dialog);
int ModelessDialogCount();
// Enables or disables every registered modeless dialog (a modal dialog
// of the main window is open while they are disabled).
void EnableModelessDialogs(BOOL enable);

void RegisterAccelTable(HWND window, HACCEL table);
// Removes the newest equal pair; 0 when there is none.
int UnregisterAccelTable(HWND window, HACCEL table);

// 0 when the top-level item at `position` or the item `command` in its
// sub-menu is greyed, disabled or missing, else 1 (also without a menu, or
// when the top-level item has no sub-menu).
int IsMenuItemEnabled(int position, int command);
int IsMenuItemEnabledIn(HMENU menu, int position, int command);

void FocusActiveViewport();
void FocusActiveViewportIfEnabled();
// Raised by the main window once its start-up work is done.
void SetStartupComplete(BOOL complete);

BOOL IsLoadingStartupScene();
void SetLoadingStartupScene(BOOL loading);
int IsSelectByNameEnabled();

// The view type a view command selects.
int ViewCommandToViewType(int command);

// Filter of the track-pick command: accepts animatables of superclass
// 0x9003 only.
BOOL TrackPickSuperclassFilter(Animatable* anim);
