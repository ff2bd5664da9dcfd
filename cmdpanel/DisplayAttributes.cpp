// The display attributes of nodes: the setter, the collector and the two
// undo records.
#include <cmdpanel/intern/DisplayAttributes.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <quenta/MacroRecorder.h>

#include <baskel/CStr.h>

#include <algorithm>
#include <cinttypes>
#include <iterator>

namespace {

// Tells which flag word of the node holds an attribute's bit: m_flags for A, m_flags2 for B.
constexpr int kWordA = 0;
constexpr int kWordB = 1;
constexpr int kAllViewportsMask = 255;
constexpr int kNodeRectUseStored = 1;
constexpr int kRedrawAfterDisplay = 2;
constexpr int kDescribedAddresses = 6;
// The two flags that a TrajectoryRestore saves and puts back together.
constexpr DWORD kTrajectoryBits = NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION;

// One attribute code: the flag it reads, how it is applied and the verbs
// of its undo description.
struct AttributeRow {
    // The key of the table; a code without a row has no flag and no setter.
    int code;
    int word;
    DWORD bit;
    // Goes through the node's own setter where the row names one, so that whatever the setter does
    // besides the bit happens too.
    void (*apply)(BaseNode* node, BOOL value);
    // The verb follows the value, not the wording: turning all edges on is described as
    // UnEdgesOnly, since it ends the edges-only display.
    const char* verbOn;
    const char* verbOff;
};

// For attributes set directly in the first flag word; the other bits stay as they are.
void SetWordABit(BaseNode* node, DWORD bit, BOOL on)
{
    node->m_flags = on ? (node->m_flags | bit) : (node->m_flags & ~bit);
}

const AttributeRow kAttributeRows[] = {
    {DisplayAttrib::kHidden, kWordA, NODE_HIDDEN,
     [](BaseNode* n, BOOL v) {
         // The world state is thrown away on showing alone, so that a node coming back is
         // evaluated afresh.
         n->SetNodeHidden(v);
         if (!v)
             n->InvalidateWorldState();
     },
     "Hide", "Unhide"},
    {DisplayAttrib::kFrozen, kWordA, NODE_FROZEN,
     [](BaseNode* n, BOOL v) {
         // Freezing and unfreezing both drop the world state, unlike hiding.
         n->SetNodeFrozen(v);
         n->InvalidateWorldState();
     },
     "Freeze", "Unfreeze"},
    {DisplayAttrib::kBoxMode, kWordA, NODE_BOX_MODE, [](BaseNode* n, BOOL v) { n->SetDisplayAsBox(v); }, "BoxMode",
     "UnBoxMode"},
    {DisplayAttrib::kBackfaceCull, kWordA, NODE_BACKCULL, [](BaseNode* n, BOOL v) { n->SetBackfaceCull(v); },
     "BackCull", "UnBackCull"},
    {DisplayAttrib::kAllEdges, kWordA, NODE_ALL_EDGES, [](BaseNode* n, BOOL v) { n->SetAllEdges(v); }, "UnEdgesOnly",
     "EdgesOnly"},
    {DisplayAttrib::kDisplayLinks, kWordA, NODE_DISPLAY_LINKS,
     [](BaseNode* n, BOOL v) { SetWordABit(n, NODE_DISPLAY_LINKS, v); }, "Display Link", "UnDisplay Link"},
    {DisplayAttrib::kLinkReplacesObject, kWordA, NODE_LINK_REPLACES_OBJECT,
     [](BaseNode* n, BOOL v) { n->SetNodeLinkReplacesObject(v); }, "Link Replaces", "Link in Addition"},
    {DisplayAttrib::kVertexTicks, kWordA, NODE_VERTEX_TICKS, [](BaseNode* n, BOOL v) { n->SetVertexTicks(v); },
     "VertTicks", "UnVertTicks"},
    {DisplayAttrib::kVertexColors, kWordB, NODE2_SHOW_VERTEX_COLORS,
     [](BaseNode* n, BOOL v) { n->SetShowVertexColors(v); }, "CVerts", "UnCVerts"},
    {DisplayAttrib::kShadedVertexColors, kWordB, NODE2_SHADE_VERTEX_COLORS,
     [](BaseNode* n, BOOL v) { n->SetShadeVertexColors(v); }, "ShadeCVerts", "UnShadeCVerts"},
    {DisplayAttrib::kSeeThrough, kWordA, NODE_SEE_THROUGH, [](BaseNode* n, BOOL v) { n->SetSeeThrough(v); }, "XRay",
     "UnXRay"},
    {DisplayAttrib::kIgnoreExtents, kWordA, NODE_IGNORE_EXTENTS, [](BaseNode* n, BOOL v) { n->SetLeftOutOfExtents(v); },
     "Ignore Extents", "Ignore Extents"},
    {DisplayAttrib::kFrozenNotGray, kWordA, NODE_DISPLAY_FLAG19,
     [](BaseNode* n, BOOL v) { SetWordABit(n, NODE_DISPLAY_FLAG19, v); }, "", ""},
};

// Null for an unknown code, and also for the codes that just name a way of collecting; callers
// test for it.
const AttributeRow* FindAttribute(int code)
{
    const AttributeRow* row = std::find_if(std::begin(kAttributeRows), std::end(kAttributeRows),
                                           [code](const AttributeRow& r) { return r.code == code; });
    return row == std::end(kAttributeRows) ? nullptr : row;
}

// Without a scene no category is hidden.
DWORD HideByCategoryFlags()
{
    Scene* scene = GetScene();
    return scene ? static_cast<DWORD>(scene->GetHideByCategoryFlags()) : 0;
}

// Takes the scene's hide-by-category flags into account, so a node can be invisible here without
// being hidden itself.
bool IsVisible(INode* node)
{
    return node && !node->IsNodeHidden(HideByCategoryFlags(), FALSE);
}

bool IsSelected(INode* node)
{
    return node && node->IsSelectedNode();
}

bool IsOpenGroupHead(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    const DWORD bits = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
    // Both bits must be set: a closed head has the first alone and does not count.
    return base && (base->m_flags & bits) == bits;
}

bool IsOpenGroupMember(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    const DWORD bits = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;
    return base && (base->m_flags & bits) == bits;
}

// Marks the node's area in the viewports as needing a redraw, at the current time.
void InvalidateRectOf(INode* node)
{
    if (BaseNode* base = AsBaseNode(node))
        base->InvalidateNodeRect(CmdGetTime(), kNodeRectUseStored, kAllViewportsMask);
}

// Collects the unselected visible nodes; a look-at target goes only with
// an unselected visible owner.
bool CollectsUnselectedVisible(INode* node)
{
    if (IsSelected(node) || !IsVisible(node))
        return false;
    if (node->IsLookatTarget()) {
        INode* owner = node->GetLookatOwner();
        // A target without an owner is judged by itself. With a selected or hidden owner it stays
        // out, so that camera and target are not torn apart.
        if (owner && (IsSelected(owner) || !IsVisible(owner)))
            return false;
    }
    return true;
}

// Decides whether a node belongs to the operation for this code. The value matters for the
// ordinary attributes alone.
bool Collects(INode* node, int code, int value)
{
    switch (code) {
    case DisplayAttrib::kHidden:
    case DisplayAttrib::kFrozen:
        return IsSelected(node);
    case DisplayAttrib::kUnselectedVisible:
        return CollectsUnselectedVisible(node);
    case DisplayAttrib::kUnselectedFreezable:
        // An open group's head is left out although it is unselected and visible. IsVisible has
        // ruled out a null node before the node is used.
        return !IsSelected(node) && IsVisible(node) && !node->IsNodeFrozen() && !IsOpenGroupHead(node);
    default:
        if (!FindAttribute(code))
            return false;
        // Takes the selected nodes that would really change: for value 1, those whose flag is off.
        // An undo that writes the opposite value to the list then restores the old state.
        return IsSelected(node) && DisplayAttrib::IsOn(node, code) != (value != 0);
    }
}

// What the node stands for in the undo description: its address.
void AppendAddress(CStr& text, const char* format, INode* node)
{
    CStr part;
    // The format must hold one conversion of the width of uintptr_t, as PRIXPTR gives.
    part.printf(format, static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(node)));
    text += part;
}

