/*
 * Decides what a right click in a viewport does, and supplies a small procedure that activates a
 * clicked viewport. Click takes the right click through a chain of steps, and the first step to
 * claim it ends the chain: leaving a view mode, changing the viewport, the application's handler,
 * a negative point, and last the menu. MenuWanted chooses between showing the menu and sending the
 * click back to the window. The procedures are file statics, and m_pressSeen carries what a press
 * did over to its release.
 */
#include <modes/ClickProcs.h>

#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <listro/MenuContexts.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/ViewportClickHandler.h>
#include <pravel/ConfigManager.h>

namespace {

constexpr int kMenuHitFlags = 25;
constexpr int kUpdateButtons = 1;
constexpr int kClickConfigWrite = 1;
constexpr const char* kRightClickSection = "RIghtClickMenu";
constexpr const char* kSelectedOnlyKey = "SelectedOnly";

BOOL s_selectedOnly = FALSE;

// The high bit of GetKeyState is set while the key is down; the low bit is only its toggle state.
bool KeyHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// A missing piece of the menu: reported once per kind, then no menu.
bool ReportMissingMenuPiece(const char* what)
{
    static bool reported[3] = {};
    // The first letter picks the slot: 'c' is 0, 'm' is 1 and anything else 2. Both texts that
    // begin with "context" therefore share one report.
    const int kind = what[0] == 'c' ? 0 : what[0] == 'm' ? 1 : 2;
    if (!reported[kind]) {
        reported[kind] = true;
        DebugPrint("right-click menu: %s is missing\n", what);
    }
    return false;
}

// Each piece is checked before the next is asked of it. The answer is false when a piece is
// missing, otherwise what ShowContextMenu returns.
bool ShowViewportMenu(HWND hwnd)
{
    if (!GetCOREInterface(MENU_MANAGER_INTERFACE_ID))
        return ReportMissingMenuPiece("context menu library");
    MenuContext* context = GetMenuContext(kViewportMenuContext);
    if (!context || context->GetType() != kRightClickContextType)
        return ReportMissingMenuPiece("context");
    if (!context->GetCurrentMenu())
        return ReportMissingMenuPiece("menu");
    const int index = context->GetCurrentMenuIndex();
    if (index == -1)
        return ReportMissingMenuPiece("index");
    return ShowContextMenu(hwnd, context, index);
}

bool OptionFlagBlocksRelease()
{
    // Only a transform mode has the procedure that carries the flag, so the superclass is checked
    // before TransformModeProcOf.
    CommandMode* mode = ModeStackGetTop();
    if (!mode || mode->SuperClass() != TRANSFORM_MODE_SUPERCLASS)
        return false;
    TransformModeProc* proc = TransformModeProcOf(mode);
    return proc && proc->GetOptionFlag();
}

bool MenuWanted(HWND hwnd, int flags, IPoint2 m)
{
    INode* hit = HitNodeAtPoint(hwnd, GetTimeAndPlayback().GetTime(), m.x, m.y, kMenuHitFlags, nullptr);
    // The order of the tests decides: a locked, non-empty selection gets the menu wherever the
    // click fell, even when the SelectedOnly switch asks for a node under the mouse.
    if (NodeSelIsLocked() && NodeSelGetCount(GetSelectionSet()) > 0)
        return true;
    if (CommandPanelRightClick(hwnd, m.x, m.y, flags))
        return true;
    if (s_selectedOnly)
        return hit != nullptr;
    // With the switch off, the menu is wanted while a modifier key is held or a transform, select
    // or manipulate mode is current.
    return !PlainRightClickAllowed();
}

// The right button: messages 8 (press) and 9 (release).  A press does the
// work; the release of that same click then does nothing, so one click
// never acts twice.  A release alone (its press ended a drag) does the
// work too, unless the transform procedure asked for no menu.
class RightClickProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int, int flags, IPoint2 m) override
    {
        if (msg == MOUSE_RIGHTCLICK) {
            m_pressSeen = true;
            return Click(hwnd, msg, flags, m);
        }
        if (msg == MOUSE_RIGHTRELEASE) {
            if (m_pressSeen) {
                m_pressSeen = false;
                return 1;
            }
            return Click(hwnd, msg, flags, m);
        }
        return 1;
    }

  private:
    int Click(HWND hwnd, int msg, int flags, IPoint2 m)
    {
        // Read before the activation, so that the later comparison can tell whether this click
        // changed the viewport.
        const int activeBefore = GetActiveViewportIndex();
        SetActiveViewportByWindow(hwnd, kUpdateButtons);
        if (IsViewCommandMode(ModeStackGetTop())) {
            ModeStackPop();
            return 1;
        }
        // A click that changes the viewport does only that; the menu takes another click.
        if (GetActiveViewportIndex() != activeBefore)
            return 1;
        if (CmdIsAnimPlaying())
            CmdStopAnimPlayback();
        if (ViewportClickHandler* handler = GetViewportClickHandler()) {
            if (handler->ViewportClick(hwnd, m))
                return 1;
        }
        // A point with both coordinates negative never reaches the menu; only in a create mode is
        // the window sent a message for it.
        if (m.x < 0 && m.y < 0) {
            CommandMode* mode = ModeStackGetTop();
            if (mode && mode->Class() == CREATE_COMMAND)
                SendMessageA(hwnd, kViewportClickBackMessage, 0, 0);
            return 1;
        }
        // Tested for releases only: a press goes on to the menu whatever the flag says.
        if (msg == MOUSE_RIGHTRELEASE && OptionFlagBlocksRelease())
            return 0;
        if (!MenuWanted(hwnd, flags, m)) {
            SendMessageA(hwnd, kViewportClickBackMessage, 0, 0);
            return 1;
        }
        ShowViewportMenu(hwnd);
        return 1;
    }

    bool m_pressSeen = false;
};

class ViewportClickProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int, int, IPoint2) override
    {
        if (msg == MOUSE_POINT)
            SetActiveViewportByWindow(hwnd, kUpdateButtons);
        return 1;
    }
};

RightClickProc s_viewportRightClick;
ViewportClickProc s_viewportClick;

} // namespace

MouseCallBack* GetViewportRightClickProc()
{
    return &s_viewportRightClick;
}

MouseCallBack* GetViewportClickProc()
{
    return &s_viewportClick;
}

bool PlainRightClickAllowed()
{
    if (KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU) || KeyHeld(VK_SHIFT))
        return false;
    CommandMode* mode = ModeStackGetTop();
    const int modeClass = mode ? mode->Class() : 0;
    // The range test relies on the command ids from MOVE_COMMAND to HIERARCHY_COMMAND being
    // consecutive; the manipulate mode is tested by itself.
    return !((modeClass >= MOVE_COMMAND && modeClass <= HIERARCHY_COMMAND) || modeClass == MANIPULATE_COMMAND);
}

void SetRightClickSelectedOnlySwitch(BOOL on)
{
    // Reduced to TRUE or FALSE, so the key is written as 1 or 0. Without a config manager the
    // switch still works for this run.
    s_selectedOnly = on ? TRUE : FALSE;
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kRightClickSection);
        config->putInt(kSelectedOnlyKey, s_selectedOnly, kClickConfigWrite);
    }
}

BOOL GetRightClickSelectedOnlySwitch()
{
    return s_selectedOnly;
}
