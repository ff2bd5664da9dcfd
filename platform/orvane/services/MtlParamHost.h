// The host material and map plug-ins show their parameters through: the
// material editor implements it.  Rollup operations tolerate a closed
// editor (adds and replaces answer null, the rest do nothing).  Fixed
// order, no virtual destructor.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class INode;
class IRollupWindow;
class TimeChangeCallback;

// What a plug-in gives the host to pick a node in a viewport.  Fixed
// order, no virtual destructor.
class PluginPickProc {
  public:
    // True when picking is done.
    virtual BOOL Pick(INode*) { return TRUE; }
    // True when the node may be picked.
    virtual BOOL Filter(INode*) { return TRUE; }
    virtual void EnterMode() {}
    virtual void ExitMode() {}
    virtual HCURSOR GetDefCursor() { return nullptr; }
    virtual HCURSOR GetHitCursor() { return nullptr; }
    virtual BOOL AllowMultiSelect() { return FALSE; }

  protected:
    ~PluginPickProc() = default;
};

class MtlParamHost {
  public:
    virtual void MtlChanged() {}
    // Answer the page's dialog window, registered as a modeless dialog.
    virtual HWND AddRollupPage(HINSTANCE, const char* /*dlgTemplate*/, DLGPROC, const char* /*title*/,
                               LPARAM /*param*/ = 0, DWORD /*flags*/ = 0, int /*category*/ = -1)
    {
        return nullptr;
    }
    virtual HWND AddRollupPageIndirect(HINSTANCE, DLGTEMPLATE*, DLGPROC, const char* /*title*/, LPARAM = 0, DWORD = 0,
                                       int = -1)
    {
        return nullptr;
    }
    // The new page takes the old one's position.
    virtual HWND ReplaceRollupPage(HWND /*old*/, HINSTANCE, const char*, DLGPROC, const char*, LPARAM = 0, DWORD = 0,
                                   int = -1)
    {
        return nullptr;
    }
    virtual HWND ReplaceRollupPageIndirect(HWND /*old*/, HINSTANCE, DLGTEMPLATE*, DLGPROC, const char*, LPARAM = 0,
                                           DWORD = 0, int = -1)
    {
        return nullptr;
    }
    virtual void DeleteRollupPage(HWND) {}
    virtual void RollupMouseMessage(HWND, UINT, WPARAM, LPARAM) {}
    virtual int IsRollupPanelOpen(HWND) { return 0; }
    virtual int GetRollupScrollPos() { return 0; }
    virtual void SetRollupScrollPos(int) {}
    virtual void RegisterTimeChangeCallback(TimeChangeCallback*) {}
    virtual void UnRegisterTimeChangeCallback(TimeChangeCallback*) {}
    virtual void RegisterDlgWnd(HWND) {}
    virtual int UnRegisterDlgWnd(HWND) { return 0; }
    virtual TimeValue GetTime() { return 0; }
    virtual void SetPickMode(PluginPickProc*) {}
    virtual void EndPickMode() {}
    virtual IRollupWindow* GetMtlEditorRollup() { return nullptr; }
    virtual INT_PTR Execute(int /*cmd*/, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }

  protected:
    ~MtlParamHost() = default;
};
