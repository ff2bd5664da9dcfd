/*
 * Gives plug-in parameter pages a place in one rollup and passes their other requests on to the
 * application's core interface. A page is added or replaced through the rollup, and Registered
 * then shows it and registers its dialog window; removal goes the other way, unregistering first
 * and deleting after. The rollup pointer is the shared state: SetRollupWindow sets it, and while
 * it is null page requests do nothing or return null or zero. Picking runs through one static
 * relay that forwards the application's pick callbacks to the current plug-in callback and posts a
 * message to the editor window when the mode ends.
 */
#include <zirod/ParamHost.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/intern/EditorParts.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/RenderServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/Rollup.h>
#include <orvane/interact/PickMode.h>

namespace {

constexpr int kHostCreateTaskId = 60000;
constexpr UINT kMsgHostPickEnded = 0x4421;

// What the application's pick mode runs while a plug-in picks: the
// plug-in's callback decides, the editor hears when it ends.
class PluginPickModeRelay : public PickModeCallback, public PickNodeCallback {
  public:
    // The pointer is only borrowed, so the plug-in's object has to live as long as the pick mode
    // can still call it.
    void SetProc(PluginPickProc* proc) { m_proc = proc; }

    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        // Passing this along lets PickNode ask Filter, and through it the plug-in, whether a node
        // may be hit. The result stays in m_hit, because Pick is given no node of its own.
        m_hit = ip && m_proc ? ip->PickNode(hwnd, m, this) : nullptr;
        return m_hit != nullptr;
    }
    BOOL Pick(Interface*, ViewExp*) override { return m_proc && m_hit ? m_proc->Pick(m_hit) : FALSE; }
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    void EnterMode(Interface*) override
    {
        if (m_proc)
            m_proc->EnterMode();
    }
    void ExitMode(Interface*) override
    {
        if (m_proc)
            m_proc->ExitMode();
        // Posted and not sent, so ExitMode does not wait for the editor window to handle the
        // message.
        if (HWND window = GetTheMtlEditor()->MtlEditorGetWindow())
            PostMessageA(window, kMsgHostPickEnded, 0, 0);
    }
    HCURSOR GetDefCursor(Interface*) override { return m_proc ? m_proc->GetDefCursor() : nullptr; }
    HCURSOR GetHitCursor(Interface*) override { return m_proc ? m_proc->GetHitCursor() : nullptr; }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL AllowMultiSelect() override { return m_proc ? m_proc->AllowMultiSelect() : FALSE; }
    BOOL Filter(INode* node) override { return m_proc && node ? m_proc->Filter(node) : FALSE; }

  private:
    PluginPickProc* m_proc = nullptr;
    INode* m_hit = nullptr;
};

PluginPickModeRelay s_pickRelay;

} // namespace

MtlEditorParamHost& GetMtlEditorParamHost()
{
    static MtlEditorParamHost s_paramHost;
    return s_paramHost;
}

void MtlEditorParamHost::SetRollupWindow(HWND rollup)
{
    // The old control is released before the new one is taken, so each GetIRollup has its one
    // release. Passing null just lets go, after which ZirodDeleteAllRollupPages finds no rollup;
    // pages have to be taken out before that.
    if (m_rollup)
        ReleaseIRollup(m_rollup);
    m_rollup = rollup ? GetIRollup(rollup) : nullptr;
}

HWND MtlEditorParamHost::Registered(int index)
{
    // Callers pass the rollup's result straight in, so a negative index is turned into a null page
    // here.
    if (!m_rollup || index < 0)
        return nullptr;
    m_rollup->Show(index);
    HWND page = m_rollup->GetPanelDlg(index);
    if (page)
        RegisterDlgWnd(page);
    return page;
}

void MtlEditorParamHost::MtlChanged()
{
    GetTheMtlEditor()->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

HWND MtlEditorParamHost::AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title,
                                       LPARAM param, DWORD flags, int category)
{
    if (!m_rollup)
        return nullptr;
    return Registered(m_rollup->AppendRollup(instance, dlgTemplate, proc, title, param, flags, category));
}

HWND MtlEditorParamHost::AddRollupPageIndirect(HINSTANCE instance, DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                               const char* title, LPARAM param, DWORD flags, int category)
{
    if (!m_rollup)
        return nullptr;
    return Registered(m_rollup->AppendRollup(instance, dlgTemplate, proc, title, param, flags, category));
}

