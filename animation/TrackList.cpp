// Building the rows of a track view, its filter and the rows' names.
#include <animation/intern/TrackList.h>
#include <animation/intern/TrackViewLayout.h>

#include <scene/BaseNode.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/CustAttrib.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>

namespace {

// The class id of the material library and of the material editor, shown
// only with the material filters.
const Class_ID kMtlLibClassID(0x1111, 0);
const Class_ID kMtlEditorClassID(0xc80, 0);
// The geometry class that does not count as an object row.
const Class_ID kNotAnObjectClassID(0x26f80b86, 0x1deb05c7);
// Shown only with the materials-and-maps filter, beside the maps.
constexpr SClass_ID kMapHolderSuperClass = 0x1080;

// NotifyRefChanged reads this message in two ways: from the selection set's target it stands for a
// change of selection, from other targets for a change of keys.
constexpr RefMessage kMsgKeysChanged = 0x50;
constexpr RefMessage kMsgNameChanged = 0x80;
constexpr RefMessage kMsgNameChanged2 = 0xf7;
constexpr RefMessage kMsgSubtreeKeys = 0xff;
constexpr RefMessage kMsgRepaint = 0x100;
constexpr RefMessage kMsgAnimatedChanged = 0x101;
// Messages that make the built rows out of date. They are looked up in the default branch of
// NotifyRefChanged, so a value that also has a case of its own there would not reach this list.
const RefMessage kMsgsStale[] = {0x20, 0xf6, 0xf8, 0xf9, 0xfa, 0x102};

// Gives 0 for a null anim, which lets the row predicates below compare superclasses first and
// touch the anim only after a match.
SClass_ID SuperOf(Animatable* anim)
{
    return anim ? anim->SuperClassID() : 0;
}

bool IsBaseObjectSuper(SClass_ID s)
{
    return s == GEOMOBJECT_CLASS_ID || s == CAMERA_CLASS_ID || s == LIGHT_CLASS_ID || s == SHAPE_CLASS_ID ||
           s == HELPER_CLASS_ID || s == WSM_OBJECT_CLASS_ID;
}

Control* ControlOf(Animatable* anim)
{
    return anim ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr;
}

// The superclass test is what justifies the unchecked cast; other anims and null give nullptr.
INode* AsNode(Animatable* anim)
{
    return SuperOf(anim) == NODE_CLASS_ID ? static_cast<INode*>(anim) : nullptr;
}

// The superclass of what a node shows, for the hide filters: its object's,
// a target's look-at node's, 0 for the root.
SClass_ID GetNodeFilterSuperClass(INode* node)
{
    if (node->IsRootNode())
        return 0;
    // The object is taken at the current time and at the end of the node's pipeline, so modifiers
    // that change the object type count for the hide filters.
    const ObjectState& os = node->EvalWorldStateAt(CmdGetTime());
    return os.obj ? os.obj->SuperClassID() : 0;
}

// Whether a material or map depends on anim.
bool HasMaterialDependent(Animatable* client)
{
    // Only a reference target can be asked for its dependents; other clients, and null, count as
    // having no material.
    auto* target = dynamic_cast<ReferenceTarget*>(client);
    if (!target)
        return false;
    for (int i = 0; i < target->NumDependents(); ++i) {
        ReferenceMaker* maker = target->GetDependent(i);
        SClass_ID s = maker ? maker->SuperClassID() : 0;
        if (s == TEXMAP_CLASS_ID || s == MATERIAL_CLASS_ID)
            return true;
    }
    return false;
}

} // namespace

// ---- triples ----

void ClearTripleTab(TripleList& list)
{
    list.clear();
}

// An entry is identified by client and subNum, not by anim. When a controller has been replaced,
// the entry of its slot is updated in place instead of a second one being added.
void SetTripleAnim(TripleList& list, Animatable* anim, Animatable* client, int subNum)
{
    for (TrackTriple& t : list) {
        if (t.client == client && t.subNum == subNum) {
            t.anim = anim;
            return;
        }
    }
    list.push_back({anim, client, subNum});
}

bool FindTrackTriple(const TripleList& list, Animatable* anim, Animatable* client, int subNum)
{
    return std::find(list.begin(), list.end(), TrackTriple{anim, client, subNum}) != list.end();
}

// ---- row predicates ----

bool TrackItem::IsNode() const
{
    return SuperOf(anim) == NODE_CLASS_ID;
}

bool TrackItem::IsNoteTrack() const
{
    return SuperOf(anim) == NOTETRACK_CLASS_ID;
}

bool TrackItem::IsVisibilityTrack() const
{
    // Sub-track 0 of a node counts as visibility only when a float controller sits there.
    // PassesTrackFilter repeats this test inline, so both must change together.
    return SuperOf(client) == NODE_CLASS_ID && subNum == 0 && SuperOf(anim) == CTRL_FLOAT_CLASS_ID;
}

