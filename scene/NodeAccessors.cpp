// The node's flag and property accessors: most read or write one bit of
// flag word A or B; the few with effects (hide, freeze, select, links,
// inherit visibility, wire colour, look-at targets) are spelled out.
// Getters answer 0 or 1 for a single bit.
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/Scene.h>
#include <scene/LinkDisplay.h>
#include <scene/NodeTrajectory.h>
#include <scene/SceneWalks.h>

#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <orvane/Control.h>
#include <orvane/Notify.h>

namespace {

// IsNodeHidden's mode marker: a mode carrying all of these bits names the
// super class to test in its other bits.
constexpr DWORD kHideModeMarker = 0x7A800000;
// The exact complement of kHideModeMarker, so a mode splits cleanly into marker bits and class
// bits: mode 0x7A800060 carries the marker and leaves 0x60, kSuperClassSystem.
constexpr DWORD kHideModeSuperClassMask = 0x857FFFFF;

// Category flags of IsNodeHidden.
constexpr DWORD kHideGeometry = 0x01;
constexpr DWORD kHideShapes = 0x02;
constexpr DWORD kHideLights = 0x04;
constexpr DWORD kHideCameras = 0x08;
constexpr DWORD kHideHelpers = 0x10;
constexpr DWORD kHideWsmObjects = 0x20;
constexpr DWORD kHideSystems = 0x40;
constexpr DWORD kHideParticles = 0x80;
// HiddenByCategory tests this as a pair: either bit alone hides an object of
// kSuperClassBoneObject.
constexpr DWORD kHideBoneObjects = kHideGeometry | kHideParticles;

constexpr SClass_ID kSuperClassSystem = 0x60;
constexpr SClass_ID kSuperClassBoneObject = 0xFFFFFF03;

// Three-valued render setting of flag word B.
constexpr int kTriStateFirst = 1;
// These are the mode numbers callers pass and receive. In the flag word each one has a bit of its
// own, and mode 0 is stored as both bits clear.
constexpr int kTriStateSecond = 2;

// Display-links modes.
constexpr BOOL kLinksShown = 1;
// This mode sets the plain display-links bit as well, so the links are drawn while the object
// gives way to them.
constexpr BOOL kLinksReplaceObject = 2;

// The rows and columns of the lock grid.
constexpr int kLockGridSize = 3;

// What SetSubObjectFlag sends to the node's dependents when its caller asks for a notification.
constexpr RefMessage kSubObjectLevelMessage = REFMSG_FLAGDEPENDENTS;
constexpr PartID kSubObjectLevelPart = PART_GEOM;
// Of the level passed to SetSubObjectFlag just this bit counts: levels 4 to 7 set the node's flag,
// levels 0 to 3 clear it.
constexpr int kSubObjectLevelBit = 4;

// Answers exactly 0 or 1, so two answers can be compared with each other. With a mask of several
// bits, one set bit is enough for a 1.
BOOL Bit(DWORD word, DWORD mask)
{
    return (word & mask) != 0;
}

// Answers the new word, as every plain bit setter does.
DWORD SetBit(DWORD& word, DWORD mask, BOOL on)
{
    // Changes the caller's word in place through the reference. Any nonzero `on` sets the bits of
    // the mask, and the other bits keep their state.
    word = on ? (word | mask) : (word & ~mask);
    return word;
}

// The visibility controller's on/off answer at the current time: off when
// it answers no visibility at all.
bool VisibilityTrackIsOff(BaseNode* node)
{
    Control* control = node->m_visControl;
    if (!control)
        return false;
    // Starts at fully visible, so a controller that leaves the value unwritten does not hide the
    // node.
    float value = 1.0f;
    Interval valid = FOREVER;
    control->GetValue(CmdGetTime(), &value, valid, CTRL_ABSOLUTE);
    // Zero and negative values count as off. A faint 0.01 is still on, because this test decides
    // between hidden and shown and not how strongly the node is drawn.
    return value <= 0.0f;
}

// Visibility test of IsNodeHidden: the node, then up the parents for as
// long as each inherits its parent's visibility, stopping at a root.
bool HiddenByVisibilityTrack(BaseNode* node)
{
    // The root ends the walk before its own track is read. A null parent ends it too, so a node
    // not linked into the scene is handled.
    while (node && !node->IsSceneRoot()) {
        if (VisibilityTrackIsOff(node))
            return true;
        // The node's own track has been tested by now. Without the inherit bit the parents have no
        // say, however their tracks stand.
        if (!Bit(node->m_flags2, NODE2_INHERIT_VIS))
            return false;
        node = node->m_parent;
    }
    return false;
}

bool HiddenAsGeometry(BaseNode* node, DWORD categories)
{
    // A node with a bone record is exempt from the geometry switch. The same rule serves group
    // heads, which HiddenByCategory sends here as well.
    return Bit(categories, kHideGeometry) && !HasBoneData(node);
}

// The category rules.  Answers 1 (hidden), 0 (not hidden by a category) or
// -1 when the answer is final and not hidden (a look-at target follows its
// owner, whatever the owner answers).
int HiddenByCategory(BaseNode* node, DWORD categories, SClass_ID superClass)
{
    Object* shown = node->m_worldState.obj;
    // Tests the evaluated object in the world state, not the super class, and comes first. A
    // particle system is therefore hidden by its own flag even when the geometry flag is clear.
    if (shown && shown->IsParticleSystem() && Bit(categories, kHideParticles))
        return 1;
    switch (superClass) {
    case GEOMOBJECT_CLASS_ID:
        return HiddenAsGeometry(node, categories);
    case CAMERA_CLASS_ID:
        return Bit(categories, kHideCameras);
    case LIGHT_CLASS_ID:
        return Bit(categories, kHideLights);
    case SHAPE_CLASS_ID:
        return Bit(categories, kHideShapes);
    case kSuperClassSystem:
        return Bit(categories, kHideSystems);
    case WSM_OBJECT_CLASS_ID:
        return Bit(categories, kHideWsmObjects);
    case kSuperClassBoneObject:
        return (categories & kHideBoneObjects) != 0;
    case HELPER_CLASS_ID:
        // Helpers leave the switch, because group heads and look-at targets among them follow
        // other rules than the helper flag.
        break;
    default:
        // A super class without a category is not hidden here, but IsNodeHidden still puts it to
        // the display filters.
        return 0;
    }
    if (Bit(node->m_flags, NODE_GROUP_HEAD))
        return HiddenAsGeometry(node, categories);
    // A look-at target is shown with its owner (a camera's target stays
    // while cameras are shown, even with helpers hidden).
    INode* owner = node->GetLookatOwner();
    // The owner is asked with mode 0, so its visibility track and display filters count too. The
    // -1 makes IsNodeHidden answer at once, which keeps the helper flag and the target's own
    // filters from hiding the target.
    if (owner)
        return owner->IsNodeHidden(categories, FALSE) ? 1 : -1;
    return Bit(categories, kHideHelpers);
}

bool HiddenByDisplayFilters(BaseNode* node)
{
    // Without an object the cached class and super class stand in, so the filters still have
    // something to match.
    Object* object = node->m_object;
    Class_ID classId = node->m_cachedClass;
    SClass_ID superClass = node->m_cachedSuperClass;
    if (object) {
        Object* base = object->FindBaseObject();
        // The filters match the class at the bottom of the object, not that of a derived object
        // laid over it. Where no base object is found, the object's own class is used.
        classId = base ? base->ClassID() : object->ClassID();
        // Particle systems are put to the filters as geometry, whatever super class the node has
        // cached.
        if (object->IsParticleSystem())
            superClass = GEOMOBJECT_CLASS_ID;
    }
    return SceneFiltersHide(GetScene(), superClass, classId, node) != FALSE;
}

// Finds the node among `target`'s dependents (directly, or behind the
// controller that refers to the target) whose look-at target is `target`.
class LookatOwnerFinder : public DependentEnumProc {
  public:
    explicit LookatOwnerFinder(INode* target) : m_target(target) {}
    int proc(ReferenceMaker* maker) override
    {
        BaseNode* node = dynamic_cast<BaseNode*>(maker);
        // Being a dependent is not enough, since a node may refer to the target for other reasons.
        // Its look-at target must be this very node.
        if (node && node->GetLookatTarget() == m_target) {
            m_owner = node;
            // The first match ends the enumeration, so with several owners the one met first is
            // answered.
            return DEP_ENUM_HALT;
        }
        return DEP_ENUM_CONTINUE;
    }
    INode* m_owner = nullptr;

