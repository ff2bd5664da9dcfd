// The File menu's Save, Save As and Save Selected, and the scene save
// dialog they share.  The writing itself is SaveSceneThroughSaver.
#pragma once

#include <baskel/CStr.h>

#include <windows.h>
#include <commdlg.h>

namespace SceneFiles {

// Stands in for the scene save dialog (a plug-in's own file chooser, or a
// test): its first operation gets the proposed name and answers 1 with the
// chosen full path in it, 0 when cancelled.
class SaveDialogReplacement {
  public:
    virtual int ChooseSaveFile(CStr& name) = 0;

  protected:
    ~SaveDialogReplacement() = default;
};
void SetSaveDialogReplacement(SaveDialogReplacement* replacement);
SaveDialogReplacement* GetSaveDialogReplacement();

// Set when the scene came from a file of an older format: Save asks before
// overwriting it.
void SetObsoleteFileMark(bool on);
bool GetObsoleteFileMark();

// 1 when the file was written, 0 when nothing was saved (declined,
// cancelled or failed).
int SaveSceneCommand();
int SaveSceneAsCommand();
// Save As for the selected nodes only; the scene's modified state and the
// thumbnail preference stay as they were.
int SaveSelectedAsCommand();
// 1 to go on overwriting a file of an older format, 0 to stop.
int ConfirmOverwriteObsolete();
// 1 with the chosen full path in `name`, 0 when cancelled.
int DoSaveFileDialog(CStr& name);

// ---- helpers of the file dialogs ----
// Cuts the text at its last ".".
void StripExtension(CStr& text);
// The extension of the filter entry chosen in the dialog, from its ".";
// "*.*" or ".*" give the default scene extension.
CStr DialogFilterExtension(const OPENFILENAMEA& dialog);
// Appends the chosen filter's extension to a name that has none.
void AddDefaultExtension(OPENFILENAMEA& dialog);
// The "+" button: the typed name with the number at its end advanced
// ("house07" becomes "house08", "house" "house01"); a scene extension is
// kept off the numbering.
CStr NextTypedName(const char* typed);

} // namespace SceneFiles