bool TrackItem::IsObject() const
{
    SClass_ID s = SuperOf(anim);
    if (s == GEOMOBJECT_CLASS_ID && anim->ClassID() == kNotAnObjectClassID)
        return false;
    return IsBaseObjectSuper(s) || s == GEN_DERIVOB_CLASS_ID;
}

bool TrackItem::IsModifier() const
{
    SClass_ID s = SuperOf(anim);
    return s == OSM_CLASS_ID || s == WSM_CLASS_ID;
}

bool TrackItem::IsUnassignedParam() const
{
    // The anim in a parameter's slot is compared with the controller superclass the parameter
    // calls for; a mismatch means that no fitting controller is assigned. The range check on
    // subNum has to come before the block is asked.
    SClass_ID s = SuperOf(client);
    if (s != PARAMETER_BLOCK_CLASS_ID && s != PARAMETER_BLOCK2_CLASS_ID)
        return false;
    auto* block = dynamic_cast<ParamBlock*>(client);
    return block && subNum >= 0 && subNum < block->NumParams() &&
           block->ParamControllerSuperClass(subNum) != SuperOf(anim);
}

bool TrackItem::HasSubTracks() const
{
    if (!anim)
        return false;
    CustAttribContainer* attribs = anim->GetCustAttribContainer();
    return anim->NumSubs() > 0 || anim->HasNoteTracks() || (attribs && attribs->GetNumCustAttribs() > 0);
}

// Climbs from the row to the nearest node above it, noting each sub number on the way. The numbers
// are gathered from the bottom up and reversed at the end: a row with subNum 1 below a row with
// subNum 2 below the node collects 1, 2 and is stored as 2, 1.
void TrackList::ScriptTrackOf(int row, MacroTrack& track)
{
    // Reset first, so that every early return leaves an empty track rather than the caller's old
    // one.
    track = MacroTrack();
    std::vector<int> subs;
    for (int at = row; IsValidRow(at);) {
        const TrackItem& item = GetTrackItem(at);
        if (item.IsNode()) {
            track.node = AsNode(item.anim);
            track.subs.assign(subs.rbegin(), subs.rend());
            return;
        }
        // Rows lie in depth-first order, so the parent is the nearest earlier row with a smaller
        // depth.
        int parent = at - 1;
        while (parent >= 0 && GetTrackItem(parent).depth >= item.depth)
            --parent;
        // The filter can leave out a row between this one and the row found. Then the found row's
        // anim is not this row's client, and a path built from it would lack a level, so the
        // search gives up.
        if (parent < 0 || GetTrackItem(parent).anim != item.client)
            return;
        subs.push_back(item.subNum);
        at = parent;
    }
}

bool TrackItem::IsNodeSelected() const
{
    INode* node = AsNode(anim);
    return node && node->IsSelectedNode();
}

bool TrackItem::IsEditedMaterial() const
{
    SClass_ID s = SuperOf(anim);
    return (s == MATERIAL_CLASS_ID || s == TEXMAP_CLASS_ID) && anim->TestAFlag(0x2);
}

int TrackItem::Lines() const
{
    // Every track takes one 16-pixel line: the core offers no taller tracks.
    return 1;
}

CStr TrackItem::Name(bool withType) const
{
    CStr name;
    // The order of the tests matters: a custom attribute is named by its container, a node by
    // itself, a negative sub number by a fixed resource string, and only what is left asks the
    // client for the name of its sub-track.
    if (client) {
        CustAttribContainer* attribs = client->GetCustAttribContainer();
        if (SuperOf(anim) == CUST_ATTRIB_CLASS_ID && attribs) {
            CustAttrib* attrib = attribs->GetCustAttrib(subNum);
            name = attrib ? attrib->GetName() : "";
        } else if (flags & kTrackItemNode) {
            name = anim->NodeName();
        } else if (subNum < 0) {
            name = getResMgr()->getString(kTrackNegativeSubString, kTrackViewResourceModule);
        } else {
            name = client->SubAnimName(subNum);
        }
    } else if (INode* node = AsNode(anim)) {
        name = node->NodeName();
    } else {
        name = getResMgr()->getString(kTrackNoClientString, kTrackViewResourceModule);
    }
    // The type is added for controllers only, as "name : type", and left off when the class name
    // is empty.
    if (withType && ControlOf(anim)) {
        CStr type;
        anim->GetClassName(type);
        if (type.Length() > 0) {
            name += " : ";
            name += type;
        }
    }
    return name;
}

// ---- the view's filter ----

