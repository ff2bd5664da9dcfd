// The host through which materials and maps show their parameter pages in
// the editor window's rollup, register their dialogs and start pick modes.
#pragma once

#include <orvane/services/MtlParamHost.h>

#include <windows.h>

class IRollupWindow;

class MtlEditorParamHost : public MtlParamHost {
  public:
    void MtlChanged() override;
    HWND AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param,
                       DWORD flags, int category) override;
    HWND AddRollupPageIndirect(HINSTANCE instance, DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                               LPARAM param, DWORD flags, int category) override;
    HWND ReplaceRollupPage(HWND old, HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title,
                           LPARAM param, DWORD flags, int category) override;
    HWND ReplaceRollupPageIndirect(HWND old, HINSTANCE instance, DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                   const char* title, LPARAM param, DWORD flags, int category) override;
    void DeleteRollupPage(HWND page) override;
    void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int IsRollupPanelOpen(HWND page) override;
    int GetRollupScrollPos() override;
    void SetRollupScrollPos(int pos) override;
    void RegisterTimeChangeCallback(TimeChangeCallback* callback) override;
    void UnRegisterTimeChangeCallback(TimeChangeCallback* callback) override;
    void RegisterDlgWnd(HWND window) override;
    int UnRegisterDlgWnd(HWND window) override;
    TimeValue GetTime() override;
    void SetPickMode(PluginPickProc* proc) override;
    void EndPickMode() override;
    IRollupWindow* GetMtlEditorRollup() override;
    INT_PTR Execute(int cmd, ULONG_PTR arg1, ULONG_PTR arg2, ULONG_PTR arg3) override;

    // The rollup the pages go into: the editor window's, null while it is
    // closed.
    void SetRollupWindow(HWND rollup);

  private:
    HWND Registered(int index);

    IRollupWindow* m_rollup = nullptr;
};

// The editor's one host.
MtlEditorParamHost& GetMtlEditorParamHost();

// Takes every page out of the rollup (the edited material changes).
void ZirodDeleteAllRollupPages();
// Refills the name list and has the open parameter dialogs read their
// controls again.
void ZirodRefreshParamPanels();
