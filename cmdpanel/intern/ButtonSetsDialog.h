// The button set configuration dialog of the Modify and Utilities tasks:
// the classes the task offers, grouped by category, on the left; the
// current set's buttons on the right, with their count and the named sets.
// Every edit changes the working set (set 0); Save stores it under a name,
// OK saves the sets to the ini and Cancel puts back the sets as they were.
#pragma once

#include <cmdpanel/ModifierSets.h>

#include <windows.h>

#include <array>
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
// list.  A mouse drag inside the dialog ends in this message.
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
    // What each slot control and the class list carry in their user data
    // while the dialog runs: the slot's index within the grid
    // (kSetsDropClassList for the list) and the procedure the control had.
    struct ControlRecord {
        ButtonSetsDialog* owner = nullptr;
        HWND control = nullptr;
        WNDPROC original = nullptr;
        WORD index = 0;
    };
    static constexpr int kMaxSlotControls = 16;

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
    void OnPaint();
    void DrawFrames(HDC dc);
    void OnHelp();

    // ---- the controls' own messages: drags and typed letters ----
    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnControlMessage(ControlRecord& record, UINT message, WPARAM wParam, LPARAM lParam);
    void SubclassControls();
    void RestoreControls();
    // A press on a slot, or on a class row of the list, starts a drag.
    void BeginDrag(const ControlRecord& source);
    // The pointer at a screen point: the slot or list it would drop on.
    void TrackDrag(POINT screen);
    const ControlRecord* DropTargetAt(POINT screen) const;
    void EndDrag();
    // The next class row after the caret (wrapping) whose name starts
    // with the letter, selected alone.
    void SelectClassByLetter(char letter);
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
    // The slot controls first, the class list last.
    std::array<ControlRecord, kMaxSlotControls + 1> m_records{};
    const ControlRecord* m_dragSource = nullptr;
    const ControlRecord* m_dragTarget = nullptr;
};
