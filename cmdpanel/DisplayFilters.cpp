// The hide-by-category bits and the display filters, and the Add and
// Remove Display Filter dialogs.
#include <cmdpanel/intern/DisplayFilters.h>

#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/DisplayTask.h>
#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/SelectServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <baskel/CStr.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>

#include <mbstring.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace DisplayFilters {
namespace {

constexpr int kHideCategoryLabel = 20081;
constexpr int kWalkAllNodes = 1;
constexpr int kWalkOn = 0;

// The two classes the Add dialog always offers, before the directory's.
struct FixedFilterClass {
    SClass_ID superClass;
    ULONG classIdA;
    ULONG classIdB;
};
// FillCandidates adds these without asking the class directory, so they are offered even when no
// directory can be reached.
constexpr FixedFilterClass kFixedFilterClasses[] = {
    {16, 0x28bf6e8d, 0x2ecca840},
    {80, 0x1c706482, 0x3e82994},
};
constexpr SClass_ID kFilterSuperClasses[] = {16, 80};

// The Add dialog's candidates while it is open.
std::vector<std::unique_ptr<ClassDisplayFilter>> s_candidates;

int CurrentFlags()
{
    Scene* scene = GetScene();
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

// Nodes about to appear under the new flags are evaluated afresh.
class BecomingVisiblePass : public SceneNodeCallback {
  public:
    BecomingVisiblePass(int current, int next) : m_current(current), m_next(next) {}
    int Proc(INode* node) override
    {
        // The same node is tested under the old and the new flags. Only one that is hidden under
        // the first and shown under the second is invalidated; nodes that stay hidden or stay
        // visible cost nothing more.
        if (node->IsNodeHidden(m_current, FALSE) && !node->IsNodeHidden(m_next, FALSE)) {
            if (BaseNode* base = AsBaseNode(node))
                base->InvalidateWorldState();
        }
        return kWalkOn;
    }

  private:
    int m_current;
    int m_next;
};

// Has to run before the scene's flags are replaced. CurrentFlags would otherwise return the new
// value, both tests would agree and no node would be found.
void RunBecomingVisiblePass(int flags)
{
    BecomingVisiblePass pass(CurrentFlags(), flags);
    EnumSceneNodes(&pass, kWalkAllNodes, 0);
}

void AfterFilterChange(BOOL refresh)
{
    DeselectHiddenNodes();
    DisplayAttrib::RefreshAfterDisplayChange();
    if (refresh)
        UpdateDisplayTaskControls();
    RefreshTrackViewsForVisibility();
}

// The vector is a copy, but its pointers lead to the scene's own filters, so setting on through
// them changes the real state. Without a scene the result is empty.
std::vector<DisplayFilterCallback*> RegisteredFilters()
{
    Scene* scene = GetScene();
    return scene ? scene->displayFilters : std::vector<DisplayFilterCallback*>();
}

// The caller passes the number of list items as most, which is the size of the buffer. The message
// returns how many were filled in: with 5 items and 2 selected, the vector shrinks from 5 to 2. A
// list box error is negative and gives an empty result.
std::vector<int> SelectedItems(HWND list, int most)
{
    std::vector<int> items(static_cast<std::size_t>(std::max(most, 0)));
    if (items.empty() || !list)
        return {};
    const LRESULT count = SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    items.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return items;
}

bool AlreadyAFilter(const ClassDisplayFilter& candidate)
{
    Scene* scene = GetScene();
    if (!scene)
        return false;
    // Filters count as equal when all three class numbers match. The pointers can't be compared,
    // because each candidate is a newly made object.
    return std::any_of(scene->classDisplayFilters.begin(), scene->classDisplayFilters.end(),
                       [&](const ClassDisplayFilter* saved) {
                           return saved->superClass == candidate.superClass && saved->classIdA == candidate.classIdA &&
                                  saved->classIdB == candidate.classIdB;
                       });
}

void FillCandidates()
{
    s_candidates.clear();
    for (const FixedFilterClass& fixed : kFixedFilterClasses)
        s_candidates.push_back(std::make_unique<ClassDisplayFilter>(fixed.superClass, fixed.classIdA, fixed.classIdB));
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    for (SClass_ID superClass : kFilterSuperClasses) {
        SubClassList* list = dir ? dir->ClassDir().GetClassList(superClass) : nullptr;
        // A list index of -1 ends the loop, and it also stands in for a missing directory or class
        // list, so the body never sees a null list.
        for (int i = list ? list->GetFirst(ACC_ALL) : -1; i >= 0; i = list->GetNext(ACC_ALL)) {
            ClassDesc* cd = (*list)[i].CD();
            // Classes that are not public or have no name are not offered.
            if (!cd || !cd->IsPublic() || !cd->ClassName() || !*cd->ClassName())
                continue;
            s_candidates.push_back(
                std::make_unique<ClassDisplayFilter>(superClass, cd->ClassID().PartA(), cd->ClassID().PartB()));
        }
    }
    // Sorted here by multibyte comparison, so the list box must keep the order in which names are
    // added. If it sorted them itself, item numbers would no longer match s_candidates.
    std::stable_sort(s_candidates.begin(), s_candidates.end(), [](const auto& x, const auto& y) {
        return _mbscmp(reinterpret_cast<const unsigned char*>(x->FilterName()),
                       reinterpret_cast<const unsigned char*>(y->FilterName())) < 0;
    });
    // Dropping filters the scene already has keeps the rest in sorted order, and it happens before
    // the names reach the list box, so the numbers agree.
    s_candidates.erase(std::remove_if(s_candidates.begin(), s_candidates.end(),
                                      [](const auto& candidate) { return AlreadyAFilter(*candidate); }),
                       s_candidates.end());
}

void AddChosenFilters(HWND list)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    for (int item : SelectedItems(list, static_cast<int>(s_candidates.size()))) {
        const ClassDisplayFilter& chosen = *s_candidates[static_cast<std::size_t>(item)];
        // A fresh object is made because the candidate belongs to s_candidates and dies when the
        // dialog closes. It enters two lists of the scene, the saved class filters and the
        // registered filters, and RemoveChosenFilters has to take it out of both.
        auto* filter = new ClassDisplayFilter(chosen.superClass, chosen.classIdA, chosen.classIdB);
        AddClassDisplayFilter(scene, filter);
        RegisterDisplayFilter(scene, filter);
    }
}

// A plug-in's filter belongs to the plug-in: it is only unregistered; the
// program's own records are also taken out of the saved table and freed.
void RemoveChosenFilters(HWND list)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    // Item numbers are turned into pointers before the first filter is unregistered. They count
    // places in the list as the dialog showed it, and removal would shift the later ones: with 1
    // and 2 chosen, taking out 1 moves the old 2 to place 1.
    std::vector<DisplayFilterCallback*> chosen;
    const std::vector<DisplayFilterCallback*> filters = scene->displayFilters;
    for (int item : SelectedItems(list, static_cast<int>(filters.size())))
        chosen.push_back(filters[static_cast<std::size_t>(item)]);
    for (DisplayFilterCallback* filter : chosen) {
        UnregisterDisplayFilter(scene, filter);
        auto own = std::find(scene->classDisplayFilters.begin(), scene->classDisplayFilters.end(), filter);
        if (own == scene->classDisplayFilters.end())
            continue;
        // The pointer is saved before the removal, since own may no longer be valid afterwards.
        // The delete comes last, when neither of the scene's lists refers to the record.
        ClassDisplayFilter* record = *own;
        RemoveClassDisplayFilter(scene, record);
        delete record;
    }
}

} // namespace

