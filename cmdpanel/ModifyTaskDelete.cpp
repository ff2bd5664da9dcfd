// Removing the current modifier from the edited nodes and making the
// current level unique to each node; the stack toolbar's Remove Modifier
// and Make Unique over the rows selected in the stack list.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackEdits.h>
#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/services/InstanceQuery.h>

#include <algorithm>
#include <vector>

using namespace modify_ids;

namespace {

// DeleteText looks these ids up: the first two name undo steps, the other two are the text and
// caption of the question in MakeUniqueCurrentLevel.
constexpr int kDeleteModifierUndo = 63355;
constexpr int kMakeUniqueUndo = 63358;
constexpr int kMakeUniqueText = 30795;
constexpr int kMakeUniqueCaption = 30794;
// A derived object made by Make Reference stays when its last modifier
// goes.
constexpr DWORD kReferenceKept = 0x200;
// Keeps an emptied derived object alive while its dependents are told.
constexpr DWORD kKeepAlive = A_LOCK_TARGET;
// Visits each shared holder once within one operation.
constexpr DWORD kWorkMark = A_WORK1;

// A text that isn't found becomes an empty string, so callers can pass the result on without a
// null test.
const char* DeleteText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// An entry whose object is its own derived object stands for that derived object, not for a
// modifier in it. The cast gives both pointers the same type for the comparison.
bool HoldsModifier(const ModStackEntry& entry)
{
    return entry.derived && entry.object && entry.object != static_cast<BaseObject*>(entry.derived);
}

// False also for a null target or when there is no query service; an object-level Make Unique then
// leaves that object as it is.
bool IsShared(ReferenceTarget* target)
{
    InstanceQuery* query = GetInstanceQuery();
    return target && query && query->IsInstanced(target);
}

// With a map, the copy is recorded there, so holders that go through the same map can end up with
// one common copy. Without one, each call makes a separate copy. `original` must not be null.
ReferenceTarget* CopyThrough(RemapDir* remap, ReferenceTarget* original)
{
    return remap ? remap->CloneRef(original) : original->Clone(NoRemap());
}

// Undo of an object-level Make Unique: the list follows the restored
// objects through a deferred rebuild.
class MakeUniqueRestore : public RestoreObj {
  public:
    explicit MakeUniqueRestore(ModifyTaskInterface* task) : m_task(task) {}
    void Restore(int isUndo) override
    {
        // A restore that is not an undo asks for no rebuild.
        if (isUndo)
            m_task->TaskRequestStackRebuild();
    }
    void Redo() override { m_task->TaskRequestStackRebuild(); }
    int Size() override { return 1; }
    void Description(CStr& text) override { text = "Make Mod Unique"; }

  private:
    // Not owned and used without a test, so the task has to outlive this record.
    ModifyTaskInterface* m_task;
};

} // namespace

// ---- Delete ----

void ModifyTask::DeleteCurrentModifier(BOOL makeCurrent, BOOL buildList)
{
    DeleteLevelModifier(m_table.CurrentLevel(), makeCurrent, buildList);
}

