// The status panel's and the main toolbar's answers to the status service
// set.
#include <status/MainToolbar.h>
#include <status/DisplayFloater.h>
#include <status/ObjectProperties.h>
#include <status/SceneInfo.h>
#include <status/StatusPanel.h>
#include <status/Strokes.h>
#include <status/TimeTags.h>
#include <status/ToolbarFilters.h>
#include <status/intern/StatusIntern.h>
#include <status/intern/ToolbarIntern.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <cstring>

namespace {

// Answers the status service set by forwarding to two singletons, the status panel and the main
// toolbar, and to free functions for the dialogs, strokes, time tags, filters and reference
// coordinate systems. A forwarding call looks its target up through Get() and, when there is none,
// does nothing or returns a fixed neutral answer, so a caller need not check that the windows
// exist. Two toolbar settings, the reference coordinate index and the flyout entries, are instead
// kept in this object while there is no toolbar. InstallStatusSubsystem hands the single static
// instance to the service set.
class StatusSubsystem final : public StatusServices {
  public:
    // ---- prompts ----
    void StatusPushPrompt(const char* text) override
    {
        // The pointer is fetched on each call and not stored, so this object holds nothing that
        // could outlive the panel. The other panel forwards follow the same pattern.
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
        // With no panel a button counts as disabled, so a caller that tests before acting will not
        // act.
        return p ? p->IsButtonEnabled(id) : FALSE;
    }
    BOOL StatusSetButtonFlyout(int id, int entry) override
    {
        StatusPanel* p = StatusPanel::Get();
        // With no panel the entry is dropped and the caller gets FALSE. MainToolbarSetFlyout
        // differs here: it remembers the entry and returns TRUE.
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
    void StatusSetListenerWindow(HWND window) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetListenerWindow(window);
    }
    // What the listener area hosts is what a script engine asks for back.
    HWND StatusGetPromptWindow() override
    {
        StatusPanel* p = StatusPanel::Get();
        return p ? p->ListenerWindow() : nullptr;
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
        // SetFpsField takes a position counted from the first FPS field, not a control id, so the
        // first id is subtracted from the id of the overall field.
        if (StatusPanel* p = StatusPanel::Get())
            p->SetFpsField(statusids::kOverallFpsField - statusids::kFirstFpsField, text);
    }
    void StatusSetViewportFPSField(int index, const char* text) override
    {
        // The viewport index is already a field position and is passed on as it is. Only 0 to 3
        // get through; -1 or 4 is dropped without a message.
        if (StatusPanel* p = StatusPanel::Get(); p && index >= 0 && index < 4)
            p->SetFpsField(index, text);
    }
    int ShowObjectPropertiesDialog(HWND owner, HINSTANCE instance) override
    {
        return RunObjectPropertiesDialog(owner, instance);
    }
    void ShowUserPropertiesTestDialog() override
    {
        Interface* core = GetCOREInterface();
        // The dialog runs without an owner window when there is no core interface. Its resources
        // come from the resource manager's module.
        RunUserPropertiesTestDialog(core ? core->GetMainWindow() : nullptr, getResMgr()->getHInst());
    }
    void ShowSceneInfoDialog(HWND owner, HINSTANCE instance) override { RunSceneInfoDialog(owner, instance); }
    void OpenDisplayFloater() override { OpenDisplayFloaterWindow(); }
    void CloseDisplayFloater() override { CloseDisplayFloaterWindow(); }
    void UpdateDisplayFloater() override { UpdateDisplayFloaterWindow(); }
    void SetDisplayFloaterHitButtons(int hide, int freeze, int unfreeze) override
    {
        SetDisplayFloaterPickStates(hide, freeze, unfreeze);
    }
    // Zeros for hide, freeze and unfreeze reset the three pick states in one call, through the
    // same function that SetDisplayFloaterHitButtons uses.
    void ClearDisplayFloaterHitButtons() override { SetDisplayFloaterPickStates(0, 0, 0); }
    BOOL SelectionHasShapeOrGeometry() override { return SelectionHasShapeOrGeometryNode() ? TRUE : FALSE; }
    void InitStrokes() override { InitStrokeSystem(); }
    MouseCallBack* GetStrokeEngine() override { return TheStrokeEngine(); }
    void StatusSuspendCoordUpdates() override
    {
        // Suspend and resume pass true and false to the same panel method. Nothing is counted
        // here, so two suspends are not matched against two resumes at this level.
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
        // Coordinate fields count from 1, unlike the viewport index above, which starts at 0.
        // Field 0 or 4 is dropped before it reaches the panel.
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
        // With no panel the job is not handed on and the answer is 0. The unnamed BOOL of the
        // interface has no effect.
        return p ? p->ProgressStart(title, job, argument) : 0;
    }
    int StatusProgressUpdate(float percent, BOOL showPercent, const char* text) override
    {
        StatusPanel* p = StatusPanel::Get();
        // The answer without a panel is 1, not 0 as in StatusProgressStart, so a caller that takes
        // 0 as a request to stop keeps working when there is nothing to show its progress.
        return p ? p->ProgressUpdate(percent, showPercent, text) : 1;
    }
    void StatusProgressEnd() override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->ProgressEnd();
    }
    void StatusSetProgressPercent(int percent, BOOL showPercent) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetProgressPercent(percent, showPercent);
    }
    void StatusSetProgressTitle(const char* title) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetProgressTitle(title);
    }
    void StatusSetCancelButtonText(int kind) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetCancelButtonText(kind);
    }
    HWND StatusGetProgressWindow() override
    {
        StatusPanel* p = StatusPanel::Get();
        // Having a panel is not enough: the window is given out only while a progress run is on,
        // and an idle panel yields null.
        return p && p->InProgress() ? p->EatInputWindow() : nullptr;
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
        // The && binds tighter than the ?:, so TRUE needs both a panel and a running progress.
        return p && p->InProgress() ? TRUE : FALSE;
    }
    // Goes through StatusInProgressMode so that the two service names cannot give different
    // answers.
    BOOL StatusIsProgressMode() override { return StatusInProgressMode(); }
    BOOL CheckForInterrupt() override
    {
        StatusPanel* p = StatusPanel::Get();
        // With no panel no interrupt is reported, so a long job that polls here runs on.
        return p ? p->CheckForInterrupt() : FALSE;
    }
    void StatusSetInterruptPollState(int state) override
    {
        if (StatusPanel* p = StatusPanel::Get())
            p->SetPollState(state);
    }

    // The toggle shows the checked state of the main action table's action
    // of the same id.
    void StatusSyncActionToggleButton(int command) override
    {
        // One id names both the button and the action. The action is only asked for its state, not
        // run, and only when there is a panel to show it.
        if (StatusPanel* p = StatusPanel::Get())
            p->SetButtonCheck(command, MainActionChecked(command));
    }

    // ---- time tags ----
    void StatusUpdateTimeTagField() override { ShowTimeTagField(); }
    void ClearTimeTags() override
    {
        // The tags are cleared before the field is shown again, so that the field is brought up to
        // date with the emptied list.
        ClearAllTimeTags();
        ShowTimeTagField();
    }
    IOResult SaveTimeTags(ISave* isave) override { return SaveAllTimeTags(isave); }
    // The load result goes straight back to the caller. The field is not refreshed here; that is
    // the job of StatusUpdateTimeTagField.
    IOResult LoadTimeTags(ILoad* iload) override { return LoadAllTimeTags(iload); }
    void RemapTimeTags(TimeMap* map) override { RemapAllTimeTags(map); }

    // ---- shutdown ----
    void StatusPanelDestroy() override
    {
        // Destroys the window, not the panel object, as far as this call goes. Windows requires
        // DestroyWindow to run on the thread that created the window.
        if (StatusPanel* p = StatusPanel::Get())
            DestroyWindow(p->Window());
    }
    void MainToolbarDestroy() override { MainToolbar::Destroy(); }
    BOOL IsInCUIFrame(HWND window) override
    {
        // The walk starts at the window itself, so a frame counts as being in a frame, and a null
        // window gives FALSE at once. For a popup GetParent returns the owner, so the walk passes
        // through owners as well.
        for (HWND w = window; w; w = GetParent(w)) {
            char name[32] = {};
            // The buffer takes 31 characters and the closing null; a longer class name is compared
            // in its cut form. Zeroing it first means a failed call leaves an empty string, not
            // stray bytes.
            GetClassNameA(w, name, sizeof name);
            if (std::strcmp(name, CUIFRAMEWINDOWCLASS) == 0)
                return TRUE;
        }
        return FALSE;
    }

    // ---- the main toolbar ----
    MainToolbar* NewMainToolbar(HWND parent, DWORD) override { return MainToolbar::Create(parent); }
    HWND MainToolbarGetWindow() override
    {
        MainToolbar* t = MainToolbar::Get();
        return t ? t->FrameWindow() : nullptr;
    }
    void MainToolbarInitControls() override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->InitControls();
    }
    void MainToolbarResetState() override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->ResetState();
    }
    BOOL MainToolbarIsButtonChecked(int id) override
    {
        MainToolbar* t = MainToolbar::Get();
        return t ? t->IsButtonChecked(id) : FALSE;
    }
    void MainToolbarSetButtonCheck(int id, BOOL checked) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->SetButtonCheck(id, checked);
    }
    int MainToolbarEnableButton(int id, BOOL enabled) override
    {
        MainToolbar* t = MainToolbar::Get();
        // The 0 stands for no toolbar, and the request is not kept for a later one.
        return t ? t->EnableButton(id, enabled) : 0;
    }
    BOOL MainToolbarIsButtonEnabled(int id) override
    {
        MainToolbar* t = MainToolbar::Get();
        return t ? t->IsButtonEnabled(id) : FALSE;
    }
    void MainToolbarEnableCenterFlyout(BOOL enabled) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->EnableButton(toolbarids::kCenterFlyout, enabled);
    }
    void MainToolbarEnableAxisButton(int which, BOOL enabled) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->EnableAxisButton(which, enabled);
    }
    int MainToolbarGetFlyout(int id) override
    {
        MainToolbar* t = MainToolbar::Get();
        // An existing toolbar has the last word. The stored entries are read only without one, so
        // they need not agree with what the toolbar shows.
        if (t)
            return t->GetFlyout(id);
        // A lookup with find leaves the map unchanged, where the index operator would add an entry
        // for an unknown id. If entry 2 was stored for button 5, asking for 5 gives 2 and asking
        // for 6 gives 0.
        const auto it = m_flyouts.find(id);
        return it == m_flyouts.end() ? 0 : it->second;
    }
    BOOL MainToolbarSetFlyout(int id, int entry) override
    {
        MainToolbar* t = MainToolbar::Get();
        if (t)
            return t->SetFlyout(id, entry);
        // A second call for the same id replaces the first. Neither the id nor the entry is
        // checked here, and TRUE means only that the pair was stored.
        m_flyouts[id] = entry;
        return TRUE;
    }
    int MainToolbarGetRenderType() override
    {
        MainToolbar* t = MainToolbar::Get();
        // Unlike the flyouts, a render type set without a toolbar is not kept, so the answer is
        // then 0.
        return t ? t->GetRenderType() : 0;
    }
    void MainToolbarSetRenderType(int entry) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->SetRenderType(entry);
    }

    // ---- the named selection field ----
    void MainToolbarClearNamedSelSetField() override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->ClearNamedSelSetField();
    }
    void MainToolbarSetNamedSelSetField(const char* name) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->SetNamedSelSetField(name);
    }
    void MainToolbarResetNamedSelSetList() override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->ResetNamedSelSetList();
    }
    void MainToolbarAddNamedSelSetName(const char* name) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->AddNamedSelSet(name);
    }
    void MainToolbarEnableNamedSelSetField(BOOL on) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->EnableNamedSelSetField(on);
    }

    // ---- the reference coordinate list ----
    int MainToolbarGetRefCoordSysIndex() override
    {
        MainToolbar* t = MainToolbar::Get();
        // Falls back on the index that SetRefCoordSysIndex stored, which is 0 until one has been
        // set.
        return t ? t->GetRefCoordSysIndex() : m_refCoordSysIndex;
    }
    int SetRefCoordSysIndex(int index) override
    {
        MainToolbar* t = MainToolbar::Get();
        if (t)
            return t->SetRefCoordSysIndex(index);
        // A negative index leaves the stored one alone, yet the call still returns 1. After 3, a
        // call with -1 keeps 3.
        if (index >= 0)
            m_refCoordSysIndex = index;
        return 1;
    }
    BOOL MainToolbarEnableRefCoordSys(BOOL enable) override
    {
        MainToolbar* t = MainToolbar::Get();
        return t ? t->EnableRefCoordSys(enable) : FALSE;
    }
    void GetRefCoordSysName(int index, CStr& name) override
    {
        // The caller's string is written only when the index has a name; otherwise it keeps its
        // former content, so a caller should set it beforehand if it needs a default.
        std::string text;
        if (GetRefCoordSysNameAt(index, text))
            name = text.c_str();
    }
    void GetRefCoordSysTM(int index, Matrix3& tm) override { GetRefCoordSysTMAt(index, tm); }
    void AddRefCoordSysNode(INode* node) override { AddPickedRefCoordSysNode(node); }

    // ---- the selection filter list ----
    int MainToolbarGetSelectFilter() override
    {
        MainToolbar* t = MainToolbar::Get();
        return t ? t->GetSelectFilter() : 0;
    }
    void MainToolbarSetSelectFilter(int entry) override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->SetSelectFilter(entry);
    }
    void MainToolbarFillSelectFilterList() override
    {
        if (MainToolbar* t = MainToolbar::Get())
            t->FillSelectFilterList(0);
    }
    void ClearFilterCombinations() override { ClearStoredCombinations(); }
    // The interface passes the bits as an int. The cast to an unsigned type keeps the pattern, so
    // a combination that uses the top bit survives although it arrives as a negative number.
    void AddFilterCombination(int bits) override { AddStoredCombination(static_cast<DWORD>(bits)); }
    void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB) override
    {
        AddStoredClassFilter(superClassId, classA, classB);
    }
    int FilterCombinationCount() override { return StoredCombinationCount(); }
    DWORD FilterCombinationBits(int index) override { return StoredCombination(index); }
    const char* FilterCombinationName(DWORD bits) override { return SharedCombinationName(bits); }
    int SelectFilterClassCount() override { return static_cast<int>(StoredClassFilters().size()); }
    const char* SelectFilterClassName(int index) override
    {
        const std::vector<ClassFilter>& filters = StoredClassFilters();
        // The pointer leads into the stored filter's own string. It holds only while that filter
        // stays unchanged in the list, so a caller that wants to keep the name must copy it.
        return index >= 0 && index < static_cast<int>(filters.size()) ? filters[index].name.c_str() : nullptr;
    }
    BOOL SelectFilterClassAccepts(int index, ULONG superClass, ULONG classA, ULONG classB) override
    {
        const std::vector<ClassFilter>& filters = StoredClassFilters();
        // An index outside the list accepts any class, so a missing filter hides nothing. With two
        // filters stored, index 2 gives TRUE whatever the class.
        if (index < 0 || index >= static_cast<int>(filters.size()))
            return TRUE;
        const ClassFilter& f = filters[index];
        // The three numbers must all match exactly. There is no wildcard: a 0 is compared like any
        // other value.
        return f.superClass == superClass && f.classA == classA && f.classB == classB;
    }

  private:
    // What the toolbar will keep once it exists: the reference coordinate
    // entry and each flyout button's entry last selected.
    int m_refCoordSysIndex = 0;
    // Maps a button id to its entry. It is written and read only while there is no toolbar.
    std::map<int, int> m_flyouts;
};

// Static storage keeps the object alive until the program ends, which the pointer given out below
// depends on.
StatusSubsystem s_statusSubsystem;

} // namespace

void InstallStatusSubsystem()
{
    // Passes the address only; ownership stays here, so the receiver must not delete it.
    InstallStatusServices(&s_statusSubsystem);
}