TripleList& TrackListView::RememberedSelection()
{
    // With a layout attached the triples live in the layout; without one the view uses its own
    // list. Callers should go through this accessor, since the two lists are not synchronised
    // here.
    return layout ? layout->rememberedSelection : m_remembered;
}

TripleList& TrackListView::SelectedTracks()
{
    return layout ? layout->selectedTracks : m_selectedTracks;
}

void TrackListView::SetTrackFilterFlag(DWORD bits, int word)
{
    // Every nonzero word selects the second filter word. Both words are then copied, so the
    // layout's filter matches the view's after each change.
    filter[word ? 1 : 0] |= bits;
    if (layout)
        std::copy(filter, filter + 2, layout->filter);
}

void TrackListView::ClearTrackFilterFlag(DWORD bits, int word)
{
    filter[word ? 1 : 0] &= ~bits;
    if (layout)
        std::copy(filter, filter + 2, layout->filter);
}

bool TrackListView::TestTrackFilterFlag(DWORD bits, int word) const
{
    return (filter[word ? 1 : 0] & bits) != 0;
}

// Translates the filter bits of the row's controller type into the generic X, Y and Z curve bits.
// A rotation row with TVF_ROTATION_X and TVF_ROTATION_Z set, but not TVF_ROTATION_Y, gives
// kCurveComponentX | kCurveComponentZ.
DWORD TrackListView::GetCurveComponentMask(const TrackItem& row) const
{
    DWORD x = TVF_POSITION_X, y = TVF_POSITION_Y, z = TVF_POSITION_Z;
    Control* control = ControlOf(row.anim);
    switch (SuperOf(row.anim)) {
    case 0x9005:
    case 0x9006:
    case CTRL_POSITION_CLASS_ID:
        // A controller in this group may hold a colour; its three curves then follow the red,
        // green and blue bits instead of the position bits.
        if (control && control->IsColorController()) {
            x = TVF_RED, y = TVF_GREEN, z = TVF_BLUE;
        }
        break;
    case 0x9009:
    case CTRL_COLOR_CLASS_ID:
        x = TVF_RED, y = TVF_GREEN, z = TVF_BLUE;
        break;
    case 0x9007:
    case CTRL_ROTATION_CLASS_ID:
        x = TVF_ROTATION_X, y = TVF_ROTATION_Y, z = TVF_ROTATION_Z;
        break;
    case CTRL_SCALE_CLASS_ID:
        x = TVF_SCALE_X, y = TVF_SCALE_Y, z = TVF_SCALE_Z;
        break;
    default:
        // Other types have no component bits in the filter, so all three curves stay on whatever
        // the filter says.
        return kCurveComponentX | kCurveComponentY | kCurveComponentZ;
    }
    DWORD mask = 0;
    if (filter[0] & x)
        mask |= kCurveComponentX;
    if (filter[0] & y)
        mask |= kCurveComponentY;
    if (filter[0] & z)
        mask |= kCurveComponentZ;
    return mask;
}

namespace {

// The class a new controller of the superclass gets: the one set as its
// default, else the core's own.
Class_ID DefaultControllerClassOf(SClass_ID super)
{
    if (ClassDesc* desc = GetDefaultController(super))
        return desc->ClassID();
    switch (super) {
    case CTRL_FLOAT_CLASS_ID:
        return Class_ID(LININTERP_FLOAT_CLASS_A, 0);
    case CTRL_POINT3_CLASS_ID:
        return Class_ID(LININTERP_POINT3_CLASS_A, 0);
    case CTRL_POSITION_CLASS_ID:
        return Class_ID(LININTERP_POSITION_CLASS_A, 0);
    case CTRL_ROTATION_CLASS_ID:
        return Class_ID(LININTERP_ROTATION_CLASS_A, 0);
    case CTRL_SCALE_CLASS_ID:
        return Class_ID(LININTERP_SCALE_CLASS_A, 0);
    case CTRL_MATRIX3_CLASS_ID:
        return Class_ID(PRS_CONTROL_CLASS_A, 0);
    default:
        // Superclasses without an entry give a zero class id, which a caller must take as "no
        // known default".
        return Class_ID(0, 0);
    }
}

// A controller's X, Y or Z sub-controller is listed only while the filter
// bit of its component is set.
bool IsHiddenAxisSubController(Animatable* anim, Animatable* client, DWORD filter1)
{
    // Both ends must be controllers, because the axis interface is asked of the client and its
    // answers are compared with the anim.
    if (!anim->GetInterface(I_CONTROL) || !client->GetInterface(I_CONTROL))
        return false;
    auto* axes = static_cast<IAxisSubControls*>(client->GetInterface(I_AXIS_SUB_CONTROLS));
    if (!axes)
        return false;
    const DWORD shown[3] = {TVF_CURVE_X, TVF_CURVE_Y, TVF_CURVE_Z};
    for (int axis = 0; axis < 3; ++axis) {
        // The sub-controller is recognised by pointer identity, not by sub number. The order of
        // the bits in shown must match the axis index passed to GetAxisController.
        if (axes->GetAxisController(axis) == anim && !(filter1 & shown[axis]))
            return true;
    }
    return false;
}

} // namespace

