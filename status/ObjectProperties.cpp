// The Object Properties dialog: a frame with the General and User Defined
// pages.  Each control the user touches sets its change flag; applying
// writes only the flagged properties, each recorded for the macro
// recorder.
#include <status/ObjectProperties.h>

#include <services/CmdPanelServices.h>
#include <services/SelectServices.h>
#include <services/TabbedDialog.h>

#include <scene/BaseNode.h>
#include <scene/NodeTrajectory.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/RenderView.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shape.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/GPort.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/interact/ViewExp.h>
#include <quenta/MacroRecorder.h>
#include <tessal/Box3.h>

#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The help topic of the frame and its pages.
constexpr DWORD kPropsHelp = 9060;
constexpr int kGeneralTitle = 20733;
// 20642 already names a class in the selection prompts.
constexpr int kUserTitle = 20738;
constexpr int kMultipleSelected = 30022;
constexpr int kNoneText = 10083;
// The position of a name in this array is also the stored vertex colour type: the page fills its
// list in this order, selects the entry by GetVertexColorType and later writes the list index
// back. Reordering the array would give nodes a different type than the one the user picked.
constexpr int kVertexColourTypes[] = {31214, 31215, 31216};
constexpr int kResetStretchUndo = 20905;
constexpr int kRealignUndo = 20906;
constexpr int kMaxName = 256;
constexpr COLORREF kUnknownColour = RGB(128, 128, 128);
constexpr SClass_ID kPropertySuperClasses[] = {GEOMOBJECT_CLASS_ID, CAMERA_CLASS_ID, LIGHT_CLASS_ID,
                                               SHAPE_CLASS_ID,      HELPER_CLASS_ID, 2096};

// What the user touched since the dialog opened.
enum ChangeFlag : int {
    // The values index PropsSession::changed, so they must stay consecutive from 0, with
    // kChangeFlagCount last. That last value sizes the array and also serves FlagOfControl as the
    // answer for a control without a flag, so it must not be used as an index itself.
    kChangedName,
    kChangedColour,
    kChangedBoxMode,
    kChangedFrozenInGray,
    kChangedBackfaceCull,
    kChangedEdgesOnly,
    kChangedVertexTicks,
    kChangedSeeThrough,
    kChangedIgnoreExtents,
    kChangedTrajectory,
    kChangedVertexColours,
    kChangedVertexShaded,
    kChangedVertexColourType,
    kChangedHide,
    kChangedFreeze,
    kChangedBoneOn,
    kChangedAutoAlign,
    kChangedFreezeLength,
    kChangedScaleType,
    kChangedBoneAxis,
    kChangedAxisFlip,
    kChangedUserProps,
    kChangeFlagCount,
};

// One node property shown by a check box: how it is read and written, the
// recorder's name for it, and whether the box shows its inverse.
struct FlagProperty {
    int control;
    ChangeFlag flag;
    const char* recordName;
    bool geometryOnly;
    // Both functions speak in terms of the check box, not of the node. Where the box shows an
    // inverse, the negation sits in get and in set alike, so the code that walks the tables needs
    // no special case.
    std::function<BOOL(INode*)> get;
    std::function<void(INode*, BOOL)> set;
};

// One row per check box drives three places: InitGeneralPage reads the common state through it,
// FlagOfControl maps a click to its change flag, and ApplyGeneralPage writes it back. The lists of
// controls to disable are kept separately, in InitGeneralPage and UpdateBoneControls, so a new row
// may need an entry there too. Two rows are inverted: checking kPropEdgesOnly calls
// SetAllEdges(FALSE), and checking kPropFrozenInGray calls SetDisplayFlag19(FALSE).
const std::vector<FlagProperty>& DisplayFlags()
{
    static const std::vector<FlagProperty> s_flags = {
        {kPropBoxMode, kChangedBoxMode, "boxMode", true, [](INode* n) { return n->GetDisplayAsBox(); },
         [](INode* n, BOOL on) { n->SetDisplayAsBox(on); }},
        {kPropFrozenInGray, kChangedFrozenInGray, "showFrozenInGray", true,
         [](INode* n) { return !n->GetDisplayFlag19(); }, [](INode* n, BOOL on) { n->SetDisplayFlag19(!on); }},
        {kPropBackfaceCull, kChangedBackfaceCull, "backFaceCull", true, [](INode* n) { return n->GetBackfaceCull(); },
         [](INode* n, BOOL on) { n->SetBackfaceCull(on); }},
        {kPropEdgesOnly, kChangedEdgesOnly, "allEdges", true, [](INode* n) { return !n->GetAllEdges(); },
         [](INode* n, BOOL on) { n->SetAllEdges(!on); }},
        {kPropSeeThrough, kChangedSeeThrough, "xray", true, [](INode* n) { return n->GetSeeThrough(); },
         [](INode* n, BOOL on) { n->SetSeeThrough(on); }},
        {kPropIgnoreExtents, kChangedIgnoreExtents, "ignoreExtents", false,
         [](INode* n) { return n->IsLeftOutOfExtents(); }, [](INode* n, BOOL on) { n->SetLeftOutOfExtents(on); }},
        {kPropVertexTicks, kChangedVertexTicks, "vertexTicks", true, [](INode* n) { return n->GetVertexTicks(); },
         [](INode* n, BOOL on) { n->SetVertexTicks(on); }},
        {kPropVertexColours, kChangedVertexColours, "showVertexColors", true,
         [](INode* n) { return n->GetShowVertexColors(); }, [](INode* n, BOOL on) { n->SetShowVertexColors(on); }},
        {kPropVertexShaded, kChangedVertexShaded, "vertexColorsShaded", true,
         [](INode* n) { return n->GetShadeVertexColors(); }, [](INode* n, BOOL on) { n->SetShadeVertexColors(on); }},
    };
    return s_flags;
}

