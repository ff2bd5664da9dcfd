// The Create task's class.  CreateTask.cpp makes its windows and pages and
// lays them out; CreateTaskGroups.cpp selects categories, groups and
// buttons; CreateTaskCreation.cpp starts and ends the creation of objects;
// CreateTaskName.cpp keeps the name-and-colour page.
#pragma once

#include <cmdpanel/CreateTask.h>
#include <cmdpanel/intern/CreateCategories.h>

#include <orvane/Reference.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

// Forward declarations are enough here, because this header needs these control types at most
// through pointers.
class ICustButton;
class ICustEdit;
class ICustToolbar;

namespace create_ids {
// The program's own dialogs: the category bar and the three pages.
constexpr int kCategoryBar = 129;
constexpr int kObjectTypePage = 130;
constexpr int kNameColorPage = 131;
constexpr int kShapeTypePage = 259;
constexpr int kToolbar = 1061;
constexpr int kGroupList = 1062;
constexpr int kNameEdit = 1054;
constexpr int kSwatch = 1109;
constexpr int kAutoGrid = 1667;
constexpr int kStartNewShape = 1070;
constexpr int kStartNewShapeCheck = 1306;
// With kClassButtonCount this sets aside the control ids 2000 to 2019, so a new control on these
// pages needs an id outside that range.
constexpr int kFirstClassButton = 2000;
constexpr int kClassButtonCount = 20;
constexpr int kObjectTypeTitle = 30373;
constexpr int kNameColorTitle = 30374;
constexpr int kMultipleSelected = 30022;
constexpr int kNewShapeUndo = 40314;
constexpr int kFirstCategoryName = 30157;
} // namespace create_ids

// One object serves both as the panel's task and as a reference maker whose single reference is
// the node selection. Its place in the lists is kept as plain indexes, category then group then
// button, beside the descriptor of the active class.
class CreateTask : public CreateTaskInterface, public ReferenceMaker {
  public:
    explicit CreateTask(HWND parent);
    ~CreateTask() override;

    // ---- task operations ----
    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode* oldMode, CommandMode* newMode) override;
    void TaskReset() override;
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;
    void TaskRefresh() override;

    BOOL IsCreating() override { return m_creating; }
    void StopCreating() override;
    void RebuildCreateLists() override;
    void PickCreateClass(ClassDesc* cd) override;
    BOOL IsCreatingClass(Class_ID classId) override;

    // ---- reference part: the node selection ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    // Index 0 is the only valid one; any other index answers null.
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_selection : nullptr; }
    // Only the pointer is stored: no control is updated here, and an index other than 0 is
    // silently ignored.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_selection = target;
    }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- categories, groups and buttons ----
    void SelectCreateCategory(int index);
    void SelectCreateGroup(int index);
    void SetCategoryButtons(int index);
    void SetupObjectTypePage(int category);
    ClassDesc* GetSelectedClassDesc();
    void UpdateCreateTypeButtons();
    // The button is a position within the group, not an index into the category's class list. In a
    // group whose classes are {4, 7}, button 1 stands for entry 7 of the list.
    BOOL CanCreateClass(int category, int group, int button);

    // ---- creation ----
    void SwitchCreation();
    void SetStartNewShapeOn();
    void UpdateNameAndColor();

    // ---- messages of the bar and the pages ----
    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void ReloadCategoryImages();

    // For tests and the services.
    int CurrentCategory() const { return m_category; }
    int CurrentGroup() const { return m_group; }
    int PressedButton() const { return m_pressed; }
    int ShownButtons() const { return m_shownButtons; }
    bool ListShown() const { return m_listShown; }
    ClassDesc* ActiveClass() const { return m_activeClass; }
    // This hands out the task's own vector, not a copy, so don't hold on to references or
    // iterators into it across a change of the lists.
    const std::vector<CreateCategory>& Categories() const { return m_categories; }
    HWND CategoryBar() const { return m_bar; }
    HWND ObjectTypePage() const { return m_typePage; }
    HWND NameColorPage() const { return m_namePage; }
    HWND ClassButton(int i) const;
    // Presses class button i as a click does.
    void PressClassButton(int i);

  private:
    void CreateWindows(HWND parent);
    void CreateCategoryBar(HINSTANCE instance);
    void FillCategoryToolbar();
    void MeasureObjectTypePage();
    void RemoveObjectTypePage();
    int BarHeight() const;
    void ShowButtonState(int i, BOOL pressed);
    void UpdateAutoGrid();
    void StopPlaybackIfRunning(bool force);
    // The reverse of looking a class up by its indexes: the position comes back through the three
    // reference arguments.
    bool FindClassButton(ClassDesc* cd, int& category, int& group, int& button);
    void OnCommand(HWND dialog, int id, int code, HWND control);
    void OnNameChanged();
    void OnSwatchClick();
    void DrawSwatch(const DRAWITEMSTRUCT& item);
    void OnStartNewShape(bool checkEmpty);
    void OnStartNewShapeCheck();

    // The window handles start null, so the accessors that return them can answer null until the
    // windows exist.
    HWND m_window = nullptr;
    HWND m_bar = nullptr;
    HWND m_typePage = nullptr;
    HWND m_namePage = nullptr;
    ICustEdit* m_nameEdit = nullptr;
    // Indexed by category, with every slot null at first. The systems category, index 5, has no
    // toolbar button, so code walking the array must allow for an empty slot.
    ICustButton* m_categoryButtons[kCreateCategoryCount] = {};
    HIMAGELIST m_categoryImages = nullptr;
    RefTargetHandle m_selection = nullptr;

    int m_firstButtonY = 0;
    int m_rowPitch = 0;
    int m_barWithList = 0;
    int m_barWithoutList = 0;
    std::vector<CreateCategory> m_categories;
    // These three are positions, not pointers, and start at -1, which is no valid index; test for
    // it before indexing m_categories. After a rebuild of the lists the same number may name
    // another group or class.
    int m_category = -1;
    int m_group = -1;
    int m_pressed = -1;
    int m_shownButtons = 0;
    bool m_listShown = true;
    bool m_creating = false;
    bool m_switching = false;
    ClassDesc* m_activeClass = nullptr;
    RECT m_lastRect = {};
};

INT_PTR CALLBACK CreateTaskDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The application-wide "Start New Shape" switch the creation manager reads.
bool CreateTaskStartNewShape();
// The switch lives outside CreateTask, so its value is not tied to the lifetime of a task object.
void SetCreateTaskStartNewShape(bool on);
