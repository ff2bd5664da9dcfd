// File Archive: the scene and every external file it uses packed by the
// archiver program the preferences name, or (for a name ending in ".txt")
// only the list of the external files written.
//
// The archiver is started directly, never through a command interpreter:
// its full path, the temporary archive and "@" with the list file, each
// quoted, with the temporary folder as its working folder and its exit
// code as the result.  A copy of the scene and the list go into a folder
// made beside the chosen path for the run (numbered when a folder of its
// name exists) and removed after it, whatever the outcome; the chosen file
// is replaced only by an archive the archiver wrote.  An archive that
// cannot replace it stays in that folder.
#pragma once

#include <windows.h>

namespace SceneFiles {

// Results of ArchiveToFile besides the archiver's exit code.
constexpr int kArchiveNoTempFolder = -1;
constexpr int kArchiveSaveFailed = -2;
constexpr int kArchiverNotFound = -3;
constexpr int kArchiveListFailed = -4;
// The archive was written but could not replace the chosen file; it is
// kept in the run's folder (named in the log).
constexpr int kArchiveMoveFailed = -5;
// The file types File Archive lists.
constexpr DWORD kArchiveFileTypes = 7;

// The save dialog, the replace question, then ArchiveToFile; false when
// the dialog was cancelled.
bool ArchiveScene();
// 0 when done (or stopped at the missing-files list), else one of the
// results above or the archiver's exit code.
int ArchiveToFile(const char* path, DWORD fileTypes);

} // namespace SceneFiles
