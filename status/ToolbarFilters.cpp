// The selection filter list of the main toolbar: six fixed filters, the
// stored combinations of object categories, the class filters, and the
// Filter Combinations dialog that edits them and keeps them in the ini file.
#include <status/ClassFilterEntry.h>
#include <status/MainToolbar.h>
#include <status/ToolbarFilters.h>
#include <status/intern/StatusIntern.h>
#include <status/intern/ToolbarIntern.h>

#include <services/StatusServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>

#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace toolbarids;

// Category bits in name order, each named by the first letter of its text.
struct Category {
    // The category's flag within a combination.
    DWORD bit;
    // Resource id of the category's text, whose first letter stands for it in combination names.
    int text;
    // The dialog's check box for this category.
    int checkBox;
};
// The table order is the order of letters in a name. Names are parsed back into bits when
// combinations are deleted, so the first letters of these texts have to differ from each other.
const Category kCategories[] = {{0x800, 30341, 1388},  {0x10000, 30342, 1002}, {0x2000, 30343, 1003},
                                {0x1000, 30344, 1004}, {0x4000, 30345, 1389},  {0x8000, 30346, 1390}};
constexpr int kFirstFixedFilterText = 30340;
constexpr int kCombinationsText = 20807;
const char kFilterDivider[] = "-----";
constexpr int kFilterDialog = 354;
constexpr int kCombinationList = 1104;
constexpr int kClassList = 1105;
constexpr int kClassFilterList = 1106;
constexpr int kAddCombination = 1289;
constexpr int kAddClassFilter = 1290;
constexpr int kDeleteCombination = 1391;
constexpr int kDeleteClassFilter = 1392;
constexpr int kClassFilterWords = 6;
constexpr int kMaxClassFilters = 256;
// The two classes every class list offers before those of the directory.
const ClassFilter kFixedClasses[] = {{16, 0x28BF6E8D, 0x2ECCA840, ""}, {80, 0x1C706482, 0x03E82994, ""}};
// The directory is searched under these superclasses only, in this order.
constexpr SClass_ID kListedSuperClasses[] = {16, 80};

std::vector<DWORD> s_combinations;
std::vector<ClassFilter> s_classFilters;
// Backs the pointer SharedCombinationName hands out.
std::string s_nameBuffer;
// Where the dialog last stood, kept while the program runs; (-1, -1) means it has not been open
// yet.
POINT s_dialogPlace{-1, -1};

// An empty text gives '\0'. CombinationName leaves such a category out, and ParseCombinationName
// cannot match it because its loop stops at the terminator.
char Letter(const Category& c)
{
    const std::string text = StatusResText(c.text);
    return text.empty() ? '\0' : text[0];
}

std::string ClassNameOf(SClass_ID superClass, ULONG a, ULONG b)
{
    ClassFilterEntry entry;
    InitClassFilterEntry(&entry, superClass, a, b);
    return entry.ClassFilterEntryName();
}

} // namespace

// ---- the stored combinations ----

void ClearStoredCombinations()
{
    s_combinations.clear();
}

// Each combination is stored once: adding one that exists answers the position it already has.
int AddStoredCombination(DWORD bits)
{
    const auto it = std::find(s_combinations.begin(), s_combinations.end(), bits);
    if (it != s_combinations.end())
        return static_cast<int>(it - s_combinations.begin());
    if (static_cast<int>(s_combinations.size()) >= kMaxCombinations)
        return 0;
    s_combinations.push_back(bits);
    return static_cast<int>(s_combinations.size()) - 1;
}

void RemoveStoredCombination(DWORD bits)
{
    s_combinations.erase(std::remove(s_combinations.begin(), s_combinations.end(), bits), s_combinations.end());
}

int StoredCombinationCount()
{
    return static_cast<int>(s_combinations.size());
}

DWORD StoredCombination(int index)
{
    // An index out of range gives 0, which has no category bit set.
    return index >= 0 && index < StoredCombinationCount() ? s_combinations[index] : 0;
}

std::string CombinationName(DWORD bits)
{
    std::string name;
    // Letters follow the table and not the bit values. Bits 0x800 and 0x2000 together give the
    // letter of text 30341 followed by that of 30343. Bits outside the table leave no trace in the
    // name.
    for (const Category& c : kCategories) {
        if ((bits & c.bit) && Letter(c))
            name += Letter(c);
    }
    return name;
}