  private:
    INode* m_target;
};

} // namespace

// ---- operations with effects ----

void BaseNode::SetNodeHidden(BOOL on)
{
    if (on) {
        bool wasHidden = Bit(m_flags, NODE_HIDDEN);
        // The flag is written before the track views are refreshed and the notification goes out,
        // so a handler that asks IsNodeHidden sees the new state.
        m_flags |= NODE_HIDDEN;
        if (wasHidden)
            InvalidateWorldState();
    } else {
        m_flags &= ~NODE_HIDDEN;
    }
    RefreshTrackViewsForVisibility();
    BroadcastNotification(on ? NOTIFY_NODE_HIDE : NOTIFY_NODE_UNHIDE, this);
}

// Runs from the node's own hidden bit through visibility tracks and categories to the display
// filters, and the first rule that decides ends the test. Mode 0 and marked modes consult the
// visibility tracks. Another mode, such as 1, skips them.
BOOL BaseNode::IsNodeHidden(DWORD categoryFlags, BOOL mode)
{
    if (Bit(m_flags, NODE_HIDDEN))
        return TRUE;
    DWORD modeBits = static_cast<DWORD>(mode);
    // All marker bits must be present. Testing for just one of them would mistake other mode
    // values for a marked one.
    bool marked = (modeBits & kHideModeMarker) == kHideModeMarker;
    if ((marked || modeBits == 0) && HiddenByVisibilityTrack(this))
        return TRUE;
    // A marked mode replaces the cached super class for the category rules only. The display
    // filters work out the class for themselves.
    SClass_ID superClass = marked ? (modeBits & kHideModeSuperClassMask) : m_cachedSuperClass;
    // With no category flags the category rules are skipped altogether, and with them the rule
    // that a look-at target follows its owner.
    if (categoryFlags) {
        int byCategory = HiddenByCategory(this, categoryFlags, superClass);
        // Zero means undecided and goes on to the filters. 1 and -1 are final, and the comparison
        // turns them into TRUE and FALSE.
        if (byCategory != 0)
            return byCategory > 0;
    }
    return HiddenByDisplayFilters(this);
}

