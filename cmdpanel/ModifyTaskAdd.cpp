// Adding modifiers to the edited nodes: where each goes in a node's
// pipeline, where its gizmo sits, the nodes refused, the undo step and the
// macro line; adding world-space modifiers; which classes the set buttons
// and the modifier list offer.
#include <cmdpanel/intern/DisplayFilters.h>
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackEdits.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <modal/ModalQuestion.h>
#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <scene/BaseNode.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/controls/CustCtrl.h>
#include <quenta/MacroRecorder.h>

#include <memory>

using namespace modify_ids;

namespace {

// The undo step's name, the program's own text.
constexpr char kAddModifierUndo[] = "Add Modifier";
// A modifier application's flag: the modifier works on the sub-object
// selection.
constexpr DWORD kModAppUsesSubSelection = 0x80;
constexpr int kRefusedText = 30647;
constexpr int kRefusedCaption = 30648;
constexpr UINT kRefusedStyle = MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK;
// A space warp asked to bind itself.
constexpr int kSelfBindText = 30370;
constexpr int kSelfBindCaption = 30371;
// A push button's notifications while it is held down and when released.
constexpr int kButtonDown = 8173;
constexpr int kButtonUp = 8174;

// Looks up a resource string for the message boxes; a missing one becomes an empty text, so
// callers get a valid pointer.
const char* AddText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

TimeValue AddNow()
{
    return GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
}

HWND MainWindow()
{
    return GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr;
}

// Macro recording off for the life of the guard.
class MacroOff {
  public:
    // A null recorder is skipped here and in the destructor alike, so Disable and Enable stay
    // paired on early returns too.
    MacroOff()
    {
        if (macroRecorder)
            macroRecorder->Disable();
    }
    ~MacroOff()
    {
        if (macroRecorder)
            macroRecorder->Enable();
    }
    // A copy would run the destructor twice for one Disable and turn recording on too early.
    MacroOff(const MacroOff&) = delete;
    MacroOff& operator=(const MacroOff&) = delete;
};

void StopPlayback()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
}

// The hide-by-category bit of a super class; 0 for classes without one.
DWORD CategoryBit(SClass_ID superClass)
{
    struct Row {
        SClass_ID superClass;
        DWORD bit;
    };
    // Each row has a single bit of its own, so the values combine into one mask: lights and
    // cameras together are 4 + 8 = 12.
    static const Row kRows[] = {
        {GEOMOBJECT_CLASS_ID, 1}, {CAMERA_CLASS_ID, 8},  {LIGHT_CLASS_ID, 4},       {SHAPE_CLASS_ID, 2},
        {HELPER_CLASS_ID, 16},    {SYSTEM_CLASS_ID, 64}, {WSM_OBJECT_CLASS_ID, 32},
    };
    for (const Row& row : kRows)
        if (row.superClass == superClass)
            return row.bit;
    return 0;
}

// The ModContext of one node: its transform and, when placed around the
// selection, a copy of the common box.
ModContext* NewModContext(const Matrix3& tm, const Box3* box)
{
    // The matrix and box are copied on every call, because the callers pass locals and boxes held
    // by unique_ptr that are gone once the add has finished.
    return new ModContext(new Matrix3(tm), box ? new Box3(*box) : nullptr);
}

// The node's object transform with its translation moved by -centre.
Matrix3 SelectionCentredTM(INode* node, const Point3& centre, TimeValue t)
{
    // Rotation and scale stay as they are. With the object at (10,0,0) and the centre at (4,0,0)
    // the translation becomes (6,0,0), so points come out relative to the selection's centre and
    // boxes of several nodes can be joined.
    Matrix3 tm = node->GetObjectTransform(t);
    tm.SetTrans(tm.GetTrans() - centre);
    return tm;
}

} // namespace

// ---- refusals ----

