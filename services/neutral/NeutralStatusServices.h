// The neutral answers of the status services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/StatusServices.h>

#include <map>

class NeutralStatusServices : public StatusServices {
  public:
    ~NeutralStatusServices() override;

    // ---- status panel: prompts and buttons ----
    void StatusPushPrompt(const char*) override { NEUTRAL_ANSWER(); }
    void StatusPopPrompt() override { NEUTRAL_ANSWER(); }
    void StatusSetButtonCheck(int, BOOL) override { NEUTRAL_ANSWER(); }
    void StatusEnableButton(int, BOOL) override { NEUTRAL_ANSWER(); }
    void StatusReplacePrompt(const char*) override { NEUTRAL_ANSWER(); }
    void StatusDisplayTempPrompt(const char*, int) override { NEUTRAL_ANSWER(); }
    void ToggleListenerFocus() override { NEUTRAL_ANSWER(); }
    void StatusSetListenerWindow(HWND) override { NEUTRAL_ANSWER(); }
    HWND StatusGetPromptWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- main toolbar ----
    BOOL MainToolbarIsButtonChecked(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void MainToolbarEnableCenterFlyout(BOOL) override { NEUTRAL_ANSWER(); }
    int MainToolbarGetRenderType() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void MainToolbarSetRenderType(int) override { NEUTRAL_ANSWER(); }
    int MainToolbarGetSelectFilter() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int MainToolbarGetFlyout(int command) override
    {
        NEUTRAL_ANSWER();
        const auto it = m_flyouts.find(command);
        return it == m_flyouts.end() ? 0 : it->second;
    }
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        NEUTRAL_ANSWER();
        m_flyouts[command] = entry;
        return TRUE;
    }

    // ---- floaters and information dialogs ----
    void OpenDisplayFloater() override { NEUTRAL_ANSWER(); }
    void UpdateDisplayFloater() override { NEUTRAL_ANSWER(); }
    void SetDisplayFloaterHitButtons(int /*hide*/, int /*freeze*/, int /*unfreeze*/) override { NEUTRAL_ANSWER(); }
    void ClearDisplayFloaterHitButtons() override { NEUTRAL_ANSWER(); }
    BOOL SelectionHasShapeOrGeometry() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ShowSceneInfoDialog(HWND, HINSTANCE) override { NEUTRAL_ANSWER(); }
    int ShowObjectPropertiesDialog(HWND, HINSTANCE) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ShowUserPropertiesTestDialog() override { NEUTRAL_ANSWER(); }