BOOL BaseNode::IsNodeHiddenByDisplay()
{
    Scene* scene = GetScene();
    // Without a scene no category hides anything. Mode FALSE is 0, so the visibility tracks are
    // consulted.
    return IsNodeHidden(scene ? static_cast<DWORD>(scene->GetHideByCategoryFlags()) : 0, FALSE);
}

void BaseNode::SetNodeFrozen(BOOL on)
{
    SetBit(m_flags, NODE_FROZEN, on);
    BroadcastNotification(on ? NOTIFY_NODE_FREEZE : NOTIFY_NODE_UNFREEZE, this);
}

BOOL BaseNode::IsNodeFrozen()
{
    // Clearing the node's own bit may not be enough to make this answer FALSE, because
    // IsFrozenDrawing counts as well.
    return Bit(m_flags, NODE_FROZEN) || IsFrozenDrawing();
}

BOOL BaseNode::IsSelectedNode()
{
    // The invert bit swaps the meaning of the selected bit: with both set the node counts as
    // unselected, with just one of them set as selected. While IsFrozenDrawing holds, the answer
    // is FALSE either way.
    return Bit(m_flags, NODE_SELECTED) != Bit(m_flags, NODE_SEL_INVERT) && !IsFrozenDrawing();
}

void BaseNode::SetNodeSelectedBit()
{
    // A node that already counts as selected causes no redraw and no message.
    if (IsSelectedNode())
        return;
    m_flags |= NODE_SELECTED;
    MarkNodeForRedraw(kAllViewports);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_SELECTIONCHANGE);
}

