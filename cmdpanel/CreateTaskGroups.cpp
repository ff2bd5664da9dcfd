// The Create task's categories, groups and class buttons.
#include <cmdpanel/intern/CreateTask.h>

#include <cmdpanel/RollupContainer.h>
#include <services/ModeServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>

using namespace create_ids;

namespace {

// The highlight of a pressed class button (UI colour 4).
constexpr DWORD kClassButtonHighlight = 4;
// The grid manager's option bit of the floating grid.
constexpr DWORD kFloatingGridOption = 1;
constexpr DWORD kCreatePageFlagsAgain = 2;
constexpr int kObjectTypeCategoryAgain = 1;

// Gives the child's rectangle in its parent's client coordinates, or an empty one for a null
// window.
RECT GroupsChildRect(HWND child)
{
    RECT rect = {};
    if (!child)
        return rect;
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates. The RECT is passed as its two corner points,
    // hence the 2.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

// Shows a category: swaps the object-type page, remembers the group of the category being left,
// fills the group list and then lets SelectCreateGroup set the buttons. That last call also ends a
// running creation.
void CreateTask::SelectCreateCategory(int index)
{
    if (index < 0 || index >= kCreateCategoryCount)
        return;
    // Shapes have a page template of their own with the start-new-shape controls, so the page has
    // to be replaced and not just refilled.
    const bool shapes = m_categories[index].superClassId == kShapeSuperClass;
    if (m_rollups && m_typePage) {
        // The position is read while the old page is still in the container, so that the new one
        // takes its place.
        const int pageIndex = m_rollups->GetPanelIndex(m_typePage);
        RemoveObjectTypePage();
        const std::string title = getResMgr()->getString(kObjectTypeTitle);
        HINSTANCE instance = GetModuleHandleA(nullptr);
        const int replaced = m_rollups->ReplaceRollup(
            pageIndex, instance, MAKEINTRESOURCEA(shapes ? kShapeTypePage : kObjectTypePage), CreateTaskDlgProc,
            title.c_str(), reinterpret_cast<LPARAM>(this), kCreatePageFlagsAgain, kObjectTypeCategoryAgain);
        // A failed replacement leaves a null page, which the steps that follow test for.
        m_typePage = replaced >= 0 ? m_rollups->GetPanelDlg(replaced) : nullptr;
        SetupObjectTypePage(index);
    }
    SetCategoryButtons(index);
    if (m_bar)
        ShowWindow(m_bar, SW_SHOW);
    // m_category and m_group still describe the category being left, so this must come before they
    // are overwritten. A group index beyond its list is remembered as 0.
    if (m_category >= 0 && m_group >= 0) {
        CreateCategory& old = m_categories[m_category];
        old.rememberedGroup = m_group < static_cast<int>(old.groups.size()) ? m_group : 0;
    }
    m_category = index;
    const CreateCategory& category = m_categories[index];
    HWND list = m_bar ? GetDlgItem(m_bar, kGroupList) : nullptr;
    if (list) {
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        for (const CreateGroup& group : category.groups)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.name.c_str()));
    }
    m_listShown = CreateCategoryShowsList(category);
    if (list)
        ShowWindow(list, m_listShown ? SW_SHOW : SW_HIDE);
    // Works on m_category, so it must come after the assignment above, and after the list is
    // filled, since it also sets the list's selection.
    SelectCreateGroup(category.rememberedGroup);
    if (m_typePage)
        InvalidateRect(m_typePage, nullptr, TRUE);
}

// Checks one button and clears the others, so the bar works like a set of radio buttons.
void CreateTask::SetCategoryButtons(int index)
{
    for (int i = 0; i < kCreateCategoryCount; ++i) {
        if (m_categoryButtons[i])
            m_categoryButtons[i]->SetCheck(i == index);
    }
}

// Makes a group current and hands its classes to the fixed set of buttons: with three classes,
// buttons 0 to 2 get names and are shown, and the rest are hidden. Any creation under way belongs
// to the old group and is ended.
void CreateTask::SelectCreateGroup(int index)
{
    if (m_category < 0)
        return;
    const CreateCategory& category = m_categories[m_category];
    // An index that does not fit the category is brought into range before it is stored or used.
    const int group = ClampCreateGroup(category, index);
    if (HWND list = m_bar ? GetDlgItem(m_bar, kGroupList) : nullptr)
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(group), 0);
    m_group = group;
    // A category may have no groups at all; the test keeps the index from reaching into an empty
    // vector.
    const int count = category.groups.empty() ? 0 : static_cast<int>(category.groups[group].classes.size());
    // Classes beyond the number of buttons are not shown. This count is also the limit
    // PressClassButton and OnCommand test against.
    m_shownButtons = count < kClassButtonCount ? count : kClassButtonCount;
    for (int i = 0; i < kClassButtonCount; ++i) {
        HWND window = ClassButton(i);
        ICustButton* button = GetICustButton(window);
        if (button) {
            button->SetCheck(FALSE);
            if (i < m_shownButtons) {
                ClassDesc* cd = CreateClassAt(category, group, i);
                button->SetText(cd ? cd->ClassName() : "");
                button->Enable(CanCreateClass(m_category, group, i));
            }
        }
        ReleaseICustButton(button);
        if (window)
            ShowWindow(window, i < m_shownButtons ? SW_SHOW : SW_HIDE);
    }
    // The number of shown buttons has changed, so the task is laid out again in its last
    // rectangle. That rectangle is empty until the task has been placed once.
    if (m_lastRect.right > m_lastRect.left)
        TaskMove(m_lastRect.left, m_lastRect.top, m_lastRect.right - m_lastRect.left,
                 m_lastRect.bottom - m_lastRect.top);
    if (m_creating) {
        // Cleared before SwitchCreation, which then ends the active class without starting
        // another.
        m_creating = false;
        if (m_shownButtons > 0)
            m_pressed = -1;
        SwitchCreation();
    } else {
        m_pressed = -1;
    }
}

