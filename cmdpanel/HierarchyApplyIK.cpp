// Apply IK: the selected hierarchies solved by the scene core's IK system
// at every frame of a range, or at the key times of the follow objects,
// with progress, Cancel and optional viewport updates, as one undo step.
#include <cmdpanel/intern/HierarchyIK.h>

#include <cmdpanel/intern/TaskHeader.h>
#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/IKSystem.h>

#include <algorithm>
#include <vector>

namespace {

// Expands the selection to whole hierarchies, loads them into an IK system and solves that system
// time by time, forward through the range. ApplyIKToSelection sets up the surroundings: wait
// cursor, status bar, undo hold and time scrub. RunApplyIK does the loop and reaches progress,
// cancel, redraw and messages only through ApplyIKHooks, so it can run with other hooks. Nodes are
// known to the system by their position in the node table, so that table must keep its order for
// the whole run.
constexpr int kApplyIKNothingText = 30167;
constexpr int kApplyIKName = 30168;
constexpr int kApplyIKProgressMode = 3;
constexpr int kApplyIKPromptMode = 1;
constexpr int kApplyIKRedrawAll = 2;
constexpr int kApplyIKFullPercent = 100;
constexpr DWORD kKeyTimesPosition = 1;
constexpr DWORD kKeyTimesRotation = 2;

void AppendHierarchy(INode* node, Tab<INode*>& out)
{
    // The node goes in before its children, so a parent always precedes its descendants in the
    // table.
    out.Append(1, &node);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        AppendHierarchy(node->GetChildNode(i), out);
}

INode* TopmostAncestor(INode* node)
{
    while (INode* parent = node->GetParentNode()) {
        // The scene's root node is never returned; the climb stops at its direct child. A node
        // without a parent is its own top.
        if (parent->IsRootNode())
            break;
        node = parent;
    }
    return node;
}

// Every node of the run in order, with its number in the IK system.
void AddApplyIKNodes(const Tab<INode*>& nodes, TimeValue start, IKSystem& system)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        INode* follow = GetIKFollowObject(node);
        // A node with no follow object aims at its own place at the start of the range.
        // AimApplyIKNodesAt does not touch such nodes, so they keep this target throughout.
        const Matrix3 target = (follow ? follow : node)->GetNodeTM(start);
        // Nodes are added in table order because AimApplyIKNodesAt later passes the table position
        // as the node number; skipping or reordering nodes here would aim the wrong ones.
        const int index = system.AddNode(node, target, follow ? TRUE : FALSE, GetIKFlag(node, kIKFlagBindPosition),
                                         GetIKFlag(node, kIKFlagBindOrientation));
        system.SetWeight(index, IK_WEIGHT_POSITION, GetIKWeight(node, 0));
        system.SetWeight(index, IK_WEIGHT_ORIENTATION, GetIKWeight(node, 1));
        system.SetAxes(index, GetIKAxes(node));
    }
}

// A follow object may move over the range: each bound node aims at where
// its follow object is at t.
void AimApplyIKNodesAt(const Tab<INode*>& nodes, TimeValue t, IKSystem& system)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (INode* follow = GetIKFollowObject(nodes[i]))
            system.SetTarget(i, follow->GetNodeTM(t));
    }
}

// One solve at t; false when the run must stop after it.
bool SolveApplyIKStep(const Tab<INode*>& nodes, IKSystem& system, TimeValue t, int percent, bool updateViewports,
                      ApplyIKHooks& hooks)
{
    const IKPreferences& prefs = TheIKPreferences();
    SetTransformInProgress();
    // The time moves first, then the targets, then the solve, so that all three belong to t. The
    // transform bracket is closed before any hook runs.
    TimeSliderSetTime(t, TRUE);
    AimApplyIKNodesAt(nodes, t, system);
    system.Solve(t, prefs.posThreshold, prefs.rotThreshold, prefs.useSecondary, 0, -1);
    ClearTransformInProgress();
    hooks.Progress(percent);
    // Cancel is looked at after the solve, so the step just solved is kept; its viewport update is
    // skipped.
    if (hooks.TakeCancel())
        return false;
    if (updateViewports)
        hooks.ScrubTo(t);
    // Messages are handled last, so a cancel flag raised while they are dispatched is noticed only
    // after the next solve.
    return hooks.Pump();
}

// The program's progress display, Cancel button and message pump.
class ProgramApplyIKHooks : public ApplyIKHooks {
  public:
    void Progress(int percent) override
    {
        StatusProgressUpdate(static_cast<float>(percent), TRUE, getResMgr()->getString(kApplyIKName));
    }
    bool TakeCancel() override
    {
        if (!StatusGetCancelFlag())
            return false;
        // The request is used up as it is read, so one cancel stops one run and does not linger.
        StatusSetCancelFlag(FALSE);
        return true;
    }
    void ScrubTo(TimeValue t) override { CmdScrubToTime(t); }
    bool Pump() override
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // PeekMessage has removed WM_QUIT from the queue, so it is posted again for the
                // program's main loop; returning false ends the run meanwhile.
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return true;
    }
};

} // namespace

