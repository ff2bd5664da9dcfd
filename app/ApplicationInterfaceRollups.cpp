// The application interface's rollup positions: plug-ins add, replace and
// delete pages in the current command panel task's rollup area.  Every
// page dialog is a modeless dialog of the main loop while it exists, so its
// keys reach it.
//
// Two positions take an in-memory dialog template where the others take a
// template name: the add position 172 and the replace position 176 go
// through the rollup window's first (in-memory) forms.  A caller that
// passes an integer resource id there is served through the name forms.
#include <app/ApplicationInterface.h>
#include <app/MessageLoop.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>

#include <orvane/controls/Rollup.h>

namespace {

RollupStateCallback* s_rollupStateCallback = nullptr;
int s_rollupPageBase = 0;

// While a task's page-state callback is active, it decides whether each
// page it covers starts closed.
DWORD PageFlags(IRollupWindow* rollup, DWORD flags)
{
    if (!s_rollupStateCallback || !s_rollupStateCallback->HasPageStates())
        return flags;
    int count = rollup->GetNumPanels();
    if (count < s_rollupPageBase)
        return flags;
    if (s_rollupStateCallback->IsPageClosed(count - s_rollupPageBase))
        return flags | APPENDROLL_CLOSED;
    return flags & ~APPENDROLL_CLOSED;
}

// Shows the new page and registers its dialog; null when none was made.
HWND FinishPage(IRollupWindow* rollup, int index)
{
    if (index < 0)
        return nullptr;
    rollup->Show(index);
    HWND dialog = rollup->GetPanelDlg(index);
    if (dialog)
        RegisterModelessDialog(dialog);
    return dialog;
}

int AppendByTemplate(IRollupWindow* rollup, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                     LPARAM param, DWORD flags, int category)
{
    if (IS_INTRESOURCE(dialog))
        return rollup->AppendRollup(instance, dialog, proc, title, param, flags, category);
    return rollup->AppendRollup(instance, reinterpret_cast<const DLGTEMPLATE*>(dialog), proc, title, param, flags,
                                category);
}

int ReplaceByTemplate(IRollupWindow* rollup, int index, HINSTANCE instance, const char* dialog, DLGPROC proc,
                      const char* title, LPARAM param, DWORD flags, int category)
{
    if (IS_INTRESOURCE(dialog))
        return rollup->ReplaceRollup(index, instance, dialog, proc, title, param, flags, category);
    return rollup->ReplaceRollup(index, instance, reinterpret_cast<const DLGTEMPLATE*>(dialog), proc, title, param,
                                 flags, category);
}

// The old page's dialog leaves the main loop first; the replacement takes
// its place and index.
HWND ReplacePage(HWND old, bool inMemory, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                 LPARAM param, DWORD flags, int category)
{
    IRollupWindow* rollup = CurrentTaskRollupWindow();
    if (!rollup)
        return nullptr;
    UnregisterModelessDialog(old);
    int index = rollup->GetPanelIndex(old);
    if (index < 0)
        return nullptr;
    int replaced = inMemory ? ReplaceByTemplate(rollup, index, instance, dialog, proc, title, param, flags, category)
                            : rollup->ReplaceRollup(index, instance, dialog, proc, title, param, flags, category);
    return FinishPage(rollup, replaced);
}

} // namespace

RollupStateCallback* SetAppRollupStateCallback(RollupStateCallback* callback, int base)
{
    s_rollupStateCallback = callback;
    s_rollupPageBase = base;
    return callback;
}

HWND ApplicationInterface::AddRollupPageB(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                                          LPARAM param, DWORD flags, int category)
{
    IRollupWindow* rollup = CurrentTaskRollupWindow();
    if (!rollup)
        return nullptr;
    flags = PageFlags(rollup, flags);
    return FinishPage(rollup, AppendByTemplate(rollup, instance, dialog, proc, title, param, flags, category));
}

HWND ApplicationInterface::AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                                         LPARAM param, DWORD flags, int category)
{
    IRollupWindow* rollup = CurrentTaskRollupWindow();
    if (!rollup)
        return nullptr;
    flags = PageFlags(rollup, flags);
    return FinishPage(rollup, rollup->AppendRollup(instance, dialog, proc, title, param, flags, category));
}

void ApplicationInterface::DeleteRollupPage(HWND dialog)
{
    UnregisterModelessDialog(dialog);
    IRollupWindow* rollup = CurrentTaskRollupWindow();
    if (!rollup)
        return;
    int index = rollup->GetPanelIndex(dialog);
    if (index >= 0)
        rollup->DeleteRollup(index, 1);
}

HWND ApplicationInterface::ReplaceRollupPageB(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc,
                                              const char* title, LPARAM param, DWORD flags, int category)
{
    return ReplacePage(old, false, instance, dialog, proc, title, param, flags, category);
}

HWND ApplicationInterface::ReplaceRollupPage(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc,
                                             const char* title, LPARAM param, DWORD flags, int category)
{
    return ReplacePage(old, true, instance, dialog, proc, title, param, flags, category);
}

// The current task's rollup window itself, through which a plug-in adds,
// opens and scrolls the task's pages.
IRollupWindow* ApplicationInterface::GetCommandPanelRollup()
{
    return CurrentTaskRollupWindow();
}

void ApplicationInterface::RollupMouseMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IRollupWindow* rollup = CurrentTaskRollupWindow())
        rollup->DlgMouseMessage(dialog, message, wParam, lParam);
}
