// The per-node display attributes (hidden, frozen, box, backface cull ...)
// as one undoable switch over a set of nodes, and the commands of the
// Display task and the main window built on them.
#pragma once

#include <scene/SceneServices.h>

#include <orvane/Hold.h>

#include <baskel/Tab.h>

#include <windows.h>

class CStr;
class INode;

namespace DisplayAttrib {

// Attribute codes.  Codes 8 and 9 exist only for the collector.
constexpr int kHidden = 0;
constexpr int kFrozen = 1;
constexpr int kBoxMode = 2;
constexpr int kBackfaceCull = 3;
constexpr int kAllEdges = 4;
constexpr int kDisplayLinks = 5;
constexpr int kLinkReplacesObject = 6;
constexpr int kUnselectedVisible = 8;
constexpr int kUnselectedFreezable = 9;
constexpr int kVertexTicks = 10;
constexpr int kVertexColors = 13;
constexpr int kShadedVertexColors = 14;
constexpr int kSeeThrough = 15;
constexpr int kIgnoreExtents = 16;
constexpr int kFrozenNotGray = 18;

// Whether the node's own attribute is on; false for codes without one.
bool IsOn(INode* node, int code);
// Applies the code to every node in table order (no hold of its own),
// then refreshes the Display task's controls.
void SetDisplayAttribute(Tab<INode*>& nodes, int code, BOOL value);

// Collects the scene nodes the code's rule picks for the target value.
class DisplayAttribCollector : public SceneNodeCallback {
  public:
    DisplayAttribCollector(int code, int value) : m_code(code), m_value(value) {}
    int Proc(INode* node) override;

    Tab<INode*> nodes;

  private:
    int m_code;
    int m_value;
};

// Undo of one attribute switched over a set of nodes.
class AttribRestore : public RestoreObj {
  public:
    AttribRestore(const Tab<INode*>& nodes, int code, int value);
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

  private:
    Tab<INode*> m_nodes;
    int m_code;
    int m_value;
};

// Undo of one node's trajectory display: both trajectory bits come back
// exactly as they were, and redo puts back the state after the change.
class TrajectoryRestore : public RestoreObj {
  public:
    explicit TrajectoryRestore(INode* node);
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

  private:
    INode* m_node;
    DWORD m_before;
    DWORD m_after;
};

// The common redraw after a display change.
void RefreshAfterDisplayChange();
// Records a command id, else a call of `text` with one argument of `kind`
// (a plain script line when kind is negative).
void RecordDisplayMacro(int commandId, const char* text, int kind);
BOOL AnyNodeInDisplayState(int kind);
BOOL NoOpenGroupSelected();
void UnhideAndUnfreezeNodes(Tab<INode*>& nodes);

// ---- commands ----
// The switchable properties of the selection, by command.
enum class SelectionProperty {
    kBoxMode,
    kFrozenGray,
    kBackfaceCull,
    kSeeThrough,
    kIgnoreExtents,
    kEdgesOnly,
    kVertexTicks,
    kVertexColors,
    kShadedVertexColors,
    kDisplayLinks,
    kLinkReplacesObject,
};
// Switches the property on or off for the selection as one step (the
// user-facing sense: "Edges Only" on clears all edges, "Show Frozen in
// Gray" on clears the frozen-not-grey bit).
void SetSelectionProperty(SelectionProperty property, bool on);

void HideSelectedNodes(BOOL deselect);
void HideUnselected();
void FreezeSelection();
void FreezeUnselected();
void UnfreezeSelectedNodes();
void UnfreezeAll();
void UnhideSelectedNodes();
void UnhideAll();
void SetTrajectoryOnSelection(BOOL on);
void ToggleEdgesOnlyOnSelection();
void ToggleVertexTicksOnSelection();

} // namespace DisplayAttrib