// These rows are kept apart from DisplayFlags because they are applied differently: after the bone
// on/off state, and to every node in props without first comparing the old value.
const std::vector<FlagProperty>& BoneFlags()
{
    static const std::vector<FlagProperty> s_flags = {
        {kPropBoneAutoAlign, kChangedAutoAlign, "boneAutoAlign", false, [](INode* n) { return n->GetBoneAutoAlign(); },
         [](INode* n, BOOL on) { n->SetBoneAutoAlign(on); }},
        {kPropBoneFreezeLength, kChangedFreezeLength, "boneFreezeLength", false,
         [](INode* n) { return n->GetBoneFreezeLen(); }, [](INode* n, BOOL on) { n->SetBoneFreezeLen(on); }},
        {kPropBoneFlip, kChangedAxisFlip, "boneAxisFlip", false, [](INode* n) { return n->GetBoneAxisFlip(); },
         [](INode* n, BOOL on) { n->SetBoneAxisFlip(on); }},
    };
    return s_flags;
}

// In the button and name arrays the position is the value stored on the node. Checking
// kPropBoneSquash, at position 2, leads to SetBoneScaleType(2) and records "squash"; the axis
// arrays pair up the same way. Each pair of arrays has to keep the same order.
constexpr int kScaleButtons[] = {kPropBoneScaleNone, kPropBoneScale, kPropBoneSquash};
constexpr const char* kScaleNames[] = {"none", "scale", "squash"};
constexpr int kAxisButtons[] = {kPropBoneAxisX, kPropBoneAxisY, kPropBoneAxisZ};
constexpr const char* kAxisNames[] = {"X", "Y", "Z"};

// The state of one run of the dialog. It lives on the stack of RunObjectPropertiesDialog, and both
// page procedures reach it through s_session. The node pointers are a snapshot of the selection
// taken before the dialog opens, and are not owned.
struct PropsSession {
    bool changed[kChangeFlagCount] = {};
    // Holds a picked colour once colourKnown is set. Until then the swatch takes its colour from
    // the first selected node, if that node's object uses a wire colour.
    COLORREF colour = kUnknownColour;
    bool colourKnown = false;
    bool result = false;
    std::vector<INode*> selected;
    // The part of selected whose super class is in kPropertySuperClasses. Most settings are read
    // from and written to these nodes, while wire colour and trajectory go to all of selected. It
    // can be empty when several nodes are selected.
    std::vector<INode*> props;
    // The node whose name and figures the page shows: the single selected node, or the group head
    // found for a larger selection. It is null when there is no such head, and the name field then
    // shows a general text and is disabled.
    INode* shown = nullptr;
    bool anyGeometry = false;
    ICustEdit* nameEdit = nullptr;
    TabbedDialog* tabs = nullptr;
};

// Dialog procedures get no pointer to the session, so they find it here. It is null whenever no
// properties dialog runs, and both page procedures then return FALSE without touching anything.
PropsSession* s_session = nullptr;
// Kept for the run of the program: x < 0 centres the dialog on its owner.
RECT s_placement = {-1, 0, 0, 0};
// The page in front when the dialog was last closed, by OK, Cancel or the close box alike. The
// next run opens on it.
int s_lastPage = 0;
bool s_firstSwatchPaint = true;

TimeValue PropsTime()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetTime() : 0;
}

const char* Text(int id)
{
    return getResMgr()->getString(id);
}

// Copies the selection as it is now, skipping null entries. Without a core interface the result is
// empty, which callers treat like an empty selection.
std::vector<INode*> SelectedNodes()
{
    std::vector<INode*> nodes;
    Interface* core = GetCOREInterface();
    for (int i = 0; core && i < core->GetSelNodeCount(); ++i) {
        if (INode* node = core->GetSelNode(i))
            nodes.push_back(node);
    }
    return nodes;
}

ULONG SuperClassOf(INode* node)
{
    return GetNodeSuperClassID(node, PropsTime());
}

// Decides which nodes take part in the property pages. The super class is asked for at the current
// time, so the answer belongs to the object the node evaluates to at that time.
bool IsPropertyNode(INode* node)
{
    const ULONG superClass = SuperClassOf(node);
    for (SClass_ID id : kPropertySuperClasses) {
        if (superClass == id)
            return true;
    }
    return false;
}

bool IsGeometryOrShapeNode(INode* node)
{
    const ULONG superClass = SuperClassOf(node);
    return superClass == GEOMOBJECT_CLASS_ID || superClass == SHAPE_CLASS_ID;
}

Tab<INode*> AsTab(const std::vector<INode*>& nodes)
{
    Tab<INode*> tab;
    for (INode* node : nodes) {
        INode* n = node;
        tab.Append(1, &n);
    }
    return tab;
}

// The common check state of a property over the nodes: on, off, or
// indeterminate when they differ or there are none.
int CommonState(const std::vector<INode*>& nodes, const std::function<BOOL(INode*)>& get)
{
    if (nodes.empty())
        return CHECKSTATE_INDETERMINATE;
    const bool first = get(nodes[0]) != FALSE;
    for (INode* node : nodes) {
        // Values are compared as true or false, not as numbers, so a getter that returns 4 for one
        // node and 1 for another still counts as agreeing.
        if ((get(node) != FALSE) != first)
            return CHECKSTATE_INDETERMINATE;
    }
    return first ? CHECKSTATE_ON : CHECKSTATE_OFF;
}

// The value common to all nodes, or -1.
int CommonValue(const std::vector<INode*>& nodes, const std::function<int(INode*)>& get)
{
    // The -1 suits both kinds of caller: CB_SETCURSEL with -1 clears the list's selection, and
    // CheckOneOf with -1 matches no position and so leaves all three buttons unchecked. Nodes
    // holding 0, 0 and 2 therefore show no choice at all.
    if (nodes.empty())
        return -1;
    const int first = get(nodes[0]);
    for (INode* node : nodes) {
        if (get(node) != first)
            return -1;
    }
    return first;
}

// Gives an empty string when the nodes differ as well as when there are none, so an empty field
// can also mean that every node has an empty text. The getter runs again for each node, including
// the first, which matters if it is slow.
std::string CommonText(const std::vector<INode*>& nodes, const std::function<std::string(INode*)>& get)
{
    if (nodes.empty())
        return "";
    const std::string first = get(nodes[0]);
    for (INode* node : nodes) {
        if (get(node) != first)
            return "";
    }
    return first;
}

