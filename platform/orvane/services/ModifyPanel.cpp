#include <orvane/services/ModifyPanel.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<ModifyPanelCallback*>& Callbacks()
{
    static std::vector<ModifyPanelCallback*> callbacks;
    return callbacks;
}

bool IsRegistered(ModifyPanelCallback* cb)
{
    const std::vector<ModifyPanelCallback*>& all = Callbacks();
    return std::find(all.begin(), all.end(), cb) != all.end();
}

} // namespace

void RegisterModifyPanelCallback(ModifyPanelCallback* cb)
{
    if (!cb || IsRegistered(cb))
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
    const std::vector<ModifyPanelCallback*> snapshot = Callbacks();
    for (ModifyPanelCallback* cb : snapshot) {
        if (IsRegistered(cb))
            cb->RequestStackRebuild();
    }
}
