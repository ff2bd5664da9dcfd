// The application interface's scene-file positions, answered by the scene
// files' service set.
#include <app/ApplicationInterface.h>

#include <services/FileServices.h>

#include <orvane/Hold.h>

namespace {

constexpr int kInterfaceMergeReplace = 0;

} // namespace

// A merge cannot be undone: no hold a caller opened takes its changes.
int ApplicationInterface::MergeFromFile(const char* name, BOOL mergeAll, BOOL selectMerged, BOOL refresh,
                                        int duplicateAction, NameTab* names)
{
    theHold.Suspend();
    const int merged =
        SceneIOMergeFromFile(name, mergeAll, kInterfaceMergeReplace, refresh, selectMerged, duplicateAction, names);
    theHold.Resume();
    return merged;
}
