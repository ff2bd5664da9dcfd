// The render dialog's window: a modeless dialog whose rollup holds the
// renderer assignment page and the common parameters page, with the mode
// buttons, the view to render and Render, Close and Cancel below.  While
// it is open it keeps backups of the three settings and renderers, which
// Cancel puts back.  Its state beyond the window lives in RenderDialog.
// The render services' OpenRenderDialog, CloseRenderDialog,
// RefreshRenderDialog and UpdateRenderDialogTimeRange reach these.
#pragma once

#include <windows.h>

class RenderSettings;

// Opens the dialog over `owner` (raises it when it is open).  Without a
// view to render it says so (10181) and opens nothing; without a renderer
// for the current mode it opens nothing.  `viewportRender` opens the
// viewport render dialog instead, after closing an open render dialog: the
// renderers and the render options of the current mode, kept by OK or
// Close and put back by Cancel, whatever view there is.
void OpenRenderDialogWindow(HWND owner, bool viewportRender = false);
// Commits and closes the dialog, keeping what it changed.
void CloseRenderDialogWindow();
HWND GetRenderDialogWindow();
// Refills the view list (the layout or the time configuration changed).
void RefreshRenderDialogWindow();
// The common page's values into the current settings; 0 when the frame
// list does not parse (after saying so), 1 otherwise or when closed.
int CommitRenderDialog();
// The active segment text of the common page (the animation range changed).
void UpdateRenderDialogWindowTimeRange();
// The dialog's mode buttons: makes `mode` current with the window showing
// it (RenderDialogSetMode's window half).
void RenderDialogWindowSetMode(int mode);
// Copies the production settings into the draft ones or back, as the
// current mode asks, after the user agrees.
void CopyRenderSettingsBetweenModes();
