// The Select Objects list: which nodes are rows, their texts and their
// order.
#include <select/SelectByName.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/Scene.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>

#include <orvane/HitByNameDlg.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

#include <baskel/StrUtil.h>

#include <algorithm>
#include <vector>

namespace SelectByName {

namespace {

// Ranked with geometry in the by-type order; PassesType has no case for it, so no type bit but the
// XRef one holds it back.
constexpr SClass_ID kBoneObjectClass = 0xFFFFFF03;
// Type ranks of the by-type order.
constexpr int kRankOther = 10;

// Without a scene no category counts as hidden.
int SceneHideFlags()
{
    Scene* scene = GetScene();
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

// True if the node itself or its category is hidden. A null node counts as not hidden.
bool IsHiddenOrByCategory(INode* node)
{
    return node && node->IsNodeHidden(static_cast<DWORD>(SceneHideFlags())) != FALSE;
}

// Hidden by a category of the scene only (not by the node's own state).
bool IsHiddenByCategory(INode* node)
{
    const DWORD flags = static_cast<DWORD>(SceneHideFlags());
    // Asking again with no flags leaves just the node's own state, so a node that is hidden by
    // itself as well gives false here.
    return node && flags != 0 && node->IsNodeHidden(flags) && !node->IsNodeHidden(0);
}

bool IsLookedAtByViewer(SClass_ID ownerClass)
{
    return ownerClass == CAMERA_CLASS_ID || ownerClass == LIGHT_CLASS_ID || ownerClass == HELPER_CLASS_ID;
}

// The node's super class, a look-at target taking its viewer's.
SClass_ID ListingSuperClass(INode* node)
{
    const TimeValue t = CmdGetTime();
    const SClass_ID own = Selection::GetNodeSuperClassID(node, t);
    // Only a look-at target of the geometry class is reclassified. A camera's target then follows
    // the Cameras filter instead of Geometry.
    if (own != GEOMOBJECT_CLASS_ID || !node->IsLookatTarget())
        return own;
    INode* owner = node->GetLookatOwner();
    // A target without an owner gets class 0, which is no viewer, and keeps its own class.
    const SClass_ID ownerClass = owner ? Selection::GetNodeSuperClassID(owner, t) : 0;
    return IsLookedAtByViewer(ownerClass) ? ownerClass : own;
}

bool IsXRefNode(INode* node)
{
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object && ContainsXRefObject(object);
}

bool IsBone(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base && HasBoneData(base);
}

// Tests the type filter alone; hiding and groups are left to ListsNode.
bool PassesType(INode* node, SClass_ID superClass, int filter)
{
    // An XRef node has to pass twice: here, and by its own class below.
    if (IsXRefNode(node) && !(filter & kTypeXRefs))
        return false;
    switch (superClass) {
    case GEOMOBJECT_CLASS_ID:
        // Nodes with bone data are listed even with Geometry switched off.
        return (filter & kTypeGeometry) || IsBone(node);
    case CAMERA_CLASS_ID:
        return (filter & kTypeCameras) != 0;
    case LIGHT_CLASS_ID:
        return (filter & kTypeLights) != 0;
    case SHAPE_CLASS_ID:
        return (filter & kTypeShapes) != 0;
    case HELPER_CLASS_ID:
        return (filter & kTypeHelpers) != 0;
    case WSM_OBJECT_CLASS_ID:
        return (filter & kTypeSpaceWarps) != 0;
    // Classes without a check box can't be filtered out.
    default:
        return true;
    }
}

bool IsInsideClosedGroup(INode* node)
{
    return Selection::IsClosedGroupMember(node);
}

// Group heads obey the Groups bit instead of Helpers. ShowHidden lets a hidden head in with or
// without a callback filter, while ListsNode heeds it only along with a filter. A head nested in a
// closed group is left out like any other member.
bool ListsGroupHead(const State& state, INode* node)
{
    HitByNameDlgCallback* callback = state.callback;
    const bool showHidden = callback && callback->ShowHidden();
    const bool hidden = IsHiddenOrByCategory(node);
    if (hidden && !showHidden)
        return false;
    if (!(state.options.typeFilter & kTypeGroups) || IsInsideClosedGroup(node))
        return false;
    if (callback && callback->UseFilter())
        return callback->Filter(node) != FALSE;
    return true;
}

// Covers both ends of a look-at pair: a target whose viewer's category is hidden, and a viewer
// whose target's is. A missing partner counts as not hidden.
bool PartnerHiddenByCategory(INode* node)
{
    return IsHiddenByCategory(node->GetLookatOwner()) || IsHiddenByCategory(node->GetTarget());
}

// ---- the order ----

struct Row {
    // What the sort needs is gathered once per node, so that text, class and rank aren't worked
    // out again for each comparison.
    INode* node;
    std::string key; // the display text, with the path in subtree display
    SClass_ID superClass;
    bool head;
    int rank;
};

// Group heads are tested first, because their helper class would otherwise rank them 5 among the
// plain helpers instead of last.
int TypeRank(const Row& row)
{
    if (row.head)
        return kRankOther;
    switch (row.superClass) {
    case GEOMOBJECT_CLASS_ID:
    case kBoneObjectClass:
        return 1;
    case SHAPE_CLASS_ID:
        return 2;
    case LIGHT_CLASS_ID:
        return 3;
    case CAMERA_CLASS_ID:
        return 4;
    case HELPER_CLASS_ID:
        return 5;
    case WSM_OBJECT_CLASS_ID:
        return 6;
    default:
        return kRankOther;
    }
}

// Compares rows by the chosen options. It holds a reference to them, so they must outlive the
// sort.
class RowOrder {
  public:
    explicit RowOrder(const Options& options) : m_options(options) {}

    // Negative, zero or positive as `a` comes before, with or after `b`.
    int Compare(const Row& a, const Row& b) const
    {
        // In subtree display the keys are whole paths, such as "Arm/Hand", and sortOrder is
        // ignored.
        if (m_options.displaySubtree)
            return ByName(a, b);
        switch (m_options.sortOrder) {
        case kSortByType:
            return ByType(a, b);
        case kSortByColor:
            return ByColour(a, b);
        case kSortBySize:
            return BySize(a, b);
        default:
            return ByName(a, b);
        }
    }

  private:
    int ByName(const Row& a, const Row& b) const
    {
        if (m_options.caseSensitive)
            return KivAlphaNumComp(a.key.c_str(), b.key.c_str());
        // Names that differ only in case, such as "box" and "Box", tie here and are settled by the
        // exact comparison, so their order doesn't depend on the scene.
        const int folded = KivAlphaNumCompI(a.key.c_str(), b.key.c_str());
        return folded ? folded : KivAlphaNumComp(a.key.c_str(), b.key.c_str());
    }
    int ByType(const Row& a, const Row& b) const
    {
        if (a.head == b.head && a.superClass == b.superClass)
            return ByName(a, b);
        return a.rank - b.rank;
    }
    int ByColour(const Row& a, const Row& b) const
    {
        const DWORD ca = a.node->GetWireColour();
        const DWORD cb = b.node->GetWireColour();
        // Orders by the packed colour number, not by hue, which brings equal colours together. It
        // compares rather than subtracts, since a difference could overflow.
        if (ca != cb)
            return static_cast<int>(ca) < static_cast<int>(cb) ? -1 : 1;
        return ByName(a, b);
    }
    int BySize(const Row& a, const Row& b) const
    {
        int facesA = 0;
        int facesB = 0;
        if (!GeometryFaces(a.node, facesA) || !GeometryFaces(b.node, facesB))
            return ByType(a, b);
        return facesA != facesB ? (facesA < facesB ? -1 : 1) : ByName(a, b);
    }
    // Counts the faces of the object as evaluated at the current time, after its modifiers.
    // Returns false and leaves `faces` alone if the node yields no geometry, and BySize then
    // compares by type.
    static bool GeometryFaces(INode* node, int& faces)
    {
        const TimeValue t = CmdGetTime();
        Object* object = node->EvalWorldState(t).obj;
        if (!object || object->SuperClassID() != GEOMOBJECT_CLASS_ID)
            return false;
        int verts = 0;
        GetPolygonCount(t, object, faces, verts);
        return true;
    }

    const Options& m_options;
};

// Depth first, a parent before its children, without the starting node. The stable sort keeps this
// order for rows that compare equal.
void WalkNodes(INode* parent, std::vector<INode*>& out)
{
    const int count = parent->NumberOfChildren();
    for (int i = 0; i < count; ++i) {
        INode* child = parent->GetChildNode(i);
        if (!child)
            continue;
        out.push_back(child);
        WalkNodes(child, out);
    }
}

std::string Decorated(INode* node)
{
    const char* name = node->GetNodeName();
    // Building a std::string from a null pointer is undefined, so a missing name becomes empty
    // text.
    const std::string plain = name ? name : "";
    // Tested before the group head, so a head that is also an XRef gets braces, not brackets. The
    // marks are part of the sort key.
    if (IsXRefNode(node))
        return "{" + plain + "}";
    if (Selection::IsGroupHead(node))
        return "[" + plain + "]";
    return plain;
}

// Counts the ancestors below the root: 0 for a top-level node, 1 for its child.
int Depth(INode* node)
{
    int depth = 0;
    for (INode* at = node->GetParentNode(); at && !at->IsRootNode(); at = at->GetParentNode())
        ++depth;
    return depth;
}

} // namespace

// Decides whether a node gets a row. Group heads branch off before PassesType, which would judge
// them as helpers.
bool ListsNode(const State& state, INode* node)
{
    if (!node || node->IsRootNode())
        return false;
    const SClass_ID superClass = ListingSuperClass(node);
    if (superClass == HELPER_CLASS_ID && Selection::IsGroupHead(node))
        return ListsGroupHead(state, node);
    HitByNameDlgCallback* callback = state.callback;
    if (!PassesType(node, superClass, state.options.typeFilter) || IsInsideClosedGroup(node))
        return false;
    // A callback's filter takes over the last decision: its verdict comes first, ShowHidden can
    // let hidden nodes in, and the look-at partner isn't considered.
    if (callback && callback->UseFilter()) {
        if (!callback->Filter(node))
            return false;
        return callback->ShowHidden() || !IsHiddenOrByCategory(node);
    }
    return !IsHiddenOrByCategory(node) && !PartnerHiddenByCategory(node);
}

// With `path`, ancestors are put in front up to but not including the root, each with its own
// marks: "[Body]/Arm/Hand".
std::string DisplayText(INode* node, bool path)
{
    if (!path)
        return Decorated(node);
    std::string text = Decorated(node);
    for (INode* at = node->GetParentNode(); at && !at->IsRootNode(); at = at->GetParentNode())
        text = Decorated(at) + "/" + text;
    return text;
}

void CollectRows(State& state)
{
    // Emptied before the scene check, so that without a scene the list is empty rather than stale.
    state.listed.SetCount(0);
    Scene* scene = GetScene();
    if (!scene || !scene->rootNode)
        return;
    std::vector<INode*> nodes;
    WalkNodes(scene->rootNode, nodes);
    std::vector<Row> rows;
    const bool path = state.options.displaySubtree != 0;
    for (INode* node : nodes) {
        if (!ListsNode(state, node))
            continue;
        // Rank starts at 0 because TypeRank reads the finished row's class and head flag.
        Row row{node, DisplayText(node, path), ListingSuperClass(node), Selection::IsGroupHead(node), 0};
        row.rank = TypeRank(row);
        rows.push_back(std::move(row));
    }
    const RowOrder order(state.options);
    // Being stable, the sort leaves equal rows in scene order, so a rebuild doesn't shuffle them.
    std::stable_sort(rows.begin(), rows.end(),
                     [&order](const Row& a, const Row& b) { return order.Compare(a, b) < 0; });
    for (Row& row : rows)
        state.listed.Append(1, &row.node);
}

// Texts come out in the order of state.listed, one for each node; the dialog depends on this to
// get from a row number back to its node.
void RowTexts(const State& state, std::vector<std::string>& texts)
{
    texts.clear();
    for (int i = 0; i < state.listed.Count(); ++i) {
        INode* node = state.listed[i];
        std::string text = Decorated(node);
        // Indents by tabs instead of spelling out the path that the sort key holds.
        if (state.options.displaySubtree)
            text = std::string(static_cast<size_t>(Depth(node)), '\t') + text;
        texts.push_back(std::move(text));
    }
}

} // namespace SelectByName