// Works on levels 1 to ShownLevels() - 1; any other level changes nothing, yet the hold opened
// here is still accepted at the end. Modifiers go first, then derived objects left empty are taken
// out of the pipeline, and only then is the table rebuilt.
void ModifyTask::DeleteLevelModifier(int at, BOOL makeCurrent, BOOL buildList)
{
    theHold.Begin();
    int remembered = at;
    if (remembered >= 1 && remembered < m_table.ShownLevels()) {
        EndStackEditing();
        // A copy by value, so the loops below keep their own entries whatever happens to the
        // table.
        const ModStackLevel level = *m_table.Level(remembered);
        // Nodes can share a derived object. If three entries name the same one at index 1, the
        // first deletes there and clears the mark, and the other two are skipped; without the mark
        // they would delete whatever had moved up to index 1.
        for (int i = 0; i < level.Count(); ++i)
            if (HoldsModifier(level.Entry(i)))
                level.Entry(i).derived->SetAFlag(kWorkMark);
        std::vector<DerivedObject*> emptied;
        std::vector<INode*> emptiedNodes;
        for (int i = 0; i < level.Count(); ++i) {
            const ModStackEntry& entry = level.Entry(i);
            if (!HoldsModifier(entry) || !entry.derived->TestAFlag(kWorkMark))
                continue;
            DerivedObject* derived = entry.derived;
            DeleteStackModifier(derived, entry.index);
            if (derived->NumModifiers() == 0 && !derived->TestAFlag(kReferenceKept) &&
                std::find(emptied.begin(), emptied.end(), derived) == emptied.end()) {
                emptied.push_back(derived);
                emptiedNodes.push_back(entry.node);
            }
            derived->ClearAFlag(kWorkMark);
            if (derived->ClassID() == WSMDerivObjClassID && entry.node)
                entry.node->InvalidateNodeTM();
        }
        for (size_t i = 0; i < emptied.size(); ++i) {
            DerivedObject* derived = emptied[i];
            Object* below = derived->GetObjRef();
            // Kept alive while the references move: the node's, held by
            // the undo, would otherwise free it half-way.
            derived->SetAFlag(kKeepAlive);
            // Whatever referred to the emptied derived object now refers to the object below it,
            // which closes the gap in the pipeline.
            if (below)
                TransferReferences(derived, below, FALSE);
            if (emptiedNodes[i])
                emptiedNodes[i]->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
            if (below)
                below->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
            // The flag has to be cleared before the check, or it would still keep the object
            // alive. `derived` must not be used after the check.
            derived->ClearAFlag(kKeepAlive);
            derived->CheckAutoDeleteFromCore();
        }
        RebuildTableKeepingLevel(0);
        if (buildList)
            BuildStackList();
        // Counted on the rebuilt table: deleting level 4 of 5 shown levels leaves 4, so min(4, 3)
        // selects level 3. The later max keeps the selection off level 0.
        remembered = std::min(remembered, m_table.ShownLevels() - 1);
        if (makeCurrent) {
            m_table.SetCurrentStackLevel(std::max(remembered, 1), false, true);
            RedrawViews();
        }
    }
    theHold.Accept(DeleteText(kDeleteModifierUndo));
}

// ---- Make Unique ----

ReferenceTarget* ModifyTask::FindObjectOwner(int level, int entry, BOOL& nodeOwner)
{
    // Finds what refers to the object in a row. With derived objects at levels 1 and 3, modifiers
    // at 2 and 4 and the base at 5: level 5 gives the derived object of level 4, level 3 skips the
    // modifier and gives the one at level 1, and level 1 gives the node. Levels above are read at
    // the same entry index, so an index must mean the same node throughout.
    nodeOwner = FALSE;
    if (level < 1 || level >= m_table.NumLevels() || entry < 0 || entry >= m_table.Level(level)->Count())
        return nullptr;
    const ModStackEntry& position = m_table.Level(level)->Entry(entry);
    if (level > 1) {
        if (position.derived && position.object == static_cast<BaseObject*>(position.derived)) {
            for (int above = level - 1; above >= 1; --above) {
                const ModStackEntry& upper = m_table.Level(above)->Entry(entry);
                if (upper.derived && upper.object == static_cast<BaseObject*>(upper.derived))
                    return upper.derived;
            }
            nodeOwner = TRUE;
            return position.node;
        }
        return m_table.Level(level - 1)->Entry(entry).derived;
    }
    nodeOwner = TRUE;
    return position.node;
}