// The reverse of CombinationName. Letters may come in any order or repeat, unknown ones are
// ignored, and a null name gives 0.
DWORD ParseCombinationName(const char* name)
{
    DWORD bits = 0;
    for (const char* p = name; p && *p; ++p) {
        for (const Category& c : kCategories) {
            if (*p == Letter(c))
                bits |= c.bit;
        }
    }
    return bits;
}

// ---- the class filters ----

std::vector<ClassFilter>& StoredClassFilters()
{
    return s_classFilters;
}

void AddStoredClassFilter(SClass_ID superClass, ULONG classA, ULONG classB)
{
    if (static_cast<int>(s_classFilters.size()) >= kMaxClassFilters)
        return;
    // The name is looked up once and stored with the filter, so filling the lists needs no further
    // lookup.
    s_classFilters.push_back({superClass, classA, classB, ClassNameOf(superClass, classA, classB)});
    // The toolbar list is rebuilt and goes back to its first entry.
    if (MainToolbar* toolbar = MainToolbar::Get())
        toolbar->FillSelectFilterList(0);
}

// Every class of the two listed superclasses that is public and named,
// with the two fixed entries, sorted by name.
std::vector<ClassFilter> AvailableFilterClasses()
{
    std::vector<ClassFilter> classes;
    for (const ClassFilter& fixed : kFixedClasses)
        classes.push_back(
            {fixed.superClass, fixed.classA, fixed.classB, ClassNameOf(fixed.superClass, fixed.classA, fixed.classB)});
    Interface* core = GetCOREInterface();
    DllDir* plugins = core ? core->GetDllDir() : nullptr;
    if (plugins) {
        ClassDirectory& directory = plugins->ClassDir();
        for (SClass_ID superClass : kListedSuperClasses) {
            SubClassList* list = directory.GetClassList(superClass);
            // The null test sits in the loop condition, so a superclass without a list is simply
            // passed over.
            for (int i = 0; list && i < list->Count(ACC_ALL); ++i) {
                ClassDesc* cd = (*list)[i].CD();
                // A class without a name could not be shown in the list, so it is dropped along
                // with those that are not public.
                if (!cd || !cd->IsPublic() || !cd->ClassName() || !cd->ClassName()[0])
                    continue;
                const Class_ID id = cd->ClassID();
                classes.push_back({superClass, id.PartA(), id.PartB(), cd->ClassName()});
            }
        }
    }
    // strcmp compares bytes, so capitals sort before small letters whatever the language.
    std::sort(classes.begin(), classes.end(), [](const ClassFilter& a, const ClassFilter& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return classes;
}

// ---- the list ----

void MainToolbar::FillSelectFilterList(int entry)
{
    HWND combo = Item(kSelectFilterList);
    if (!combo)
        return;
    auto add = [combo](const std::string& text) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    // The row order built here is a contract with GetSelectFilter and ChooseSelectFilter, which
    // tell rows apart by number alone. With six fixed filters, rows 6 to 8 are divider,
    // combinations entry and divider, and the first stored combination is row 9. Class filters
    // follow the last combination directly.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kFixedFilters; ++i)
        add(StatusResText(kFirstFixedFilterText + i));
    add(kFilterDivider);
    add(StatusResText(kCombinationsText));
    add(kFilterDivider);
    for (DWORD bits : s_combinations)
        add(CombinationName(bits));
    for (const ClassFilter& filter : s_classFilters)
        add(filter.name);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

int MainToolbar::GetSelectFilter() const
{
    HWND combo = Item(kSelectFilterList);
    const int entry = combo ? static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : 0;
    // No combo box and no selection both count as the first filter, because CB_GETCURSEL answers a
    // negative number when nothing is selected.
    if (entry < kFixedFilters)
        return entry < 0 ? 0 : entry;
    if (entry == kCombinationsEntry)
        return -2;
    // The combinations entry was handled just above, so only the dividers are left to answer -1.
    if (entry < kFirstCombinationEntry)
        return -1;
    // Takes out the three rows between the fixed filters and the stored ones, so that filter
    // numbers run on without a gap. With six fixed filters and combinations from row 9, row 10
    // becomes 10 - (9 - 6) = 7.
    return entry - (kFirstCombinationEntry - kFixedFilters);
}

// `entry` is a row of the list, dividers included, and not the number GetSelectFilter answers; the
// two agree only for the fixed filters. CB_SETCURSEL sends no selection notice, so calling this
// does not lead back into ChooseSelectFilter.
void MainToolbar::SetSelectFilter(int entry)
{
    if (HWND combo = Item(kSelectFilterList))
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// A choice in the list: the combinations entry opens the dialog, a
// divider goes back to entry 0; every change is recorded for scripts.
void MainToolbar::ChooseSelectFilter()
{
    HWND combo = Item(kSelectFilterList);
    const int entry = combo ? static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : 0;
    if (entry == kCombinationsEntry) {
        const int chosen = RunFilterCombinationsDialog(m_main);
        // The list is refilled even after Cancel, since the row now selected is the combinations
        // entry, which is no filter. A result below 0 goes to the first filter.
        FillSelectFilterList(chosen < 0 ? 0 : chosen + kFirstCombinationEntry);
    } else if (entry == kCombinationsEntry - 1 || entry == kCombinationsEntry + 1) {
        SetSelectFilter(0);
    }
    // The selection is read again here, so the script gets the filter now in force and not the row
    // first clicked. Script numbers start at 1: the first filter is recorded as 1.
    if (macroRecorder && macroRecorder->Recording())
        macroRecorder->FunctionCall("SetSelectFilter", 1, 0, mr_int, GetSelectFilter() + 1);
}

// ---- the dialog ----

namespace {

// Working copies for the dialog. The stored lists stay untouched until OK, so Cancel has nothing
// to undo.
struct FilterDialogState {
    std::vector<DWORD> combinations;
    std::vector<ClassFilter> classFilters;
    std::vector<ClassFilter> available;
    // Position of the combination the toolbar should select after OK; -1 for none.
    int chosen = -1;
};

// Refills all three list boxes in the order of their vectors. The class handlers use a row as an
// index into these vectors, so every change to a vector must be followed by this call. The refill
// also drops the selections.
void RefreshFilterLists(HWND dialog, FilterDialogState& state)
{
    HWND combos = GetDlgItem(dialog, kCombinationList);
    SendMessageA(combos, LB_RESETCONTENT, 0, 0);
    for (DWORD bits : state.combinations)
        SendMessageA(combos, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CombinationName(bits).c_str()));
    HWND filters = GetDlgItem(dialog, kClassFilterList);
    SendMessageA(filters, LB_RESETCONTENT, 0, 0);
    for (const ClassFilter& f : state.classFilters)
        SendMessageA(filters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    HWND classes = GetDlgItem(dialog, kClassList);
    SendMessageA(classes, LB_RESETCONTENT, 0, 0);
    for (const ClassFilter& f : state.available)
        SendMessageA(classes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    EnableWindow(GetDlgItem(dialog, kDeleteClassFilter), !state.classFilters.empty());
}

int AddTo(std::vector<DWORD>& list, DWORD bits)
{
    const auto it = std::find(list.begin(), list.end(), bits);
    if (it != list.end())
        return static_cast<int>(it - list.begin());
    if (static_cast<int>(list.size()) >= kMaxCombinations)
        return 0;
    list.push_back(bits);
    return static_cast<int>(list.size()) - 1;
}

// Runs on OK only. It puts the working copies in force and writes them to the ini file; with no
// config manager they last for this run only.
void StoreFilterDialog(const FilterDialogState& state)
{
    s_combinations.clear();
    for (DWORD bits : state.combinations)
        AddTo(s_combinations, bits);
    s_classFilters = state.classFilters;
    ConfigManager* config = getCfgMgr();
    if (config) {
        config->setSection("Performance");
        std::vector<int> bits(s_combinations.begin(), s_combinations.end());
        config->putIntArray("CustomFilters", bits.data(), static_cast<int>(bits.size()));
        // The count is in filters while the array below is in ints: two filters give a count of 2
        // and twelve ints.
        config->putInt("CustomClassIDFiltersCount", static_cast<int>(s_classFilters.size()));
        std::vector<int> words;
        for (const ClassFilter& f : s_classFilters) {
            // Six ints per filter, each value followed by a 0. Superclass 16 with parts A and B is
            // written as 16, 0, A, 0, B, 0. The casts to int keep all 32 bits, and names are not
            // written.
            words.insert(words.end(), {static_cast<int>(f.superClass), 0, static_cast<int>(f.classA), 0,
                                       static_cast<int>(f.classB), 0});
        }
        config->putIntArray("CustomClassIDFilters", words.data(), static_cast<int>(words.size()));
    }
}

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<FilterDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<FilterDialogState*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        if (s_dialogPlace.x != -1 || s_dialogPlace.y != -1)
            SetWindowPos(dialog, nullptr, s_dialogPlace.x, s_dialogPlace.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RefreshFilterLists(dialog, *state);
        EnableWindow(GetDlgItem(dialog, kDeleteCombination), FALSE);
        return TRUE;
    }
    // The place is kept whichever way the dialog closes, Cancel included.
    case WM_DESTROY: {
        RECT place{};
        GetWindowRect(dialog, &place);
        s_dialogPlace = {place.left, place.top};
        return FALSE;
    }
    case WM_COMMAND:
        break;
    default:
        return FALSE;
    }
    // WM_COMMAND can arrive from controls before WM_INITDIALOG has stored the pointer.
    if (!state)
        return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
    case kAddCombination: {
        DWORD bits = 0;
        for (const Category& c : kCategories) {
            if (IsDlgButtonChecked(dialog, c.checkBox) == BST_CHECKED)
                bits |= c.bit;
        }
        // With no box checked there is nothing to add, as a combination without bits would have an
        // empty name.
        if (!bits)
            return TRUE;
        AddTo(state->combinations, bits);
        state->chosen = static_cast<int>(state->combinations.size()) - 1;
        RefreshFilterLists(dialog, *state);
        return TRUE;
    }
    case kCombinationList:
        // The delete button follows the selection. LB_GETSELCOUNT counts the rows of a list that
        // allows several.
        EnableWindow(GetDlgItem(dialog, kDeleteCombination),
                     SendDlgItemMessageA(dialog, kCombinationList, LB_GETSELCOUNT, 0, 0) > 0);
        return TRUE;
    case kDeleteCombination: {
        HWND list = GetDlgItem(dialog, kCombinationList);
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = count - 1; i >= 0; --i) {
            if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0)
                continue;
            char name[64] = {};
            // LB_GETTEXTLEN leaves out the terminator, so a length below 64 is needed for the text
            // to fit with it. Longer text is not fetched and the name stays empty.
            if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof name))
                SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            // The bits are recovered from the row's text and removed by value. The list box itself
            // is not changed within the loop, so the row numbers stay good until the refill below.
            const DWORD bits = ParseCombinationName(name);
            state->combinations.erase(std::remove(state->combinations.begin(), state->combinations.end(), bits),
                                      state->combinations.end());
        }
        RefreshFilterLists(dialog, *state);
        // The refill has cleared the selection, so there is nothing left to delete.
        EnableWindow(GetDlgItem(dialog, kDeleteCombination), FALSE);
        return TRUE;
    }
    case kAddClassFilter: {
        const int i = static_cast<int>(SendDlgItemMessageA(dialog, kClassList, LB_GETCURSEL, 0, 0));
        if (i >= 0 && i < static_cast<int>(state->available.size())) {
            const ClassFilter& c = state->available[i];
            const bool present =
                std::any_of(state->classFilters.begin(), state->classFilters.end(), [&](const ClassFilter& f) {
                    // Two filters are the same when superclass and both class id parts agree; the
                    // name plays no part.
                    return f.superClass == c.superClass && f.classA == c.classA && f.classB == c.classB;
                });
            if (!present && static_cast<int>(state->classFilters.size()) < kMaxClassFilters)
                state->classFilters.push_back(c);
        }
        RefreshFilterLists(dialog, *state);
        return TRUE;
    }
    case kDeleteClassFilter: {
        const int i = static_cast<int>(SendDlgItemMessageA(dialog, kClassFilterList, LB_GETCURSEL, 0, 0));
        if (i >= 0 && i < static_cast<int>(state->classFilters.size()))
            state->classFilters.erase(state->classFilters.begin() + i);
        RefreshFilterLists(dialog, *state);
        return TRUE;
    }
    case IDOK:
        StoreFilterDialog(*state);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        state->chosen = -1;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int RunFilterCombinationsDialog(HWND owner)
{
    FilterDialogState state;
    // Works on copies, with AddTo keeping the list free of repeats.
    for (DWORD bits : s_combinations)
        AddTo(state.combinations, bits);
    state.classFilters = s_classFilters;
    // The class list is gathered afresh each time the dialog opens, so it shows what the directory
    // holds at that moment.
    state.available = AvailableFilterClasses();
    const INT_PTR result = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kFilterDialog), owner,
                                           FilterDialogProc, reinterpret_cast<LPARAM>(&state));
    return result == IDOK ? state.chosen : -1;
}

// The pointer is good only until the next call, which overwrites the shared buffer; callers that
// need the name longer must copy it.
const char* SharedCombinationName(DWORD bits)
{
    s_nameBuffer = CombinationName(bits);
    return s_nameBuffer.c_str();
}