// Gives 1 to list the row, 0 to leave it out together with everything below it, and -1 to leave it
// out but still walk below it. TrackItemEnumerator::proc turns these into enumeration results. The
// checks run in order and the first refusal decides.
int TrackListView::PassesTrackFilter(Animatable* anim, Animatable* client, int subNum)
{
    // The row without a client is the origin of the view; it passes under every filter, or the
    // list would have nothing to start from.
    if (!client)
        return 1;
    const DWORD f0 = filter[0], f1 = filter[1];
    const SClass_ID s = SuperOf(anim);
    // A hidden folder (the scene's particle-view folder, which has no name)
    // shows only once it holds something: without the particle classes it
    // would be a row of nothing.
    if (s == REF_TARGET_CLASS_ID && anim->ClassID() == trackViewNodeClassID) {
        auto* folder = static_cast<ITrackViewNode*>(anim);
        if (folder->IsHidden() && folder->NumItems() == 0)
            return 0;
    }
    if (s == NODE_CLASS_ID) {
        if (!(f1 & TVF_OBJECTS))
            return 0;
        // The node's object is evaluated only if TVF_HIDE_ANY matches, so a new hide bit must be
        // part of that mask as well as of the table below.
        if (f1 & TVF_HIDE_ANY) {
            const struct {
                SClass_ID super;
                DWORD bit;
            } hides[] = {{GEOMOBJECT_CLASS_ID, TVF_HIDE_GEOMETRY}, {SHAPE_CLASS_ID, TVF_HIDE_SHAPES},
                         {LIGHT_CLASS_ID, TVF_HIDE_LIGHTS},        {CAMERA_CLASS_ID, TVF_HIDE_CAMERAS},
                         {HELPER_CLASS_ID, TVF_HIDE_HELPERS},      {WSM_OBJECT_CLASS_ID, TVF_HIDE_SPACEWARPS}};
            // The root node yields 0, which matches no entry in the table, so the hide bits do not
            // remove the root and with it the whole scene.
            SClass_ID shown = GetNodeFilterSuperClass(static_cast<INode*>(anim));
            for (const auto& h : hides) {
                if (shown == h.super && (f1 & h.bit))
                    return 0;
            }
        }
    } else if (s == GEN_DERIVOB_CLASS_ID) {
        // The two kinds of derived object share a superclass and are told apart by class id, each
        // with its own filter bit.
        DWORD needs = anim->ClassID() == WSMDerivObjClassID ? TVF_SPACEWARP_BINDINGS : TVF_MODIFIED_OBJECTS;
        if (!(f0 & needs))
            return 0;
    } else if (IsBaseObjectSuper(s)) {
        if (!(f0 & TVF_BASE_OBJECTS))
            return 0;
    } else if ((s == CTRL_MATRIX3_CLASS_ID && !(f0 & TVF_TRANSFORMS)) ||
               (s == CTRL_POSITION_CLASS_ID && !(f1 & TVF_POSITION)) ||
               (s == CTRL_ROTATION_CLASS_ID && !(f1 & TVF_ROTATION)) ||
               (s == CTRL_SCALE_CLASS_ID && !(f1 & TVF_SCALE))) {
        return 0;
    }
    if (IsHiddenAxisSubController(anim, client, f1))
        return 0;
    const SClass_ID cs = SuperOf(client);
    if (s == NOTETRACK_CLASS_ID && !(f0 & TVF_NOTE_TRACKS))
        return 0;
    if (!(f0 & TVF_VISIBILITY_TRACKS) && s == CTRL_FLOAT_CLASS_ID && subNum == 0 && cs == NODE_CLASS_ID)
        return 0;
    if (!(f0 & TVF_SOUND) && s == SOUNDOBJ_CLASS_ID)
        return 0;
    if (!(f0 & TVF_MATERIALS_MAPS) && (s == TEXMAP_CLASS_ID || s == kMapHolderSuperClass))
        return 0;
    // With material parameters off, a material loses its parameter blocks, and maps or other
    // things a material or map depends on lose what lies below them. Materials and maps themselves
    // are exempt here, as other bits decide on them. HasMaterialDependent stands last because it
    // loops over the dependents.
    if (!(f0 & TVF_MATERIAL_PARAMETERS)) {
        if (cs == MATERIAL_CLASS_ID) {
            if (s == PARAMETER_BLOCK_CLASS_ID)
                return 0;
        } else if (s != MATERIAL_CLASS_ID && s != TEXMAP_CLASS_ID &&
                   (cs == TEXMAP_CLASS_ID || HasMaterialDependent(client))) {
            return 0;
        }
    }
    // Materials, the library and the editor go only when both bits are off, since either filter
    // needs them as the way down to its own rows.
    if (!(f0 & TVF_MATERIAL_PARAMETERS) && !(f0 & TVF_MATERIALS_MAPS)) {
        if (s == MATERIAL_CLASS_ID)
            return 0;
        if (s == REF_TARGET_CLASS_ID && (anim->ClassID() == kMtlLibClassID || anim->ClassID() == kMtlEditorClassID))
            return 0;
    }
    if ((f0 & TVF_ANIMATED_TRACKS) && !anim->IsAnimated())
        return 0;
    // The result is -1 and not 0 because a selected track may lie below an unselected one. As this
    // comes before the hidden-type checks, a row outside the selection is still walked through
    // even if its controller type is hidden.
    if ((f0 & TVF_SELECTED_TRACKS) && !FindTrackTriple(SelectedTracks(), anim, client, subNum))
        return -1;
    if (IsHiddenControllerType(s, anim->ClassID()))
        return 0;
    // A parameter without a controller yet stands for the controller it
    // would get, so hiding that type hides the parameter too.
    if (cs == PARAMETER_BLOCK_CLASS_ID) {
        auto* block = dynamic_cast<ParamBlock*>(client);
        if (block && subNum >= 0 && subNum < block->NumParams() && !block->GetController(subNum)) {
            const SClass_ID super = block->ParamControllerSuperClass(subNum);
            if (IsHiddenControllerType(super, DefaultControllerClassOf(super)))
                return 0;
        }
    }
    return 1;
}