bool ModifyTask::WouldCreateLoop(Modifier* modifier, ReferenceTarget* object)
{
    // Says whether putting the modifier above the object would make the pipeline refer back to
    // itself. Two tests follow: a direct look at the derived objects over it, then a dependency
    // message sent from the modifier. A null argument counts as no loop.
    if (!modifier || !object)
        return false;
    // An application of the modifier right above the object: a derived
    // object over it that holds the modifier already.
    for (int i = 0; i < object->NumDependents(); ++i) {
        // Dependents that refer to the object in some other way than as their input are passed
        // over.
        auto* derived = dynamic_cast<DerivedObject*>(object->GetDependent(i));
        if (!derived || derived->GetObjRef() != object)
            continue;
        for (int m = 0; m < derived->NumModifiers(); ++m)
            if (derived->GetModifier(m) == modifier)
                return true;
    }
    // The object depends on the modifier: the dependency test reaches it.
    object->ClearAFlag(kDependencyTestFlag);
    // The flag is cleared before the message goes out, since a mark left from an earlier test
    // would read as a loop.
    modifier->NotifyDependents(FOREVER, PART_ALL, kMsgTestDependency);
    const bool reached = object->TestAFlag(kDependencyTestFlag);
    // Cleared again so that the mark does not outlive this test.
    object->ClearAFlag(kDependencyTestFlag);
    return reached;
}

// ---- placement ----

BOOL ModifyTask::UsePivotPoints()
{
    // With no selection or a single node this is true whatever the option says: there is no common
    // centre to place the gizmo around. From two nodes on, m_usePivotPoints decides.
    NodeSelection* selection = Selection();
    const int count = selection ? NodeSelGetCount(selection) : 0;
    return count < 2 || m_usePivotPoints;
}

// Appends the nodes an edit applies to. A pinned stack takes them from level 0 of the table, which
// can differ from the present selection; otherwise they are the selected nodes.
void ModifyTask::CollectEditedNodes(INodeTab& nodes)
{
    if (IsPinStackChecked()) {
        m_table.CollectLevelNodes(0, nodes);
        return;
    }
    if (NodeSelection* selection = Selection())
        for (int i = 0; i < NodeSelGetCount(selection); ++i) {
            INode* node = NodeSelGetNode(selection, i);
            nodes.Append(1, &node);
        }
}

void ModifyTask::RebuildTableKeepingLevel(int level)
{
    // The nodes are gathered before BuildStackTable, because with Pin Stack checked they are read
    // from the very table that is about to be rebuilt.
    INodeTab nodes;
    CollectEditedNodes(nodes);
    m_table.BuildStackTable(nodes);
    m_table.ExpandStackTable();
    // Zero or less asks for no particular level and leaves the one the rebuilt table has.
    if (level > 0)
        m_table.SetCurrentStackLevel(level, false, true);
}

