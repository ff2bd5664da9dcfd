/*
 * Keeps the registered filter objects as raw pointers in registration order and has the toolbar
 * refill its list after each register or unregister call. Nothing here deletes a filter, so its
 * owner must unregister it before destroying it.
 */
#include <select/SelectFilters.h>

#include <services/StatusServices.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<SelectFilterCallback*>& Registry()
{
    static std::vector<SelectFilterCallback*> s_filters;
    return s_filters;
}

} // namespace

namespace Selection {

void RegisterSelectFilter(SelectFilterCallback* filter)
{
    Registry().push_back(filter);
    MainToolbarFillSelectFilterList();
}

void UnRegisterSelectFilter(SelectFilterCallback* filter)
{
    std::vector<SelectFilterCallback*>& filters = Registry();
    auto it = std::find(filters.begin(), filters.end(), filter);
    if (it != filters.end())
        filters.erase(it);
    // Refills even when the filter was not found. Erasing moves later entries down, so an index
    // taken earlier may now mean another filter.
    MainToolbarFillSelectFilterList();
}

int GetSelectFilterCount()
{
    return static_cast<int>(Registry().size());
}

SelectFilterCallback* GetSelectFilter(int index)
{
    const std::vector<SelectFilterCallback*>& filters = Registry();
    return index >= 0 && index < static_cast<int>(filters.size()) ? filters[index] : nullptr;
}

} // namespace Selection
