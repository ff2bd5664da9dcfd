// The Display task's commands: hiding and freezing, the display properties
// of the selection, hide by category and a few display switches.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/MainWindowOps.h>

#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/INode.h>
#include <orvane/services/UnitChoices.h>

#include <algorithm>
#include <iterator>

namespace {

// A display property of the selection that a command switches by the
// first selected node's state.
struct SelectionProperty {
    int command;
    BOOL (INode::*isOn)();
    void (*turnOff)();
    void (*turnOn)();
};
const SelectionProperty kSelectionProperties[] = {
    {274, &INode::GetDisplayAsBox, DisableBoxModeOnSelection, EnableBoxModeOnSelection},
    {275, &INode::GetBackfaceCull, DisableBackfaceCullOnSelection, EnableBackfaceCullOnSelection},
    {276, &INode::IsTrajectoryShown, HideTrajectoryOnSelection, ShowTrajectoryOnSelection},
    {373, &INode::GetSeeThrough, DisableSeeThroughOnSelection, EnableSeeThroughOnSelection},
    {377, &INode::IsLeftOutOfExtents, DisableIgnoreExtentsOnSelection, EnableIgnoreExtentsOnSelection},
};

struct DisplayCommand {
    int command;
    void (*run)();
};
// Commands on the whole scene, followed by the redraw.
const DisplayCommand kSceneCommands[] = {
    {277, UnhideAll},
    {281, HideUnselected},
    {282, FreezeUnselected},
    {283, UnfreezeAll},
};
// The by-name dialogs, followed by a full redraw.
const DisplayCommand kByNameCommands[] = {
    {284, UnhideByName},
    {285, UnfreezeByName},
};
// The by-name and by-hit commands that start their own dialog or mode.
const DisplayCommand kPickCommands[] = {
    {344, HideByName}, {345, HideByHit}, {346, FreezeByName}, {347, FreezeByHit}, {327, UnfreezeByHit},
};
constexpr int kHideUnselectedCommand = 281;

// The hide-by-category bit each command flips.
struct CategoryBit {
    int command;
    int bit;
};
constexpr CategoryBit kCategoryBits[] = {
    {40190, 1}, {40191, 2}, {40186, 4}, {40185, 8}, {40187, 16}, {40188, 32}, {40189, 128},
};

// The Display task control command 372 presses.
constexpr int kDisplayTaskControl = 1629;

template <class Row, std::size_t N> const Row* FindRow(const Row (&rows)[N], int command)
{
    const Row* row = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.command == command; });
    return row == std::end(rows) ? nullptr : row;
}

bool ViewCommandsDisplayRunRow(const DisplayCommand* row)
{
    if (!row)
        return false;
    row->run();
    return true;
}

} // namespace

LRESULT OnHideSelection(const CommandMessage&)
{
    // At a sub-object level the task hides its own sub-objects.
    if (TaskGetSubObjectLevel() == 0)
        HideSelection();
    return 0;
}

LRESULT OnFreezeSelection(const CommandMessage&)
{
    if (TaskGetSubObjectLevel() == 0)
        FreezeSelection();
    return 0;
}

LRESULT OnToggleSelectionProperty(const CommandMessage& message)
{
    // The first selected node decides the direction; without a selection
    // the command does nothing (asking for node 0 of an empty selection is
    // an assertion).
    const SelectionProperty* property = FindRow(kSelectionProperties, message.id);
    NodeSelection* selection = GetSelectionSet();
    if (!property || NodeSelGetCount(selection) <= 0)
        return 0;
    INode* first = NodeSelGetNode(selection, 0);
    if (!first)
        return 0;
    if ((first->*property->isOn)())
        property->turnOff();
    else
        property->turnOn();
    RedrawAtCurrentTime();
    return 0;
}

LRESULT OnDisplaySceneCommand(const CommandMessage& message)
{
    if (ViewCommandsDisplayRunRow(FindRow(kSceneCommands, message.id)) && message.id == kHideUnselectedCommand)
        InvalidateAllViewports();
    return 0;
}

LRESULT OnDisplayByNameCommand(const CommandMessage& message)
{
    if (ViewCommandsDisplayRunRow(FindRow(kByNameCommands, message.id)))
        RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnDisplayPickCommand(const CommandMessage& message)
{
    ViewCommandsDisplayRunRow(FindRow(kPickCommands, message.id));
    return 0;
}

LRESULT OnToggleEdgesOnly(const CommandMessage&)
{
    RefreshDisplayTask();
    ToggleEdgesOnlyOnSelection();
    return 0;
}

LRESULT OnToggleVertexTicks(const CommandMessage&)
{
    RefreshDisplayTask();
    ToggleVertexTicksOnSelection();
    return 0;
}

LRESULT OnDisplayTaskButton(const CommandMessage&)
{
    SendDisplayTaskCommand(kDisplayTaskControl, 0, nullptr);
    return 0;
}

LRESULT OnHideByCategory(const CommandMessage& message)
{
    const CategoryBit* category = FindRow(kCategoryBits, message.id);
    if (!category)
        return 0;
    const Scene* scene = GetScene();
    const int bits = scene ? scene->GetHideByCategoryFlags() : 0;
    SetHideByCategory(bits ^ category->bit, 1, 1, 1);
    return 0;
}

LRESULT OnToggleKeyTimes(const CommandMessage&)
{
    SetShowKeyTimes(!GetShowKeyTimes());
    RefreshButtonStates();
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnToggleShowDependencies(const CommandMessage&)
{
    ModifySetShowDependencies(!ModifyGetShowDependencies());
    return 0;
}

LRESULT OnToggleSpinDragNotify(const CommandMessage&)
{
    SetSpinDragNotify(!GetSpinDragNotify());
    return 0;
}

LRESULT OnToggleMenuOnly(const CommandMessage&)
{
    SetMenuOnlySwitch(!GetMenuOnlySwitch());
    return 0;
}
