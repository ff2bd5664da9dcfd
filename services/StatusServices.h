// What other folders call in the status panel and the main toolbar.  Until
// status/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers 0. Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class StatusServices {
  public:
    static constexpr const char* kServiceSetName = "status services";

    virtual ~StatusServices() = default;

    // ---- status panel: prompts and buttons ----
    // Pushes a copy of the text on the prompt stack.
    virtual void StatusPushPrompt(const char*) { NEUTRAL_ANSWER(); }
    // Checked state of a status-panel button by command id.
    virtual void StatusSetButtonCheck(int, BOOL) { NEUTRAL_ANSWER(); }
    // Enables or disables a status-panel button by command id.
    virtual void StatusEnableButton(int, BOOL) { NEUTRAL_ANSWER(); }

    // ---- main toolbar ----
    // Checked state of a main toolbar button; 0 when absent.
    virtual BOOL MainToolbarIsButtonChecked(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The main toolbar's transform-centre fly-off.
    virtual void MainToolbarEnableCenterFlyout(BOOL) { NEUTRAL_ANSWER(); }
    // The main toolbar's render-type entry (saved with the scene).
    virtual int MainToolbarGetRenderType()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void MainToolbarSetRenderType(int) { NEUTRAL_ANSWER(); }
    // The main toolbar's selection filter entry: -1 and 0 "all", 1-5 the
    // fixed filters, 6 and above the stored combinations.
    virtual int MainToolbarGetSelectFilter()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};

inline StatusServices& GetStatusServices()
{
    return ServiceSet<StatusServices>::Get();
}

inline void InstallStatusServices(StatusServices* services)
{
    ServiceSet<StatusServices>::Install(services);
}

// ---- status panel: prompts and buttons ----
void StatusPushPrompt(const char* text);
void StatusSetButtonCheck(int command, BOOL checked);
void StatusEnableButton(int command, BOOL enabled);

// ---- main toolbar ----
BOOL MainToolbarIsButtonChecked(int command);
void MainToolbarEnableCenterFlyout(BOOL enabled);
int MainToolbarGetRenderType();
void MainToolbarSetRenderType(int type);
int MainToolbarGetSelectFilter();
