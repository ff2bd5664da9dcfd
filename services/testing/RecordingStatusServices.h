// A status services double that records the progress calls, the prompt
// pushes and pops and the reset of the toolbar's named-selection list, one "name(arguments)" entry each, and answers
// `progressWindow` and progress mode while a progress it saw started has not ended, and `cancel` as the cancel flag.
// Installed while it lives.
#pragma once

#include <services/neutral/NeutralStatusServices.h>

#include <string>
#include <vector>

class RecordingStatusServices : public NeutralStatusServices {
  public:
    RecordingStatusServices() { InstallStatusServices(this); }
    ~RecordingStatusServices() override { InstallStatusServices(nullptr); }

    int StatusProgressStart(const char* title, BOOL, LPTHREAD_START_ROUTINE job, LPVOID argument) override
    {
        calls.push_back("StatusProgressStart(" + std::string(title ? title : "") + ")");
        ++depth;
        if (job)
            job(argument);
        return 1;
    }
    int StatusProgressUpdate(float percent, BOOL showPercent, const char* text) override
    {
        calls.push_back("StatusProgressUpdate(" + std::to_string(static_cast<int>(percent)) + "," +
                        std::to_string(showPercent) + "," + std::string(text ? text : "") + ")");
        return 1;
    }
    void StatusProgressEnd() override
    {
        calls.push_back("StatusProgressEnd");
        if (depth > 0)
            --depth;
    }
    void StatusSetProgressPercent(int percent, BOOL showPercent) override
    {
        calls.push_back("StatusSetProgressPercent(" + std::to_string(percent) + "," + std::to_string(showPercent) +
                        ")");
    }
    void StatusSetProgressTitle(const char* title) override
    {
        calls.push_back("StatusSetProgressTitle(" + std::string(title ? title : "") + ")");
    }
    HWND StatusGetProgressWindow() override { return depth > 0 ? progressWindow : nullptr; }
    BOOL StatusInProgressMode() override { return depth > 0 ? TRUE : FALSE; }
    BOOL StatusGetCancelFlag() override { return cancel; }
    void StatusSetCancelFlag(BOOL on) override { cancel = on; }
    void MainToolbarResetNamedSelSetList() override { calls.push_back("MainToolbarResetNamedSelSetList"); }
    void StatusPushPrompt(const char* text) override
    {
        calls.push_back("StatusPushPrompt(" + std::string(text ? text : "") + ")");
    }
    void StatusPopPrompt() override { calls.push_back("StatusPopPrompt"); }
    int MainToolbarGetRenderType() override { return renderType; }

    std::vector<std::string> calls;
    HWND progressWindow = nullptr;
    BOOL cancel = FALSE;
    int depth = 0;
    int renderType = 0;
};
