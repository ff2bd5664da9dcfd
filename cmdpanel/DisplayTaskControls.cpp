// The Display task's summary of the selection's display properties and the
// refresh of every control from the selection and the scene.
#include <cmdpanel/intern/DisplayTask.h>

#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/DisplayFilters.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/Scene.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/controls/ControlIds.h>

#include <iterator>

using namespace display_ids;

namespace {

// Boils the selected nodes down to two flags per display property, "all have it" and "none has
// it", and turns each pair into a checked, unchecked or grayed box. UpdateControls drives the
// refresh: colour buttons and category boxes first, then the summary, the enabling of the buttons,
// the display floater and the filter list. The summary is replaced only when something is
// selected. While no Display task exists, UpdateDisplayWithoutTask keeps the summary in a
// file-level variable, and TakeSummaryWithoutTask hands it over once and clears it.
constexpr DWORD kSummaryTrajectoryBits = NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION;

// The attribute code behind each summary property (the trajectory has none).
constexpr int kSummaryCodes[kSummaryCount] = {
    -1,
    DisplayAttrib::kBoxMode,
    DisplayAttrib::kBackfaceCull,
    DisplayAttrib::kAllEdges,
    DisplayAttrib::kVertexTicks,
    DisplayAttrib::kVertexColors,
    DisplayAttrib::kShadedVertexColors,
    DisplayAttrib::kDisplayLinks,
    DisplayAttrib::kLinkReplacesObject,
    DisplayAttrib::kSeeThrough,
    DisplayAttrib::kIgnoreExtents,
    DisplayAttrib::kFrozenNotGray,
};

// Each three-state box, the property it shows and whether it shows it
// inverted.
struct SummaryBox {
    int id;
    SummaryProperty property;
    // True when the box states the opposite of the property: if every selected node has kAllEdges,
    // the kEdgesOnly box is unchecked.
    bool inverted;
};
const SummaryBox kSummaryBoxes[] = {
    {kDisplayAsBox, SummaryProperty::kBox, false},
    {kBackfaceCull, SummaryProperty::kBackfaceCull, false},
    {kEdgesOnly, SummaryProperty::kAllEdges, true},
    {kVertexTicks, SummaryProperty::kVertexTicks, false},
    {kTrajectory, SummaryProperty::kTrajectory, false},
    {kSeeThrough, SummaryProperty::kSeeThrough, false},
    {kIgnoreExtents, SummaryProperty::kIgnoreExtents, false},
    {kFrozenInGray, SummaryProperty::kFrozenNotGray, true},
    {kVertexColors, SummaryProperty::kVertexColors, false},
    {kShaded, SummaryProperty::kShadedVertexColors, false},
    {kDisplayLinks, SummaryProperty::kDisplayLinks, false},
    {kLinkReplaces, SummaryProperty::kLinkReplacesObject, false},
};

// The category boxes and their hide-by-category bits.
struct CategoryBox {
    int id;
    int bit;
};
// Each bit is tested on its own against the scene's flags, so flags of 0x5 check kGeometry (0x1)
// and kLights (0x4) and clear the other three.
const CategoryBox kCategoryBoxes[] = {
    {kGeometry, 0x1}, {kShapes, 0x2}, {kLights, 0x4}, {kCameras, 0x8}, {kHelpers, 0x10},
};

// Scene-state conditions of the buttons: a node in this state must exist.
constexpr int kStateHidden = 0;
constexpr int kStateFrozen = 1;
constexpr int kStateUnselected = 7;
constexpr int kStateVisible = 11;
constexpr int kStateUnfrozen = 12;

int CurrentCategoryFlags()
{
    // Without a scene the flags read as 0, which leaves every category box unchecked.
    Scene* scene = GetScene();
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

Tab<INode*> SummarySelectedNodes()
{
    Tab<INode*> nodes;
    NodeSelection* selection = GetSelectionSet();
    // A missing selection set counts as an empty one, so callers need only test Count() on the
    // result.
    const int count = selection ? NodeSelGetCount(selection) : 0;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        nodes.Append(1, &node);
    }
    return nodes;
}

// What the boxes would show for an empty selection, kept while the
// Display task is not made yet.
DisplaySummary s_summaryWithoutTask;

} // namespace

