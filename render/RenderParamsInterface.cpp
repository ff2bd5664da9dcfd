/*
 * Connects a renderer's parameter page to the application, mostly by passing calls on to the
 * command panel, material editor and core interface. Page calls go through m_rollup, which is null
 * while the dialog is closed; adding then returns null and deleting returns -1. A page is
 * registered with the core interface when added and unregistered when deleted. Picking goes
 * through one shared adapter object that turns the application's pick-mode calls into calls on the
 * renderer's RendPickProc.
 */
#include <render/RenderParamsInterface.h>

#include <render/RenderGlobals.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/Rollup.h>
#include <orvane/interact/PickMode.h>

namespace {

// The Create task's id among the command panel's tasks.
constexpr int kCreateTaskId = 60000;

// The application's pick mode, run for a renderer's pick procedure.
class RendererPickMode : public PickModeCallback, public PickNodeCallback {
  public:
    // Remembers the node for Pick, which is given no node of its own; a miss stores null and so
    // clears an earlier hit. Passing this as the filter makes PickNode consult Filter below.
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        m_hit = ip ? ip->PickNode(hwnd, m, this) : nullptr;
        return m_hit != nullptr;
    }
    BOOL Pick(Interface*, ViewExp*) override { return m_proc && m_hit ? m_proc->Pick(m_hit) : FALSE; }
    BOOL RightClick(Interface*, ViewExp*) override { return m_proc ? m_proc->RightClick() : FALSE; }
    void EnterMode(Interface*) override
    {
        if (m_proc)
            m_proc->EnterMode();
    }
    void ExitMode(Interface*) override
    {
        if (m_proc)
            m_proc->ExitMode();
    }
    HCURSOR GetDefCursor(Interface*) override { return m_proc ? m_proc->GetDefCursor() : nullptr; }
    HCURSOR GetHitCursor(Interface*) override { return m_proc ? m_proc->GetHitCursor() : nullptr; }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override { return m_proc ? m_proc->Filter(node) : FALSE; }

    // Borrowed from the renderer and not deleted here; SetPickMode sets it, and it must outlive
    // the pick mode.
    RendPickProc* m_proc = nullptr;

  private:
    INode* m_hit = nullptr;
};

// Static because the core interface is given its address and uses it after SetPickMode has
// returned.
RendererPickMode s_pickMode;

} // namespace

TimeValue RenderParamsInterface::GetTime()
{
    return CmdGetTime();
}

void RenderParamsInterface::RegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    AddTimeChangeCallback(callback);
}

void RenderParamsInterface::UnRegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    RemoveTimeChangeCallback(callback);
}

MtlBase* RenderParamsInterface::DoMaterialBrowseDlg(HWND owner, DWORD flags, BOOL& newMtl, BOOL& cancel)
{
    // BrowseForMtl has one more output than this interface offers, so its value is dropped.
    BOOL unused = FALSE;
    return GetMtlEditorServices().BrowseForMtl(owner, flags, newMtl, cancel, unused);
}

// A page the rollup made is registered with the main loop, so keyboard
// navigation reaches its controls.
HWND RenderParamsInterface::TakePage(int index)
{
    // A negative index means the rollup made no page, so there is nothing to register.
    if (index < 0)
        return nullptr;
    HWND page = m_rollup->GetPanelDlg(index);
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(page);
    return page;
}

HWND RenderParamsInterface::AddRollupPage(HINSTANCE instance, const DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                          const char* title, LPARAM param, DWORD flags, int category)
{
    if (!m_rollup)
        return nullptr;
    return TakePage(m_rollup->AppendRollup(instance, dlgTemplate, proc, title, param, flags, category));
}

// Same as the overload above, but the template is given by resource name instead of in memory.
HWND RenderParamsInterface::AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title,
                                          LPARAM param, DWORD flags, int category)
{
    if (!m_rollup)
        return nullptr;
    return TakePage(m_rollup->AppendRollup(instance, dlgTemplate, proc, title, param, flags, category));
}

// Unregisters the page even if the rollup is already gone, and before DeleteRollup, while the
// handle is still valid. Returns the index the page had, or a negative value if it was not found.
int RenderParamsInterface::DeleteRollupPage(HWND page)
{
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(page);
    if (!m_rollup)
        return -1;
    const int index = m_rollup->GetPanelIndex(page);
    if (index < 0)
        return index;
    m_rollup->DeleteRollup(index, 1);
    return index;
}

void RenderParamsInterface::RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_rollup)
        m_rollup->DlgMouseMessage(window, message, wParam, lParam);
}

void RenderParamsInterface::SetPickMode(RendPickProc* proc)
{
    // Object creation in the Create task is ended first, so that it does not compete with the pick
    // for the mouse.
    if (GetPanelTaskId() == kCreateTaskId)
        StopCreating();
    // Set before the mode is handed over, because entering the mode calls EnterMode, which needs
    // the procedure.
    s_pickMode.m_proc = proc;
    if (Interface* core = GetCOREInterface())
        core->SetPickMode(&s_pickMode);
}

void RenderParamsInterface::EndPickMode()
{
    if (Interface* core = GetCOREInterface())
        core->ClearPickMode();
}

void RenderParamsInterface::PutMtlToMtlEditor(MtlBase* mtl)
{
    GetMtlEditorServices().ZirodPutMtlAskSlot(mtl);
}

// Reads the unsaved word 6 of the render globals, 1.5 by default.
float RenderParamsInterface::GetMaxPixelSize()
{
    return GetRenderGlobals().sizeQueryValue;
}

// No extension commands are supported, so each command returns 0.
INT_PTR RenderParamsInterface::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
    return 0;
}

// Created on the first call and the same object from then on, so a rollup set through one
// reference is seen through all.
RenderParamsInterface& GetRenderParamsInterface()
{
    static RenderParamsInterface s_interface;
    return s_interface;
}
