// File Import and the interface's import by name: an importer plug-in
// chosen by the format picked in the open dialog or by the file's
// extension reads the file through ProgramImportInterface; the nodes it
// made then settle name clashes with the scene (dialog 287), join the
// scene root and become the selection.  Notification 24 comes first, then
// 25 on success or 26 on every other way out.
#pragma once

#include <baskel/CStr.h>
#include <orvane/BaseTypes.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace SceneFiles {

// The scene's node names before an import, with the names accepted since.
class SceneNameList {
  public:
    void Add(const char* name);
    bool Contains(const char* name) const;
    const std::vector<std::string>& Names() const { return m_names; }

  private:
    std::vector<std::string> m_names;
    std::unordered_set<std::string> m_lookup;
};

// The name offered for an imported node whose name the scene has: its base
// with the smallest number above 0 that no scene name of that base has
// below the first gap (Box01 with Box01, Box02, Box04 gives Box03).
CStr SuggestImportName(const char* name, const SceneNameList& sceneNames);

// 1 when a file was imported.  A null name asks for the file; the class
// filter (optional) limits the importers to one class.
int ImportFile(const char* name, BOOL suppressPrompts, const Class_ID* classFilter);

// What the import dialog remembers for the process: the folder (without
// its last backslash, so a drive's root is a bare "C:") and the 1-based
// filter index.
struct ImportDialogMemory {
    std::string directory;
    int filterIndex = 1;
};
ImportDialogMemory& GetImportDialogMemory();

} // namespace SceneFiles
