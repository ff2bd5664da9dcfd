// The xref dialogs are not built yet: nothing is open, so nothing is kept
// in step.
#include <files/XRefDialogs.h>

namespace xref {

void RefillXRefFileList(bool) {}

void SelectXRefFileEntry(const char*) {}

void RefreshXRefObjectControls() {}

bool IsXRefObjectsDialogOpen()
{
    return false;
}

void RefillXRefScenesList() {}

} // namespace xref
