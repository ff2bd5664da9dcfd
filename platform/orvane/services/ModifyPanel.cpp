/*
 * Keeps one list of callback pointers without owning them, and passes a rebuild request on to
 * each.
 */
#include <orvane/services/ModifyPanel.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<ModifyPanelCallback*>& Callbacks()
{
    static std::vector<ModifyPanelCallback*> callbacks;
    return callbacks;
}

bool ModifyPanelIsRegistered(ModifyPanelCallback* cb)
{
    const std::vector<ModifyPanelCallback*>& all = Callbacks();
    return std::find(all.begin(), all.end(), cb) != all.end();
}

} // namespace

void RegisterModifyPanelCallback(ModifyPanelCallback* cb)
{
    if (!cb || ModifyPanelIsRegistered(cb))
        return;
    Callbacks().push_back(cb);
}

void UnRegisterModifyPanelCallback(ModifyPanelCallback* cb)
{
    std::vector<ModifyPanelCallback*>& all = Callbacks();
    all.erase(std::remove(all.begin(), all.end(), cb), all.end());
}

void RequestModifyPanelStackRebuild()
{
    // Walks a copy, because a callback that changes the list would invalidate the iterators of a
    // loop over it.
    const std::vector<ModifyPanelCallback*> snapshot = Callbacks();
    for (ModifyPanelCallback* cb : snapshot) {
        // An unregistered callback may already be destroyed; this check compares addresses without
        // touching the object.
        if (ModifyPanelIsRegistered(cb))
            cb->RequestStackRebuild();
    }
}