void BaseNode::ClearNodeSelectedBit()
{
    if (!IsSelectedNode())
        return;
    m_flags &= ~NODE_SELECTED;
    MarkNodeForRedraw(kAllViewports);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_SELECTIONCHANGE);
}

DWORD BaseNode::GetWireColour()
{
    return m_wireColour;
}

void BaseNode::SetWireColour(DWORD rgb)
{
    m_wireColour = rgb;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_NAME_COLOR_REFRESH);
}

BOOL BaseNode::GetInheritsVisibility()
{
    return Bit(m_flags2, NODE2_INHERIT_VIS);
}

void BaseNode::SetInheritsVisibility(BOOL on)
{
    // Both sides are reduced to true or false first, so 2 and 1 count as the same setting. An
    // unchanged setting leaves the whole tree's caches alone.
    if ((on != FALSE) == (GetInheritsVisibility() != FALSE))
        return;
    SetBit(m_flags2, NODE2_INHERIT_VIS, on);
    // The whole tree is invalidated, not just this node, because descendants that inherit
    // visibility look up through this one.
    InvalidateTreeWorldState();
}

int BaseNode::GetSubObjectFlag()
{
    return Bit(m_flags, NODE_SUBOBJECT);
}

void BaseNode::SetSubObjectFlag(int level, int notify)
{
    SetBit(m_flags, NODE_SUBOBJECT, (level & kSubObjectLevelBit) != 0);
    // Runs whether or not `notify` is set: that switch governs the message to the dependents, not
    // the redraw.
    InvalidateNodeRect(CmdGetTime(), TRUE, kAllViewports);
    MarkNodeForRedraw(kAllViewports);
    if (notify)
        NotifyDependents(FOREVER, kSubObjectLevelPart, kSubObjectLevelMessage);
}

void BaseNode::SetDisplayLinks(BOOL mode)
{
    // Read before the bits change, since leaving the replace mode can be recognised only by
    // comparing old and new.
    bool replacedBefore = Bit(m_flags, NODE_LINK_REPLACES_OBJECT);
    // Mode 1 sets the display bit, mode 2 sets both bits, and other values clear both.
    SetBit(m_flags, NODE_DISPLAY_LINKS, mode == kLinksShown || mode == kLinksReplaceObject);
    SetBit(m_flags, NODE_LINK_REPLACES_OBJECT, mode == kLinksReplaceObject);
    // While the links replaced the object, the world state could be the shared empty object. It
    // must be evaluated again to bring the real one back.
    if (replacedBefore && !Bit(m_flags, NODE_LINK_REPLACES_OBJECT))
        InvalidateWorldState();
}

void BaseNode::SetNodeLinkReplacesObject(BOOL on)
{
    bool replacedBefore = Bit(m_flags, NODE_LINK_REPLACES_OBJECT);
    // Unlike SetDisplayLinks this leaves NODE_DISPLAY_LINKS alone, so the two bits can differ
    // after this call.
    SetBit(m_flags, NODE_LINK_REPLACES_OBJECT, on);
    if (replacedBefore && !on)
        InvalidateWorldState();
}

BOOL BaseNode::ShowsLinks()
{
    // The general switch shows the links of a node whose own bit is clear. The node cannot opt out
    // of it.
    return GetDisplayLinksSwitch() || Bit(m_flags, NODE_DISPLAY_LINKS);
}