HWND MtlEditorParamHost::ReplaceRollupPage(HWND old, HINSTANCE instance, const char* dlgTemplate, DLGPROC proc,
                                           const char* title, LPARAM param, DWORD flags, int category)
{
    // Unregistering comes first, while the old window still exists, and also happens when there is
    // no rollup left to replace it in.
    UnRegisterDlgWnd(old);
    if (!m_rollup)
        return nullptr;
    const int index = m_rollup->GetPanelIndex(old);
    return Registered(m_rollup->ReplaceRollup(index, instance, dlgTemplate, proc, title, param, flags, category));
}

HWND MtlEditorParamHost::ReplaceRollupPageIndirect(HWND old, HINSTANCE instance, DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                                   const char* title, LPARAM param, DWORD flags, int category)
{
    UnRegisterDlgWnd(old);
    if (!m_rollup)
        return nullptr;
    const int index = m_rollup->GetPanelIndex(old);
    return Registered(m_rollup->ReplaceRollup(index, instance, dlgTemplate, proc, title, param, flags, category));
}

void MtlEditorParamHost::DeleteRollupPage(HWND page)
{
    UnRegisterDlgWnd(page);
    if (!m_rollup || !page)
        return;
    // The page is found by its window at the moment of deletion, since no index is stored here; a
    // negative index deletes nothing.
    const int index = m_rollup->GetPanelIndex(page);
    if (index >= 0)
        m_rollup->DeleteRollup(index, 1);
}

void MtlEditorParamHost::RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_rollup)
        m_rollup->DlgMouseMessage(window, message, wParam, lParam);
}

int MtlEditorParamHost::IsRollupPanelOpen(HWND page)
{
    if (!m_rollup)
        return 0;
    const int index = m_rollup->GetPanelIndex(page);
    return index >= 0 && m_rollup->IsPanelOpen(index) ? 1 : 0;
}

int MtlEditorParamHost::GetRollupScrollPos()
{
    return m_rollup ? m_rollup->GetScrollPos() : 0;
}

void MtlEditorParamHost::SetRollupScrollPos(int pos)
{
    if (m_rollup)
        m_rollup->SetScrollPos(pos);
}

void MtlEditorParamHost::RegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    if (Interface* core = GetCOREInterface())
        core->RegisterTimeChangeCallback(callback);
}

void MtlEditorParamHost::UnRegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    if (Interface* core = GetCOREInterface())
        core->UnregisterTimeChangeCallback(callback);
}

void MtlEditorParamHost::RegisterDlgWnd(HWND window)
{
    if (Interface* core = GetCOREInterface(); core && window)
        core->RegisterDlgWnd(window);
}

int MtlEditorParamHost::UnRegisterDlgWnd(HWND window)
{
    Interface* core = GetCOREInterface();
    return core && window ? core->UnRegisterDlgWnd(window) : 0;
}

TimeValue MtlEditorParamHost::GetTime()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetTime() : 0;
}

void MtlEditorParamHost::SetPickMode(PluginPickProc* proc)
{
    Interface* core = GetCOREInterface();
    if (!core)
        return;
    if (GetCurrentTaskId() == kHostCreateTaskId)
        StopCreating();
    // The relay gets its callback before the mode is set, because EnterMode may be called at once
    // and asks m_proc.
    s_pickRelay.SetProc(proc);
    core->SetPickMode(&s_pickRelay);
}

void MtlEditorParamHost::EndPickMode()
{
    if (Interface* core = GetCOREInterface())
        core->ClearPickMode();
}

IRollupWindow* MtlEditorParamHost::GetMtlEditorRollup()
{
    return m_rollup;
}

INT_PTR MtlEditorParamHost::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
    return 0;
}

void ZirodDeleteAllRollupPages()
{
    MtlEditorParamHost& host = GetMtlEditorParamHost();
    IRollupWindow* rollup = host.GetMtlEditorRollup();
    if (!rollup)
        return;
    // The panel windows are unregistered first, while the rollup can still name them by index,
    // then all are deleted in one call. With three panels that is indexes 0 to 2, then
    // DeleteRollup(0, 3).
    const int count = rollup->GetNumPanels();
    for (int i = 0; i < count; ++i)
        host.UnRegisterDlgWnd(rollup->GetPanelDlg(i));
    if (count > 0)
        rollup->DeleteRollup(0, count);
}

void ZirodRefreshParamPanels()
{
    MtlEditor* editor = GetTheMtlEditor();
    if (!editor->MtlEditorIsOpen())
        return;
    ZirodRefreshNameDisplay();
    for (ParamDlg* dialog : editor->ParamDlgs()) {
        if (dialog)
            dialog->ReloadDialog();
    }
}