bool TrackListView::IsHiddenControllerType(SClass_ID superClass, const Class_ID& cid) const
{
    for (const HiddenControllerType& h : hiddenControllerTypes) {
        // Superclass and both halves of the class id must match; the same class id under another
        // superclass is a different type.
        if (h.superClass == superClass && h.classA == cid.PartA() && h.classB == cid.PartB())
            return true;
    }
    return false;
}

// ---- the list ----

TrackList::TrackList(TrackListView& view) : m_view(view)
{
    m_selectionSet = GetSelectionSet();
    RegisterGlobalReference(this);
}

TrackList::~TrackList()
{
    // Pairs with the registration in the constructor, so that no notification is sent to a list
    // that is gone.
    UnRegisterGlobalReference(this);
}

int TrackList::Count()
{
    EnsureTrackListBuilt();
    return static_cast<int>(m_rows.size());
}

TrackItem& TrackList::GetTrackItem(int i)
{
    EnsureTrackListBuilt();
    return m_rows[static_cast<size_t>(i)];
}

void TrackList::EnsureTrackListBuilt()
{
    if (m_built)
        return;
    // Set before the build, so that a call to Count or GetTrackItem made during it returns at once
    // instead of starting a second build.
    m_built = true;
    BuildTrackRows(-1, 0);
    // A refresh from outside the view (a modifier removed elsewhere) must
    // still bring the scroll bars to the new count.
    if (m_rowsDropped) {
        // Cleared before the view is called, so that a refresh arriving during that call can set
        // it again without being lost.
        m_rowsDropped = false;
        m_view.TrackRowsRebuilt();
    }
}

void TrackList::RebuildTrackList()
{
    m_built = false;
    EnsureTrackListBuilt();
}

// Drops the rows and leaves the rebuilding to the next access. Several refreshes in a row thus
// cost one rebuild: after the first, m_built is false and the panes are not invalidated again.
void TrackList::RefreshTrackListIfDirty()
{
    // While refreshing is suspended the current rows and m_built stay as they are.
    if (m_view.refreshSuspended)
        return;
    if (m_built) {
        m_view.InvalidateKeyPanes();
        m_view.InvalidateLabelPanes();
        m_rows.clear();
        m_rowsDropped = true;
    }
    m_built = false;
}

void TrackList::ClearTrackRows()
{
    // Swapping with an empty vector also releases the memory, which clear() would keep. m_built is
    // untouched, so a list already built counts zero rows until it is rebuilt.
    std::vector<TrackItem>().swap(m_rows);
}

