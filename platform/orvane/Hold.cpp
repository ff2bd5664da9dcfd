/*
 * Collects restore records between Begin and Accept or Cancel, and turns what is left at the
 * outermost Accept into one step for the sink or the undo manager. All open levels share one flat
 * record list; a level is just a mark, the list's size when it opened, so levels must close in
 * reverse order of opening. Plain and super levels keep separate mark stacks, and records are
 * handed over once both are empty. Replays raise the restoring or redoing flag, which makes Put
 * delete new records.
 */
#include <orvane/Hold.h>

#include "intern/CoreAssert.h"

#include <revoka/UndoManager.h>
#include <revoka/UndoObject.h>

#include <cstdio>

ORVANE_API Hold theHold;

namespace {

// One accepted hold as the undo manager keeps it.
class HoldUndoObject : public UndoObject {
  public:
    explicit HoldUndoObject(HoldStep* step) : m_step(step) {}
    ~HoldUndoObject() override { delete m_step; }
    void UndoRedo(int redo) override
    {
        if (redo)
            m_step->Redo();
        else
            m_step->Undo();
    }
    int Size() override { return m_step->NumRecords(); }

  private:
    HoldStep* m_step;
};

const int kNoNameId = -1;

// Marks a hold as replaying records (restoring, or redoing) for one scope
// and puts the mark back as it was when the scope ends, also when a record
// throws: a mark left set would make the hold drop every later Put.
class ReplayScope {
  public:
    enum Kind { kRestoring, kRedoing };
    // m_was is read before Mark changes the flag, so a nested scope of the same kind puts back
    // true and the outer replay keeps its mark.
    ReplayScope(Hold& hold, Kind kind)
        : m_hold(hold), m_kind(kind), m_was((kind == kRestoring ? hold.Restoring() : hold.Redoing()) != FALSE)
    {
        Mark(true);
    }
    ~ReplayScope() { Mark(m_was); }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

  private:
    void Mark(bool on)
    {
        if (m_kind == kRestoring)
            m_hold.SetRestoring(on);
        else
            m_hold.SetRedoing(on);
    }

    Hold& m_hold;
    Kind m_kind;
    bool m_was;
};

} // namespace

// ---- HoldStep ----

HoldStep::HoldStep(std::vector<RestoreObj*> records) : m_records(std::move(records)) {}

HoldStep::~HoldStep()
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        delete *it;
}

void HoldStep::Undo()
{
    ReplayScope scope(theHold, ReplayScope::kRestoring);
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        (*it)->Restore(1);
}

void HoldStep::Redo()
{
    ReplayScope scope(theHold, ReplayScope::kRedoing);
    for (RestoreObj* r : m_records)
        r->Redo();
}

// ---- Hold ----

Hold::~Hold()
{
    // Records still open at shutdown are dropped without restoring.
    DeleteSince(0);
}

void Hold::Begin()
{
    m_marks.push_back(m_records.size());
    m_holdIds.push_back(++m_lastHoldId);
}

void Hold::Accept(const char* name)
{
    AcceptLevel(name ? name : "", kNoNameId);
}

void Hold::Accept(int resourceId)
{
    char name[32];
    std::snprintf(name, sizeof(name), "ResID:%d", resourceId);
    AcceptLevel(name, resourceId);
}

void Hold::AcceptLevel(const char* name, int nameId)
{
    if (!ORV_CHECK(!m_marks.empty()))
        return;
    // An inner Accept only drops its mark. With marks 0 and 3, closing the inner level leaves mark
    // 0, and records 3 and up now belong to the outer level, whose Cancel undoes them too.
    m_marks.pop_back();
    m_holdIds.pop_back();
    if (!m_marks.empty() || !m_superMarks.empty())
        return; // the records stay with the enclosing level
    HandOver(0, name, nameId);
}