BOOL BaseNode::GetLinkReplacesObject()
{
    return Bit(m_flags, NODE_LINK_REPLACES_OBJECT);
}

INode* BaseNode::GetLookatTarget()
{
    return m_tmControl ? m_tmControl->GetTarget() : nullptr;
}

INode* BaseNode::GetLookatOwner()
{
    // The flag check spares ordinary nodes the search through their dependents. A node without the
    // flag has no owner here, even if something looks at it.
    if (!IsLookatTarget())
        return nullptr;
    LookatOwnerFinder finder(this);
    EnumDependents(&finder);
    // The owner usually refers to its target through its look-at
    // controller: look one step further, behind each dependent controller.
    for (int i = 0; !finder.m_owner && i < NumDependents(); ++i) {
        // Nodes are passed over, as the enumeration above has dealt with them. The cast yields
        // null for a dependent that is not a ReferenceTarget, and the loop ends once an owner is
        // found.
        ReferenceTarget* between = dynamic_cast<ReferenceTarget*>(GetDependent(i));
        if (between && !dynamic_cast<BaseNode*>(between))
            between->EnumDependents(&finder);
    }
    return finder.m_owner;
}

BOOL BaseNode::GetLookatTargetTM(TimeValue t, Matrix3& tm)
{
    INode* target = GetLookatTarget();
    // On FALSE the caller's matrix is left as it was.
    if (!target)
        return FALSE;
    tm = target->GetNodeTM(t);
    return TRUE;
}

BOOL BaseNode::IsActiveGridNode()
{
    return GridGetActiveNode() == this;
}

BOOL BaseNode::IsTrajectoryShown()
{
    // One of the two bits is enough for a yes.
    return Bit(m_flags, NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION);
}

void BaseNode::SetTrajectoryShown(BOOL on)
{
    SetNodeTrajectoryDisplay(this, on);
}

// ---- three-valued and grid settings of flag word B ----

void BaseNode::SetTriStateRenderMode(int mode)
{
    // Each line sets its bit for its own mode and clears it otherwise, so the two are never left
    // set together here. A mode other than 1 or 2 clears both and reads back as 0.
    SetBit(m_flags2, NODE2_TRISTATE_1, mode == kTriStateFirst);
    SetBit(m_flags2, NODE2_TRISTATE_2, mode == kTriStateSecond);
}

int BaseNode::GetTriStateRenderMode()
{
    // Should both bits be set in the word, the first setting wins.
    if (Bit(m_flags2, NODE2_TRISTATE_1))
        return kTriStateFirst;
    if (Bit(m_flags2, NODE2_TRISTATE_2))
        return kTriStateSecond;
    return 0;
}

BOOL BaseNode::GetFlagGridBit(int row, int column)
{
    if (row < 0 || row >= kLockGridSize || column < 0 || column >= kLockGridSize)
        return FALSE;
    // The grid fills bits 0 to 8 of flag word B, row by row: row 2, column 1 is bit 3 * 2 + 1 = 7.
    return Bit(m_flags2, 1u << (kLockGridSize * row + column));
}

DWORD BaseNode::SetFlagGridBit(int row, int column, BOOL on)
{
    // Indices outside the grid must not reach the shift, where they would touch other settings of
    // the word. The answer is then the unchanged word.
    if (row < 0 || row >= kLockGridSize || column < 0 || column >= kLockGridSize)
        return m_flags2;
    SetBit(m_flags2, 1u << (kLockGridSize * row + column), on);
    return m_flags2;
}

int BaseNode::GetVertexColorType()
{
    return m_vertexColorType;
}

void BaseNode::SetVertexColorType(int type)
{
    m_vertexColorType = type;
}

// The display material of the last drawing, as a pointer-sized value (the
// slot answers an int on the 32-bit build, where the two are one).
INT_PTR BaseNode::GetValueD()
{
    return reinterpret_cast<INT_PTR>(m_valueD);
}

int BaseNode::GetValueE()
{
    return m_valueE;
}