namespace {

// Collects the rows that pass the view's filter.
class TrackItemEnumerator : public AnimEnum {
  public:
    TrackItemEnumerator(TrackListView& view, std::vector<TrackItem>& rows, int insertAt, int baseDepth)
        : AnimEnum(ANIMENUM_SCOPE_SUBANIMS | ANIMENUM_SCOPE_CHILDREN, 0, view.treeEntryId), m_view(view), m_rows(rows),
          m_at(insertAt), m_baseDepth(baseDepth)
    {
    }
    int proc(Animatable* anim, Animatable* client, int subNum) override
    {
        // Such an anim gets no row of its own, but the walk goes on to what lies below it.
        if (anim->BypassTreeView())
            return ANIM_ENUM_PROCEED;
        int pass = m_view.PassesTrackFilter(anim, client, subNum);
        if (pass == 0)
            return ANIM_ENUM_SKIP;
        if (pass < 0)
            return ANIM_ENUM_PROCEED;
        if (static_cast<int>(m_rows.size()) >= kMaxTrackRows)
            return ANIM_ENUM_STOP;
        TrackItem row;
        row.anim = anim;
        row.client = client;
        row.subNum = subNum;
        // Depth() counts from where this walk started. When the subtree of a row at depth 3 is
        // rebuilt, the row itself comes back as 0 + 3 and its direct sub-tracks as 1 + 3.
        row.depth = Depth() + m_baseDepth;
        if (SuperOf(anim) == NODE_CLASS_ID)
            row.flags |= kTrackItemNode;
        if (IsTreeEntryOpen(anim, 0, m_view.treeEntryId))
            row.flags |= kTrackItemChildrenOpen;
        if (IsTreeEntryOpen(anim, 1, m_view.treeEntryId))
            row.flags |= kTrackItemSubsOpen;
        // A full build appends and grows the vector in fixed steps; rebuilding a subtree inserts
        // in the middle, ahead of the rows that follow it.
        if (m_at == static_cast<int>(m_rows.size())) {
            if (m_rows.size() == m_rows.capacity())
                m_rows.reserve(m_rows.size() + kTrackRowGrowth);
            m_rows.push_back(row);
        } else {
            m_rows.insert(m_rows.begin() + m_at, row);
        }
        // Moving the insertion point along keeps the rows in the order of the walk; otherwise each
        // row would land before the previous one.
        ++m_at;
        // Stops as soon as the limit is reached. The check before the insertion covers a walk that
        // starts with the list already full.
        return static_cast<int>(m_rows.size()) >= kMaxTrackRows ? ANIM_ENUM_STOP : ANIM_ENUM_PROCEED;
    }

  private:
    TrackListView& m_view;
    std::vector<TrackItem>& m_rows;
    int m_at;
    int m_baseDepth;
};

// Opens and closes entries under the origin of a rebuild.
class TreeEntryEnumerator : public AnimEnum {
  public:
    TreeEntryEnumerator(DWORD treeEntryId, DWORD expand, Animatable* keep)
        : AnimEnum(ANIMENUM_SCOPE_ALL, 0, treeEntryId), m_id(treeEntryId), m_expand(expand), m_keep(keep)
    {
    }
    int proc(Animatable* anim, Animatable*, int) override
    {
        if (anim != m_keep)
            anim->ClearAFlag(kTrackWalkFlag);
        const bool notes = anim->HasNoteTracks();
        // For each pair of bits the opening comes before the closing, so closing wins if both are
        // set. For example 0x5 opens both entries, while 0x3 leaves the children closed. Bits 0x10
        // and 0x20 act only on anims that have note tracks.
        if ((m_expand & 0x10) && notes)
            OpenTreeEntry(anim, 1, m_id);
        if ((m_expand & 0x20) && notes)
            CloseTreeEntry(anim, 1, m_id);
        if (m_expand & 0x4)
            OpenTreeEntry(anim, 1, m_id);
        if (m_expand & 0x8)
            CloseTreeEntry(anim, 1, m_id);
        if (m_expand & 0x1)
            OpenTreeEntry(anim, 0, m_id);
        if (m_expand & 0x2)
            CloseTreeEntry(anim, 0, m_id);
        return ANIM_ENUM_PROCEED;
    }

  private:
    DWORD m_id;
    DWORD m_expand;
    Animatable* m_keep;
};

} // namespace

void TrackList::EnumTrackRows(Animatable* anim, Animatable* client, int subNum, int insertAt, int baseDepth)
{
    if (!anim)
        return;
    TrackItemEnumerator walk(m_view, m_rows, insertAt, baseDepth);
    anim->EnumAnimTree(&walk, client, subNum);
    // Gives back the spare room left by the growth steps. This can move the rows, so references
    // into m_rows must not be kept across this call.
    m_rows.shrink_to_fit();
}