// With ownHold the change becomes an undo step of its own. Without it the record goes into the
// caller's hold if one is open, and otherwise the change can't be undone. Flags equal to the
// current ones leave no record and cause no refresh.
void SetHideByCategory(int flags, BOOL refresh, BOOL ownHold, BOOL deselect)
{
    RunBecomingVisiblePass(flags);
    const int current = CurrentFlags();
    Scene* scene = GetScene();
    if (flags == current || !scene)
        return;
    if (ownHold)
        theHold.Begin();
    if (theHold.Holding())
        theHold.Put(new HideCategoryRestore(current, flags));
    scene->SetHideByCategoryFlags(flags);
    // Deselecting follows the new flags, as it depends on what they hide, and comes before the
    // hold is accepted.
    if (deselect)
        DeselectHiddenNodes();
    if (ownHold)
        theHold.Accept(kHideCategoryLabel);
    DisplayAttrib::RefreshAfterDisplayChange();
    if (refresh)
        UpdateDisplayTaskControls();
    RefreshTrackViewsForVisibility();
}

void SetHideCategoryAndFilter(int flags, BOOL refresh, int index, BOOL on)
{
    RunBecomingVisiblePass(flags);
    const std::vector<DisplayFilterCallback*> filters = RegisteredFilters();
    // An index outside the list, such as -1, switches no filter, but the refresh below still runs.
    if (index >= 0 && index < static_cast<int>(filters.size()))
        filters[static_cast<std::size_t>(index)]->on = on ? 1 : 0;
    AfterFilterChange(refresh);
}

