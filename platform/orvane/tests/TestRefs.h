// Small reference classes for the core's own tests: a target with a
// variable number of slots that logs the messages it receives.
#pragma once

#include <orvane/Reference.h>

#include <string>
#include <vector>

namespace orvtest {

// Gives tests a reference target whose slots, super class and notification answer they choose, and
// logs each message it receives as name:number; nodes that share a Log show the order of messages
// between them. The Log is not owned and must outlive its nodes.
struct Log {
    std::vector<std::string> lines;
};

class Node : public ReferenceTarget {
  public:
    Node(const char* name, Log* log = nullptr, SClass_ID sclass = 0x10) : m_name(name), m_log(log), m_sclass(sclass)
    {
        ++s_alive;
    }

    SClass_ID SuperClassID() override { return m_sclass; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    // An index equal to the slot count adds a slot, so SetReference(0, t) fills an empty node; any
    // other index must already exist.
    void SetReference(int i, RefTargetHandle t) override
    {
        if (i == NumRefs())
            m_refs.push_back(t);
        else
            m_refs[i] = t;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage msg) override
    {
        if (m_log)
            m_log->lines.push_back(m_name + ":" + std::to_string(msg));
        if (m_onNotify)
            m_onNotify(this);
        (void)part;
        return m_answer;
    }
    void DeleteThis() override
    {
        ++s_deleted;
        delete this;
    }

    void Slots(int n) { m_refs.assign(n, nullptr); }

    std::string m_name;
    Log* m_log;
    SClass_ID m_sclass;
    RefResult m_answer = REF_SUCCEED;
    void (*m_onNotify)(Node*) = nullptr;
    void* m_user = nullptr;
    std::vector<RefTargetHandle> m_refs;

    static int s_alive;
    static int s_deleted;

  protected:
    // Protected, so a Node cannot sit on the stack or be deleted from outside; it ends through
    // DeleteThis.
    ~Node() override { --s_alive; }
};

} // namespace orvtest