// Rebuilds the whole list when start is -1, or just the row at start and its subtree. The order is
// fixed: save the selection, open or close entries, remove old rows, walk again, thin out by
// objects, then restore the selection.
void TrackList::BuildTrackRows(int start, DWORD expand)
{
    m_built = true;
    const bool selectedObjects = m_view.TestTrackFilterFlag(TVF_SELECTED_OBJECTS, 0);
    // A selected node can sit under a closed or unselected parent, so this filter needs the whole
    // tree with all children opened; KeepSelectedObjectRows then removes the rest.
    if (selectedObjects) {
        start = -1;
        expand |= 0x1;
    }
    if (start >= static_cast<int>(m_rows.size()))
        start = -1;
    Animatable* anim = m_view.root;
    Animatable* client = m_view.rootClient;
    int subNum = m_view.rootSubNum;
    int baseDepth = 0;
    int insertAt = 0;
    bool startWasSelected = false;
    if (start >= 0) {
        // This reference dies when the subtree is erased below, so everything needed from the row
        // is copied out first.
        const TrackItem& row = m_rows[static_cast<size_t>(start)];
        anim = row.anim;
        client = row.client;
        subNum = row.subNum;
        baseDepth = row.depth;
        insertAt = start;
        PushTrackSelection(start);
        startWasSelected = row.IsSelected();
    }
    // The mask covers the six bits that TreeEntryEnumerator acts on; without them the extra walk
    // is skipped.
    if ((expand & 0x3f) && anim) {
        TreeEntryEnumerator walk(m_view.treeEntryId, expand, start >= 0 ? anim : nullptr);
        anim->EnumAnimTree(&walk, client, subNum < 0 ? 0 : subNum);
    }
    // The start row is erased along with its subtree, because the new walk begins with that same
    // anim and inserts it again at insertAt.
    if (start >= 0)
        DeleteTrackSubtreeRows(start);
    else
        m_rows.clear();
    EnumTrackRows(anim, client, subNum, insertAt, baseDepth);
    // With the selected-tracks filter the node rows may be absent, and both passes depend on them
    // to tell which object a track belongs to.
    if (!m_view.TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0)) {
        if (selectedObjects)
            KeepSelectedObjectRows();
        if (m_view.TestTrackFilterFlag(TVF_VISIBLE_OBJECTS, 1))
            KeepVisibleObjectRows();
    }
    // The filter may have left fewer rows than before, so start has to be checked again before it
    // is used as an index.
    if (start >= 0 && start < static_cast<int>(m_rows.size())) {
        PullTrackSelection(start);
        if (startWasSelected)
            SetTrackItemSelected(start, true);
    }
    m_anchor = FirstSelectedTrack();
    ReselectRemembered();
}

// Each node row decides for itself and for the tracks that follow it, up to the next node.
// Selected nodes all move to depth 1, side by side: a node at depth 4 gives a shift of 3, so its
// track at depth 6 ends at depth 3.
void TrackList::KeepSelectedObjectRows()
{
    std::vector<TrackItem> kept;
    bool keeping = false;
    int shift = 0;
    for (const TrackItem& row : m_rows) {
        if (!row.client) {
            kept.push_back(row);
            continue;
        }
        if (row.IsNode()) {
            keeping = row.IsNodeSelected();
            if (keeping) {
                shift = row.depth - 1;
                kept.push_back(row);
                kept.back().depth = 1;
            }
        } else if (keeping) {
            kept.push_back(row);
            kept.back().depth = std::max(1, row.depth - shift);
        }
    }
    m_rows.swap(kept);
}

// Removes hidden nodes with their tracks but keeps visible nodes below them, moved up by one level
// per hidden ancestor. With a hidden node at depth 2, its visible child at 3 and that child's
// track at 4 end at depths 2 and 3.
void TrackList::KeepVisibleObjectRows()
{
    std::vector<TrackItem> kept;
    bool dropping = false;
    // Depths of the dropped hidden nodes still open above the current row.
    std::vector<int> dropped;
    for (const TrackItem& row : m_rows) {
        // A row at the same depth as a dropped node, or above it, is outside that node's subtree,
        // so the node no longer counts towards the shift.
        while (!dropped.empty() && row.depth <= dropped.back())
            dropped.pop_back();
        if (row.IsNode() && row.client) {
            dropping = static_cast<INode*>(row.anim)->IsNodeHidden() != FALSE;
            if (dropping) {
                dropped.push_back(row.depth);
                continue;
            }
        } else if (dropping) {
            continue;
        }
        kept.push_back(row);
        if (row.client)
            kept.back().depth = std::max(1, row.depth - static_cast<int>(dropped.size()));
    }
    m_rows.swap(kept);
}

