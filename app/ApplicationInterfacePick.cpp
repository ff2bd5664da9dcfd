// The node pick mode a plug-in starts through the application interface
// (positions 61 to 63): one command mode of the pick class that hands the
// viewport mouse to the plug-in's pick callback; and the select-by-name
// dialog run with a plug-in's filter (64).
#include <app/ApplicationInterface.h>

#include <app/InterfaceBoundary.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/HitByNameDlg.h>

#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>

namespace {

// The dialog asks a plug-in's filter through this: each operation goes to
// the filter's own; the highlighted nodes reach it as a table of its own,
// and neither table outlives the call.
class SelectByNameFilterAdapter final : public HitByNameDlgCallback {
  public:
    explicit SelectByNameFilterAdapter(SelectByNameFilter& filter) : m_filter(filter) {}
    virtual ~SelectByNameFilterAdapter() = default;

    const char* Title() override { return m_filter.Title(); }
    const char* ButtonText() override { return m_filter.ButtonText(); }
    BOOL SingleSelection() override { return m_filter.SingleSelection(); }
    BOOL UseFilter() override { return m_filter.UseFilter(); }
    BOOL Filter(INode* node) override { return m_filter.Filter(node); }
    BOOL UseProcedure() override { return m_filter.UseProcedure(); }
    void Procedure(Tab<INode*>& nodes) override
    {
        Tab<INode*> copy = nodes;
        m_filter.Procedure(copy);
        copy.Init();
        nodes.Init();
    }
    BOOL CustomHighlight() override { return m_filter.CustomHighlight(); }
    BOOL Highlight(INode* node) override { return m_filter.Highlight(node); }
    BOOL ShowHidden() override { return m_filter.ShowHidden(); }

  private:
    SelectByNameFilter& m_filter;
};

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

Interface* GetPickModeInterface()
{
    return s_pickMode.ip;
}

// ---- 64: select by name ----

// Without a filter the dialog selects what the user highlights.
int ApplicationInterface::DoSelectByNameDialog(SelectByNameFilter* filter)
{
    return InterfaceBoundary("DoSelectByNameDialog", 0, [&] {
        if (!filter)
            return RunSelectObjectsDialog(GetMainWindow(), getResMgr()->getHInst(), nullptr);
        SelectByNameFilterAdapter adapter(*filter);
        return RunSelectObjectsDialog(GetMainWindow(), getResMgr()->getHInst(), &adapter);
    });
}
