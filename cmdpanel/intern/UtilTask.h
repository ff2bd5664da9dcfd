// The Utilities task: a header with the selection's name and colour, one
// page holding up to 32 buttons of the current utility set, "More..." for
// the utilities on no button and the set controls, and at most one open
// utility plug-in, which adds its own pages below and may close itself
// through the task's host.
#pragma once

#include <cmdpanel/CommandPanelTask.h>
#include <cmdpanel/ModifierSets.h>
#include <cmdpanel/UtilTask.h>

#include <orvane/Reference.h>
#include <orvane/services/UtilityPlugin.h>

#include <windows.h>
#include <commctrl.h>

class ClassDesc;
class ICustEdit;
class Interface;
class SubClassList;
class UtilTask;

namespace util_ids {

constexpr int kTaskId = 60005;
// The header comes from resource module 3 (as the Modify task's), the page
// and the "More..." dialog from the program's own resources.
constexpr int kResourceModule = 3;
constexpr int kHeader = 125;
constexpr int kPage = 262;
constexpr int kMoreDialog = 351;
constexpr int kNameEdit = 1054;
constexpr int kSwatch = 1109;
constexpr int kFirstButton = 1055;
constexpr int kLastButton = 1086;
constexpr int kButtonCount = kLastButton - kFirstButton + 1;
constexpr int kSetsButton = 1410;
constexpr int kConfigureButton = 1411;
constexpr int kMoreButton = 1412;
constexpr int kMoreList = 1604;
// Choosing set n of the sets menu: kFirstSetCommand (ModifierSets.h) + n
// up to this one.
constexpr int kLastUtilSetCommand = 25153;

} // namespace util_ids

// What an open utility closes itself through.
class UtilTaskHost : public UtilityHost {
  public:
    explicit UtilTaskHost(UtilTask& task) : m_task(task) {}
    void CloseUtility() override;

  private:
    UtilTask& m_task;
};

class UtilTask : public CommandPanelTask, public ReferenceMaker {
  public:
    explicit UtilTask(HWND parent);
    ~UtilTask() override;

    // ---- task interface ----
    void TaskMove(int x, int y, int width, int height) override;
    // Shows the task and reopens the utility open when it was hidden.
    void TaskShow() override;
    // Closes the open utility; its class is kept for the next show.
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;

    // ---- the utilities ----
    // Closes the open utility, forgets its class and unchecks every button.
    void CloseUtility();
    // Opens the first utility class of that name and hands it `argument`;
    // FALSE when no class has the name.
    BOOL OpenUtilityByName(const char* name, const char* argument);
    // Opens the class's utility after closing the open one; the open
    // utility's own class only closes it.  Null only closes.
    void OpenUtility(ClassDesc* cd);
    // The current set's buttons shown and named, the rest hidden; the page
    // as high as the buttons shown.
    void LayoutUtilityButtons();
    void UncheckUtilityButtons();
    // The public utility classes on no button of the current set.
    int CountUtilitiesOffButtons();
    void RefreshUtilHeader();
    // The "More..." dialog; the chosen class or null.
    ClassDesc* ShowMoreUtilities();
    // Set `index` of the sets menu becomes current: saved, laid out, the
    // open utility closed.
    void ChooseUtilitySet(int index);

    // ---- the dialogs' messages (header and page) ----
    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- reference 0: the selection ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_selection : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_selection = target;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

    // ---- what tests read ----
    HWND Header() const { return m_header; }
    HWND Page() const { return m_page; }
    UtilityPlugin* OpenUtilityObject() const { return m_utility; }
    ClassDesc* RememberedClass() const { return m_openClass; }
    ModifierSets& Sets() { return m_sets; }
    bool Shown() const { return m_shown; }
    // The ini section of the sets (text 30773).
    static const char* SetsSection();

  private:
    void LoadUtilitySets();
    void MeasureButtons();
    // The sets menu below the "Sets" button, then the buttons unchecked and
    // "More..." enabled by what is off the buttons.
    void AfterSetsChanged();
    Interface* UtilityInterface();
    void EndOpenUtility();
    void OnPageCommand(int id, int code);

    HWND m_window = nullptr;
    HWND m_header = nullptr;
    HWND m_page = nullptr;
    Interface* m_interface = nullptr;
    UtilTaskHost m_host;
    UtilityPlugin* m_utility = nullptr;
    int m_buttonPitch = 0;
    int m_buttonTop = 0;
    ReferenceTarget* m_selection = nullptr;
    ModifierSets m_sets;
    SubClassList* m_classes = nullptr;
    HIMAGELIST m_images = nullptr;
    ClassDesc* m_openClass = nullptr;
    ICustEdit* m_nameEdit = nullptr;
    bool m_shown = false;
};
