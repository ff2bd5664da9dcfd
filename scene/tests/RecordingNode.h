// A node that keeps every message it sends to its dependents, for tests of
// what the node tells the rest of the scene.
#pragma once

#include <scene/Node.h>

#include <vector>

namespace scenetest {

class RecordingNode : public Node {
  public:
    struct Sent {
        RefMessage message;
        PartID part;
        SClass_ID filter;
        BOOL propagate;
        bool operator==(const Sent& o) const
        {
            return message == o.message && part == o.part && filter == o.filter && propagate == o.propagate;
        }
    };

    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message, SClass_ID filter, BOOL propagate,
                               RefTargetHandle target) override
    {
        sent.push_back({message, partID, filter, propagate});
        return Node::NotifyDependents(changeInt, partID, message, filter, propagate, target);
    }

    bool HasSent(RefMessage message, PartID part, SClass_ID filter, BOOL propagate) const
    {
        for (const Sent& s : sent) {
            if (s == Sent{message, part, filter, propagate})
                return true;
        }
        return false;
    }

    std::vector<Sent> sent;
};

} // namespace scenetest