// Rows are matched by client and subNum, so the selection survives when a slot has got another
// controller; the remembered anim is then brought up to date.
void TrackList::ReselectRemembered()
{
    TripleList& remembered = m_view.RememberedSelection();
    if (remembered.empty())
        return;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        TrackItem& row = m_rows[static_cast<size_t>(i)];
        for (TrackTriple& t : remembered) {
            if (t.client == row.client && t.subNum == row.subNum) {
                t.anim = row.anim;
                if (!row.IsSelected())
                    SetTrackItemSelected(i, true);
                break;
            }
        }
    }
    m_anchor = FirstSelectedTrack();
}

// Gives the half-open range of rows below row i, without row i itself. For depths 0, 1, 2, 2, 1
// and i = 1 the range is 2 to 4, which covers rows 2 and 3. An index outside the list gives the
// whole list.
void TrackList::SubtreeRange(int i, int& first, int& end)
{
    const int count = static_cast<int>(m_rows.size());
    if (i < 0 || i >= count) {
        first = 0;
        end = count;
        return;
    }
    first = i + 1;
    end = first;
    while (end < count && m_rows[static_cast<size_t>(end)].depth > m_rows[static_cast<size_t>(i)].depth)
        ++end;
}

void TrackList::DeleteTrackSubtreeRows(int i)
{
    const int count = static_cast<int>(m_rows.size());
    if (i < 0 || i >= count)
        return;
    int first = 0, end = 0;
    SubtreeRange(i, first, end);
    // Starts at i and not at first, so the row itself goes too.
    m_rows.erase(m_rows.begin() + i, m_rows.begin() + end);
}

void TrackList::ToggleTrackTreeEntry(int i, int kind)
{
    if (!IsValidRow(i))
        return;
    TrackItem& row = m_rows[static_cast<size_t>(i)];
    const DWORD bit = kind == 0 ? kTrackItemChildrenOpen : kTrackItemSubsOpen;
    if (row.flags & bit)
        CloseTreeEntry(row.anim, kind, m_view.treeEntryId);
    else
        OpenTreeEntry(row.anim, kind, m_view.treeEntryId);
    // The open state is kept with the tree entry, and the row's flags are read from it afresh by
    // this rebuild. The row reference above is no longer valid afterwards.
    BuildTrackRows(i, 0);
}

// An anim can appear in more than one row; to go on searching, pass the last result plus one. The
// result is -1 if nothing is found, and a negative start counts as 0.
int TrackList::FindTrackRow(Animatable* anim, int from)
{
    // Count() builds the rows if needed, which is why m_rows can be indexed directly after it.
    const int count = Count();
    for (int i = std::max(0, from); i < count; ++i) {
        if (m_rows[static_cast<size_t>(i)].anim == anim)
            return i;
    }
    return -1;
}

int TrackList::GetTrackListLineCount()
{
    int lines = 0;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        lines += m_rows[static_cast<size_t>(i)].Lines();
    return lines;
}

int TrackList::GetTrackListLargestDepth()
{
    int depth = 0;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        depth = std::max(depth, m_rows[static_cast<size_t>(i)].depth);
    return depth;
}

RefResult TrackList::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // Messages from the selection set end here and do not reach the switch, where the same number
    // would be taken for a key edit.
    if (target && target == GetSelectionSetTarget()) {
        if (message == kMsgKeysChanged) {
            // The set of rows depends on the node selection only under this filter; otherwise it
            // is enough to redraw the labels.
            if (m_view.TestTrackFilterFlag(TVF_SELECTED_OBJECTS, 0))
                RefreshTrackListIfDirty();
            m_view.InvalidateLabelPanes();
            m_view.NotifyNodeSelectionChanged();
        }
        return REF_SUCCEED;
    }
    switch (message) {
    case kMsgKeysChanged:
        // During a transform nothing is redrawn for key changes, and the view is not even asked
        // whether it wants to defer them.
        if (!IsTransformInProgress() && !m_view.DeferKeyRepaint()) {
            m_view.InvalidateKeyPanes();
            m_view.RepaintAfterKeyEdit();
        }
        break;
    case kMsgNameChanged:
    case kMsgNameChanged2:
        // A new name changes the text but not the set of rows, so the rows are kept.
        m_view.InvalidateLabelPanes();
        break;
    case kMsgSubtreeKeys:
        if (m_view.InSubtreeMode())
            m_view.InvalidateKeyPanes();
        break;
    case kMsgRepaint:
        m_view.RepaintTrackView();
        break;
    case kMsgAnimatedChanged:
        // Whether a track is animated decides on its row only under this filter; without it the
        // message needs no rebuild.
        if (m_view.TestTrackFilterFlag(TVF_ANIMATED_TRACKS, 0))
            RefreshTrackListIfDirty();
        break;
    default:
        if (std::find(std::begin(kMsgsStale), std::end(kMsgsStale), message) != std::end(kMsgsStale))
            RefreshTrackListIfDirty();
        break;
    }
    return REF_SUCCEED;
}
