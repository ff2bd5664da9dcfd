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
constexpr int kToolbarDividingEntries = 3;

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

// ---- 152: the reference coordinate list ----

int ApplicationInterface::EnableRefCoordSys(BOOL enable)
{
    return MainToolbarEnableRefCoordSys(enable);
}

// ---- 154-156: the selection filters ----

// The list holds the six fixed filters, two dividers round the
// combinations entry, then the stored combinations and the class filters:
// an index from 6 on is the list entry less those three.
int ApplicationInterface::SetSelectFilter(int index)
{
    if (index < 0 || index >= GetNumberSelectFilters())
        return 0;
    MainToolbarSetSelectFilter(index < kToolbarFixedFilters ? index : index + kToolbarDividingEntries);
    return 1;
}

int ApplicationInterface::GetNumberSelectFilters()
{
    return kToolbarFixedFilters + FilterCombinationCount() + SelectFilterClassCount();
}

// The fixed filters by their strings, the combinations by their category
// letters, the class filters by their classes' names.
const char* ApplicationInterface::GetSelectFilterName(int index)
{
    if (index < 0)
        return nullptr;
    if (index < kToolbarFixedFilters)
        return getResMgr()->getString(kFirstFixedFilterString + index);
    const int combination = index - kToolbarFixedFilters;
    if (combination < FilterCombinationCount())
        return FilterCombinationName(FilterCombinationBits(combination));
    return SelectFilterClassName(combination - FilterCombinationCount());
}
