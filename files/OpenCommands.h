// File Open, the two open-file dialogs for scene files, the units question
// of an open and the small operations of the open path.
#pragma once

#include <baskel/CStr.h>
#include <baskel/NameTab.h>

#include <windows.h>

#include <string>

class AuxFileExpander;

namespace SceneFiles {

// Stands in for the open dialog (a plug-in's own file chooser, or a test):
// its first operation gets DoOpenFileDialog's arguments and its answer is
// returned unchanged.
class OpenDialogReplacement {
  public:
    virtual int ChooseOpenFile(CStr& path, CStr* directory, CStr* name) = 0;

  protected:
    ~OpenDialogReplacement() = default;
};
void SetOpenDialogReplacement(OpenDialogReplacement* replacement);
OpenDialogReplacement* GetOpenDialogReplacement();

// The folder the open dialog chose last, shared with the merge, archive and
// merge-items dialogs; empty at start and after File Reset.
const char* GetLastSceneDirectory();
void SetLastSceneDirectory(const char* directory);

// File Open: the dialog, then the open.
void OpenSceneCommand();
// 1 with the chosen file's full path in `path`, 0 when cancelled.  A given
// directory starts the dialog there and receives the chosen folder (else
// the last scene directory does); a given name is the initial file name and
// receives the chosen one.  A file that does not exist is reported and the
// dialog shown again.
int DoOpenFileDialog(CStr& path, CStr* directory, CStr* name);
// The material editor's pick of a scene file: `path` gives the initial
// name and receives the chosen path, `directory` the chosen folder.
int DoMergeFileDialog(CStr& path, CStr& directory);
// The open dialog under another title (a resource string) for a file to
// read from: it starts in `initialDirectory` (else the program's folder),
// takes and keeps the filter index when given, and asks again after a
// name that does not exist.  1 with the full path in `path`.
int ChooseSceneFileToRead(int title, const char* initialDirectory, const char* initialName, DWORD* filterIndex,
                          std::string& path);

// The units question (dialog 206 of resource module 1); its parameter is
// the scene whose loaded units it shows.  The choice stays for the next
// open: 0 rescales the file's objects, 1 adopts the file's units.
INT_PTR CALLBACK UnitMismatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int GetUnitMismatchChoice();
void SetUnitMismatchChoice(int choice);
// The name of the unit with that index in the core's unit list ("" past
// its end).
CStr UnitNameByIndex(int index);

// Reports a file that could not be opened or read: an error entry with a
// box in the program's log, "<Error>: <text>", cut to 255 characters.
void ReportFileOpenError(const char* text);

// Replaces each name of the table by the files it stands for (a numbered
// image sequence, an image list); the missing-files check runs it.
void ExpandAuxFileNames(NameTab& names);
// The callback object that runs ExpandAuxFileNames.
AuxFileExpander* GetAuxFileNameExpander();

// True when the name's extension is one of the loadable scene formats.
BOOL IsKnownSceneExtension(const char* path);
// Reads only the file's library and class directories (loading the
// plug-ins it names); true when they were read.  No message of its own.
bool ReadSceneFileDirectories(const char* path);

} // namespace SceneFiles