void SetHideCategoryAndFilterList(int flags, BOOL refresh, HWND list)
{
    RunBecomingVisiblePass(flags);
    const std::vector<DisplayFilterCallback*> filters = RegisteredFilters();
    // All filters are turned off first and the selected ones on again, so the list's selection
    // becomes the whole state. A null list or one with nothing selected leaves them all off.
    for (DisplayFilterCallback* filter : filters)
        filter->on = 0;
    for (int item : SelectedItems(list, static_cast<int>(filters.size()))) {
        if (item >= 0 && item < static_cast<int>(filters.size()))
            filters[static_cast<std::size_t>(item)]->on = 1;
    }
    AfterFilterChange(refresh);
}

void FillDisplayFilterList(HWND list)
{
    if (!list)
        return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const std::vector<DisplayFilterCallback*> filters = RegisteredFilters();
    for (DisplayFilterCallback* filter : filters)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter->FilterName()));
    // Item i must be filter i, so this too relies on a list box that doesn't sort. LB_SETSEL works
    // on multiple-selection lists only.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (filters[i]->on)
            SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
}

// Sets the flags directly on the scene instead of through SetHideByCategory, which could put a new
// record while this one is being undone. The task is refreshed only if it has already been made.
void HideCategoryRestore::Restore(int isUndo)
{
    if (!isUndo)
        return;
    if (Scene* scene = GetScene())
        scene->SetHideByCategoryFlags(m_old);
    if (DisplayTask* task = DisplayTaskIfMade())
        task->RefreshIfActive();
    DisplayAttrib::RefreshAfterDisplayChange();
}

void HideCategoryRestore::Redo()
{
    if (Scene* scene = GetScene())
        scene->SetHideByCategoryFlags(m_new);
    if (DisplayTask* task = DisplayTaskIfMade())
        task->RefreshIfActive();
    DisplayAttrib::RefreshAfterDisplayChange();
}

void HideCategoryRestore::Description(CStr& text)
{
    text = "Hide Category";
}

INT_PTR CALLBACK AddDisplayFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND list = GetDlgItem(dialog, kAddFilterList);
    switch (message) {
    case WM_INITDIALOG:
        // The dialog's start parameter is the window of the filter list to refill after OK. It is
        // kept in the user data because later messages don't carry it.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        FillCandidates();
        for (const auto& candidate : s_candidates)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(candidate->FilterName()));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The order matters: the chosen items are read from s_candidates before it is cleared,
            // and the outer list is refilled once the new filters are registered.
            AddChosenFilters(list);
            FillDisplayFilterList(reinterpret_cast<HWND>(GetWindowLongPtrA(dialog, GWLP_USERDATA)));
            s_candidates.clear();
            EndDialog(dialog, 1);
        } else if (LOWORD(wParam) == IDCANCEL) {
            s_candidates.clear();
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE:
        s_candidates.clear();
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK RemoveDisplayFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND list = GetDlgItem(dialog, kRemoveFilterList);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        // The names go in by registration order. RemoveChosenFilters takes item numbers as indexes
        // into the scene's list, so that list must not change while the dialog is open.
        for (DisplayFilterCallback* filter : RegisteredFilters())
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter->FilterName()));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            RemoveChosenFilters(list);
            FillDisplayFilterList(reinterpret_cast<HWND>(GetWindowLongPtrA(dialog, GWLP_USERDATA)));
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace DisplayFilters
