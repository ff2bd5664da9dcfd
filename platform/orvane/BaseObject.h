// BaseObject: what objects and modifiers have in common as a level of a
// node's modifier stack.  The Modify task edits whatever stands at the
// current level through these operations alone: parameter editing, the
// sub-object levels and their selection, transforms and named selection
// sets, the topology questions, the show-end-result notice, the pipe
// branches of compound objects and the notices around a collapse.
//
// The defaults are those of a level without sub-objects: nothing to edit,
// no types, no branches, every change safe.  The relative order of the
// virtual operations below is part of the plug-in ABI.
#pragma once

#include <orvane/Reference.h>

class CommandMode;
class DerivedObject;
class INode;
class Interface;
class Matrix3;
class ModContext;
class Object;
class Point3;
class Quat;
class SubObjectAxisCallback;

// One sub-object type of an object: the name the stack list shows for it.
class SubObjType {
  public:
    virtual const char* GetName() = 0;

  protected:
    ~SubObjType() = default;
};

// The working modes a sub-object level offers, in the order of the main
// toolbar's transform modes.  A null entry: not available at that level.
struct TransformModeRecord {
    static constexpr int kMove = 0;
    static constexpr int kRotate = 1;
    static constexpr int kScale = 2;
    static constexpr int kUniformScale = 3;
    static constexpr int kSquash = 4;
    static constexpr int kSelect = 5;
    static constexpr int kCount = 6;

    CommandMode* modes[kCount] = {};
};

// EndEditParams flag: the object removes its pages.
const ULONG END_EDIT_REMOVEUI = 1;

// Operations of NewSetByOperator on named sub-selection sets.
const int NAMEDSEL_COMBINE = 1;
const int NAMEDSEL_INTERSECTION = 2;
const int NAMEDSEL_SUBTRACTION = 3;

class ORVANE_API BaseObject : public ReferenceTarget {
  public:
    // ---- parameter editing ----
    // The object shows its pages through `ip` (AddRollupPage) until
    // EndEditParams.  `prev`/`next`: the object edited before or after of
    // the same class, whose pages may be kept; may be null.  End flag 1:
    // the pages are removed.
    virtual void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev);
    virtual void EndEditParams(Interface* ip, ULONG flags, Animatable* next);
    // The name the modifier stack shows; the class name by default.
    virtual CStr GetObjectName();

    // ---- sub-object levels ----
    virtual int NumSubObjTypes();
    // Type i (0-based); -1: the type of the active level.  Null when none.
    virtual SubObjType* GetSubObjType(int i);
    // Level 0 is the object level, n the type n - 1.  A level above 0
    // fills `modes` with the working modes it offers.
    virtual void ActivateSubobjSel(int level, TransformModeRecord& modes);
    // The three selection operations of the active level.
    virtual void ClearSelection(int level);
    virtual void SelectAll(int level);
    virtual void InvertSelection(int level);
    // Reports one centre, or one transform, per selected element (or one
    // for all, by the callback's Type) of the node's copy of the object.
    // `mc` is the application's context for a modifier, else null.
    virtual void GetSubObjectCenters(SubObjectAxisCallback* callback, TimeValue t, INode* node, ModContext* mc);
    virtual void GetSubObjectTMs(SubObjectAxisCallback* callback, TimeValue t, INode* node, ModContext* mc);
    // Transforms of the sub-object selection.  `partm` takes the object's
    // space to the axis space `tmAxis`.
    virtual void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& offset, BOOL localOrigin);
    virtual void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& rotation, BOOL localOrigin);
    virtual void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& scale, BOOL localOrigin);
    // Around a transform of the sub-object selection, in the order the
    // task's transform notices are sent.
    virtual void TransformStart(TimeValue t);
    virtual void TransformHoldingStart(TimeValue t);
    virtual void TransformHoldingFinish(TimeValue t);
    virtual void TransformFinish(TimeValue t);
    virtual void TransformCancel(TimeValue t);

    // ---- named sub-object selection sets ----
    virtual BOOL SupportsNamedSubSels();
    virtual void ActivateSubSelSet(const char* name);
    virtual void NewSetFromCurSel(const char* name);
    virtual void RemoveSubSelSet(const char* name);
    // The sets changed: the named-selection field refills.
    virtual void SetupNamedSelDropDown();
    virtual int NumNamedSelSets();
    virtual CStr GetNamedSelSetName(int i);
    virtual void SetNamedSelSetName(int i, const char* newName);
    // `operation`: NAMEDSEL_COMBINE, _INTERSECTION or _SUBTRACTION of the
    // `count` sets whose indexes `sets` lists.
    virtual void NewSetByOperator(const char* newName, const int* sets, int count, int operation);

    // ---- topology ----
    // Whether something above this level relies on its topology (vertex
    // or face numbering), so that a change here may break it.
    virtual BOOL DependsOnTopology();
    // Asked only after DependsOnTopology: false when a change here would
    // break what relies on it; `dependentName` then names that modifier.
    virtual BOOL CopesWithTopologyChange(CStr& dependentName);

    // ---- the stack's display ----
    // Show End Result was switched: the views show the whole stack (TRUE)
    // or stop at this level.
    virtual void ShowEndResultChanged(BOOL showEndResult);

    // ---- pipe branches (compound objects) ----
    // The operands of a compound object; `selected`: only the selected.
    virtual int NumPipeBranches(BOOL selected = TRUE);
    virtual Object* GetPipeBranch(int i, BOOL selected = TRUE);
    // The node standing for branch i of `node` at t (the node's own by
    // default); release it with the node's temporary-release operation.
    virtual INode* GetBranchINode(TimeValue t, INode* node, int i, BOOL selected = TRUE);

    // ---- collapsing the stack ----
    // `node`'s pipeline, in which this level sits in `derived` at `index`
    // (null and -1 for the object at the bottom), is about to become one
    // object; then it did, and `collapsed` is that object.  A level that
    // keeps something outside the pipeline (a helper node, a cache) lets
    // it go or hands it on here.
    virtual void NotifyPreCollapse(INode* node, DerivedObject* derived, int index);
    virtual void NotifyPostCollapse(INode* node, Object* collapsed, DerivedObject* derived, int index);
};

// The name the user gave a modifier in the stack list, kept as app data of
// the modifier (so it travels with the scene); empty when it has none.
ORVANE_API CStr StackObjectOwnName(Animatable* object);
// An empty name drops it.
ORVANE_API void SetStackObjectOwnName(Animatable* object, const char* name);
