// Doubles shared by the hierarchy, accessor and user-property tests: a log
// of broadcast notifications and a recording selection service set.
#pragma once

#include "SceneFixture.h"

#include <services/AnimationServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/ViewportServices.h>

#include <orvane/Notify.h>

#include <utility>
#include <vector>

namespace scenetest {

// Every broadcast of the node notifications 59-69, in order.
class NotificationLog {
  public:
    NotificationLog()
    {
        for (int code = NOTIFY_NODE_LINKED; code <= NOTIFY_SCENE_POST_DELETED_NODE; ++code)
            RegisterNotification(&NotificationLog::Record, this, code);
    }
    ~NotificationLog() { UnRegisterNotification(&NotificationLog::Record, this); }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& entry : entries)
            codes.push_back(entry.first);
        return codes;
    }

    std::vector<std::pair<int, void*>> entries;

  private:
    static void Record(void* param, NotifyInfo* info)
    {
        static_cast<NotificationLog*>(param)->entries.push_back({info->intcode, info->callParam});
    }
};

class HierarchySelectServices : public NeutralSelectServices {
  public:
    HierarchySelectServices() { InstallSelectServices(this); }
    ~HierarchySelectServices() override { InstallSelectServices(nullptr); }
    void ShowLinkLoopMessage() override { ++loopMessages; }
    void InvalidateGroupBoxes(INode* node) override { groupBoxes.push_back(node); }

    int loopMessages = 0;
    std::vector<INode*> groupBoxes;
};

} // namespace scenetest