// Inserts the modifier between the current level (B) and the level above it (A), node by node. The
// order matters: measure boxes, end editing, change the pipelines, rebuild the table, then close
// the undo step and write the macro line.
void ModifyTask::AddModifierToSelection(Modifier* modifier)
{
    if (!modifier)
        return;
    // A modifier over an xref object cuts it from its file's updates.
    INodeTab edited;
    CollectEditedNodes(edited);
    if (!ConfirmNodesEditable(edited))
        return;
    StopPlayback();
    // Done by hand rather than with MacroOff, because recording has to be on again before the
    // FunctionCall at the end; the steps in between stay out of the macro.
    if (macroRecorder)
        macroRecorder->Disable();
    // Everything up to the Accept below becomes one undo step, however many nodes are changed.
    theHold.Begin();
    int remembered = m_table.CurrentLevel();
    bool refused = false;
    bool mixedObjects = false;
    // There must be a level above the current one to insert under, so level 0 does not qualify,
    // nor does an index past the table.
    if (remembered >= 1 && remembered < m_table.NumLevels()) {
        // A above, B the target.
        ModStackLevel* current = m_table.Level(remembered);
        ModStackLevel* above = m_table.Level(remembered - 1);
        ModStackLevel* target = current;
        // An object-space modifier cannot go among the space warps. The target then moves down to
        // the first level without one, the level above becomes level 0, and the remembered level
        // follows the target.
        if (ModStackTable::LevelHasSpaceWarp(*current)) {
            above = m_table.Level(0);
            int index = 0;
            target = m_table.FirstNonSpaceWarpLevel(index);
            remembered = index;
        }
        // Taken by value, so the loops below keep their entries whatever the following calls do to
        // the table. Without a target level, A stands in for B.
        const ModStackLevel levelA = *above;
        const ModStackLevel levelB = target ? *target : *above;

        // The boxes should show the object as it is at the insertion point, not the finished
        // result. With the current level at 3, the update covers levels 1 and 2, those above it;
        // the setting is put back after the add.
        const BOOL showEndResult = m_table.GetShowEndResult();
        m_table.SetShowEndResult(FALSE);
        m_table.UpdateModifierEnables(1, m_table.CurrentLevel() - 1, false);

        const TimeValue t = AddNow();
        const bool pivots = UsePivotPoints() != FALSE;
        std::unique_ptr<Box3> sharedBox;
        Point3 centre(0.0f, 0.0f, 0.0f);
        if (!pivots) {
            GetSelectionCenter(t, nullptr, centre, 1);
            sharedBox = std::make_unique<Box3>();
            // Joins the boxes of the nodes, each measured relative to the selection's centre, into
            // the one box the contexts share. A node that evaluates to nothing adds nothing.
            for (int i = 0; i < levelA.Count(); ++i) {
                INode* node = levelA.Entry(i).node;
                Object* reference = node ? node->GetObjectRef() : nullptr;
                Object* evaluated = reference ? reference->Eval(t).obj : nullptr;
                if (!evaluated)
                    continue;
                Matrix3 tm = SelectionCentredTM(node, centre, t);
                Box3 box;
                // The box is limited to the sub-object selection when the modifier at B works on
                // one.
                evaluated->GetDeformBBox(t, box, &tm, ModifierUsesSubSelection(levelB, i));
                *sharedBox += box;
            }
        }
        const BOOL sharedBoxFlag = sharedBox ? TRUE : FALSE;

        // Editing ends before the pipelines change beneath it, and after the boxes have been
        // measured.
        EndStackEditing();
        // Derived objects that have been given the modifier. Nodes that are instances share one,
        // and without this list it would get the modifier once per node; entries marked unique
        // skip the check.
        Tab<Object*> handled;
        // Stops at the shorter level, as entry i is read from both.
        for (int i = 0; i < levelA.Count() && i < levelB.Count(); ++i) {
            const ModStackEntry& a = levelA.Entry(i);
            const ModStackEntry& b = levelB.Entry(i);
            INode* node = a.node;
            if (!node)
                continue;
            Matrix3 tm;
            std::unique_ptr<Box3> ownBox;
            if (pivots) {
                Object* reference = node->GetObjectRef();
                Object* evaluated = reference ? reference->Eval(t).obj : nullptr;
                // Such an object has its gizmo on the middle of its own box. A box from (0,0,0) to
                // (10,10,10) gives a translation of (-5,-5,-5).
                if (evaluated && evaluated->CentersOnBox()) {
                    ownBox = std::make_unique<Box3>();
                    evaluated->GetDeformBBox(t, *ownBox, nullptr, TRUE);
                    tm.SetTrans(-BoxCenter(*ownBox));
                } else {
                    Matrix3 objectTM = node->GetObjectTransform(t);
                    objectTM.Invert();
                    // The node's transform times the inverse object transform gives the pivot in
                    // object space. Without rotation, a node at (10,0,0) whose object sits at
                    // (12,0,0) has its pivot at (-2,0,0), and the context gets (2,0,0), which
                    // brings the pivot to the gizmo's origin.
                    const Matrix3 pivot = node->GetNodeTransform(t) * objectTM;
                    tm.SetTrans(-pivot.GetTrans());
                }
            } else {
                tm = SelectionCentredTM(node, centre, t);
            }
            // At most one of the two boxes exists: the shared one without pivot points, the node's
            // own with them. A node placed by its pivot passes null.
            const Box3* box = sharedBox ? sharedBox.get() : ownBox.get();
            const BOOL firstFlag = b.unique ? sharedBoxFlag : FALSE;
            const BOOL unique = b.unique ? TRUE : FALSE;
            // The kind of entry at A decides how to insert: the end of a derived object, a
            // modifier within one, the node itself, or an object whose branches get the modifier.
            if (a.derived && a.object == a.derived) {
                // A derived object's own end: the modifier goes to its
                // bottom, right above B.
                ReferenceTarget* loopTarget = b.derived ? static_cast<ReferenceTarget*>(b.derived) : b.object;
                if (WouldCreateLoop(modifier, loopTarget)) {
                    refused = true;
                    continue;
                }
                if (!unique && BaseNode::DerivedObjectListContains(&handled, a.derived))
                    continue;
                Object* added = a.derived;
                handled.Append(1, &added);
                // Modifiers count from the top, so with three present at 0 to 2 the new one goes
                // in at 3.
                AddStackModifier(a.derived, modifier, NewModContext(tm, box), a.derived->NumModifiers());
            } else if (a.derived) {
                if (WouldCreateLoop(modifier, a.derived)) {
                    refused = true;
                    continue;
                }
                if (!unique) {
                    if (BaseNode::DerivedObjectListContains(&handled, a.derived))
                        continue;
                    Object* added = a.derived;
                    handled.Append(1, &added);
                }
                // Directly beneath A: with A at index 1 the new modifier becomes 2 and the former
                // 2 moves to 3.
                AddStackModifier(a.derived, modifier, NewModContext(tm, box), a.index + 1);
            } else if (!a.object) {
                // A is the node itself here. A unique entry is tested on the node's object, a
                // shared one on the node.
                ReferenceTarget* loopTarget = unique ? static_cast<ReferenceTarget*>(node->GetObjectRef()) : node;
                if (WouldCreateLoop(modifier, loopTarget)) {
                    refused = true;
                    continue;
                }
                auto* baseNode = dynamic_cast<BaseNode*>(node);
                if (!baseNode)
                    continue;
                ModContext* context = NewModContext(tm, box);
                // When the node does not accept the modifier, the context is still ours and is
                // deleted here.
                if (!baseNode->NodeAddModifier(modifier, context, firstFlag, unique, &handled)) {
                    delete context;
                    continue;
                }
                auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectRef());
                if (derived && derived->GetModifier(0) == modifier)
                    RecordStackModifierAdded(derived, 0);
            } else {
                ReferenceTarget* loopTarget = b.derived ? static_cast<ReferenceTarget*>(b.derived) : b.object;
                if (WouldCreateLoop(modifier, loopTarget)) {
                    refused = true;
                    continue;
                }
                if (auto* compound = dynamic_cast<Object*>(a.object)) {
                    // Only a pattern: ApplyModifierToBranches copies it for each branch, so it is
                    // deleted right after.
                    ModContext* context = NewModContext(tm, box);
                    ApplyModifierToBranches(compound, modifier, context);
                    delete context;
                }
            }
        }
        // Tells instances of one object from nodes with different objects, by comparing each
        // node's object with the first one's.
        for (int i = 1; i < levelA.Count() && !mixedObjects; ++i) {
            INode* first = levelA.Entry(0).node;
            INode* other = levelA.Entry(i).node;
            mixedObjects = first && other && first->GetObjectRef() != other->GetObjectRef();
        }
        // With instances, refused can be set by success: the first node puts the modifier into the
        // shared derived object, and the next node then finds a loop there. The message is
        // therefore kept for selections of differing objects.
        if (refused && mixedObjects)
            ModalMessageBoxA(MainWindow(), AddText(kRefusedText), AddText(kRefusedCaption), kRefusedStyle);

        if (!m_table.GetShowEndResult())
            m_table.SetShowEndResult(showEndResult);
        m_table.UpdateModifierEnables(1, m_table.CurrentLevel() - 1, false);

        // Since the modifier went in right above the target, it now has the target's old level
        // number, and selecting that number makes the new modifier current.
        RebuildTableKeepingLevel(remembered);
        RefreshHideByCategory();
        BuildStackList();
    }
    theHold.Accept(kAddModifierUndo);
    if (macroRecorder) {
        // On again just before the one line that is to be recorded.
        macroRecorder->Enable();
        const Class_ID id = modifier->ClassID();
        macroRecorder->FunctionCall("modPanel.addModToSelection", 1, 1, mr_classobj,
                                    static_cast<unsigned long>(id.PartA()), static_cast<unsigned long>(id.PartB()),
                                    static_cast<unsigned long>(modifier->SuperClassID()), 0, "ui", mr_bool, 1);
    }
    RedrawViews();
}

