// The renderer parameter interface the render dialog hands to the current
// renderer (and to the render elements page) to build its page: rollup
// pages in the dialog's rollup, the current time and its callbacks, the
// material browser, node picks and a few global values.
#pragma once

#include <orvane/services/Render.h>

class RenderParamsInterface : public IRendParams {
  public:
    TimeValue GetTime() override;
    void RegisterTimeChangeCallback(TimeChangeCallback* callback) override;
    void UnRegisterTimeChangeCallback(TimeChangeCallback* callback) override;
    MtlBase* DoMaterialBrowseDlg(HWND owner, DWORD flags, BOOL& newMtl, BOOL& cancel) override;
    HWND AddRollupPage(HINSTANCE instance, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                       LPARAM param = 0, DWORD flags = 0, int category = 4000) override;
    HWND AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param = 0,
                       DWORD flags = 0, int category = 4000) override;
    int DeleteRollupPage(HWND page) override;
    void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetPickMode(RendPickProc* proc) override;
    void EndPickMode() override;
    void PutMtlToMtlEditor(MtlBase* mtl) override;
    float GetMaxPixelSize() override;
    INT_PTR Execute(int command, ULONG_PTR a = 0, ULONG_PTR b = 0, ULONG_PTR c = 0) override;
    IRollupWindow* GetIRollup() override { return m_rollup; }

    // The dialog's rollup while it is open, else null.
    void SetRollup(IRollupWindow* rollup) { m_rollup = rollup; }

  private:
    HWND TakePage(int index);

    IRollupWindow* m_rollup = nullptr;
};

// The render dialog's one interface object.
RenderParamsInterface& GetRenderParamsInterface();
