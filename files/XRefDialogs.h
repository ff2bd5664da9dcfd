// The xref dialogs: the modeless XRef Objects and XRef Scenes dialogs
// (dialogs 222 and 221 of resource module 3), and the calls through which
// the xref code keeps them in step.  Each of those calls does nothing while
// its dialog is closed.  Also the xref object's rollup page (dialog 1053).
#pragma once

#include <windows.h>

class Interface;

namespace xref {

class XRefObject;

// ---- the xref objects dialog ----
// Opens it unless it is open; its window.
HWND ShowXRefObjectsDialog();
HWND GetXRefObjectsDialog();
bool IsXRefObjectsDialogOpen();
// The file list (and with it the object list).
void RefillXRefFileList(bool keepSelection);
// Selects the file entry of `path` and refills the object list.
void SelectXRefFileEntry(const char* path);
// The per-object controls.
void RefreshXRefObjectControls();
// The dialog's "as proxy" box; off while the dialog is closed.
BOOL GetXRefObjectsAsProxy();

// ---- the xref scenes dialog ----
HWND ShowXRefScenesDialog();
HWND GetXRefScenesDialog();
// The list, at once.
void RefillXRefScenesList();
// The controls of the selected entries.
void RefreshXRefScenesDialog();
// The list, at the next paint (not while refreshing is suspended).
void InvalidateXRefSceneDialog();
void SuspendXRefSceneDialogRefresh(BOOL on);
// After an add: the open dialog (or, with `showDialog`, a new one) shows
// the entry selected.
void ShowAddedXRefScene(bool showDialog, int index);

// ---- both ----
// The convert buttons follow whether the scene selection is empty.
void UpdateXRefDialogButtons();
void EnableXRefSceneDialogs(BOOL enable);
void DestroyXRefSceneDialogs();

// ---- the rollup page ----
void BeginEditXRefObject(XRefObject* object, Interface* ip);
void EndEditXRefObject(XRefObject* object);
// The open page's window, null while none is open.
HWND GetXRefObjectPage();
// Refills the open page when it shows `object`.
void RefreshXRefObjectPage(XRefObject* object);

} // namespace xref