// Undo and redo change flags outside the panel's commands, so the floater and the viewports are
// brought up to date here.
void AfterAttribChange()
{
    UpdateSelectionFloater();
    InvalidateAllViewports();
}

} // namespace

namespace DisplayAttrib {

// Reads the bit straight from the node's flag word; a node that is no BaseNode or an unknown code
// gives false.
bool IsOn(INode* node, int code)
{
    BaseNode* base = AsBaseNode(node);
    const AttributeRow* row = FindAttribute(code);
    if (!base || !row)
        return false;
    const DWORD word = row->word == kWordA ? base->m_flags : base->m_flags2;
    return (word & row->bit) != 0;
}

// Applies the value to the nodes and refreshes the panel once at the end. It records no undo; that
// is the caller's part, as in ClearAttributeOn.
void SetDisplayAttribute(Tab<INode*>& nodes, int code, BOOL value)
{
    const AttributeRow* row = FindAttribute(code);
    for (int i = 0; i < nodes.Count(); ++i) {
        BaseNode* node = AsBaseNode(nodes[i]);
        if (!node)
            continue;
        // Done before the change, while the node's stored rectangle still covers what is on the
        // screen.
        InvalidateRectOf(node);
        if (row)
            row->apply(node, value);
        // The look-at target is drawn along with its node, so its area needs a redraw as well.
        if (code == kHidden || code == kFrozen)
            InvalidateRectOf(node->GetLookatTarget());
    }
    UpdateDisplayTaskControls();
}

// Called for one node at a time. The 0 lets the enumeration go on, where DisplayStateFinder
// returns 2 to stop it.
int DisplayAttribCollector::Proc(INode* node)
{
    if (node && Collects(node, m_code, m_value))
        nodes.Append(1, &node);
    return 0;
}

// Copies the table, so the caller's may go. It keeps one value and no old state per node, so the
// list should hold nodes that had the opposite value before.
AttribRestore::AttribRestore(const Tab<INode*>& nodes, int code, int value)
    : m_nodes(nodes), m_code(code), m_value(value)
{
}

void AttribRestore::Restore(int isUndo)
{
    // Undoing writes the opposite of the recorded value to the whole list.
    if (isUndo)
        SetDisplayAttribute(m_nodes, m_code, m_value == 0);
    AfterAttribChange();
}

void AttribRestore::Redo()
{
    SetDisplayAttribute(m_nodes, m_code, m_value);
    AfterAttribChange();
}

void AttribRestore::Description(CStr& text)
{
    const AttributeRow* row = FindAttribute(m_code);
    const char* verb = row ? (m_value ? row->verbOn : row->verbOff) : "";
    text.printf("Attrib Restore(%s) n=%d", verb, m_nodes.Count());
    if (m_nodes.Count() == 0)
        return;
    // At most six addresses are written, though n tells the full count: with nine nodes the text
    // says n=9 and lists nodes 0 to 5.
    AppendAddress(text, ", addr[0] = %" PRIXPTR, m_nodes[0]);
    for (int i = 1; i < std::min(m_nodes.Count(), kDescribedAddresses); ++i)
        AppendAddress(text, ",%" PRIXPTR, m_nodes[i]);
}

namespace {

// Returns the two bits in their places in the flag word, so SetTrajectoryBits can put them back
// unshifted.
DWORD TrajectoryBitsOf(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base ? (base->m_flags & kTrajectoryBits) : 0;
}

// Puts both trajectory bits back as `bits` says; the display switch goes
// through the scene so its caches follow.
void SetTrajectoryBits(INode* node, DWORD bits)
{
    BaseNode* base = AsBaseNode(node);
    if (!base)
        return;
    // Must come before the direct write, which then sets both bits exactly as recorded, whatever
    // this call did to them. `bits` may hold nothing outside kTrajectoryBits, or other flags would
    // be set.
    SetNodeTrajectoryDisplay(base, (bits & NODE_TRAJECTORY_DISPLAY) != 0);
    base->m_flags = (base->m_flags & ~kTrajectoryBits) | bits;
    UpdateDisplayTaskControls();
}

} // namespace

// Made before the change, so it knows the old bits. m_after is a placeholder until Restore reads
// the real ones.
TrajectoryRestore::TrajectoryRestore(INode* node)
    : m_node(node), m_before(TrajectoryBitsOf(node)), m_after(TrajectoryBitsOf(node))
{
}

void TrajectoryRestore::Restore(int)
{
    // The state to redo is picked up here, just before it is overwritten, since the constructor
    // ran too early to see it.
    m_after = TrajectoryBitsOf(m_node);
    SetTrajectoryBits(m_node, m_before);
}

void TrajectoryRestore::Redo()
{
    SetTrajectoryBits(m_node, m_after);
}

void TrajectoryRestore::Description(CStr& text)
{
    text = "TrajectoryRestore";
}

void RefreshAfterDisplayChange()
{
    // The caches go first, so that the redraw below builds on the new flags.
    ResetNodeDisplayCaches();
    for (int i = 0; i < GetNumViewports(); ++i) {
        // A layout place may have no viewport.
        if (Viewport* vp = GetLayoutViewport(i))
            InvalidateViewport(vp, 0);
    }
    RedrawViews(CmdGetTime(), kRedrawAfterDisplay);
}

// Writes one of two forms, depending on the recorder's mode: the number of the command, or script
// text. A negative commandId or a null text means that the command has no such form, and nothing
// is recorded for it.
void RecordDisplayMacro(int commandId, const char* text, int kind)
{
    if (!macroRecorder)
        return;
    if (macroRecorder->MainCommands()) {
        if (commandId >= 0)
            macroRecorder->RecordMainCommand(commandId);
        return;
    }
    if (!text || !macroRecorder->Recording())
        return;
    // A kind of 0 or more is passed on as the argument of a function call; a negative one marks
    // the text as a complete line.
    if (kind >= 0)
        macroRecorder->FunctionCall(text, 1, 0, kind);
    else
        macroRecorder->LiteralLine(text);
}

namespace {

// Stops at the first node in the asked state.
class DisplayStateFinder : public SceneNodeCallback {
  public:
    explicit DisplayStateFinder(int kind) : m_kind(kind) {}
    int Proc(INode* node) override
    {
        if (!node || !Matches(node))
            return 0;
        found = true;
        return 2;
    }