// ---- plain bits of flag word A ----

DWORD BaseNode::SetDisplayFlag19(BOOL on)
{
    // This setter and the plain ones below answer the whole flag word after the change, not the
    // earlier state of the bit. They send no message and ask for no redraw, so a caller who wants
    // the change seen must see to that.
    return SetBit(m_flags, NODE_DISPLAY_FLAG19, on);
}
BOOL BaseNode::GetDisplayFlag19()
{
    return Bit(m_flags, NODE_DISPLAY_FLAG19);
}
DWORD BaseNode::SetSeeThrough(BOOL on)
{
    return SetBit(m_flags, NODE_SEE_THROUGH, on);
}
BOOL BaseNode::GetSeeThrough()
{
    return Bit(m_flags, NODE_SEE_THROUGH);
}
DWORD BaseNode::SetLeftOutOfExtents(BOOL on)
{
    return SetBit(m_flags, NODE_IGNORE_EXTENTS, on);
}
BOOL BaseNode::IsLeftOutOfExtents()
{
    return Bit(m_flags, NODE_IGNORE_EXTENTS);
}
DWORD BaseNode::SetDisplayAsBox(BOOL on)
{
    return SetBit(m_flags, NODE_BOX_MODE, on);
}
BOOL BaseNode::GetDisplayAsBox()
{
    return Bit(m_flags, NODE_BOX_MODE);
}
DWORD BaseNode::SetAllEdges(BOOL on)
{
    return SetBit(m_flags, NODE_ALL_EDGES, on);
}
BOOL BaseNode::GetAllEdges()
{
    return Bit(m_flags, NODE_ALL_EDGES);
}
DWORD BaseNode::SetVertexTicks(BOOL on)
{
    return SetBit(m_flags, NODE_VERTEX_TICKS, on);
}
BOOL BaseNode::GetVertexTicks()
{
    return Bit(m_flags, NODE_VERTEX_TICKS);
}
DWORD BaseNode::SetBackfaceCull(BOOL on)
{
    return SetBit(m_flags, NODE_BACKCULL, on);
}
BOOL BaseNode::GetBackfaceCull()
{
    return Bit(m_flags, NODE_BACKCULL);
}
DWORD BaseNode::SetDisplayFlag26(BOOL on)
{
    return SetBit(m_flags, NODE_DISPLAY_FLAG26, on);
}
BOOL BaseNode::IsLookatTarget()
{
    return Bit(m_flags, NODE_LOOKAT_TARGET);
}
DWORD BaseNode::SetLookatTarget(BOOL on)
{
    // This flag gates GetLookatOwner. Once it is cleared, a helper node is hidden by the helper
    // category instead of following its owner.
    return SetBit(m_flags, NODE_LOOKAT_TARGET, on);
}
BOOL BaseNode::IsInGroup()
{
    return Bit(m_flags, NODE_GROUP_MEMBER);
}
BOOL BaseNode::IsGroupHeadNode()
{
    return Bit(m_flags, NODE_GROUP_HEAD);
}
BOOL BaseNode::IsInOpenGroup()
{
    return Bit(m_flags, NODE_GROUP_MEMBER_OPEN);
}
BOOL BaseNode::IsOpenGroupHeadNode()
{
    return Bit(m_flags, NODE_GROUP_HEAD_OPEN);
}
DWORD BaseNode::SetInGroup(BOOL on)
{
    return SetBit(m_flags, NODE_GROUP_MEMBER, on);
}
DWORD BaseNode::SetGroupHeadNode(BOOL on)
{
    // Besides marking the group, this moves a helper node from the helper category to the geometry
    // category in HiddenByCategory.
    return SetBit(m_flags, NODE_GROUP_HEAD, on);
}
DWORD BaseNode::SetInOpenGroup(BOOL on)
{
    // Changes the open bit alone. The plain member bit is separate, and a caller that needs both
    // in step must set both.
    return SetBit(m_flags, NODE_GROUP_MEMBER_OPEN, on);
}
DWORD BaseNode::SetOpenGroupHeadNode(BOOL on)
{
    return SetBit(m_flags, NODE_GROUP_HEAD_OPEN, on);
}

