// The status panel's answers to the status service set.  The main
// toolbar's operations keep the set's own answers until the toolbar is
// built here.
#include <status/StatusPanel.h>

#include <services/StatusServices.h>

#include <tessal/Point3.h>

namespace {

class StatusSubsystem final : public StatusServices {
  public:
    // ---- prompts ----
    void StatusPushPrompt(const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->PushPrompt(text);
    }
    void StatusPopPrompt() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->PopPrompt();
    }
    void StatusReplacePrompt(const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ReplacePrompt(text);
    }
    void StatusDisplayTempPrompt(const char* text, int milliseconds) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->DisplayTempPrompt(text, milliseconds);
    }
    void StatusRemoveTempPrompt() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->RemoveTempPrompt();
    }
    void StatusSetPromptText(const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetPromptText(text);
    }
    void StatusSetMode(int mode) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetMode(mode);
    }

    // ---- buttons ----
    void StatusSetButtonCheck(int id, BOOL checked) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetButtonCheck(id, checked);
    }
    void StatusEnableButton(int id, BOOL enabled) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->EnableButton(id, enabled);
    }
    BOOL StatusIsButtonEnabled(int id) override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->IsButtonEnabled(id) : FALSE;
    }
    BOOL StatusSetButtonFlyout(int id, int entry) override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->SetButtonFlyout(id, entry) : FALSE;
    }
    void UpdateSnapToggle() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->UpdateSnapToggle();
    }
    void StatusResetSnapToggles() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ResetSnapToggles();
    }

    // ---- windows and layout ----
    StatusPanel* StatusCreateWindows(HWND parent, DWORD style) override { return StatusPanel::Create(parent, style); }
    HWND StatusGetWindow() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->Window() : nullptr;
    }
    void StatusSetRect(int x, int y, int width, int height) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetRect(x, y, width, height);
    }
    void StatusSetVisible(BOOL visible) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetVisible(visible);
    }
    BOOL StatusIsVisible() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->IsVisible() : FALSE;
    }
    void ToggleListenerFocus() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ToggleListenerFocus();
    }

    // ---- fields ----
    void StatusSetSelectionText(const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetSelectionText(text);
    }
    void UpdateGridSpacingField() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ShowGridSpacing();
    }
    BOOL StatusIsFPSReadoutOn() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->FpsReadoutOn() : FALSE;
    }
    void StatusSetFPSField(const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetFpsField(statusids::kOverallFpsField - statusids::kFirstFpsField, text);
    }
    void StatusSetViewportFPSField(int index, const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get(); p && index >= 0 && index < 4)
            p->SetFpsField(index, text);
    }
    void StatusSuspendCoordUpdates() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SuspendTypeIn(true);
    }
    void StatusResumeCoordUpdates() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SuspendTypeIn(false);
    }
    void StatusSetCoordFieldText(int field, const char* text) override
    {
        if (StatusPanel* p = StatusPanel::Get(); p && field >= 1 && field <= 3)
            p->SetFieldText(field, text);
    }
    void StatusShowCoordValues(const Point3& values) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ShowWorldPoint(values);
    }

    // ---- progress and the interrupt poll ----
    int StatusProgressStart(const char* title, BOOL, LPTHREAD_START_ROUTINE job, LPVOID argument) override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->ProgressStart(title, job, argument) : 0;
    }
    int StatusProgressUpdate(float percent, BOOL showPercent, const char* text) override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->ProgressUpdate(percent, showPercent, text) : 1;
    }
    void StatusProgressEnd() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ProgressEnd();
    }
    BOOL StatusGetCancelFlag() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->CancelFlag() : FALSE;
    }
    void StatusSetCancelFlag(BOOL on) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetCancelFlag(on);
    }
    BOOL StatusInProgressMode() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p && p->InProgress() ? TRUE : FALSE;
    }
    BOOL StatusIsProgressMode() override { return StatusInProgressMode(); }
    BOOL CheckForInterrupt() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->CheckForInterrupt() : FALSE;
    }
    void StatusSetInterruptPollState(int state) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetPollState(state);
    }
};

StatusSubsystem s_statusSubsystem;

} // namespace

void InstallStatusSubsystem()
{
    InstallStatusServices(&s_statusSubsystem);
}