// Puts the modifier on top of each pipeline branch of a compound object, wrapping a plain branch
// in a new derived object first. The context stays the caller's.
void ModifyTask::ApplyModifierToBranches(Object* object, Modifier* modifier, ModContext* context)
{
    if (!object || !modifier)
        return;
    Tab<Object*> handled;
    for (int i = 0; i < object->NumPipeBranches(TRUE); ++i) {
        Object* branch = object->GetPipeBranch(i, TRUE);
        // The list holds the derived objects. Once the references have moved, a second branch on
        // the same object returns the derived object made for the first, and is skipped here.
        if (!branch || BaseNode::DerivedObjectListContains(&handled, branch))
            continue;
        DerivedObject* derived = branch->ClassID() == derivObjClassID ? static_cast<DerivedObject*>(branch) : nullptr;
        if (!derived) {
            derived = CreateDerivedObject();
            // The references move before the derived object refers to the branch; the other way
            // round, its own reference would be moved too and point at itself.
            TransferReferences(branch, derived, FALSE);
            derived->ReferenceObject(branch);
        }
        const Matrix3* tm = context ? context->tm : nullptr;
        const Box3* box = context ? context->box : nullptr;
        AddStackModifier(derived, modifier, NewModContext(tm ? *tm : Matrix3(), box), 0);
        Object* added = derived;
        handled.Append(1, &added);
    }
}

