// The node pick mode a plug-in starts through the application interface
// (positions 61 to 63): one command mode of the pick class that hands the
// viewport mouse to the plug-in's pick callback.
#include <app/ApplicationInterface.h>

#include <app/InterfaceBoundary.h>
#include <services/ModeServices.h>

#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>

namespace {

constexpr int kPickModeId = 710;
constexpr int kSelectStdMode = 1;
constexpr int kEscapeKey = 27;
constexpr int kHitTestPoint = 0;
constexpr int kHitTestFreeMove = 8;
constexpr int kHitCursorFallback = 6;
constexpr int kNoHitCursorFallback = 7;

class PickMouseProc final : public MouseCallBack {
  public:
    int proc(HWND window, int message, int point, int flags, IPoint2 m) override;

    Interface* ip = nullptr;
    PickModeCallback* callback = nullptr;
};

class PickCommandMode final : public CommandMode {
  public:
    int Class() override { return PICK_COMMAND; }
    int SuperClass() override { return 0; }
    int ID() override { return kPickModeId; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 1;
        return &mouse;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override
    {
        if (callback)
            callback->EnterMode(ip);
    }
    void ExitMode() override
    {
        if (callback)
            callback->ExitMode(ip);
    }

    void Store(Interface* owner, PickModeCallback* pick)
    {
        ip = mouse.ip = owner;
        callback = mouse.callback = pick;
    }

    Interface* ip = nullptr;
    PickModeCallback* callback = nullptr;
    PickMouseProc mouse;
};

PickCommandMode s_pickMode;

bool IsPicking()
{
    CommandMode* top = ModeStackGetTop();
    return top && top->ID() == kPickModeId;
}

void EndPicking()
{
    ModeStackSetStd(kSelectStdMode);
}

HCURSOR FirstCursor(HCURSOR chosen, Interface* ip, int fallback)
{
    return chosen ? chosen : ip->GetSysCursor(fallback);
}

int PickMouseProc::proc(HWND window, int message, int, int flags, IPoint2 m)
{
    if (!callback || !ip)
        return 0;
    ViewExp* vpt = ip->GetViewExp(window);
    if (!vpt)
        return 0;
    switch (message) {
    case MOUSE_POINT:
        if (callback->HitTest(ip, window, vpt, m, kHitTestPoint) && callback->Pick(ip, vpt))
            EndPicking();
        break;
    case MOUSE_FREEMOVE:
        if (callback->HitTest(ip, window, vpt, m, kHitTestFreeMove))
            SetCursor(FirstCursor(callback->GetHitCursor(ip), ip, kHitCursorFallback));
        else
            SetCursor(FirstCursor(callback->GetDefCursor(ip), ip, kNoHitCursorFallback));
        break;
    case MOUSE_KEYBOARD:
        if (flags == kEscapeKey && callback->RightClick(ip, vpt))
            EndPicking();
        break;
    case MOUSE_ABORT:
    case MOUSE_RIGHTCLICK:
        if (callback->RightClick(ip, vpt))
            EndPicking();
        break;
    default:
        break;
    }
    ip->ReleaseViewExp(vpt);
    return 1;
}

} // namespace

// The same callback again ends picking; another one is told it lost the
// mode before the new one takes it.
int ApplicationInterface::SetPickMode(PickModeCallback* callback)
{
    if (!callback)
        return 0;
    return InterfaceBoundary<int>("SetPickMode", 0, [&] {
        if (IsPicking()) {
            if (s_pickMode.callback == callback) {
                EndPicking();
                return 1;
            }
            if (s_pickMode.callback)
                s_pickMode.callback->ExitMode(s_pickMode.ip);
        }
        s_pickMode.Store(this, callback);
        ModeStackPush(&s_pickMode);
        return 1;
    });
}

void ApplicationInterface::ClearPickMode()
{
    ModeStackDelete(&s_pickMode);
}

PickModeCallback* ApplicationInterface::GetCurPickCallback()
{
    CommandMode* top = ModeStackGetTop();
    if (!top || top->Class() != PICK_COMMAND || top != &s_pickMode)
        return nullptr;
    return s_pickMode.callback;
}

// The pick mode object itself, for tests that drive its mouse procedure.
CommandMode* GetPickCommandMode()
{
    return &s_pickMode;
}
