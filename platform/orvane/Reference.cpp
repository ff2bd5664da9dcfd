#include <orvane/Reference.h>

#include "intern/CoreAssert.h"
#include "intern/RefRestore.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <unordered_set>

namespace {

// Guards the walk against a reference graph damaged by a plug-in: a cycle
// that slipped past TestForLoop would otherwise recurse without end.
const int kMaxNotifyDepth = 1000;
int g_notifyDepth = 0;

std::vector<GlobalReferenceMaker*>& GlobalMakers()
{
    static std::vector<GlobalReferenceMaker*> makers;
    return makers;
}

// Every registered global maker still registered when its turn comes.
void TellGlobalMakers(Interval changeInt, RefTargetHandle target, PartID partID, RefMessage message)
{
    std::vector<GlobalReferenceMaker*> snapshot = GlobalMakers();
    for (GlobalReferenceMaker* g : snapshot) {
        const std::vector<GlobalReferenceMaker*>& now = GlobalMakers();
        if (std::find(now.begin(), now.end(), g) == now.end())
            continue;
        PartID part = partID;
        g->NotifyRefChanged(changeInt, target, part, message);
    }
}

// Each maker once, in the order of its first entry.  A target shared by
// thousands of makers (one modifier on many objects) is common, so the
// test for an earlier entry must not scan the list.
std::vector<ReferenceMaker*> UniqueList(const std::vector<ReferenceMaker*>& list)
{
    std::vector<ReferenceMaker*> out;
    out.reserve(list.size());
    std::unordered_set<ReferenceMaker*> seen(list.size());
    for (ReferenceMaker* m : list) {
        if (seen.insert(m).second)
            out.push_back(m);
    }
    return out;
}

// Counts every change to any target's list of dependents: a walk over a
// snapshot of one list knows from it that the list is unchanged, without
// looking through it for each maker.
unsigned long long g_dependentChanges = 0;

// Answers whether a maker of a snapshot still refers to the target.  Until
// some list of dependents changes the answer is yes; after a change the
// target's list is looked up once per change, not once per maker.
class LiveDependents {
  public:
    explicit LiveDependents(const std::vector<ReferenceMaker*>& dependents)
        : m_dependents(dependents), m_checkedAt(g_dependentChanges)
    {
    }

    bool Contains(ReferenceMaker* maker)
    {
        if (g_dependentChanges != m_checkedAt) {
            m_checkedAt = g_dependentChanges;
            m_changed = true;
            m_live.clear();
            m_live.insert(m_dependents.begin(), m_dependents.end());
        }
        return !m_changed || m_live.count(maker) != 0;
    }

  private:
    const std::vector<ReferenceMaker*>& m_dependents;
    unsigned long long m_checkedAt;
    bool m_changed = false;
    std::unordered_set<ReferenceMaker*> m_live;
};

// The targets being offered for deletion right now, innermost last.  A
// target that declines (a node still in the scene) must be offered again
// when it next loses its last dependent; one that accepted is gone, and
// its destructor says so here before anyone looks at it again.
class AutoDeleteOffer;
std::vector<AutoDeleteOffer*> g_autoDeleteOffers;

class AutoDeleteOffer {
  public:
    explicit AutoDeleteOffer(ReferenceTarget* target) : m_target(target) { g_autoDeleteOffers.push_back(this); }
    ~AutoDeleteOffer() { g_autoDeleteOffers.pop_back(); }
    AutoDeleteOffer(const AutoDeleteOffer&) = delete;
    AutoDeleteOffer& operator=(const AutoDeleteOffer&) = delete;

    static void TargetGone(ReferenceTarget* target)
    {
        for (AutoDeleteOffer* offer : g_autoDeleteOffers) {
            if (offer->m_target == target)
                offer->m_deleted = true;
        }
    }
    bool Deleted() const { return m_deleted; }

  private:
    ReferenceTarget* m_target;
    bool m_deleted = false;
};

} // namespace