Tab<INode*> CollectAffectedHierarchyNodes(const Tab<INode*>& selected)
{
    std::vector<INode*> tops;
    for (int i = 0; i < selected.Count(); ++i) {
        if (!selected[i])
            continue;
        INode* top = TopmostAncestor(selected[i]);
        // Each top is kept once. With two siblings under A selected, both climb to A and its
        // hierarchy is appended a single time; otherwise its nodes would enter the IK system
        // twice.
        if (std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.push_back(top);
    }
    Tab<INode*> nodes;
    for (INode* top : tops)
        AppendHierarchy(top, nodes);
    return nodes;
}

Tab<TimeValue> ApplyIKKeyTimes(const Tab<INode*>& nodes, TimeValue start, TimeValue end)
{
    std::vector<TimeValue> times;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* follow = GetIKFollowObject(nodes[i]);
        Control* controller = follow ? follow->GetTMController() : nullptr;
        // Nodes without a follow object, or whose follow object has no transform controller, add
        // no times. If that holds for all of them, the list is empty.
        if (!controller)
            continue;
        DWORD flags = 0;
        if (GetIKFlag(nodes[i], kIKFlagBindPosition))
            flags |= kKeyTimesPosition;
        if (GetIKFlag(nodes[i], kIKFlagBindOrientation))
            flags |= kKeyTimesRotation;
        Tab<TimeValue> answer;
        controller->GetKeyTimes(answer, Interval(start, end), flags);
        for (int k = 0; k < answer.Count(); ++k)
            times.push_back(answer[k]);
    }
    // std::unique drops only neighbouring equals, so the sort must come first. Keys at 0 and 10 on
    // one follow object and 10 and 20 on another give 0, 10, 20, and time 10 is solved once.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    Tab<TimeValue> list;
    for (TimeValue t : times)
        list.Append(1, &t);
    return list;
}

int RunApplyIK(const ApplyIKSettings& settings, const Tab<INode*>& nodes, IKSystem& system, ApplyIKHooks& hooks)
{
    // A range entered backwards is put in order, so the run always goes forward in time.
    const TimeValue start = std::min(settings.start, settings.end);
    const TimeValue end = std::max(settings.start, settings.end);
    AddApplyIKNodes(nodes, start, system);
    system.Prepare(start);
    // Old keys go before the first solve, since clearing later would also remove the keys the
    // solves make.
    if (settings.clearKeys)
        system.ClearKeys(start, end);
    const bool update = settings.updateViewports != FALSE;
    int solved = 0;
    // The solves key what they move; animate mode goes back as it was.
    const BOOL wasAnimating = Animating();
    AnimateOn();
    if (settings.onlyKeys) {
        const Tab<TimeValue> times = ApplyIKKeyTimes(nodes, start, end);
        const int n = times.Count();
        for (int k = 0; k < n; ++k) {
            // Counted before the solve, so the returned number includes the step at which the run
            // was stopped.
            ++solved;
            // With four key times the percentages are 0, 25, 50 and 75. An empty list never enters
            // the loop, so n is not zero in the division.
            if (!SolveApplyIKStep(nodes, system, times[k], kApplyIKFullPercent * k / n, update, hooks))
                break;
        }
    } else {
        // At least 1, or the loop below would never advance.
        const TimeValue step = std::max(1, GetTicksPerFrame());
        // The extra 1 keeps the divisor above zero when start equals end. For 0 to 800 in steps of
        // 160 the divisor is 801, so the second step shows 16000 / 801 = 19 percent and the last
        // 99.
        const long long span = static_cast<long long>(end) - start + 1;
        // The 64-bit counter cannot wrap when end lies near the largest TimeValue. The end itself
        // is solved only if a step lands on it: 0 to 500 by 160 solves at 0, 160, 320 and 480.
        for (long long t = start; t <= end; t += step) {
            ++solved;
            const int percent = static_cast<int>(kApplyIKFullPercent * (t - start) / span);
            if (!SolveApplyIKStep(nodes, system, static_cast<TimeValue>(t), percent, update, hooks))
                break;
        }
    }
    if (!wasAnimating)
        AnimateOff();
    return solved;
}

void ApplyIKToSelection(const ApplyIKSettings& settings)
{
    Interface* core = GetCOREInterface();
    HWND mainWindow = core ? core->GetMainWindow() : nullptr;
    const Tab<INode*> nodes = CollectAffectedHierarchyNodes(TaskHeader::SelectedNodes());
    // Tested before the cursor, status mode or hold is touched, so this early return has nothing
    // to put back.
    if (nodes.Count() == 0) {
        ModalMessageBoxA(mainWindow, getResMgr()->getString(kApplyIKNothingText), getResMgr()->getString(kApplyIKName),
                         MB_OK | MB_ICONERROR);
        return;
    }
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    StatusSetMode(kApplyIKProgressMode);
    StatusProgressUpdate(0.0f, TRUE, getResMgr()->getString(kApplyIKName));
    // A cancel left over from earlier would otherwise end this run after its first solve.
    StatusSetCancelFlag(FALSE);
    IKSystem* system = CreateIKSystem(TheIKPreferences().iterations);
    // Every solve falls between Begin and Accept. A cancelled run is accepted too, so the steps
    // done so far stay and can be undone together.
    theHold.Begin();
    if (settings.updateViewports)
        CmdBeginTimeScrub();
    ProgramApplyIKHooks hooks;
    RunApplyIK(settings, nodes, *system, hooks);
    system->DeleteThis();
    theHold.Accept(kApplyIKName);
    // SetCursor returns null if there was no cursor before; the arrow is used then, so the wait
    // cursor does not remain.
    SetCursor(previousCursor ? previousCursor : LoadCursor(nullptr, IDC_ARROW));
    StatusSetMode(kApplyIKPromptMode);
    if (settings.updateViewports)
        CmdEndTimeScrub();
    RedrawAllTrackViews(1, 1);
    RedrawViews(CmdGetTime(), kApplyIKRedrawAll);
}