// A modifier can change the class a node evaluates to, for example from shape to geometry, and a
// hidden category would then make the edited node vanish. This shows again the categories the
// selection now falls in.
void ModifyTask::RefreshHideByCategory()
{
    Interface* ip = GetCOREInterface();
    NodeSelection* selection = Selection();
    if (!ip || !selection)
        return;
    const DWORD before = ip->GetHideByCategoryMask();
    DWORD bits = before;
    const TimeValue t = AddNow();
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        INode* node = NodeSelGetNode(selection, i);
        Object* object = node ? node->EvalWorldState(t).obj : nullptr;
        if (!object)
            continue;
        const DWORD bit = CategoryBit(object->SuperClassID());
        // Bits are cleared here, not set. With a mask of 5 and a selected geometry object, bit 1
        // goes and 4 remains; a class without a category has bit 0 and changes nothing.
        if (bits & bit)
            bits &= ~bit;
    }
    // Nothing of the selection was hidden: the bits stand as they are.
    if (bits != before)
        DisplayFilters::SetHideByCategory(static_cast<int>(bits), 1, 1, 1);
}

BOOL ModifyTask::ModifierUsesSubSelection(const ModStackLevel& level, int entry)
{
    // The caller counts along level A, so the index may lie past the end of this level.
    if (entry < 0 || entry >= level.Count())
        return FALSE;
    const ModStackEntry& position = level.Entry(entry);
    // These entries stand for a node, a plain object or the end of a derived object, and have no
    // modifier to ask.
    if (!position.derived || !position.object || position.object == position.derived)
        return FALSE;
    ModApp* app = ModStackTable::EntryModApp(position);
    return app && (app->GetFlags() & kModAppUsesSubSelection) ? TRUE : FALSE;
}

Point3 ModifyTask::BoxCenter(const Box3& box)
{
    // A box from (0,0,0) to (10,20,4) gives (5,10,2).
    return (box.pmin + box.pmax) / 2.0f;
}

// ---- world-space modifiers ----