bool IsChecked(HWND page, int id)
{
    // An indeterminate box counts as not checked. The apply code therefore looks at the change
    // flag first; without that test, a box showing a mixed state would switch the property off on
    // every node.
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void Record(const char* property, int type, int value)
{
    // Nothing is recorded unless a recorder exists and is running. The assignment is addressed to
    // the selection as a whole, so callers record once per property and not once per node.
    if (macroRecorder && macroRecorder->Recording())
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, property, type, value);
}

void RecordName(const char* property, const char* value)
{
    if (macroRecorder && macroRecorder->Recording())
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, property, mr_name2, value);
}

// ---- the general page ----

std::string MaterialName(INode* node)
{
    Mtl* mtl = node->GetNodeMaterial();
    return mtl ? std::string(mtl->GetName().data()) : Text(kNoneText);
}

// The first node upward, from the node itself, that is not inside a closed
// group: its parent's name.
std::string VisibleParentName(INode* node)
{
    INode* visible = node;
    // The climb stops at the first node that is outside any group or in an open one. For a member
    // of a closed group whose head is itself in no group, it stops at the head, and the name
    // returned is that of the node the head is linked to. If that is the scene root, or there is
    // no parent, the "none" text stands in.
    while (visible && visible->IsInGroup() && !visible->IsInOpenGroup())
        visible = visible->GetParentOfNode();
    INode* parent = visible ? visible->GetParentOfNode() : nullptr;
    return parent && !parent->IsRootNode() ? parent->GetNodeName() : Text(kNoneText);
}

std::string GroupName(INode* node)
{
    if (!node->IsInGroup())
        return Text(kNoneText);
    // The search starts at the parent, so the nearest enclosing head wins, and a group head that
    // is nested in another group reports the outer group rather than itself.
    for (INode* up = node->GetParentOfNode(); up; up = up->GetParentOfNode()) {
        if (up->IsGroupHeadNode())
            return up->GetNodeName();
    }
    return Text(kNoneText);
}

// Adds to faces and vertices instead of setting them, so the caller must start both at 0; the
// recursion into nested groups relies on the running totals. Children merely linked to the head,
// and not in the group, are left out, as are members that are not geometry.
void CountGroupPolygons(INode* head, int& faces, int& vertices)
{
    for (int i = 0; i < head->CountChildren(); ++i) {
        INode* child = head->ChildAt(i);
        if (!child || !child->IsInGroup())
            continue;
        if (child->IsGroupHeadNode()) {
            CountGroupPolygons(child, faces, vertices);
            continue;
        }
        if (SuperClassOf(child) != GEOMOBJECT_CLASS_ID)
            continue;
        // Each member is counted into fresh variables and then added, so the sum is right whether
        // GetPolygonCount sets its arguments or adds to them.
        int f = 0;
        int v = 0;
        GetPolygonCount(PropsTime(), child->EvalWorldState(PropsTime()).obj, f, v);
        faces += f;
        vertices += v;
    }
}

void SetFigure(HWND page, int id, const char* format, int value, bool enabled)
{
    // Room for an int in the formats used here: a leading space, a sign and ten digits make 12
    // characters, plus the terminator. A longer format would be cut off by snprintf, not overrun
    // the buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    SetDlgItemTextA(page, id, text);
    EnableWindow(GetDlgItem(page, id), enabled);
}

void ShowDimensions(HWND page, const Box3& box)
{
    // An empty box has no meaningful corners, so it is shown as 0 in all three directions.
    // Otherwise the size is the difference of two opposite corners, made positive per axis and
    // written in the user's units.
    const Point3 size = box.IsEmpty() ? Point3(0, 0, 0) : box[7] - box[0];
    const int dims[] = {kPropDimX, kPropDimY, kPropDimZ};
    for (int axis = 0; axis < 3; ++axis) {
        SetDlgItemTextA(page, dims[axis], FormatUniverseValue(std::fabs(size[axis])).data());
        EnableWindow(GetDlgItem(page, dims[axis]), TRUE);
    }
}

// The view a shape's render mesh is counted for: 640 by 480 pixels, the
// world seen through the identity transform.
class CountingView final : public RenderView {
  public:
    CountingView()
    {
        screenW = 640.0f;
        screenH = 480.0f;
        orthographic = TRUE;
        fov = 1.0f;
        aspect = screenW / screenH;
    }
    // The world origin lands in the middle of the picture, and y is turned over because screen
    // rows grow downward. The point (10, 20, 5) becomes 320 + 10 = 330 across and 240 - 20 = 220
    // down; z has no influence.
    Point2 ViewToScreen(Point3 p) override { return Point2(screenW / 2.0f + p.x, screenH / 2.0f - p.y); }
};

// A shape counts the mesh it renders as and measures its curves as
// polylines.
void ShowShapeFigures(HWND page, INode* node, ShapeObject* shape)
{
    CountingView view;
    int vertices = 0;
    int faces = 0;
    shape->GetRenderMeshCounts(PropsTime(), node, view, vertices, faces);
    SetFigure(page, kPropVertices, " %d", vertices, true);
    SetFigure(page, kPropFaces, " %d", faces, true);
    PolyShape lines;
    shape->MakePolyShape(PropsTime(), lines);
    ShowDimensions(page, lines.GetBoundingBox());
}

void ShowExtraFigures(HWND page, const PropsSession& session)
{
    CStr labels[2];
    CStr values[2];
    // Extra figures are offered for a single selected node and not for a group head, because the
    // labels and values come from one object.
    Object* object =
        session.selected.size() == 1 && session.shown ? session.shown->EvalWorldState(PropsTime()).obj : nullptr;
    const bool shown = object && object->GetLabelledCounts(PropsTime(), labels[0], values[0], labels[1], values[1]);
    const int labelIds[] = {kPropExtraLabel1, kPropExtraLabel2};
    const int valueIds[] = {kPropExtraValue1, kPropExtraValue2};
    // Without figures of its own the two places stay empty: a count shown
    // without its label would read as one of the mesh's.
    for (int i = 0; i < 2; ++i) {
        SetDlgItemTextA(page, labelIds[i], shown ? labels[i].data() : "");
        SetDlgItemTextA(page, valueIds[i], shown ? values[i].data() : "");
        EnableWindow(GetDlgItem(page, valueIds[i]), shown);
        for (int id : {labelIds[i], valueIds[i]})
            ShowWindow(GetDlgItem(page, id), shown ? SW_SHOWNA : SW_HIDE);
    }
}