// Prepares a new object-type page and is needed after each replacement, because the button types,
// the highlight and the task pointer belong to the old window.
void CreateTask::SetupObjectTypePage(int category)
{
    if (!m_typePage)
        return;
    // Registers the page as a modeless dialog; RemoveObjectTypePage takes it off again.
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(m_typePage);
    // CreateTaskDlgProc finds the task through this value and ignores the page's commands until it
    // is set.
    SetWindowLongPtrA(m_typePage, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    for (int i = 0; i < kClassButtonCount; ++i) {
        ICustButton* button = GetICustButton(ClassButton(i));
        if (!button)
            continue;
        button->SetType(CBT_CHECK);
        button->SetCheck(FALSE);
        button->SetHighlightColorId(kClassButtonHighlight);
        ReleaseICustButton(button);
    }
    MeasureObjectTypePage();
    if (category >= 0 && m_categories[category].superClassId == kShapeSuperClass)
        SetStartNewShapeOn();
    UpdateAutoGrid();
}

// The buttons stand two to a row, so button 2 begins the second row. Tops of 10 and 34 give a
// first row at 10 and a pitch of 24. It has to run on the fresh page, before the layout moves the
// buttons.
void CreateTask::MeasureObjectTypePage()
{
    const RECT first = GroupsChildRect(ClassButton(0));
    const RECT third = GroupsChildRect(ClassButton(2));
    m_firstButtonY = first.top;
    m_rowPitch = third.top - first.top;
}

// The object-type page leaves the list of modeless dialogs before it goes.
void CreateTask::RemoveObjectTypePage()
{
    if (!m_typePage)
        return;
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(m_typePage);
}

// The check mirrors the grid manager's option, and is enabled while the current mouse mode wants a
// grid. It does nothing on a page without the check.
void CreateTask::UpdateAutoGrid()
{
    HWND check = m_typePage ? GetDlgItem(m_typePage, kAutoGrid) : nullptr;
    if (!check)
        return;
    const DWORD options = GridManagerOptions();
    CheckDlgButton(m_typePage, kAutoGrid, (options & kFloatingGridOption) ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(check, MouseProcWantsGrid());
}

BOOL CreateTask::CanCreateClass(int category, int group, int button)
{
    if (category < 0 || category >= kCreateCategoryCount)
        return FALSE;
    ClassDesc* cd = CreateClassAt(m_categories[category], group, button);
    // The class itself decides, and may answer differently as the scene changes, so the result is
    // not kept.
    return cd && cd->OkToCreate(GetCOREInterface());
}

// Asks the shown classes again whether they can be created. It runs after a switch of creation and
// on changes of the selection.
void CreateTask::UpdateCreateTypeButtons()
{
    for (int i = 0; i < m_shownButtons; ++i) {
        ICustButton* button = GetICustButton(ClassButton(i));
        if (!button)
            continue;
        const BOOL enabled = CanCreateClass(m_category, m_group, i);
        button->Enable(enabled);
        // A class that can no longer be created loses its press; with m_pressed at -1
        // GetSelectedClassDesc finds no class.
        if (!enabled && i == m_pressed) {
            button->SetCheck(FALSE);
            m_pressed = -1;
        }
        ReleaseICustButton(button);
    }
    UpdateAutoGrid();
}

// Turns the pressed button into its class descriptor, or null when there is no valid choice.
ClassDesc* CreateTask::GetSelectedClassDesc()
{
    if (m_category < 0 || m_pressed < 0)
        return nullptr;
    const CreateCategory& category = m_categories[m_category];
    if (!category.classList || m_group < 0 || m_group >= static_cast<int>(category.groups.size()))
        return nullptr;
    // The group holds indices into the category's class list, not descriptors: if the group's
    // classes are 4, 7 and 9, button 1 stands for entry 7 of the list.
    const std::vector<int>& classes = category.groups[m_group].classes;
    if (m_pressed >= static_cast<int>(classes.size()))
        return nullptr;
    // An entry without its descriptor cannot be created (its library was
    // not loaded).
    ClassEntry& entry = (*category.classList)[classes[m_pressed]];
    return entry.IsLoaded() ? entry.CD() : nullptr;
}