int ModifyTask::AddWorldSpaceModifier(INode* warpNode, ClassDesc* cd)
{
    // Takes its modifiers from one of two sources: the space warp of warpNode, or, when that is
    // null, the class cd. Returns 0 when there is no usable source or the warp would bind to
    // itself.
    StopPlayback();
    const TimeValue t = AddNow();
    Modifier* created = nullptr;
    ISpaceWarpModifierMaker* maker = nullptr;
    if (warpNode) {
        Object* warp = warpNode->EvalWorldState(t).obj;
        if (!warp || warp->SuperClassID() != WSM_OBJECT_CLASS_ID)
            return 0;
        // Each bound node gets a modifier of its own from the warp.
        maker = static_cast<ISpaceWarpModifierMaker*>(warp->GetInterface(I_SPACEWARP_MODIFIER));
        if (!maker)
            return 0;
    } else {
        if (!cd)
            return 0;
        // Create hands back an untyped pointer, which has to become an Animatable before the
        // dynamic_cast can test it.
        created = dynamic_cast<Modifier*>(static_cast<Animatable*>(cd->Create(FALSE)));
        if (!created)
            return 0;
    }
    // A warp makes a new modifier on each call, while a class gives the same instance to every
    // node, which then share it.
    auto modifierFor = [&]() { return maker ? maker->CreateWSMMod(warpNode) : created; };
    const int current = m_table.CurrentLevel();
    // With a usable current level the add follows that level's entries; otherwise it goes to the
    // selected nodes.
    if (CanEditSubObjects() && current >= 1 && current < m_table.ShownLevels()) {
        const ModStackLevel level = *m_table.Level(current);
        // The whole level is checked before the first bind, so a refusal leaves no node bound.
        for (int i = 0; warpNode && i < level.Count(); ++i)
            if (level.Entry(i).node == warpNode) {
                ShowSelfBindMessage();
                return 0;
            }
        for (int i = 0; i < level.Count(); ++i) {
            const ModStackEntry& entry = level.Entry(i);
            Modifier* modifier = modifierFor();
            if (!modifier)
                continue;
            if (entry.derived && entry.derived->ClassID() == WSMDerivObjClassID) {
                // Going in at the entry's own index places the new modifier right above it.
                AddStackModifier(entry.derived, modifier, nullptr, entry.index);
            } else if (auto* node = dynamic_cast<BaseNode*>(entry.node)) {
                BindWorldSpaceModifier(node, modifier);
                node->EvalWorldState(t);
            }
        }
    } else if (NodeSelection* selection = Selection()) {
        const int count = NodeSelGetCount(selection);
        for (int i = 0; warpNode && i < count; ++i)
            if (NodeSelGetNode(selection, i) == warpNode) {
                ShowSelfBindMessage();
                return 0;
            }
        for (int i = 0; i < count; ++i) {
            auto* node = dynamic_cast<BaseNode*>(NodeSelGetNode(selection, i));
            // No modifier is asked for when the node cannot take one.
            Modifier* modifier = node ? modifierFor() : nullptr;
            if (modifier)
                BindWorldSpaceModifier(node, modifier);
        }
    }
    // Unpinned before the rebuild, so that CollectEditedNodes goes by the selection again.
    if (IsPinStackChecked())
        SetPinStack(FALSE, IsPinStackEnabled());
    TaskRebuildStack();
    return 1;
}

void ModifyTask::ShowSelfBindMessage()
{
    ModalMessageBoxA(MainWindow(), AddText(kSelfBindText), AddText(kSelfBindCaption), MB_OK);
}

void ModifyTask::BindWorldSpaceModifier(BaseNode* node, Modifier* modifier)
{
    // Read before the add, which may itself create the space-warp derived object.
    const bool had = node->GetWSMDerivedObject() != nullptr;
    node->NodeAddSpaceWarpModifier(modifier);
    auto* derived = dynamic_cast<DerivedObject*>(node->GetWSMDerivedObject());
    // A new space-warp derived object came in through the node's own
    // reference, which undo takes back; an existing one needs the record.
    if (had && derived && derived->GetModifier(0) == modifier)
        RecordStackModifierAdded(derived, 0);
}