// ---- plain bits of flag word B ----

DWORD BaseNode::SetRenderFlag9(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER9, on);
}
BOOL BaseNode::GetRenderFlag9()
{
    return Bit(m_flags2, NODE2_RENDER9);
}
DWORD BaseNode::SetRenderFlag10(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER10, on);
}
BOOL BaseNode::GetRenderFlag10()
{
    return Bit(m_flags2, NODE2_RENDER10);
}
DWORD BaseNode::SetRenderFlag15(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER15, on);
}
BOOL BaseNode::GetRenderFlag15()
{
    return Bit(m_flags2, NODE2_RENDER15);
}
DWORD BaseNode::SetRenderFlag19(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER19, on);
}
BOOL BaseNode::GetRenderFlag19()
{
    return Bit(m_flags2, NODE2_RENDER19);
}
DWORD BaseNode::SetRenderFlag22(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER22, on);
}
BOOL BaseNode::GetRenderFlag22()
{
    return Bit(m_flags2, NODE2_RENDER22);
}
DWORD BaseNode::SetRenderFlag23(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER23, on);
}
BOOL BaseNode::GetRenderFlag23()
{
    return Bit(m_flags2, NODE2_RENDER23);
}
DWORD BaseNode::SetRenderFlag24(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER24, on);
}
BOOL BaseNode::GetRenderFlag24()
{
    return Bit(m_flags2, NODE2_RENDER24);
}
DWORD BaseNode::SetApplyAtmospherics(BOOL on)
{
    return SetBit(m_flags2, NODE2_ATMOSPHERICS, on);
}
BOOL BaseNode::GetApplyAtmospherics()
{
    return Bit(m_flags2, NODE2_ATMOSPHERICS);
}
DWORD BaseNode::SetRenderFlag26(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER26, on);
}
BOOL BaseNode::GetRenderFlag26()
{
    return Bit(m_flags2, NODE2_RENDER26);
}
DWORD BaseNode::SetRenderFlag27(BOOL on)
{
    return SetBit(m_flags2, NODE2_RENDER27, on);
}
BOOL BaseNode::GetRenderFlag27()
{
    return Bit(m_flags2, NODE2_RENDER27);
}
DWORD BaseNode::SetShowVertexColors(BOOL on)
{
    return SetBit(m_flags2, NODE2_SHOW_VERTEX_COLORS, on);
}
BOOL BaseNode::GetShowVertexColors()
{
    return Bit(m_flags2, NODE2_SHOW_VERTEX_COLORS);
}
DWORD BaseNode::SetShadeVertexColors(BOOL on)
{
    return SetBit(m_flags2, NODE2_SHADE_VERTEX_COLORS, on);
}
BOOL BaseNode::GetShadeVertexColors()
{
    return Bit(m_flags2, NODE2_SHADE_VERTEX_COLORS);
}
// The two visibility bits store "off": the getters answer 1 while clear.
DWORD BaseNode::SetPrimaryVisibility(BOOL on)
{
    // The argument is negated because the bit means "off". The word answered holds the raw bit, so
    // a set bit there means not visible.
    return SetBit(m_flags2, NODE2_PRIMARY_VIS_OFF, !on);
}
BOOL BaseNode::GetPrimaryVisibility()
{
    // A flag word of zero therefore reads as visible.
    return !Bit(m_flags2, NODE2_PRIMARY_VIS_OFF);
}
DWORD BaseNode::SetSecondaryVisibility(BOOL on)
{
    return SetBit(m_flags2, NODE2_SECONDARY_VIS_OFF, !on);
}
BOOL BaseNode::GetSecondaryVisibility()
{
    return !Bit(m_flags2, NODE2_SECONDARY_VIS_OFF);
}
