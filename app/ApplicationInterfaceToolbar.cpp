// The application interface's positions for the main toolbar's lists: the
// named selection sets it offers and the names of its selection filters.
#include <app/ApplicationInterface.h>

#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>

namespace {

// The six fixed selection filters and the strings that name them.
constexpr int kToolbarFixedFilters = 6;
constexpr int kFirstFixedFilterString = 30340;

} // namespace

// ---- 105, 106: the toolbar's list of named selection sets ----

int ApplicationInterface::AddNamedSelSetToToolbar(const char* name)
{
    if (!name)
        return 0;
    MainToolbarAddNamedSelSetName(name);
    return 1;
}

void ApplicationInterface::ClearNamedSelSetList()
{
    MainToolbarResetNamedSelSetList();
}

// ---- 155, 156: the selection filters ----

// The fixed filters, the stored combinations, then the filter objects
// plug-ins registered.
int ApplicationInterface::GetNumberSelectFilters()
{
    return kToolbarFixedFilters + SelectFilterComboCount() + GetSelectFilterCount();
}

// Only the fixed filters have names here: the combinations are named by
// the toolbar and the registered objects by themselves.
const char* ApplicationInterface::GetSelectFilterName(int index)
{
    if (index < 0 || index >= kToolbarFixedFilters)
        return nullptr;
    return getResMgr()->getString(kFirstFixedFilterString + index);
}