bool NodeHasSummaryProperty(INode* node, SummaryProperty property)
{
    const int index = static_cast<int>(property);
    // The trajectory must be handled before the table lookup because its entry there is -1, not an
    // attribute code. Either of the two trajectory bits on the node is enough, and a node that
    // AsBaseNode turns down counts as not having it.
    if (property == SummaryProperty::kTrajectory) {
        BaseNode* base = AsBaseNode(node);
        return base && (base->m_flags & kSummaryTrajectoryBits) != 0;
    }
    // The range test comes first so that an out-of-range property yields false and does not index
    // past the table.
    return index >= 0 && index < kSummaryCount && DisplayAttrib::IsOn(node, kSummaryCodes[index]);
}

DisplaySummary SummarizeNodes(const Tab<INode*>& nodes)
{
    DisplaySummary summary;
    // Both flags start TRUE and each node clears exactly one of them per property. With nodes that
    // have, have and lack a property, the first clears noneHave and the third clears allHave, so
    // both end FALSE, the mixed case. For an empty table both stay TRUE.
    for (int p = 0; p < kSummaryCount; ++p) {
        summary.allHave[p] = TRUE;
        summary.noneHave[p] = TRUE;
    }
    for (int i = 0; i < nodes.Count(); ++i) {
        for (int p = 0; p < kSummaryCount; ++p) {
            if (NodeHasSummaryProperty(nodes[i], static_cast<SummaryProperty>(p)))
                summary.noneHave[p] = FALSE;
            else
                summary.allHave[p] = FALSE;
        }
    }
    return summary;
}

int SummaryCheckState(const DisplaySummary& summary, SummaryProperty property, bool inverted)
{
    const BOOL all = summary.All(property);
    const BOOL none = summary.None(property);
    // None is tested before all because both are TRUE in a summary of no nodes; such a summary
    // then reads as "no node has it", which checks an inverted box and unchecks a plain one.
    if (none)
        return inverted ? BST_CHECKED : BST_UNCHECKED;
    if (all)
        return inverted ? BST_UNCHECKED : BST_CHECKED;
    return BST_INDETERMINATE;
}

void UpdateDisplayWithoutTask()
{
    Tab<INode*> nodes = SummarySelectedNodes();
    // An empty selection leaves the kept summary alone, the same rule UpdateControls follows for
    // m_summary. The floater is refreshed in either case.
    if (nodes.Count() > 0)
        s_summaryWithoutTask = SummarizeNodes(nodes);
    UpdateDisplayFloater();
}

DisplaySummary TakeSummaryWithoutTask()
{
    // Copied out before the reset, so a second call gets a default summary and not the old
    // selection's states again.
    DisplaySummary summary = s_summaryWithoutTask;
    s_summaryWithoutTask = DisplaySummary();
    return summary;
}

