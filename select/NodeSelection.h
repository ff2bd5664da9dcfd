// The scene's one selection of nodes.  Every other folder reads it and
// changes it through services/SelectServices.h; inside select/ the
// operations below keep four things in step: the selection's table, each
// node's selected bit, the selection's registration as a dependent of each
// selected node, and one SelectRestore per call in theHold.
//
// There are two selections, made together the first time either is asked
// for (never by a static initialiser: they are reference targets, so the
// core must be up) and deleted together by DestroySelectionSets, which the
// transform gizmo's shutdown calls after dropping its own references.  The
// second one is always empty; the Display task refers to it beside the
// first.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Reference.h>

#include <baskel/Tab.h>
#include <tessal/Box3.h>
#include <tessal/Point3.h>

class ViewExp;

// What the selection answers for its class name.
constexpr const char* kNodeSelectionClassName = "NodeSelection";

class NodeSelection : public ReferenceTarget {
  public:
    NodeSelection() = default;
    ~NodeSelection() override;
    NodeSelection(const NodeSelection&) = delete;
    NodeSelection& operator=(const NodeSelection&) = delete;

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return Class_ID(0, 0); }
    SClass_ID SuperClassID() override { return 0; }
    int NumRefs() override { return m_nodes.Count(); }
    RefTargetHandle GetReference(int i) override;
    // The table is kept by the select and deselect operations, not by the
    // reference system.  The one exception: when the core drops the
    // reference to a node that is going away (null), the node leaves the
    // table, so no freed node stays selected.
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // select/ owns both selections: losing the last dependent (the gizmo at
    // shutdown) must not free them behind DestroySelectionSets' back.
    void MaybeAutoDelete() override {}

    // The change flag: 1 until something changes the selection.  It is also
    // the scene redraw handler of the modes that show the selection in the
    // foreground, so a change sends the selected nodes there at the next
    // redraw.
    class ChangeFlag : public SceneRedrawHandler {
      public:
        BOOL HandlerIsValid() override { return m_flag; }
        void HandlerInvalidate() override { m_flag = 0; }
        void HandlerValidate() override { m_flag = 1; }
        void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) override;

      private:
        DWORD m_flag = 1;
    };

    Tab<INode*> m_nodes;
    ChangeFlag m_changeFlag;
    int m_lockCount = 0;
    BOOL m_notify = TRUE;
    BOOL m_enabled = TRUE;

    // Sends one of the selection's messages to its dependents over all time.
    void NotifySelectionDependents(RefMessage message);
    // Tells the dependents that the selection's contents changed.  That is
    // the core's plain change message (80), which every listener of the
    // selection takes as "the selection changed"; a selected node that
    // changes reaches them as REFMSG_SEL_SET_CHANGED (262) instead.
    void AnnounceSelectionChange() { NotifySelectionDependents(REFMSG_CHANGE); }
    // Appends the node, registers as its dependent and sets its bit.
    void AddNode(INode* node);
    // Removes entry i, unregisters and clears the node's bit.
    void RemoveNodeAt(int i);
    void ClearSelectedFlag(INode* node);
    int IndexOf(INode* node) const;
};

// Undo record of one selection change: the nodes added (remove flag 0) or
// removed (1).  Plain pointers, no references.
class SelectRestore : public RestoreObj {
  public:
    SelectRestore(const Tab<INode*>& nodes, int removeFlag);
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

    Tab<INode*> m_nodes;
    int m_removeFlag;
};

namespace Selection {

// ---- the two selections ----
NodeSelection* GetSelectionSet();
NodeSelection* GetSecondSelectionSet();
// Deletes both; the next GetSelectionSet makes new ones.
void DestroySelectionSets();

// ---- queries ----
int NodeSelGetCount();
// Null, after a report, for an index outside the table.
INode* NodeSelGetNode(int i);
int NodeSelIndexOf(INode* node);
bool IsNodeInSelection(INode* node);
// Whether the node's parent or any node further up is selected.
bool IsAncestorSelected(INode* node);
bool NodeSelIsLocked();
int GetSelectionWorldBox(TimeValue t, Box3& box);
Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& center, int worldFlag);
// The time value that stands for the current time.
constexpr TimeValue kCurrentTime = 0x7fffffff;
ULONG GetNodeSuperClassID(INode* node, TimeValue t);
Class_ID GetNodeClassID(INode* node, TimeValue t);

// ---- changes: 1 when done (also for an empty table), 0 when locked ----
int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField);
int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField);
int SelectNode(INode* node, int redraw, int ignoreLock, int wholeGroups);
int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups);
int ClearSelection(int redraw, int ignoreLock, int clearNamedField);
int SelectRelatedNodes(int flag, int redraw);
void NodeSelLock();
void NodeSelUnlock();
// Batch callers switch the announcements off for all but their last step.
void SetSelectionNotify(BOOL on);
void NotifySelectionChanged();
void UpdateSelectionPrompt();
void UpdateNamedSelSetField();
const char* GetSuperClassDisplayName(SClass_ID superClass, int plural);

} // namespace Selection
