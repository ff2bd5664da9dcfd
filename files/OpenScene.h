// Opening a scene file: the scene is replaced by the file's content.
//
// The open reads the directories first, then resets every part of the
// program that keeps scene state, reads the Scene and Config streams and
// rebuilds the views, lights, materials and track views.  Each exit after
// the "file open" notification (9) sends the "file opened" one (10), and a
// failure after the file was opened ends with an empty scene: the caller
// has asked to save changes before, and a half-read scene must not stay.
#pragma once

#include <baskel/NameTab.h>

#include <windows.h>

class AuxFileExpander;

namespace SceneFiles {

// 1 when the scene was replaced by the file, else 0.  With makeCurrent 0
// the current file path and name stay as they were (the start-up scene,
// fetch); redraw 1 redraws the viewports at the end; quiet 1 shows neither
// the units question nor the obsolete-file warning.
int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet);

// True while an open updates the scene's xref files, whose merges leave
// the light list to the open.
bool OpenXRefUpdateRunning();

// The warning after opening a file of an older format: a log entry in
// batch mode, else dialog 0x41B of resource module 1 while the
// "DisplayObsoleteMsg" option is on (its check box switches it off).
void ShowObsoleteFileWarning();

// The external files a scene uses that cannot be found, in dialog 0x419 of
// resource module 1.  `expander` refills the table (first, unless
// skipFirstCheck, and after the external-paths dialog).  Answers the
// external-paths dialog's result, 0 when it was not shown.
INT_PTR ShowMissingFilesDialog(NameTab& names, AuxFileExpander* expander, int skipFirstCheck);
// The same dialog for the maps of `names` (files another part of the program
// uses, such as the material editor's slots) that cannot be found along
// the map paths; nothing when all are found.
INT_PTR ShowMissingMapsDialog(const NameTab& names);

} // namespace SceneFiles
