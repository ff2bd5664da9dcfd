// Walks of the reference hierarchy and the defaults built on them.
#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/NodeSaveEnum.h>
#include <orvane/Reference.h>

RefEnumProc::~RefEnumProc() = default;

bool RefEnumProc::CheckIfAndSetVisited(ReferenceMaker* maker)
{
    return !m_visited.insert(maker).second;
}

void RefEnumProc::BeginEnumeration()
{
    m_visited.clear();
}

void RefEnumProc::EndEnumeration()
{
    m_visited.clear();
}

namespace {

// What the walk asks for ahead of each maker it will visit: the lines a
// scene node's references lie in.
constexpr size_t kCacheLine = 64;
constexpr size_t kPrefetchBytes = 576;

// A large walk meets most makers for the first time, each a miss per line
// it reads.  Their first lines are asked for as soon as the walk knows of
// them, so that the misses of a maker's references overlap rather than
// come one after the other (the maker's own save walk, and then the walk,
// call into each of them).
void Prefetch(const ReferenceMaker* maker)
{
    const char* at = reinterpret_cast<const char*>(maker);
    for (size_t line = 0; line < kPrefetchBytes; line += kCacheLine)
        __builtin_prefetch(at + line);
}

// Takes the nodes a maker's save walk offers first below it: the maker
// decides which of its children a hierarchy walk reaches, and a child it
// leaves out (not marked for a save-marked-only save) still passes on its
// own children.  Each offered node ends the save walk there; the hierarchy
// walk goes on below it when it visits it.
class NodesBelow : public NodeSaveEnumProc {
  public:
    NodesBelow(ReferenceMaker* maker, std::vector<ReferenceMaker*>* found) : m_maker(maker), m_found(found) {}
    int BeginNode(ReferenceMaker* node) override
    {
        if (node == m_maker)
            return 0;
        Prefetch(node);
        m_found->push_back(node);
        return 1;
    }
    void Proc(ReferenceMaker*) override {}

  private:
    ReferenceMaker* m_maker;
    std::vector<ReferenceMaker*>* m_found;
};

// Answers false when the visitor halted.  Iterative, so a deep hierarchy
// cannot exhaust the stack; children are visited in slot order.  One list
// of children serves every maker of the walk, so a walk allocates only as
// its lists grow, never per maker.
bool Walk(ReferenceMaker* start, RefEnumProc& proc, bool includeCustAttribs)
{
    std::vector<ReferenceMaker*> pending{start};
    std::vector<ReferenceMaker*> children;
    while (!pending.empty()) {
        ReferenceMaker* m = pending.back();
        pending.pop_back();
        if (proc.CheckIfAndSetVisited(m))
            continue;
        int answer = proc.proc(m);
        if (answer == REF_ENUM_HALT)
            return false;
        if (answer == REF_ENUM_SKIP)
            continue;
        children.clear();
        int n = m->NumRefs();
        for (int i = 0; i < n; ++i) {
            if (RefTargetHandle t = m->GetReference(i)) {
                Prefetch(t);
                children.push_back(t);
            }
        }
        CustAttribContainer* cc = includeCustAttribs ? m->GetCustAttribContainer() : nullptr;
        for (int i = 0; cc && i < cc->GetNumCustAttribs(); ++i) {
            if (CustAttrib* ca = cc->GetCustAttrib(i)) {
                Prefetch(ca);
                children.push_back(ca);
            }
        }
        NodesBelow below(m, &children);
        m->SaveEnum(&below, TRUE);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return true;
}

class FlagClearer : public RefEnumProc {
  public:
    explicit FlagClearer(DWORD mask) : m_mask(mask) {}
    int proc(ReferenceMaker* maker) override
    {
        maker->ClearAFlag(m_mask);
        return REF_ENUM_CONTINUE;
    }

  private:
    DWORD m_mask;
};

} // namespace

BOOL ReferenceMaker::EnumRefHierarchy(RefEnumProc& proc, bool includeCustAttribs)
{
    if (proc.m_walkDepth++ == 0)
        proc.BeginEnumeration();
    bool completed = Walk(this, proc, includeCustAttribs);
    if (--proc.m_walkDepth == 0)
        proc.EndEnumeration();
    return completed ? TRUE : FALSE;
}

void Animatable::ClearAFlagInHierarchy(DWORD mask)
{
    ClearAFlag(mask);
    ReferenceMaker* maker = dynamic_cast<ReferenceMaker*>(this);
    if (!maker)
        return;
    FlagClearer clearer(mask);
    maker->EnumRefHierarchy(clearer);
}

void ReferenceMaker::EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags)
{
    Animatable::EnumAuxFiles(callback, flags);
    int n = NumRefs();
    for (int i = 0; i < n; ++i) {
        if (RefTargetHandle t = GetReference(i))
            t->EnumAuxFiles(callback, flags);
    }
}

BOOL ReferenceMaker::CanAssignController(int subAnim)
{
    int refNum = SubNumToRefNum(subAnim);
    if (refNum < 0 || refNum >= NumRefs())
        return FALSE;
    RefTargetHandle current = GetReference(refNum);
    return current && current->GetInterface(I_CONTROL) ? TRUE : FALSE;
}

BOOL ReferenceMaker::AssignController(Animatable* control, int subAnim)
{
    if (!control || !CanAssignController(subAnim))
        return FALSE;
    Control* newCtrl = static_cast<Control*>(control->GetInterface(I_CONTROL));
    int refNum = SubNumToRefNum(subAnim);
    RefTargetHandle current = GetReference(refNum);
    if (!newCtrl || newCtrl->SuperClassID() != current->SuperClassID())
        return FALSE;
    if (!ReplaceReference(refNum, newCtrl))
        return FALSE;
    if (IsRefTarget())
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}
