// The manipulate mode's switch, its scene notices and its mouse hook.
#include <modes/ManipulateMode.h>

#include <modes/Playback.h>

#include <scene/BaseNode.h>
#include <scene/Redraw.h>

#include <services/ModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/ids.h>
#include <orvane/interact/MouseManager.h>

namespace {

constexpr int kManipPoints = 2;
constexpr DWORD kManipRedrawFull = kRedrawKindForced;

const int kRebuildNotices[] = {NOTIFY_SELECTIONSET_CHANGED, NOTIFY_POST_EDIT_OBJ_CHANGE};
const int kTurnOffNotices[] = {NOTIFY_SYSTEM_SHUTDOWN, NOTIFY_SYSTEM_PRE_RESET, NOTIFY_SYSTEM_PRE_NEW,
                               NOTIFY_FILE_PRE_OPEN};

// The mouse manager's hook is a plain function without an object, so the mode it serves is kept
// here. Null while the mode is off, when the hook answers 0 and the message passes.
ManipulateMode* s_hookTarget = nullptr;

void RedrawManipulated(DWORD kind)
{
    if (Interface* ip = GetCOREInterface())
        ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kind, nullptr);
}

// Rebuild only adds manipulators, so the tables must be emptied first; without ClearAll each
// notice would leave a further set on the nodes.
void OnRebuildNotice(void*, NotifyInfo*)
{
    TheManipulateMode().ClearAll();
    TheManipulateMode().Rebuild();
}

void OnTurnOffNotice(void*, NotifyInfo*)
{
    TheManipulateMode().TurnOff();
}

void RefreshMacroButtons()
{
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->SetMacroButtonStates(FALSE);
}

// Depth first below the root, the root left out.
template <class F> void ForEachSceneNode(INode* node, F f)
{
    // A null node ends the walk at once. The child is handed to f before its own children are
    // walked, so f must not delete it.
    for (int i = 0; node && i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        f(child);
        ForEachSceneNode(child, f);
    }
}

void GiveManipulators(INode* node)
{
    if (BaseNode* base = AsBaseNode(node)) {
        CreateNodeManipulators(base);
        ManipulatorsResetEnabled(base);
    }
}

} // namespace

ManipulateMode& TheManipulateMode()
{
    static ManipulateMode s_mode;
    return s_mode;
}

LRESULT ManipulateMouseHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return s_hookTarget ? s_hookTarget->Hook(hwnd, msg, wParam, lParam) : 0;
}

int ManipulateMode::Proc::proc(HWND, int msg, int, int, IPoint2)
{
    if (msg == MOUSE_CREATE_NOTICE)
        idle = 1;
    return 0;
}

MouseCallBack* ManipulateMode::MouseProc(int* numPoints)
{
    *numPoints = kManipPoints;
    return &m_proc;
}

// FALSE only when the old mode uses CHANGE_FG_SELECTED as well, since the foreground handling then
// stays the same.
BOOL ManipulateMode::ChangeFG(CommandMode* oldMode)
{
    return !oldMode || oldMode->ChangeFGProc() != CHANGE_FG_SELECTED;
}

// ---------------------------------------------------------------- switch

void ManipulateMode::EnterMode()
{
    // Set before the hook is installed, so the hook finds its target from the first message.
    // Rebuild relies on empty tables, which ExitMode leaves behind.
    s_hookTarget = this;
    Interface* ip = GetCOREInterface();
    if (MouseManager* mouse = ip ? ip->GetMouseManager() : nullptr)
        mouse->m_hook = ManipulateMouseHook;
    Rebuild();
    RedrawManipulated(kManipRedrawFull);
    for (int code : kRebuildNotices)
        RegisterNotification(OnRebuildNotice, this, code);
    for (int code : kTurnOffNotices)
        RegisterNotification(OnTurnOffNotice, this, code);
}

void ManipulateMode::ExitMode()
{
    if (!m_proc.idle) {
        // Turned off in the middle of a drag: the drag is dropped.
        theHold.Cancel();
        m_proc.idle = 1;
        ReleaseOwnCapture();
    }
    // Comes after the hold is cancelled, so that a dropped drag is undone before its manipulator
    // goes.
    ClearAll();
    Interface* ip = GetCOREInterface();
    MouseManager* mouse = ip ? ip->GetMouseManager() : nullptr;
    // Another hook may have been set since; only this mode's own is taken out.
    if (mouse && mouse->m_hook == ManipulateMouseHook)
        mouse->m_hook = nullptr;
    UnRegisterNotification(OnRebuildNotice, this);
    UnRegisterNotification(OnTurnOffNotice, this);
    s_hookTarget = nullptr;
    RedrawManipulated(kManipRedrawFull);
}

void ManipulateMode::Toggle()
{
    if (m_on) {
        ExitMode();
        m_on = FALSE;
    } else {
        EnterMode();
        m_on = TRUE;
    }
    RefreshMacroButtons();
}

void ManipulateMode::TurnOff()
{
    // Several turn-off notices can come in a row, and only the first finds the mode on; ExitMode
    // must not run for a mode that was not entered.
    if (!m_on)
        return;
    ExitMode();
    m_on = FALSE;
    RefreshMacroButtons();
}

void ManipulateMode::Rebuild()
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return;
    for (int i = 0; i < ip->GetSelNodeCount(); ++i)
        GiveManipulators(ip->GetSelNode(i));
    const TimeValue t = GetTimeAndPlayback().GetTime();
    ForEachSceneNode(ip->GetRootNode(), [t](INode* node) {
        // Selected nodes got theirs in the loop above; going on would give a selected helper a
        // second set.
        if (node->Selected())
            return;
        Object* obj = node->EvalWorldState(t).obj;
        if (obj && obj->SuperClassID() == HELPER_CLASS_ID)
            GiveManipulators(node);
    });
}

void ManipulateMode::ClearAll()
{
    // The hit copy names a manipulator about to go.
    ForgetHit();
    Interface* ip = GetCOREInterface();
    // Walks the whole scene and not the selection, as nodes that were selected at the last rebuild
    // may no longer be.
    if (ip)
        ForEachSceneNode(ip->GetRootNode(), [](INode* node) { ManipulatorsClear(AsBaseNode(node)); });
}

void ManipulateMode::ForgetHit()
{
    if (m_proc.hit)
        m_proc.hit->DeleteThis();
    m_proc.hit = nullptr;
    m_proc.hover = false;
}

void ManipulateMode::ResetForTest()
{
    TurnOff();
    ForgetHit();
    ReleaseOwnCapture();
    m_proc.idle = 1;
    // With no node this only stores the shared choice.
    ManipulatorsSetEnabled(nullptr, kManipulatorsAll);
}
