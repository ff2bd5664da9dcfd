// File Export and the interface's export to a file: the exporter chosen by
// the file's extension or the format picked in the save dialog writes the
// scene, which it reaches through a scene enumerator.  Notification 27
// comes first, then 28 on success or 29 on every other way out.
#pragma once

#include <orvane/BaseTypes.h>

#include <string>

namespace SceneFiles {

// 1 when the exporter reported success.  A null name asks for the file;
// `options` is handed to the exporter and lists only the formats that
// support it; the class filter (optional) limits the exporters to one
// class.
int ExportFile(const char* name, BOOL suppressPrompts, DWORD options, const Class_ID* classFilter);

// Whether the file can be opened for writing with no sharing (made when
// missing).
bool CanOpenForWriting(const char* path);

// What the export dialog remembers for the process (apart from the
// import's): the folder without its last backslash and the 1-based filter
// index.
struct ExportDialogMemory {
    std::string directory;
    int filterIndex = 1;
};
ExportDialogMemory& GetExportDialogMemory();

} // namespace SceneFiles