namespace orvane {

bool SetRefRaw(ReferenceMaker* maker, int which, RefTargetHandle target, bool mayAutoDelete)
{
    RefTargetHandle old = which < maker->NumRefs() ? maker->GetReference(which) : nullptr;
    if (old == target)
        return true;
    maker->SetReference(which, target);
    // A target the maker did not take (one of a type the slot cannot hold)
    // must not list the maker as a dependent: it would outlive the maker.
    if (maker->GetReference(which) != target)
        return false;
    if (target) {
        target->AddDependent(maker);
        target->RefAdded(maker);
    }
    if (old) {
        old->RemoveDependent(maker);
        old->RefDeleted();
        if (mayAutoDelete)
            old->CheckAutoDeleteFromCore();
    }
    return true;
}

bool ChangeRef(ReferenceMaker* maker, int which, RefTargetHandle old, RefTargetHandle target, bool mayAutoDelete)
{
    // The record locks the old target before the change could free it; it
    // goes into the hold only once the maker has taken the new one.
    std::unique_ptr<RefRestore> record;
    if (theHold.Holding())
        record.reset(new RefRestore(maker, which, old, target));
    if (!SetRefRaw(maker, which, target, mayAutoDelete))
        return false;
    if (record)
        theHold.Put(record.release());
    return true;
}

RefRestore::RefRestore(ReferenceMaker* maker, int which, RefTargetHandle before, RefTargetHandle after)
    : m_maker(maker), m_which(which), m_before(before), m_after(after)
{
    Lock(m_maker);
    Lock(m_before);
    Lock(m_after);
}

RefRestore::~RefRestore()
{
    Unlock(m_after);
    Unlock(m_before);
    Unlock(m_maker);
}

void RefRestore::Lock(ReferenceMaker* m)
{
    if (m && m->IsRefTarget())
        static_cast<ReferenceTarget*>(m)->AddHoldLock();
}

void RefRestore::Unlock(ReferenceMaker* m)
{
    if (m && m->IsRefTarget())
        static_cast<ReferenceTarget*>(m)->ReleaseHoldLock();
}

void RefRestore::Restore(int)
{
    SetRefRaw(m_maker, m_which, m_before, true);
}

void RefRestore::Redo()
{
    SetRefRaw(m_maker, m_which, m_after, true);
}

} // namespace orvane

// ---- ReferenceMaker ----

ReferenceMaker::~ReferenceMaker()
{
    // Only the core's record is used: the slot operations of the derived
    // class are gone by the time this runs.
    std::vector<ReferenceTarget*> targets;
    targets.swap(m_registeredWith);
    for (ReferenceTarget* t : targets)
        t->RemoveDependent(this);
}

int ReferenceMaker::NumRefs()
{
    return 0;
}

RefTargetHandle ReferenceMaker::GetReference(int)
{
    return nullptr;
}

void ReferenceMaker::SetReference(int, RefTargetHandle) {}

void ReferenceMaker::SaveEnum(void*, BOOL) {}

RefResult ReferenceMaker::NotifyDependents(Interval, PartID, RefMessage, SClass_ID, BOOL, RefTargetHandle)
{
    return REF_SUCCEED;
}

BOOL ReferenceMaker::MakeRefByID(Interval, int which, RefTargetHandle target)
{
    int n = NumRefs();
    bool append = which == -1;
    if (append)
        which = n;
    if (!ORV_CHECK(which >= 0 && (which < n || append)))
        return FALSE;
    if (target && !target->TestForLoop(FOREVER, this))
        return FALSE;
    RefTargetHandle old = which < n ? GetReference(which) : nullptr;
    if (old == target)
        return TRUE;
    return orvane::ChangeRef(this, which, old, target, true) ? TRUE : FALSE;
}

BOOL ReferenceMaker::ReplaceReference(int which, RefTargetHandle target, BOOL deleteOld)
{
    if (!ORV_CHECK(which >= 0 && which < NumRefs()))
        return FALSE;
    if (target && !target->TestForLoop(FOREVER, this))
        return FALSE;
    RefTargetHandle old = GetReference(which);
    if (old == target)
        return TRUE;
    return orvane::ChangeRef(this, which, old, target, deleteOld != FALSE) ? TRUE : FALSE;
}

BOOL ReferenceMaker::DeleteReference(int which)
{
    return ReplaceReference(which, nullptr, TRUE);
}

void ReferenceMaker::DeleteAllRefsFromMe()
{
    for (int i = 0; i < NumRefs(); ++i) {
        if (GetReference(i))
            DeleteReference(i);
    }
}

int ReferenceMaker::FindRef(RefTargetHandle target)
{
    int n = NumRefs();
    for (int i = 0; i < n; ++i) {
        if (GetReference(i) == target)
            return i;
    }
    return -1;
}

RefResult ReferenceMaker::StdNotifyRefChanged(Interval changeInt, RefTargetHandle, PartID partID, RefMessage message,
                                              BOOL propagate)
{
    if (!propagate || !IsRefTarget())
        return REF_SUCCEED;
    return NotifyDependents(changeInt, partID, message, NOTIFY_ALL, propagate, static_cast<ReferenceTarget*>(this));
}

// ---- ReferenceTarget ----

ReferenceTarget::~ReferenceTarget()
{
    AutoDeleteOffer::TargetGone(this);
    // A target deleted while still referenced must not leave its makers
    // pointing at freed memory.
    std::vector<ReferenceMaker*> makers = UniqueList(m_dependents);
    m_dependents.clear();
    ++g_dependentChanges;
    for (ReferenceMaker* m : makers) {
        std::vector<ReferenceTarget*>& registered = m->m_registeredWith;
        registered.erase(std::remove(registered.begin(), registered.end(), this), registered.end());
        int n = m->NumRefs();
        for (int i = 0; i < n; ++i) {
            if (m->GetReference(i) == this)
                m->SetReference(i, nullptr);
        }
    }
}

RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                                            SClass_ID superClassFilter, BOOL propagate, RefTargetHandle target)
{
    if (!target)
        target = this;
    if (!ORV_CHECK(g_notifyDepth < kMaxNotifyDepth))
        return REF_FAIL;
    struct DepthGuard {
        DepthGuard() { ++g_notifyDepth; }
        ~DepthGuard() { --g_notifyDepth; }
    } guard;

    std::vector<ReferenceMaker*> snapshot = UniqueList(m_dependents);
    LiveDependents live(m_dependents);
    for (ReferenceMaker* dep : snapshot) {
        if (!live.Contains(dep))
            continue; // dropped its reference during the walk
        if (superClassFilter != NOTIFY_ALL && dep->SuperClassID() != superClassFilter)
            continue;
        if (message == REFMSG_TEST_DEPENDENCY)
            dep->SetAFlag(A_DEPENDENCY_TEST);
        PartID part = partID;
        RefResult r = dep->NotifyRefChanged(changeInt, target, part, message);
        if (r == REF_FAIL)
            return REF_FAIL;
        if (r == REF_SUCCEED && propagate && dep->IsRefTarget()) {
            ReferenceTarget* depTarget = static_cast<ReferenceTarget*>(dep);
            if (depTarget->NotifyDependents(changeInt, partID, message, superClassFilter, propagate, depTarget) ==
                REF_FAIL)
                return REF_FAIL;
        }
    }
    TellGlobalMakers(changeInt, target, partID, message);
    return REF_SUCCEED;
}

void RegisterGlobalReference(GlobalReferenceMaker* maker)
{
    std::vector<GlobalReferenceMaker*>& makers = GlobalMakers();
    if (maker && std::find(makers.begin(), makers.end(), maker) == makers.end())
        makers.push_back(maker);
}

void UnRegisterGlobalReference(GlobalReferenceMaker* maker)
{
    std::vector<GlobalReferenceMaker*>& makers = GlobalMakers();
    makers.erase(std::remove(makers.begin(), makers.end(), maker), makers.end());
}

void ReferenceTarget::MaybeAutoDelete()
{
    AutoDelete();
}

void ReferenceTarget::AutoDelete()
{
    DeleteAllRefsFromMe();
    DeleteThis();
}

void ReferenceTarget::CheckAutoDeleteFromCore()
{
    if (m_inAutoDelete || !m_dependents.empty() || TestAFlag(A_LOCK_TARGET))
        return;
    if (m_holdLocks > 0) {
        m_autoDeletePending = true;
        return;
    }
    m_inAutoDelete = true;
    AutoDeleteOffer offer(this);
    MaybeAutoDelete();
    if (!offer.Deleted())
        m_inAutoDelete = false;
}

void ReferenceTarget::ReleaseHoldLock()
{
    if (!ORV_CHECK(m_holdLocks > 0))
        return;
    if (--m_holdLocks > 0 || !m_autoDeletePending)
        return;
    m_autoDeletePending = false;
    CheckAutoDeleteFromCore();
}

void ReferenceTarget::AddDependent(ReferenceMaker* maker)
{
    m_dependents.push_back(maker);
    maker->m_registeredWith.push_back(this);
    ++g_dependentChanges;
    m_autoDeletePending = false;
}

bool ReferenceTarget::RemoveDependent(ReferenceMaker* maker)
{
    auto it = std::find(m_dependents.begin(), m_dependents.end(), maker);
    if (it == m_dependents.end())
        return false;
    m_dependents.erase(it);
    ++g_dependentChanges;
    // Searched from the back: a maker dropping many references drops the
    // newest first, which then costs nothing to find or erase.
    std::vector<ReferenceTarget*>& registered = maker->m_registeredWith;
    auto mine = std::find(registered.rbegin(), registered.rend(), this);
    if (mine != registered.rend())
        registered.erase(std::next(mine).base());
    return true;
}

ReferenceMaker* ReferenceTarget::GetDependent(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_dependents.size()))
        return nullptr;
    return m_dependents[i];
}

void ReferenceTarget::DeleteAllRefsToMe()
{
    bool wasLocked = TestAFlag(A_LOCK_TARGET);
    SetAFlag(A_LOCK_TARGET);
    std::vector<ReferenceMaker*> makers = UniqueList(m_dependents);
    for (ReferenceMaker* m : makers) {
        int n = m->NumRefs();
        for (int i = 0; i < n; ++i) {
            if (m->GetReference(i) == this)
                m->DeleteReference(i);
        }
    }
    if (!wasLocked)
        ClearAFlag(A_LOCK_TARGET);
}