void Hold::Cancel()
{
    if (!ORV_CHECK(!m_marks.empty()))
        return;
    size_t mark = m_marks.back();
    m_marks.pop_back();
    m_holdIds.pop_back();
    // With mark 3 and five records, 4 and then 3 are restored, and 0 to 2 stay for the outer
    // level. EndHold comes before the delete, so it runs on live records.
    RestoreSince(mark, 1);
    EndHoldSince(mark);
    DeleteSince(mark);
}

void Hold::Restore()
{
    if (m_marks.empty())
        return;
    // The records stay in the list and the level stays open, so this can run many times before
    // Accept or Cancel.
    RestoreSince(m_marks.back(), 0);
}

void Hold::Put(RestoreObj* record)
{
    if (!record)
        return;
    if (!Holding() || m_undoDisabled || m_restoring || m_redoing) {
        delete record;
        return;
    }
    m_records.push_back(record);
    ++m_putCount;
}

void Hold::PutOncePerLevel(RestoreObj* record, DWORD& heldIn)
{
    // Put deletes the record in several cases; a changed count is the sign that it was kept, and
    // only then may heldIn name this level.
    const DWORD puts = m_putCount;
    Put(record);
    if (m_putCount != puts)
        heldIn = CurrentHoldId();
}

BOOL Hold::Holding() const
{
    return !m_marks.empty() && m_suspendCount == 0;
}

void Hold::Resume()
{
    if (ORV_CHECK(m_suspendCount > 0))
        --m_suspendCount;
}

// Sets a mark but opens no hold level: outside a Begin, Holding is still false and a Put between
// the grouped holds is deleted.
void Hold::SuperBegin()
{
    m_superMarks.push_back(m_records.size());
}

void Hold::SuperAccept(const char* name)
{
    if (!ORV_CHECK(!m_superMarks.empty()))
        return;
    m_superMarks.pop_back();
    if (!m_superMarks.empty() || !m_marks.empty())
        return;
    HandOver(0, name ? name : "", kNoNameId);
}

void Hold::SuperCancel()
{
    if (!ORV_CHECK(!m_superMarks.empty()))
        return;
    size_t mark = m_superMarks.back();
    m_superMarks.pop_back();
    RestoreSince(mark, 1);
    EndHoldSince(mark);
    DeleteSince(mark);
}

void Hold::SetStepSink(HoldStepSink sink, void* context)
{
    m_sink = sink;
    m_sinkContext = context;
}

void Hold::RestoreSince(size_t mark, int isUndo)
{
    ReplayScope scope(*this, ReplayScope::kRestoring);
    for (size_t i = m_records.size(); i > mark; --i)
        m_records[i - 1]->Restore(isUndo);
}

void Hold::EndHoldSince(size_t mark)
{
    for (size_t i = mark; i < m_records.size(); ++i)
        m_records[i]->EndHold();
}

void Hold::DeleteSince(size_t mark)
{
    while (m_records.size() > mark) {
        RestoreObj* r = m_records.back();
        // Off the list before the delete, so the list holds no dead pointer while the record's
        // destructor runs.
        m_records.pop_back();
        delete r;
    }
}

void Hold::HandOver(size_t mark, const char* name, int nameId)
{
    if (m_records.size() == mark)
        return; // nothing was recorded: no empty undo step
    EndHoldSince(mark);
    std::vector<RestoreObj*> records(m_records.begin() + mark, m_records.end());
    m_records.resize(mark);
    HoldStep* step = new HoldStep(std::move(records));
    if (m_sink) {
        m_sink(step, name, m_sinkContext);
        return;
    }
    UndoManager* undo = getUndoMgr();
    if (!undo) {
        // With no manager to keep the step, its records are deleted without a replay and the
        // action stands.
        delete step;
        return;
    }
    if (nameId != kNoNameId)
        undo->addOp(new HoldUndoObject(step), nameId);
    else
        undo->addOp(new HoldUndoObject(step), name);
}