// Chooses between three displays. A single geometry node shows its own mesh counts; a larger
// selection with a group head shows the sum over the group's members; a single shape goes to
// ShowShapeFigures. Whatever is left, such as a light or several nodes without a common group,
// gets zeros in disabled fields.
void ShowFigures(HWND page, const PropsSession& session)
{
    INode* node = session.shown;
    const bool one = session.selected.size() == 1 && node;
    const bool oneGeometry = one && SuperClassOf(node) == GEOMOBJECT_CLASS_ID;
    const bool groupHead = session.selected.size() > 1 && node;
    Object* object = node ? node->EvalWorldState(PropsTime()).obj : nullptr;
    if (oneGeometry || groupHead) {
        int faces = 0;
        int vertices = 0;
        if (groupHead)
            CountGroupPolygons(node, faces, vertices);
        else
            GetPolygonCount(PropsTime(), object, faces, vertices);
        SetFigure(page, kPropVertices, "%d", vertices, true);
        SetFigure(page, kPropFaces, "%d", faces, true);
        Box3 box;
        Interface* core = GetCOREInterface();
        ViewExp* view = core ? core->GetActiveViewExp() : nullptr;
        if (object)
            object->GetLocalBoundBox(PropsTime(), node, view, box);
        // The view is handed back after the bounding box has been computed, since GetLocalBoundBox
        // still needs it. A view can exist only if core does, so core needs no second test here.
        if (view)
            core->ReleaseViewExp(view);
        ShowDimensions(page, box);
    } else if (one && object && SuperClassOf(node) == SHAPE_CLASS_ID && object->IsShapeObject()) {
        ShowShapeFigures(page, node, static_cast<ShapeObject*>(object));
    } else {
        for (int id : {kPropVertices, kPropFaces, kPropDimX, kPropDimY, kPropDimZ})
            SetFigure(page, id, "%d", 0, false);
    }
    ShowExtraFigures(page, session);
}

// Runs when the page opens and after each click on the bone or auto-align box. Freezing the length
// depends on two boxes: with bones on but auto-align off it stays disabled. A mixed state reads as
// off, so a selection of bone and non-bone nodes starts with these controls disabled.
void UpdateBoneControls(HWND page)
{
    const bool on = IsChecked(page, kPropBoneOn);
    for (int id : {kPropBoneAutoAlign, kPropBoneScaleNone, kPropBoneScale, kPropBoneSquash, kPropBoneResetStretch,
                   kPropBoneAxisX, kPropBoneAxisY, kPropBoneAxisZ, kPropBoneFlip})
        EnableWindow(GetDlgItem(page, id), on);
    EnableWindow(GetDlgItem(page, kPropBoneFreezeLength), on && IsChecked(page, kPropBoneAutoAlign));
}

void CheckOneOf(HWND page, const int (&buttons)[3], int value)
{
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(page, buttons[i], i == value ? BST_CHECKED : BST_UNCHECKED);
}

// Fills the page from the nodes without writing to them. Values that differ between nodes appear
// as indeterminate boxes, unselected lists and buttons, or empty texts. The disabling for
// selections without geometry or shapes comes last, after the controls have received their
// contents.
void InitGeneralPage(HWND page, PropsSession& session)
{
    const std::vector<INode*>& props = session.props;
    const bool one = session.selected.size() == 1;
    session.nameEdit = GetICustEdit(GetDlgItem(page, kPropName));
    if (session.nameEdit) {
        session.nameEdit->SetText(session.shown ? session.shown->GetNodeName() : Text(kMultipleSelected));
        session.nameEdit->Enable(session.shown != nullptr);
    }
    HWND types = GetDlgItem(page, kPropVertexColourType);
    SendMessageA(types, CB_RESETCONTENT, 0, 0);
    for (int id : kVertexColourTypes)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(id)));
    const int type = CommonValue(props, [](INode* n) { return n->GetVertexColorType(); });
    SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(type), 0);

    // One selected object that uses its wire colour is enough to enable the swatch; a picked
    // colour is then set on every selected node.
    bool usesWire = false;
    for (INode* node : session.selected) {
        Object* object = node->EvalWorldState(PropsTime()).obj;
        usesWire = usesWire || (object && object->UsesWireColor());
    }
    EnableWindow(GetDlgItem(page, kPropColour), usesWire);
    ShowFigures(page, session);

    for (const auto* table : {&DisplayFlags(), &BoneFlags()}) {
        for (const FlagProperty& property : *table)
            SetCheckState(page, property.control, CommonState(props, property.get));
    }
    SetCheckState(page, kPropTrajectory, CommonState(props, [](INode* n) { return n->IsTrajectoryShown(); }));
    SetCheckState(page, kPropHide, CommonState(props, [](INode* n) { return n->IsNodeHidden(); }));
    SetCheckState(page, kPropFreeze, CommonState(props, [](INode* n) { return n->IsNodeFrozen(); }));
    SetCheckState(page, kPropBoneOn, CommonState(props, [](INode* n) { return n->GetBoneNodeOnOff(); }));
    CheckOneOf(page, kScaleButtons, CommonValue(props, [](INode* n) { return n->GetBoneScaleType(); }));
    CheckOneOf(page, kAxisButtons, CommonValue(props, [](INode* n) { return n->GetBoneAxis(); }));
    UpdateBoneControls(page);

    if (one) {
        SetFigure(page, kPropChildren, "%d", session.selected[0]->CountChildren(), true);
    } else if (session.shown) {
        // For a group, only children linked to the head from outside are counted. A head with five
        // members and two linked objects shows 2.
        int outside = 0;
        for (int i = 0; i < session.shown->CountChildren(); ++i) {
            INode* child = session.shown->ChildAt(i);
            outside += child && !child->IsInGroup() ? 1 : 0;
        }
        SetFigure(page, kPropChildren, " %d", outside, true);
    } else {
        SetFigure(page, kPropChildren, "%d", 0, false);
    }
    SetDlgItemTextA(page, kPropMaterial, CommonText(props, MaterialName).c_str());
    SetDlgItemTextA(page, kPropParent, CommonText(props, VisibleParentName).c_str());
    SetDlgItemTextA(page, kPropGroup, CommonText(props, GroupName).c_str());
    // Leaves the controls visible but unusable when the selection holds neither geometry nor a
    // shape. The ignore-extents, trajectory, hide and freeze boxes are not in the list, so they
    // still work for cameras, lights and helpers.
    if (!session.anyGeometry) {
        for (int id : {kPropMaterial, kPropBoxMode, kPropFrozenInGray, kPropBackfaceCull, kPropEdgesOnly,
                       kPropVertexTicks, kPropSeeThrough, kPropVertexColours, kPropVertexColourType, kPropVertexShaded})
            EnableWindow(GetDlgItem(page, id), FALSE);
    }
}

