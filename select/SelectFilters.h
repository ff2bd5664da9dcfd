// The registry of selection-filter objects that plug-ins add to the main
// toolbar's filter list.  The same object may be registered twice (it is
// then listed twice); each change refills the toolbar's list.
#pragma once

class SelectFilterCallback;

namespace Selection {

void RegisterSelectFilter(SelectFilterCallback* filter);
// Removes the first entry equal to the filter.
void UnRegisterSelectFilter(SelectFilterCallback* filter);
int GetSelectFilterCount();
// Null for an index outside the registry.
SelectFilterCallback* GetSelectFilter(int index);

} // namespace Selection