    bool found = false;

  private:
    // An unknown kind matches no node. The hidden tests pass 0 for the category flags, so they
    // look at the node's own state, unlike IsVisible.
    bool Matches(INode* node) const
    {
        switch (m_kind) {
        case 0:
            return node->IsNodeHidden(0, FALSE) != FALSE;
        case 1:
            return node->IsNodeFrozen() != FALSE;
        case 7:
            return !node->IsSelectedNode();
        case 11:
            return !node->IsNodeHidden(0, FALSE);
        case 12:
            return !node->IsNodeFrozen();
        default:
            return false;
        }
    }
    int m_kind;
};

} // namespace

BOOL AnyNodeInDisplayState(int kind)
{
    DisplayStateFinder finder(kind);
    EnumSceneNodes(&finder, 1, 0);
    return finder.found ? TRUE : FALSE;
}

// True for an empty selection. Both the head and the members of an open group count, so one
// selected member is enough for FALSE.
BOOL NoOpenGroupSelected()
{
    NodeSelection* selection = GetSelectionSet();
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (IsOpenGroupHead(node) || IsOpenGroupMember(node))
            return FALSE;
    }
    return TRUE;
}

namespace {

// The nodes of the table whose attribute (hidden or frozen) is on, shown
// or unfrozen, with their record while a hold is open.
void ClearAttributeOn(Tab<INode*>& nodes, int code)
{
    Tab<INode*> changed;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        const bool on = node && (code == kHidden ? node->IsNodeHidden(0, FALSE) : node->IsNodeFrozen());
        // Nodes already shown or unfrozen are left out, so an undo does not hide or freeze nodes
        // that were not so before.
        if (on)
            changed.Append(1, &node);
    }
    if (changed.Count() == 0)
        return;
    SetDisplayAttribute(changed, code, FALSE);
    // The record holds the value 0, so undoing it turns the attribute on again. Outside a hold the
    // change is made without an undo record.
    if (theHold.Holding())
        theHold.Put(new AttribRestore(changed, code, 0));
}

} // namespace

// A node that is both hidden and frozen is handled twice, and inside a hold it appears in two
// records.
void UnhideAndUnfreezeNodes(Tab<INode*>& nodes)
{
    ClearAttributeOn(nodes, kHidden);
    ClearAttributeOn(nodes, kFrozen);
}

} // namespace DisplayAttrib