    // ---- status panel and main toolbar: windows and layout ----
    MainToolbar* NewMainToolbar(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    HWND MainToolbarGetWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void MainToolbarInitControls() override { NEUTRAL_ANSWER(); }
    StatusPanel* StatusCreateWindows(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    HWND StatusGetWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void StatusSetRect(int, int, int, int) override { NEUTRAL_ANSWER(); }
    void StatusSetVisible(BOOL) override { NEUTRAL_ANSWER(); }
    BOOL StatusIsVisible() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL StatusSetButtonFlyout(int, int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- status panel: prompt line modes ----
    void StatusSetMode(int) override { NEUTRAL_ANSWER(); }
    void StatusSetPromptText(const char*) override { NEUTRAL_ANSWER(); }
    BOOL StatusInProgressMode() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- main toolbar: buttons by command id ----
    void MainToolbarSetButtonCheck(int, BOOL) override { NEUTRAL_ANSWER(); }
    int MainToolbarEnableButton(int, BOOL) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int MainToolbarGetRefCoordSysIndex() override
    {
        NEUTRAL_ANSWER();
        return m_refCoordSysIndex;
    }

    // ---- status panel: buttons that mirror actions ----
    void StatusSyncActionToggleButton(int) override { NEUTRAL_ANSWER(); }

    // ---- main window ----
    void StatusSetCancelFlag(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL StatusIsProgressMode() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL StatusIsFPSReadoutOn() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void StatusSetFPSField(const char* /*text*/) override { NEUTRAL_ANSWER(); }
    void StatusRemoveTempPrompt() override { NEUTRAL_ANSWER(); }
    BOOL IsInCUIFrame(HWND /*window*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- status panel: readouts ----
    void UpdateGridSpacingField() override { NEUTRAL_ANSWER(); }
    void StatusSetViewportFPSField(int /*index*/, const char* /*text*/) override { NEUTRAL_ANSWER(); }

    // ---- status panel: interrupt poll ----
    BOOL CheckForInterrupt() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void StatusSetInterruptPollState(int /*state*/) override { NEUTRAL_ANSWER(); }

    // ---- command modes: snap toggle and strokes ----
    void UpdateSnapToggle() override { NEUTRAL_ANSWER(); }
    void InitStrokes() override { NEUTRAL_ANSWER(); }
    MouseCallBack* GetStrokeEngine() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- current time and playback ----
    void StatusUpdateTimeTagField() override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void ClearTimeTags() override { NEUTRAL_ANSWER(); }
    IOResult SaveTimeTags(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    IOResult LoadTimeTags(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    void RemapTimeTags(TimeMap* /*map*/) override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void CloseDisplayFloater() override { NEUTRAL_ANSWER(); }
    void MainToolbarResetState() override { NEUTRAL_ANSWER(); }
    void StatusResetSnapToggles() override { NEUTRAL_ANSWER(); }

    // ---- selection: the status line's summary and the named-selection field ----
    void StatusSetSelectionText(const char* /*text*/) override { NEUTRAL_ANSWER(); }
    void MainToolbarClearNamedSelSetField() override { NEUTRAL_ANSWER(); }
    void MainToolbarSetNamedSelSetField(const char* /*name*/) override { NEUTRAL_ANSWER(); }
    void MainToolbarResetNamedSelSetList() override { NEUTRAL_ANSWER(); }
    void MainToolbarAddNamedSelSetName(const char* /*name*/) override { NEUTRAL_ANSWER(); }

    // ---- transform state: the reference coordinate system ----
    int SetRefCoordSysIndex(int index) override
    {
        NEUTRAL_ANSWER();
        if (index >= 0)
            m_refCoordSysIndex = index;
        return 1;
    }
    void GetRefCoordSysName(int /*index*/, CStr& /*name*/) override { NEUTRAL_ANSWER(); }
    void GetRefCoordSysTM(int /*index*/, Matrix3& tm) override
    {
        NEUTRAL_ANSWER();
        tm.IdentityMatrix();
    }
    void AddRefCoordSysNode(INode* /*node*/) override { NEUTRAL_ANSWER(); }

    // ---- status panel: buttons and the selection ----
    BOOL StatusIsButtonEnabled(int /*command*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void MainToolbarFillSelectFilterList() override { NEUTRAL_ANSWER(); }

    // ---- transform state: the toolbar's axis buttons ----
    void MainToolbarEnableAxisButton(int, BOOL) override { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    void MainToolbarEnableNamedSelSetField(BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- application interface: progress and the coordinate fields ----
    int StatusProgressStart(const char* /*title*/, BOOL /*allowCancel*/, LPTHREAD_START_ROUTINE /*fn*/,
                            LPVOID /*argument*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int StatusProgressUpdate(float /*percent*/, BOOL /*showPercent*/, const char* /*text*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void StatusProgressEnd() override { NEUTRAL_ANSWER(); }
    void StatusSetProgressPercent(int /*percent*/, BOOL /*showPercent*/) override { NEUTRAL_ANSWER(); }
    void StatusSetProgressTitle(const char* /*title*/) override { NEUTRAL_ANSWER(); }
    void StatusSetCancelButtonText(int /*kind*/) override { NEUTRAL_ANSWER(); }
    HWND StatusGetProgressWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL StatusGetCancelFlag() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void StatusSuspendCoordUpdates() override { NEUTRAL_ANSWER(); }
    void StatusResumeCoordUpdates() override { NEUTRAL_ANSWER(); }
    void StatusSetCoordFieldText(int /*field*/, const char* /*text*/) override { NEUTRAL_ANSWER(); }
    void StatusShowCoordValues(const Point3& /*values*/) override { NEUTRAL_ANSWER(); }

    // ---- start-up preferences: selection filters ----
    void ClearFilterCombinations() override { NEUTRAL_ANSWER(); }
    void AddFilterCombination(int /*combination*/) override { NEUTRAL_ANSWER(); }
    void AddClassIdFilter(ULONG /*superClassId*/, ULONG /*classA*/, ULONG /*classB*/) override { NEUTRAL_ANSWER(); }
    int FilterCombinationCount() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    DWORD FilterCombinationBits(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    const char* FilterCombinationName(DWORD /*bits*/) override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    int SelectFilterClassCount() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    const char* SelectFilterClassName(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL SelectFilterClassAccepts(int /*index*/, ULONG /*superClass*/, ULONG /*classA*/, ULONG /*classB*/) override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- main toolbar: the selection filter and reference coordinate lists ----
    void MainToolbarSetSelectFilter(int /*entry*/) override { NEUTRAL_ANSWER(); }
    BOOL MainToolbarEnableRefCoordSys(BOOL /*enable*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL MainToolbarIsButtonEnabled(int /*command*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- shutdown ----
    void StatusPanelDestroy() override { NEUTRAL_ANSWER(); }
    void MainToolbarDestroy() override { NEUTRAL_ANSWER(); }

  protected:
    // What the toolbar will keep once it exists: the reference coordinate
    // entry and each flyout button's entry last selected.
    int m_refCoordSysIndex = 0;
    std::map<int, int> m_flyouts;
};