// Every selected node gets the colour; each changed node is redrawn.
void ApplyColour(const PropsSession& session)
{
    for (INode* node : session.selected)
        node->SetWireColour(session.colour);
    // A COLORREF uses just its low 24 bits, so the cast to int cannot turn it negative.
    Record("wireColor", mr_color, static_cast<int>(session.colour));
}

void ApplyName(HWND, PropsSession& session)
{
    INode* node = FindSingleGroupHead(AsTab(session.selected));
    if (!node || !session.nameEdit)
        return;
    // The buffer is one longer than the limit passed to GetText and starts filled with zeros, so
    // the text is terminated even at its full 256 characters.
    char text[kMaxName + 1] = {};
    session.nameEdit->GetText(text, kMaxName);
    // The old name has to be copied before renaming, because the notification below reports both
    // names. Its two pointers refer to this copy and to the local buffer, so a listener that wants
    // to keep a name must copy it during the broadcast.
    const std::string oldName = node->GetNodeName();
    if (auto* base = dynamic_cast<BaseNode*>(node))
        base->SetNodeName(text);
    else
        node->SetNodeNameRaw(text);
    struct {
        const char* oldName;
        const char* newName;
    } notice = {oldName.c_str(), text};
    BroadcastNotification(NOTIFY_NODE_RENAMED, &notice);
}

// Writes the flagged settings in a fixed order, with hide and freeze last. The name must be
// applied before the name edit is released further down, since ApplyName reads its text. A control
// the user never touched is not written, which preserves the differing values of a mixed
// selection.
void ApplyGeneralPage(HWND page, PropsSession& session)
{
    const std::vector<INode*>& props = session.props;
    auto changed = [&session](ChangeFlag flag) { return session.changed[flag]; };
    if (changed(kChangedName))
        ApplyName(page, session);
    if (changed(kChangedColour)) {
        ApplyColour(session);
        session.result = true;
    }
    for (const FlagProperty& property : DisplayFlags()) {
        if (!changed(property.flag))
            continue;
        const BOOL on = IsChecked(page, property.control);
        for (INode* node : props) {
            // Nodes that already have the wanted state are left alone, so their setter does not
            // run without need. The recorder still gets its single line for the whole selection.
            if (property.get(node) != on)
                property.set(node, on);
        }
        Record(property.recordName, mr_bool, on);
        session.result = true;
    }
    if (changed(kChangedVertexColourType)) {
        const int type = static_cast<int>(SendDlgItemMessageA(page, kPropVertexColourType, CB_GETCURSEL, 0, 0));
        for (INode* node : props) {
            // The list reports -1 when no entry is selected, and that must not be stored on a node
            // as a type.
            if (type >= 0 && node->GetVertexColorType() != type)
                node->SetVertexColorType(type);
        }
        Record("vertexColorType", mr_int, type);
        session.result = true;
    }
    if (changed(kChangedTrajectory)) {
        const BOOL on = IsChecked(page, kPropTrajectory);
        // The trajectory goes to every selected node, including those that are not in props. Nodes
        // of the program's own class take the route through SetNodeTrajectoryDisplay, which is
        // also told where the change comes from; other INode implementations just get the flag.
        for (INode* node : session.selected) {
            if (auto* base = dynamic_cast<BaseNode*>(node))
                SetNodeTrajectoryDisplay(base, on, kTrajectoryFromDisplay);
            else
                node->SetTrajectoryShown(on);
        }
        Record("showTrajectory", mr_bool, on);
        session.result = true;
    }
    if (changed(kChangedBoneOn)) {
        const BOOL on = IsChecked(page, kPropBoneOn);
        for (INode* node : props)
            node->SetBoneNodeOnOff(on, PropsTime());
        Record("boneEnable", mr_bool, on);
        session.result = true;
    }
    for (const FlagProperty& property : BoneFlags()) {
        if (!changed(property.flag))
            continue;
        const BOOL on = IsChecked(page, property.control);
        for (INode* node : props)
            property.set(node, on);
        Record(property.recordName, mr_bool, on);
        if (property.flag != kChangedAxisFlip)
            session.result = true;
    }
    for (int i = 0; i < 3; ++i) {
        // The loop index is the value written. With the third scale button checked, just the pass
        // with i = 2 acts, calling SetBoneScaleType(2). If no button is checked, no pass writes
        // anything.
        if (changed(kChangedScaleType) && IsChecked(page, kScaleButtons[i])) {
            for (INode* node : props)
                node->SetBoneScaleType(i);
            RecordName("boneScaleType", kScaleNames[i]);
            session.result = true;
        }
        if (changed(kChangedBoneAxis) && IsChecked(page, kAxisButtons[i])) {
            for (INode* node : props)
                node->SetBoneAxis(i);
            RecordName("boneAxis", kAxisNames[i]);
        }
    }
    if (session.nameEdit) {
        ReleaseICustEdit(session.nameEdit);
        // Clearing the pointer tells RunObjectPropertiesDialog that the edit has been given back.
        // It releases the edit itself when this page was never applied, as after Cancel, and must
        // not do so twice.
        session.nameEdit = nullptr;
    }
    if (changed(kChangedHide)) {
        // When a freeze change is waiting as well, HideSelectedNodes gets FALSE instead of TRUE,
        // because the freeze step below still has to work on the selection after the hiding.
        if (IsChecked(page, kPropHide))
            HideSelectedNodes(changed(kChangedFreeze) ? FALSE : TRUE);
        else
            UnhideSelectedNodes();
    }
    if (changed(kChangedFreeze)) {
        if (IsChecked(page, kPropFreeze))
            FreezeSelection();
        else
            UnfreezeSelectedNodes();
    }
}

