// The node tables' operations and the making of a node's manipulators.
#include <modes/ManipulateMode.h>

#include <scene/BaseNode.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/GeomPipeline.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/builtin/Manipulator.h>

#include <tessal/Box3.h>

#include <set>
#include <vector>

namespace {

// The part a change of the enabled manipulators tells the node's
// dependents about: what the node shows.
constexpr PartID kManipDisplayPart = 0x40;

// Kept apart from the tables, so a table made later takes the same choice through
// ManipulatorsResetEnabled.
int s_manipChoice = kManipulatorsAll;

Tab<ReferenceTarget*>* ManipsOf(BaseNode* node)
{
    return node ? node->m_manipulators.manipulators : nullptr;
}

// Needs a node with a table and an index inside it. Null for an entry that is no Manipulator, so
// callers test the result.
Manipulator* ManipAt(BaseNode* node, int i)
{
    return dynamic_cast<Manipulator*>((*ManipsOf(node))[i]);
}

bool IsEnabledAt(BaseNode* node, int i)
{
    const BitArray& bits = node->m_manipulators.enabled;
    // The bits can be fewer than the manipulators until ManipulatorsResetEnabled has run; a
    // manipulator without a bit counts as disabled.
    return i < bits.GetSize() && bits[i];
}

// Calls f on every enabled manipulator of the node.
template <class F> void ForEachEnabled(BaseNode* node, F f)
{
    Tab<ReferenceTarget*>* manips = ManipsOf(node);
    if (!manips)
        return;
    for (int i = 0; i < manips->Count(); ++i) {
        Manipulator* manip = ManipAt(node, i);
        if (manip && IsEnabledAt(node, i))
            f(manip);
    }
}

// Makes each manipulator one descriptor offers for a node: one per target,
// however many ways lead to it (the pipeline walk and the object
// reference both meet the base object).
class ManipulatorMaker : public GeomPipelineEnumProc {
  public:
    ManipulatorMaker(BaseNode* node, ClassDesc* desc) : m_node(node), m_desc(desc) {}
    int proc(ReferenceTarget* object, DerivedObject*, int) override
    {
        // Nodes met on the walk are left out, as MakeForNode asks the class about the node itself
        // through a test of its own.
        if (object && object->SuperClassID() != NODE_CLASS_ID)
            MakeFor(object);
        return PIPE_ENUM_CONTINUE;
    }
    void MakeFor(ReferenceTarget* target)
    {
        // The insert comes before CanManipulate, so a target is asked about once for each class,
        // even when refused. A target met again gives false in second and is left.
        if (!target || !m_made.insert(target).second || !m_desc->CanManipulate(target))
            return;
        // Only the creation runs with the hold suspended. Each Suspend needs its Resume before any
        // return, or later changes would go unrecorded.
        theHold.Suspend();
        auto* manip = static_cast<ReferenceTarget*>(m_desc->CreateManipulator(target, m_node));
        theHold.Resume();
        if (manip)
            m_node->AddNodeManipulator(manip);
    }
    void MakeForNode()
    {
        if (!m_desc->CanManipulateNode(m_node))
            return;
        theHold.Suspend();
        auto* manip = static_cast<ReferenceTarget*>(m_desc->CreateManipulator(m_node, m_node));
        theHold.Resume();
        if (manip)
            m_node->AddNodeManipulator(manip);
    }

  private:
    BaseNode* m_node;
    ClassDesc* m_desc;
    std::set<ReferenceTarget*> m_made;
};

std::vector<ClassDesc*> ManipulatorClasses()
{
    std::vector<ClassDesc*> found;
    Interface* ip = GetCOREInterface();
    DllDir* dir = ip ? ip->GetDllDir() : nullptr;
    if (!dir)
        return found;
    ClassDirectory& classes = dir->ClassDir();
    for (int i = 0; i < classes.Count(); ++i) {
        SubClassList& list = classes[i];
        for (int j = list.GetFirst(ACC_ALL); j >= 0; j = list.GetNext(ACC_ALL)) {
            ClassDesc* desc = list[j].CD();
            if (desc && desc->IsManipulator())
                found.push_back(desc);
        }
    }
    return found;
}

} // namespace

int GetManipulatorChoice()
{
    return s_manipChoice;
}

// The choice is stored before the node is looked at, so a null node or one without a table still
// changes it for all. With three manipulators of which number 0 is always active, choice 2 enables
// 0 and 2, choice 5 only 0, kManipulatorsAlwaysActive only 0 and kManipulatorsAll all three.
void ManipulatorsSetEnabled(BaseNode* node, int choice)
{
    s_manipChoice = choice;
    Tab<ReferenceTarget*>* manips = ManipsOf(node);
    if (!manips)
        return;
    BitArray& bits = node->m_manipulators.enabled;
    const int count = manips->Count();
    bits.SetSize(count);
    bits.ClearAll();
    for (int i = 0; i < count; ++i) {
        Manipulator* manip = ManipAt(node, i);
        if (manip && manip->AlwaysActive())
            bits.Set(i);
    }
    if (choice == kManipulatorsAll)
        bits.SetAll();
    else if (choice >= 0 && choice < count)
        bits.Set(choice); // the choice is shared by tables of other sizes
    node->NotifyDependents(FOREVER, kManipDisplayPart, REFMSG_CHANGE);
}

void ManipulatorsResetEnabled(BaseNode* node)
{
    if (Tab<ReferenceTarget*>* manips = ManipsOf(node))
        node->m_manipulators.enabled.SetSize(manips->Count());
    // Passing the stored choice back leaves it as it is and works out the bits anew for the
    // present table.
    ManipulatorsSetEnabled(node, s_manipChoice);
}

void ManipulatorsClear(BaseNode* node)
{
    if (node)
        node->ClearNodeManipulators();
}

BOOL ManipulatorsHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt)
{
    BOOL hit = FALSE;
    ForEachEnabled(node, [&](Manipulator* manip) {
        // There is no stop at the first hit, so that ClosestManipHit can choose among them all.
        if (manip->HitTest(t, node, type, crossing, flags, p, vpt))
            hit = TRUE;
    });
    return hit;
}

void ManipulatorsDisplay(BaseNode* node, TimeValue t, ViewExp* vpt, int flags)
{
    ForEachEnabled(node, [&](Manipulator* manip) { manip->Display(t, node, vpt, flags); });
}

BOOL ManipulatorsGetBoundBox(BaseNode* node, TimeValue t, Box3& box)
{
    BOOL any = FALSE;
    ForEachEnabled(node, [&](Manipulator* manip) {
        Box3 one;
        manip->GetWorldBoundBox(t, node, nullptr, one);
        if (one.IsEmpty())
            return;
        // Adds to what the caller's box already holds; that box is left alone when no enabled
        // manipulator has an extent.
        box += one;
        any = TRUE;
    });
    return any;
}

void CreateNodeManipulators(BaseNode* node)
{
    if (!node)
        return;
    for (ClassDesc* desc : ManipulatorClasses()) {
        // A new maker for each class starts with an empty set of targets, so two classes can both
        // serve one target.
        ManipulatorMaker maker(node, desc);
        EnumGeomPipeline(&maker, static_cast<INode*>(node), false);
        maker.MakeForNode();
        Object* object = node->GetObjectRef();
        maker.MakeFor(object);
        // The references of a derived object are tried one by one; those already met by the
        // pipeline walk or as the object reference are skipped, and a null one is ignored.
        if (object && object->ClassID() == derivObjClassID)
            for (int i = 0; i < object->NumRefs(); ++i)
                maker.MakeFor(object->GetReference(i));
    }
}
