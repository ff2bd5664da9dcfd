// The button set configuration dialog of the Modify and Utilities tasks:
// the classes the task offers, grouped by category, on the left; the
// current set's buttons on the right, with their count and the named sets.
// Every edit changes the working set (set 0); Save stores it under a name,
// OK saves the sets to the ini and Cancel puts back the sets as they were.
#pragma once

#include <cmdpanel/ModifierSets.h>

#include <windows.h>

#include <string>
#include <vector>

class ClassEntry;
class ISpinnerControl;
class SubClassList;

// Dialogs 1050 (one column) and 167 (two) of resource module 3.
constexpr int kSingleColumnSetsDialog = 1050;
constexpr int kTwoColumnSetsDialog = 167;
// A drop onto the dialog: the source slot in the low word of WPARAM, the
// target slot in the high word; kSetsDropClassList stands for the class
// list.
constexpr UINT kSetsDropMessage = 2662;
constexpr WORD kSetsDropClassList = 0xffff;

struct SetsCategory {
    std::string name;
    std::vector<ClassEntry*> entries;
};

// The public classes of the lists (the second may be null) by category, in
// the order the categories first appear, each sorted by class name.
std::vector<SetsCategory> BuildSetsCategories(SubClassList* primary, SubClassList* secondary);

// Runs the dialog over `sets`; OK saves them under the ini section and
// answers TRUE, anything else puts them back as they were.
BOOL ConfigureButtonSets(SubClassList* primary, SubClassList* secondary, ModifierSets& sets, const char* section);

class ButtonSetsDialog {
  public:
    ButtonSetsDialog(ModifierSets& sets, std::vector<SetsCategory> categories)
        : m_sets(sets), m_categories(std::move(categories))
    {
    }
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnDestroy();
    BOOL OnCommand(int id, int code);
    void FillClassList();
    void Refresh();
    void Layout();
    void MakeWorkingSet();
    void OnClassesChosen();
    void OnCountChanged();
    void OnScroll(int code, int thumb);
    void OnSetChosen();
    void OnSave();
    void OnDelete();
    void OnDrop(WORD source, WORD target);
    void DrawFrames();
    int Columns() const;
    int VisibleSlots() const;
    int FirstShownSlot() const { return m_scroll * Columns(); }

    ModifierSets& m_sets;
    std::vector<SetsCategory> m_categories;
    HWND m_dialog = nullptr;
    ISpinnerControl* m_spinner = nullptr;
    // Over the whole set, not the visible grid.
    int m_selected = 0;
    // In rows.
    int m_scroll = 0;
};