// The bone buttons act at once, each one undo step.
void RunBoneStep(HWND page, PropsSession& session, bool realign)
{
    theHold.Begin();
    if (realign) {
        // Realigning first writes all the bone settings now on the page to the nodes, so that the
        // new alignment follows what the user sees and not what was stored. Their change flags are
        // cleared because the values are already applied; otherwise OK would write and record them
        // a second time.
        session.changed[kChangedBoneOn] = session.changed[kChangedAutoAlign] = false;
        for (INode* node : session.props) {
            node->SetBoneNodeOnOff(IsChecked(page, kPropBoneOn), PropsTime());
            node->SetBoneAutoAlign(IsChecked(page, kPropBoneAutoAlign));
            node->SetBoneFreezeLen(IsChecked(page, kPropBoneFreezeLength));
            node->SetBoneAxisFlip(IsChecked(page, kPropBoneFlip));
            for (int i = 0; i < 3; ++i) {
                if (IsChecked(page, kScaleButtons[i]))
                    node->SetBoneScaleType(i);
                if (IsChecked(page, kAxisButtons[i]))
                    node->SetBoneAxis(i);
            }
        }
        for (ChangeFlag flag : {kChangedFreezeLength, kChangedScaleType, kChangedBoneAxis, kChangedAxisFlip})
            session.changed[flag] = false;
        // A second loop, so every node has its new bone settings before the first one is
        // realigned. The order matters where the selected bones are linked to each other.
        for (INode* node : session.props)
            node->RealignBoneToChild(PropsTime());
    } else {
        for (INode* node : session.props)
            node->ResetBoneStretch(PropsTime());
    }
    // Closes the hold opened at the top, under a name for the undo list. Begin and Accept must
    // stay paired on every path, so no early return may be added between them.
    theHold.Accept(Text(realign ? kRealignUndo : kResetStretchUndo));
    if (Interface* core = GetCOREInterface())
        core->RedrawViewsAt(PropsTime(), 2, nullptr);
}

void PaintSwatch(const DRAWITEMSTRUCT& item, const PropsSession& session)
{
    GPort* port = GetGPort();
    // The palette is plugged in at the first swatch paint of the program's run, not at the first
    // paint of each dialog.
    if (s_firstSwatchPaint) {
        port->PlugPalette(item.hDC);
        s_firstSwatchPaint = false;
    }
    COLORREF colour = kUnknownColour;
    bool known = session.colourKnown;
    if (known) {
        colour = session.colour;
    } else if (!session.selected.empty()) {
        Object* object = session.selected[0]->EvalWorldState(PropsTime()).obj;
        if (object && object->UsesWireColor()) {
            colour = session.selected[0]->GetWireColour();
            known = true;
        }
    }
    port->FillRectColor(item.hDC, item.rcItem, colour);
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    const RECT& r = item.rcItem;
    // The frame is drawn as two corners in two pens. A known colour gets shadow at the left and
    // top and light at the right and bottom, which looks sunken; an unknown one gets the reverse
    // and looks raised, around plain grey. The second pair of lines carries on from where the
    // first ended, so the order of the LineTo calls cannot be changed freely.
    HGDIOBJ old = SelectObject(item.hDC, known ? shadow : light);
    MoveToEx(item.hDC, r.left, r.bottom - 1, nullptr);
    LineTo(item.hDC, r.left, r.top);
    LineTo(item.hDC, r.right - 1, r.top);
    SelectObject(item.hDC, known ? light : shadow);
    LineTo(item.hDC, r.right - 1, r.bottom - 1);
    LineTo(item.hDC, r.left, r.bottom - 1);
    // The pens must not be selected into the device context when they are deleted, so the previous
    // pen goes back first.
    SelectObject(item.hDC, old);
    DeleteObject(shadow);
    DeleteObject(light);
}

// Finds the change flag behind a control that is simply clicked. The three scale buttons share one
// flag and so do the three axis buttons, since the apply code looks up which of them is checked.
// The name, the colour and the colour type list are handled before this is called.
ChangeFlag FlagOfControl(int id)
{
    for (const auto* table : {&DisplayFlags(), &BoneFlags()}) {
        for (const FlagProperty& property : *table) {
            if (property.control == id)
                return property.flag;
        }
    }
    switch (id) {
    case kPropTrajectory:
        return kChangedTrajectory;
    case kPropHide:
        return kChangedHide;
    case kPropFreeze:
        return kChangedFreeze;
    case kPropBoneOn:
        return kChangedBoneOn;
    case kPropBoneScaleNone:
    case kPropBoneScale:
    case kPropBoneSquash:
        return kChangedScaleType;
    case kPropBoneAxisX:
    case kPropBoneAxisY:
    case kPropBoneAxisZ:
        return kChangedBoneAxis;
    default:
        return kChangeFlagCount;
    }
}

