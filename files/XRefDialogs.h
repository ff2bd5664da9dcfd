// What the xref code keeps in step in the xref dialogs.  Each call does
// nothing while its dialog is closed.
#pragma once

namespace xref {

// The xref objects dialog's file list (and with it the object list).
void RefillXRefFileList(bool keepSelection);
// Selects the file entry of `path` and refills the object list.
void SelectXRefFileEntry(const char* path);
// The per-object controls of the xref objects dialog.
void RefreshXRefObjectControls();
bool IsXRefObjectsDialogOpen();
// The xref scenes dialog's list.
void RefillXRefScenesList();

} // namespace xref