// Opens no hold itself, so undo depends on the caller having one open.
void ModifyTask::MakeUniqueCurrentLevel(BOOL makeCurrent)
{
    int remembered = m_table.CurrentLevel();
    if (remembered < 1 || remembered >= m_table.ShownLevels())
        return;
    const bool objectLevel = m_table.IsObjectLevel(remembered);
    EndStackEditing();
    const ModStackLevel level = *m_table.Level(remembered);
    std::vector<ReferenceTarget*> holders(level.Count(), nullptr);
    // BOOL rather than bool, because FindObjectOwner needs a real BOOL& to an element, which
    // vector<bool> cannot give.
    std::vector<BOOL> nodeOwners(level.Count(), FALSE);
    for (int i = 0; i < level.Count(); ++i)
        holders[i] = objectLevel ? FindObjectOwner(remembered, i, nodeOwners[i]) : level.Entry(i).derived;
    for (ReferenceTarget* holder : holders)
        if (holder)
            holder->SetAFlag(kWorkMark);
    // Holders A, A, B, null, B count as 2, since the first meeting clears the mark. That uses the
    // marks up, so they are set again before the copying loop.
    int distinct = 0;
    for (ReferenceTarget* holder : holders)
        if (holder && holder->TestAFlag(kWorkMark)) {
            ++distinct;
            holder->ClearAFlag(kWorkMark);
        }
    // Stays null for a single holder or after Yes, and CopyThrough then copies separately.
    RemapDir* remap = nullptr;
    if (distinct > 1) {
        Interface* ip = GetCOREInterface();
        const int answer = ModalMessageBoxA(ip ? ip->GetMainWindow() : nullptr, DeleteText(kMakeUniqueText),
                                            DeleteText(kMakeUniqueCaption), MB_YESNO | MB_ICONQUESTION);
        // Any answer but Yes: the holders share one new copy.
        if (answer != IDYES)
            remap = NewRemapDir(FALSE);
    }
    for (ReferenceTarget* holder : holders)
        if (holder)
            holder->SetAFlag(kWorkMark);
    for (int i = 0; i < level.Count(); ++i) {
        ReferenceTarget* holder = holders[i];
        if (!holder || !holder->TestAFlag(kWorkMark))
            continue;
        holder->ClearAFlag(kWorkMark);
        const ModStackEntry& entry = level.Entry(i);
        if (objectLevel) {
            if (!IsShared(entry.object))
                continue;
            auto* copy = dynamic_cast<Object*>(CopyThrough(remap, entry.object));
            if (!copy)
                continue;
            // The flag set by FindObjectOwner tells which type the holder really is, so the static
            // casts depend on it.
            if (nodeOwners[i])
                static_cast<INode*>(holder)->SetNodeObjectRef(copy);
            else
                static_cast<DerivedObject*>(holder)->ReferenceObject(copy);
        } else if (HoldsModifier(entry)) {
            // Unlike objects, modifiers are copied without asking whether they are shared.
            Modifier* modifier = entry.derived->GetModifier(entry.index);
            auto* copy = modifier ? dynamic_cast<Modifier*>(CopyThrough(remap, modifier)) : nullptr;
            if (copy && copy != modifier)
                ReplaceStackModifier(entry.derived, entry.index, copy);
        }
    }
    // The map must last until the loop has made its last copy, and is gone after DeleteThis.
    if (remap) {
        remap->Backpatch();
        remap->DeleteThis();
    }
    if (objectLevel && theHold.Holding())
        theHold.Put(new MakeUniqueRestore(this));
    RebuildTableKeepingLevel(0);
    BuildStackList();
    remembered = std::max(1, std::min(remembered, m_table.ShownLevels() - 1));
    if (makeCurrent) {
        m_table.SetCurrentStackLevel(remembered, false, true);
        RedrawViews();
    }
}

// ---- the stack toolbar ----

void ModifyTask::RemoveSelectedModifiers()
{
    // Without a list window the selection is empty, but the hold is still opened and accepted.
    HWND list = StackListWindow();
    theHold.Begin();
    DeleteModifierLevels(LevelsOf(list ? SelectedStackItems(list) : std::vector<StackListItem*>()), TRUE);
    RedrawViews();
    theHold.Accept(DeleteText(kDeleteModifierUndo));
}

void ModifyTask::MakeSelectedUnique()
{
    HWND list = StackListWindow();
    theHold.Begin();
    MakeUniqueEntries(list ? SelectedStackItems(list) : std::vector<StackListItem*>());
    theHold.Accept(DeleteText(kMakeUniqueUndo));
}
