// Doubles shared by the hierarchy, accessor and user-property tests: a log
// of broadcast notifications, a recording selection service set, a
// dependent that records (and may refuse) reference messages, and a look-at
// controller.
#pragma once

#include "SceneFixture.h"

#include <services/AnimationServices.h>
#include <services/SelectServices.h>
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

class RecordingSelectServices : public SelectServices {
  public:
    RecordingSelectServices() { InstallSelectServices(this); }
    ~RecordingSelectServices() override { InstallSelectServices(nullptr); }
    void ShowLinkLoopMessage() override { ++loopMessages; }
    void InvalidateGroupBoxes(INode* node) override { groupBoxes.push_back(node); }

    int loopMessages = 0;
    std::vector<INode*> groupBoxes;
};

// A maker that refers to one target and records the messages it gets; it
// refuses the messages listed in `refused`.  Its super class decides which
// class filters let messages through to it.
class RecordingDependent : public ReferenceMaker {
  public:
    explicit RecordingDependent(ReferenceTarget* target, SClass_ID superClass = REF_MAKER_CLASS_ID)
        : m_superClass(superClass)
    {
        MakeRefByID(FOREVER, 0, target);
    }
    ~RecordingDependent() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return m_superClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_target; }
    void SetReference(int, RefTargetHandle target) override { m_target = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override
    {
        messages.push_back({message, part});
        for (RefMessage no : refused) {
            if (no == message)
                return REF_FAIL;
        }
        return REF_SUCCEED;
    }

    std::vector<std::pair<RefMessage, PartID>> messages;
    std::vector<RefMessage> refused;

  private:
    SClass_ID m_superClass;
    ReferenceTarget* m_target = nullptr;
};

} // namespace scenetest