void ModifyTask::TaskBindSpaceWarp(INode* warpNode)
{
    // No undo step is opened here, unlike in ApplyModifierClass, which wraps the same call.
    AddWorldSpaceModifier(warpNode, nullptr);
}

// ---- which classes are offered ----

bool ModifyTask::CanApplyModifierClass(ClassEntry* entry)
{
    // Decides whether a class can be used at the current level. It makes a throwaway instance to
    // learn its input type, then asks the objects the modifier would work on whether they convert
    // to it.
    if (!entry || m_table.NumLevels() == 0 || m_table.ShownLevels() == 0)
        return false;
    ClassDesc* cd = entry->FullCD();
    if (!cd)
        return false;
    Class_ID input = defObjectClassID;
    {
        MacroOff off;
        // The instance exists just to be asked, so neither its making nor its deletion may reach
        // the undo record or the macro.
        theHold.Suspend();
        auto* instance = static_cast<ReferenceTarget*>(static_cast<Animatable*>(cd->Create(FALSE)));
        if (auto* modifier = dynamic_cast<Modifier*>(instance))
            input = modifier->InputType();
        if (instance) {
            instance->DeleteAllRefsFromMe();
            instance->DeleteThis();
        }
        theHold.Resume();
    }
    // The default input type stands for a modifier that accepts objects of any type, and the
    // conversion test then cannot rule it out.
    const bool generic = input == defObjectClassID;

    int current = m_table.CurrentLevel();
    if (current < 1 || current >= m_table.NumLevels())
        return false;
    ModStackLevel* levelB = m_table.Level(current);
    ModStackLevel* levelA = m_table.Level(current - 1);
    // The same choice of levels as in AddModifierToSelection, so that what is offered matches
    // where the modifier would go.
    if (ModStackTable::LevelHasSpaceWarp(*levelB)) {
        levelA = m_table.Level(0);
        levelB = m_table.FirstNonSpaceWarpLevel(current);
    }
    if (!levelA || !levelB)
        return false;
    const TimeValue t = AddNow();
    bool result = false;
    for (int i = 0; i < levelB->Count(); ++i) {
        const ModStackEntry& b = levelB->Entry(i);
        Object* asked = nullptr;
        // Asks the result of the derived object below the insertion point, else the plain object
        // there, else what the node evaluates to. Group heads and entries with nothing to ask have
        // no say.
        if (b.derived) {
            asked = b.derived->Eval(t).obj;
        } else if (b.object) {
            asked = dynamic_cast<Object*>(b.object);
        } else if (i < levelA->Count()) {
            const ModStackEntry& a = levelA->Entry(i);
            if (a.object || !a.node || a.node->IsGroupHeadNode())
                continue;
            asked = a.node->EvalWorldState(t).obj;
        }
        if (!asked)
            continue;
        if (asked->IsWorldSpaceObject())
            return false;
        // For a specific input type one failure is enough to refuse, and at least one object must
        // convert: yes, skipped, yes gives true; yes, no gives false.
        if (asked->CanConvertToType(input))
            result = true;
        else if (!generic)
            return false;
    }
    if (generic)
        return levelA->Count() > 0;
    return result;
}

void ModifyTask::UpdateModifierButtons()
{
    if (!m_stackRollup)
        return;
    if (m_showButtons && !m_buttonSet) {
        theHold.Suspend();
        {
            // Trying the modifiers on the selection sends scene messages
            // that would make every open track view rebuild its rows.
            TrackListRefreshSuspension keepRows;
            MacroOff off;
            const int count = m_sets.GetButtonCount();
            for (int i = 0; i < kSetButtonCount; ++i) {
                // Slots past the set's count and empty ones give a null entry, so their buttons
                // are disabled.
                ClassEntry* entry = i < count && !m_sets.IsButtonEmpty(i) ? m_sets.GetButtonEntry(i) : nullptr;
                const bool enable = entry && CanApplyModifierClass(entry);
                if (ICustButton* button = GetICustButton(GetDlgItem(m_stackRollup, kFirstSetButton + i))) {
                    button->Enable(enable ? TRUE : FALSE);
                    ReleaseICustButton(button);
                }
            }
        }
        theHold.Resume();
    } else if (!m_showButtons) {
        // With the set buttons not shown, they are disabled without trying any class.
        for (int i = 0; i < kSetButtonCount; ++i)
            if (ICustButton* button = GetICustButton(GetDlgItem(m_stackRollup, kFirstSetButton + i))) {
                button->Disable();
                ReleaseICustButton(button);
            }
    }
    const int current = m_table.CurrentLevel();
    // A usable level enables Show End Result alone; without one, Remove and Make Unique are
    // disabled along with it.
    if (current >= 1 && current < m_table.ShownLevels()) {
        if (m_showEndResultButton)
            m_showEndResultButton->Enable();
    } else {
        ICustButton* buttons[] = {m_removeButton, m_showEndResultButton, m_makeUniqueButton};
        for (ICustButton* button : buttons)
            if (button)
                button->Disable();
    }
}