// Clicks here mostly just note that a control was touched, and the nodes change when the page is
// applied. The two bone buttons are the exception: they act on the nodes at once, and Cancel does
// not take that back.
void OnGeneralCommand(HWND page, PropsSession& session, int id, int code)
{
    if (id == kPropName && code == EN_CHANGE) {
        session.changed[kChangedName] = true;
        return;
    }
    if (id == kPropVertexColourType && code == CBN_SELCHANGE) {
        session.changed[kChangedVertexColourType] = true;
        return;
    }
    if (id == kPropColour) {
        COLORREF colour = session.colourKnown ? session.colour : kUnknownColour;
        // The variable is both the colour the picker starts with and the one it returns. The
        // session changes only when the picker reports success, so a cancelled choice leaves the
        // change flag as it was.
        if (ShowObjectColorDialog(page, colour)) {
            session.colour = colour;
            session.colourKnown = true;
            session.changed[kChangedColour] = true;
            InvalidateRect(GetDlgItem(page, kPropColour), nullptr, TRUE);
        }
        return;
    }
    if (id == kPropBoneResetStretch || id == kPropBoneRealign) {
        RunBoneStep(page, session, id == kPropBoneRealign);
        return;
    }
    const ChangeFlag flag = FlagOfControl(id);
    // This test must come before the flag is used as an index: for an unknown control the value
    // equals the length of the changed array and would write past its end.
    if (flag == kChangeFlagCount || code != BN_CLICKED)
        return;
    session.changed[flag] = true;
    MakeButton2State(GetDlgItem(page, id));
    if (id == kPropBoneOn || id == kPropBoneAutoAlign)
        UpdateBoneControls(page);
}

// On the apply message the controls are read straight from the page, so the page window must still
// exist at that time. In WM_DRAWITEM, wParam is the id of the control to draw, and the swatch is
// the one drawn here.
INT_PTR CALLBACK GeneralPropsDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!s_session)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        InitGeneralPage(page, *s_session);
        return TRUE;
    case WM_COMMAND:
        OnGeneralCommand(page, *s_session, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == kPropColour) {
            PaintSwatch(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *s_session);
            return TRUE;
        }
        return FALSE;
    case kTabbedPageApply:
        ApplyGeneralPage(page, *s_session);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the user-defined page ----

std::string UserPropsOf(INode* node)
{
    CStr text;
    node->GetUserPropText(text);
    return text.data();
}

INT_PTR CALLBACK UserPropsPageDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    if (!s_session)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        // Nodes with different texts give an empty field. The change flag decides on apply: unless
        // it is set the nodes keep their own texts, and if it is set every node in props gets the
        // same new text.
        SetDlgItemTextA(page, kPropUserText, CommonText(s_session->props, UserPropsOf).c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kPropUserText && HIWORD(wParam) == EN_CHANGE)
            s_session->changed[kChangedUserProps] = true;
        return TRUE;
    case kTabbedPageApply:
        if (s_session->changed[kChangedUserProps]) {
            const int length = GetWindowTextLengthA(GetDlgItem(page, kPropUserText));
            // The window text length leaves out the terminator that GetDlgItemTextA also writes,
            // so the buffer is one longer and is cut back afterwards. For a text of 4 characters,
            // 5 are allocated and 4 are kept.
            std::string text(static_cast<size_t>(length) + 1, '\0');
            GetDlgItemTextA(page, kPropUserText, &text[0], length + 1);
            text.resize(static_cast<size_t>(length));
            for (INode* node : s_session->props)
                node->SetUserPropText(text.c_str());
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the frame ----

void RememberPlacement(HWND frame)
{
    RECT r;
    GetWindowRect(frame, &r);
    // The rectangle is not used as corners here: right and bottom hold the width and the height. A
    // frame from (100, 50) to (500, 350) is kept as 100, 50, 400, 300, which is the form
    // SetWindowPos takes in PlaceFrame.
    s_placement = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.right - r.left),
                   std::abs(r.bottom - r.top)};
}