void DisplayTask::UpdateControls()
{
    if (HWND page = Page(0)) {
        // CheckRadioButton clears every button in the id range before checking the chosen one, so
        // the two choices cannot both be shown as set.
        CheckRadioButton(page, kWireObject, kWireMaterial, GetDisplayColorBit(1) ? kWireMaterial : kWireObject);
        CheckRadioButton(page, kShadedObject, kShadedMaterial, GetDisplayColorBit(2) ? kShadedMaterial : kShadedObject);
    }
    const int flags = CurrentCategoryFlags();
    for (const CategoryBox& box : kCategoryBoxes) {
        // PageOfControl can give no page for a control, and the box is then skipped; the same test
        // guards the other controls here.
        if (HWND page = PageOfControl(box.id))
            CheckDlgButton(page, box.id, (flags & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    }
    Tab<INode*> nodes = SummarySelectedNodes();
    const bool anySelected = nodes.Count() > 0;
    // m_summary has to be settled before UpdateSummaryBoxes, which reads it and not the nodes.
    if (anySelected)
        m_summary = SummarizeNodes(nodes);
    UpdateSummaryBoxes();
    UpdateEnabling(anySelected);
    if (HWND page = PageOfControl(kHideFrozen))
        CheckDlgButton(page, kHideFrozen, GetDisplayTaskHideFrozen() ? BST_CHECKED : BST_UNCHECKED);
    UpdateDisplayFloater();
    FillFilterList();
}

// With an empty selection the boxes keep the last selection's states.
void DisplayTask::UpdateSummaryBoxes()
{
    for (const SummaryBox& box : kSummaryBoxes) {
        if (HWND page = PageOfControl(box.id))
            CheckDlgButton(page, box.id, SummaryCheckState(m_summary, box.property, box.inverted));
    }
}

void DisplayTask::UpdateEnabling(bool anySelected)
{
    // These four answers are taken once and shared by the buttons below, so all of them are judged
    // on the same scene state.
    const BOOL noOpenGroup = DisplayAttrib::NoOpenGroupSelected();
    const BOOL unselected = DisplayAttrib::AnyNodeInDisplayState(kStateUnselected);
    const BOOL hidden = DisplayAttrib::AnyNodeInDisplayState(kStateHidden);
    const BOOL frozen = DisplayAttrib::AnyNodeInDisplayState(kStateFrozen);
    auto enable = [this](int id, BOOL on) {
        if (HWND page = PageOfControl(id))
            EnableWindow(GetDlgItem(page, id), on);
    };
    enable(kHideUnselected, unselected && noOpenGroup);
    enable(kFreezeUnselected, unselected && noOpenGroup);
    // The by-name buttons for hiding and freezing do not depend on noOpenGroup; one unselected
    // node or any selection enables them, while the two buttons above also need noOpenGroup.
    enable(kHideByName, unselected || anySelected);
    enable(kFreezeByName, unselected || anySelected);
    enable(kUnhideAll, hidden && noOpenGroup);
    enable(kUnhideByName, hidden && noOpenGroup);
    enable(kUnfreezeAll, frozen && noOpenGroup);
    enable(kUnfreezeByName, frozen && noOpenGroup);
    // The pick buttons show whether their mode can pick anything.
    const struct {
        int id;
        int state;
    } picks[] = {{kHideByHit, kStateVisible}, {kFreezeByHit, kStateUnfrozen}};
    for (const auto& pick : picks) {
        // Disabled first and enabled again only when a node in pick.state exists, so the button
        // ends disabled when there is none.
        enable(pick.id, FALSE);
        const BOOL any = DisplayAttrib::AnyNodeInDisplayState(pick.state);
        if (HWND page = PageOfControl(pick.id))
            SendMessageA(GetDlgItem(page, pick.id), BM_SETSTATE, any, 0);
        if (any)
            enable(pick.id, TRUE);
    }
    enable(kUnfreezeByHit, FALSE);
    HWND unfreezePage = PageOfControl(kUnfreezeByHit);
    HWND unfreeze = unfreezePage ? GetDlgItem(unfreezePage, kUnfreezeByHit) : nullptr;
    // While GetPickFrozenOnly is on, the button is drawn pushed and stays enabled whatever frozen
    // and noOpenGroup say. Otherwise it is drawn released and needs both a frozen node and
    // noOpenGroup.
    if (GetPickFrozenOnly()) {
        SendMessageA(unfreeze, BM_SETSTATE, 1, 0);
        enable(kUnfreezeByHit, TRUE);
    } else {
        SendMessageA(unfreeze, BM_SETSTATE, 0, 0);
        enable(kUnfreezeByHit, frozen && noOpenGroup);
    }
}

void DisplayTask::FillFilterList()
{
    // Without a page the filler is still called, with a null list window.
    HWND page = PageOfControl(kFilterList);
    DisplayFilters::FillDisplayFilterList(page ? GetDlgItem(page, kFilterList) : nullptr);
}