// ---- applying a chosen class ----

void ModifyTask::ApplyModifierClass(ClassEntry* entry)
{
    ClassDesc* cd = entry ? entry->FullCD() : nullptr;
    if (!cd)
        return;
    if (cd->SuperClassID() == WSM_CLASS_ID) {
        // AddWorldSpaceModifier opens no undo step, so it is done here; AddModifierToSelection
        // opens its own.
        theHold.Begin();
        AddWorldSpaceModifier(nullptr, cd);
        theHold.Accept(kAddModifierUndo);
    } else if (auto* modifier = dynamic_cast<Modifier*>(static_cast<Animatable*>(cd->Create(FALSE)))) {
        AddModifierToSelection(modifier);
    }
    RedrawViews();
}

void ModifyTask::OnSetButton(int slot)
{
    // The slot is checked against the set's count before the set is asked about it.
    if (m_buttonSet || slot < 0 || slot >= m_sets.GetButtonCount() || m_sets.IsButtonEmpty(slot))
        return;
    ApplyModifierClass(m_sets.GetButtonEntry(slot));
}

// ---- the stack rollup's commands ----

BOOL ModifyTask::OnStackCommand(int id, int code)
{
    // Returns TRUE for the ids known here, even when the notification needs no action, and FALSE
    // for the rest.
    if (id >= kFirstSetButton && id <= kLastSetButton) {
        if (code == BN_CLICKED)
            OnSetButton(id - kFirstSetButton);
        return TRUE;
    }
    switch (id) {
    case kNameEdit:
        // The name box names the one node or closed group shown, with what
        // was typed there, not with what the task itself put there.
        if (code == EN_CHANGE && m_groupHead && !m_fillingNameField)
            TaskHeader::RenameSelection(m_nameEdit);
        return TRUE;
    case kModifierList:
        if (code == CBN_DROPDOWN)
            FillModifierList(true);
        else if (code == CBN_CLOSEUP)
            FillModifierList(false);
        else if (code == CBN_SELENDOK)
            ModifierListSelected();
        return TRUE;
    case kShowEndResult: {
        // The push-button form says which way through its notification.
        BOOL on = m_showEndResultButton && m_showEndResultButton->IsChecked();
        // Code 8173 means on and 8174 means off; other notifications use the button's check state.
        if (code == kButtonDown || code == kButtonUp)
            on = code == kButtonDown;
        m_table.SetShowEndResult(on);
        // Covers the shown levels from 1 to the last, as the setting affects the stack as a whole.
        m_table.UpdateModifierEnables(1, m_table.ShownLevels() - 1, false);
        UpdateModifierButtons();
        RedrawViews();
        return TRUE;
    }
    case kStackList:
        if (code == LBN_SELCHANGE)
            OnStackSelectionChanged(StackListWindow());
        return TRUE;
    case kPinStack:
        TaskRebuildStack();
        return TRUE;
    case kColorSwatch:
        if (code == BN_CLICKED)
            OnColorSwatch();
        return TRUE;
    case kRemoveModifier:
        RemoveSelectedModifiers();
        return TRUE;
    case kMakeUnique:
        MakeSelectedUnique();
        return TRUE;
    default:
        return FALSE;
    }
}
