// A reference maker for tests of what a target tells its dependents: it
// holds one reference and records every message it gets, with its part.
#pragma once

#include <orvane/Reference.h>
#include <orvane/ids.h>

#include <algorithm>
#include <vector>

// It answers `answer`, or REF_FAIL to the messages in `refused`.  Its
// super class decides which class filters let messages through to it.
class RecordingRefMaker : public ReferenceMaker {
  public:
    // Refers to nothing until the test makes the reference.
    explicit RecordingRefMaker(SClass_ID superClassId = REF_MAKER_CLASS_ID) : superClass(superClassId) {}
    // Refers to `target` at once.
    explicit RecordingRefMaker(ReferenceTarget* target, SClass_ID superClassId = REF_MAKER_CLASS_ID)
        : superClass(superClassId)
    {
        MakeRefByID(FOREVER, 0, target);
    }
    ~RecordingRefMaker() override { DeleteAllRefsFromMe(); }
    RecordingRefMaker(const RecordingRefMaker&) = delete;
    RecordingRefMaker& operator=(const RecordingRefMaker&) = delete;

    SClass_ID SuperClassID() override { return superClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_target; }
    void SetReference(int, RefTargetHandle target) override { m_target = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override
    {
        messages.push_back(message);
        parts.push_back(part);
        return std::find(refused.begin(), refused.end(), message) != refused.end() ? REF_FAIL : answer;
    }

    bool Got(RefMessage message) const
    {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    void Clear()
    {
        messages.clear();
        parts.clear();
    }

    std::vector<RefMessage> messages;
    std::vector<PartID> parts; // the part of each message
    std::vector<RefMessage> refused;
    RefResult answer = REF_SUCCEED;
    SClass_ID superClass;

  private:
    RefTargetHandle m_target = nullptr;
};