void ReferenceTarget::DeleteAllRefs()
{
    DeleteAllRefsFromMe();
    DeleteAllRefsToMe();
}

void ReferenceTarget::DeleteMe()
{
    bool wasLocked = TestAFlag(A_LOCK_TARGET);
    SetAFlag(A_LOCK_TARGET);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    DeleteAllRefsToMe();
    DeleteAllRefsFromMe();
    if (!wasLocked)
        ClearAFlag(A_LOCK_TARGET);
    if (m_holdLocks > 0) {
        m_autoDeletePending = true;
        return;
    }
    DeleteThis();
}

BOOL ReferenceTarget::TestForLoop(Interval, ReferenceMaker* maker)
{
    // A reference from `maker` to this target closes a cycle when this
    // target already reaches the maker.  Two walks over the core's record of
    // references take turns, each in its own share of the work: down from
    // this target through what each maker refers to, and up from the maker
    // through each target's dependents.  The first to run out without
    // meeting the other answers.  Building or loading a scene adds each
    // reference next to a new object, so one walk is short and the test
    // costs about that walk, not the whole graph behind the other end.  The
    // walks keep their own stacks, so a deep graph does not deepen the call
    // stack.
    if (!maker)
        return TRUE;
    if (maker == this)
        return FALSE;
    // The usual case while a scene is built: one end is new, so one walk
    // would end at its first step.
    if (m_registeredWith.empty() || !maker->IsRefTarget() || static_cast<ReferenceTarget*>(maker)->m_dependents.empty())
        return TRUE;
    struct Walk {
        std::vector<ReferenceMaker*> pending;
        std::unordered_set<ReferenceMaker*> seen;
        size_t work = 0;
    };
    Walk down;
    Walk up;
    down.pending.push_back(this);
    down.seen.insert(this);
    up.pending.push_back(maker);
    up.seen.insert(maker);
    // Enters `next` into `walk`; true when the other walk has been there.
    auto meets = [](Walk& walk, const Walk& other, ReferenceMaker* next) {
        if (other.seen.count(next))
            return true;
        if (walk.seen.insert(next).second)
            walk.pending.push_back(next);
        return false;
    };
    while (!down.pending.empty() && !up.pending.empty()) {
        if (down.work <= up.work) {
            ReferenceMaker* m = down.pending.back();
            down.pending.pop_back();
            const std::vector<ReferenceTarget*>& targets = m->m_registeredWith;
            down.work += 1 + targets.size();
            for (ReferenceTarget* t : targets) {
                if (meets(down, up, t))
                    return FALSE;
            }
        } else {
            ReferenceMaker* m = up.pending.back();
            up.pending.pop_back();
            up.work += 1;
            if (!m->IsRefTarget())
                continue;
            const std::vector<ReferenceMaker*>& dependents = static_cast<ReferenceTarget*>(m)->m_dependents;
            up.work += dependents.size();
            for (ReferenceMaker* d : dependents) {
                if (meets(up, down, d))
                    return FALSE;
            }
        }
    }
    return TRUE;
}

int ReferenceTarget::EnumDependents(DependentEnumProc* proc)
{
    std::set<ReferenceMaker*> visited;
    std::vector<ReferenceMaker*> pending = UniqueList(m_dependents);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        ReferenceMaker* m = pending.back();
        pending.pop_back();
        if (!visited.insert(m).second)
            continue;
        int r = proc->proc(m);
        if (r == DEP_ENUM_HALT)
            return 1;
        if (r == DEP_ENUM_SKIP || !m->IsRefTarget())
            continue;
        std::vector<ReferenceMaker*> more = UniqueList(static_cast<ReferenceTarget*>(m)->m_dependents);
        pending.insert(pending.end(), more.rbegin(), more.rend());
    }
    return 0;
}

ReferenceMaker* DependentIterator::Next()
{
    while (ReferenceMaker* m = m_target->GetDependent(m_index)) {
        ++m_index;
        bool seen = false;
        for (int i = 0; i < m_index - 1; ++i)
            seen = seen || m_target->GetDependent(i) == m;
        if (!seen)
            return m;
    }
    return nullptr;
}

void TransferReferences(RefTargetHandle from, RefTargetHandle to, BOOL deleteOld)
{
    if (!ORV_CHECK(from != nullptr) || from == to)
        return;
    std::vector<ReferenceMaker*> makers;
    for (int i = 0; ReferenceMaker* m = from->GetDependent(i); ++i)
        makers.push_back(m);
    makers = UniqueList(makers);
    for (ReferenceMaker* m : makers) {
        int n = m->NumRefs();
        for (int i = 0; i < n; ++i) {
            if (m->GetReference(i) == from)
                m->ReplaceReference(i, to, deleteOld);
        }
    }
}