void PlaceFrame(HWND frame, HWND owner)
{
    if (s_placement.left >= 0) {
        SetWindowPos(frame, nullptr, s_placement.left, s_placement.top, s_placement.right, s_placement.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CenterWindow(frame, owner);
}

INT_PTR CALLBACK ObjectPropsFrameDlgProc(HWND frame, UINT msg, WPARAM wParam, LPARAM)
{
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    switch (msg) {
    case WM_INITDIALOG:
        PlaceFrame(frame, GetParent(frame));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK && tabs) {
            // The order matters on OK. The page in front is told that it is being hidden, then the
            // pages are applied, and the dialog ends last, because applying reads values from
            // controls that are destroyed with the dialog. Page number and placement are also
            // taken while the window still exists.
            if (HWND current = tabs->PageWindow(tabs->CurrentPage()))
                SendMessageA(current, kTabbedPageHidden, 0, 0);
            tabs->ApplyPages();
            s_lastPage = tabs->CurrentPage();
            RememberPlacement(frame);
            EndDialog(frame, IDOK);
            return TRUE;
        }
        // Only the frame's own buttons reach it: OK above, Cancel here.
        if (id != IDCANCEL)
            return FALSE;
        if (tabs)
            s_lastPage = tabs->CurrentPage();
        RememberPlacement(frame);
        EndDialog(frame, 0);
        return TRUE;
    }
    case WM_CLOSE:
        if (tabs)
            s_lastPage = tabs->CurrentPage();
        RememberPlacement(frame);
        EndDialog(frame, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the keyed user-property debug dialog ----

enum UserPropsTestControl : int {
    kTestTrue = 1000,
    kTestFalse = 1001,
    kTestString = 1004,
    kTestIntEdit = 1336,
    kTestIntSpinner = 1337,
    kTestFloatEdit = 1338,
    kTestFloatSpinner = 1339,
    kTestKey = 1340,
    kTestPutInt = 1341,
    kTestGetInt = 1342,
    kTestPutFloat = 1343,
    kTestGetFloat = 1344,
    kTestPutBool = 1345,
    kTestGetBool = 1346,
    kTestPutString = 1347,
    kTestGetString = 1348,
};

struct UserPropsTestSpinners {
    ISpinnerControl* whole = nullptr;
    ISpinnerControl* real = nullptr;
};

std::string DialogText(HWND dialog, int id)
{
    const int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetDlgItemTextA(dialog, id, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Ties a spinner to its edit field and sets it to 0. The integer and floating literals choose
// between the overloads of SetLimits and SetValue, so writing 0 for 0.0f in the second branch
// would change which one is called. Returns null when the dialog has no such spinner.
ISpinnerControl* MakeSpinner(HWND dialog, int spinner, int edit, bool whole)
{
    ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner));
    if (!control)
        return nullptr;
    control->LinkToEdit(GetDlgItem(dialog, edit), whole ? EDITTYPE_INT : EDITTYPE_FLOAT);
    if (whole) {
        control->SetLimits(-999999999, 999999999, FALSE);
        control->SetValue(0, FALSE);
    } else {
        control->SetLimits(-9999999.0f, 999999.0f, FALSE);
        control->SetScale(0.1f);
        control->SetValue(0.0f, FALSE);
    }
    return control;
}

// Puts a value on every selected node, or gets it from the first.  The
// edits hold what the user sees, typed or spun.
void OnUserPropsTestCommand(HWND dialog, int id, UserPropsTestSpinners& spinners)
{
    const std::vector<INode*> nodes = SelectedNodes();
    const std::string key = DialogText(dialog, kTestKey);
    switch (id) {
    case kTestPutInt:
        for (INode* node : nodes)
            node->WriteUserPropInt(key.c_str(), static_cast<int>(GetDlgItemInt(dialog, kTestIntEdit, nullptr, TRUE)));
        // The value is taken from the edit field and not from the spinner, and the last argument
        // lets it be negative. Text that is not a number gives 0, because the success result is
        // not asked for.
        return;
    case kTestPutFloat:
        for (INode* node : nodes)
            node->WriteUserPropFloat(key.c_str(), GetDlgItemFloat(dialog, kTestFloatEdit));
        return;
    case kTestPutBool:
        for (INode* node : nodes)
            node->WriteUserPropBool(key.c_str(), IsChecked(dialog, kTestTrue));
        return;
    case kTestPutString: {
        const std::string value = DialogText(dialog, kTestString);
        for (INode* node : nodes)
            node->WriteUserPropString(key.c_str(), value.c_str());
        return;
    }
    default:
        break;
    }
    if (nodes.empty())
        return;
    INode* first = nodes[0];
    switch (id) {
    case kTestGetInt: {
        int value = 0;
        if (first->ReadUserPropInt(key.c_str(), value) && spinners.whole)
            spinners.whole->SetValue(value, FALSE);
        return;
    }
    case kTestGetFloat: {
        float value = 0.0f;
        if (first->ReadUserPropFloat(key.c_str(), value) && spinners.real)
            spinners.real->SetValue(value, FALSE);
        return;
    }
    case kTestGetBool: {
        BOOL value = FALSE;
        if (first->ReadUserPropBool(key.c_str(), value))
            CheckRadioButton(dialog, kTestTrue, kTestFalse, value ? kTestTrue : kTestFalse);
        return;
    }
    case kTestGetString: {
        CStr value;
        if (first->ReadUserPropString(key.c_str(), value))
            SetDlgItemTextA(dialog, kTestString, value.data());
        return;
    }
    default:
        return;
    }
}

INT_PTR CALLBACK UserPropsTestDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    // Static because the procedure is called anew for each message, while the spinners made in
    // WM_INITDIALOG are needed until the dialog closes. One set serves all instances, so two of
    // these dialogs must not be open at the same time.
    static UserPropsTestSpinners s_spinners;
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, kTestTrue, kTestFalse, kTestTrue);
        s_spinners.whole = MakeSpinner(dialog, kTestIntSpinner, kTestIntEdit, true);
        s_spinners.real = MakeSpinner(dialog, kTestFloatSpinner, kTestFloatEdit, false);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Enter and Escape arrive here as these same two ids, so the spinners are released however
        // the user leaves by keyboard or button. Emptying the struct keeps stale pointers from
        // surviving into the next run.
        if (id == IDOK || id == IDCANCEL) {
            ReleaseISpinner(s_spinners.whole);
            ReleaseISpinner(s_spinners.real);
            s_spinners = {};
            EndDialog(dialog, id);
            return TRUE;
        }
        OnUserPropsTestCommand(dialog, id, s_spinners);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

bool SelectionHasShapeOrGeometryNode()
{
    for (INode* node : SelectedNodes()) {
        if (IsGeometryOrShapeNode(node))
            return true;
    }
    return false;
}

// Runs the dialog modally on the current selection. It returns 0 without opening when nothing is
// selected, or when the one selected node is of a kind without these pages. A larger selection
// opens in any case, even if none of its nodes qualifies; the shared settings then appear as
// undetermined.
int RunObjectPropertiesDialog(HWND owner, HINSTANCE instance)
{
    PropsSession session;
    session.selected = SelectedNodes();
    if (session.selected.empty())
        return 0;
    if (session.selected.size() == 1 && !IsPropertyNode(session.selected[0]))
        return 0;
    for (INode* node : session.selected) {
        if (IsPropertyNode(node))
            session.props.push_back(node);
        session.anyGeometry = session.anyGeometry || IsGeometryOrShapeNode(node);
    }
    session.shown = session.selected.size() == 1 ? session.selected[0] : FindTopGroupHead(AsTab(session.selected));

    TabbedDialog tabs;
    session.tabs = &tabs;
    tabs.Init(owner, instance, kObjectPropsFrame, ObjectPropsFrameDlgProc, FALSE, kPropsHelp);
    tabs.AddPage(Text(kGeneralTitle), TCIF_TEXT, 0, kObjectPropsGeneralPage, GeneralPropsDlgProc, kPropsHelp);
    tabs.AddPage(Text(kUserTitle), TCIF_TEXT, 0, kObjectPropsUserPage, UserPropsPageDlgProc, kPropsHelp);
    // The previous session is put back after the run, so a dialog started from within another one
    // does not leave the outer pages without their state. The pointer must be set before the run,
    // since the pages are filled from it in WM_INITDIALOG.
    PropsSession* outer = s_session;
    s_session = &session;
    const INT_PTR ended = tabs.RunTabbedDialog(s_lastPage);
    s_session = outer;
    if (session.nameEdit)
        ReleaseICustEdit(session.nameEdit);
    // The answer is 1 if OK was pressed and at least one applied setting raised result. The name,
    // the hide and freeze states and the user-defined text are written without raising it, so an
    // OK that changed just those returns 0, like Cancel.
    return ended == IDOK && session.result ? 1 : 0;
}

void RunUserPropertiesTestDialog(HWND owner, HINSTANCE instance)
{
    ModalDialogBoxA(instance, MAKEINTRESOURCEA(kUserPropsTestDialog), owner, UserPropsTestDlgProc, 0);
}
