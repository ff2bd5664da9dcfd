// The track view's filter dialog (dialog 113 of resource module 3): check
// boxes over the view's two filter words and a list of controller classes
// whose selected rows are the classes the view hides.
#include <animation/intern/TrackViewFilter.h>
#include <animation/intern/TrackViewWindow.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <services/ModeServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Runs the modal dialog that edits which tracks a TVWindow shows. ShowTrackViewFilterDialog passes
// a FilterDialogState to the dialog procedure, InitFilterDialog copies the view's flags and hidden
// classes into the controls, and ApplyFilterDialog writes them back on OK; Cancel leaves the view
// untouched. The class rows come from one shared list that is built on first use and kept until
// FreeControllerTypeList. Row i of that list must also be item i of the list box, since each loop
// here uses the same index for both.
constexpr int kFilterDialog = 113;
constexpr int kFilterHelpTopic = 11040;
constexpr int kFilterClassList = 1570;
constexpr int kShowAll = 1279;
constexpr int kShowNone = 1280;
constexpr int kShowInvert = 1281;
constexpr int kClassesAll = 1282;
constexpr int kClassesNone = 1283;
constexpr int kClassesInvert = 1284;
constexpr int kSelectedObjectsBox = 1030;
constexpr int kSelectedTracksBox = 1028;
constexpr int kAnimatedTracksBox = 1029;
// BuildTrackRows: every child-node entry opened.
constexpr DWORD kExpandChildNodes = 0x1;

// Ties one check box to one flag bit in filter word 0 or 1. InitFilterDialog and ApplyFilterDialog
// both walk the same table, so a new entry is loaded and saved without further code. It joins All,
// None and Invert only if its control is also put in kShowGroup.
struct FilterBox {
    int control;
    int word;
    DWORD bit;
};

// Every box but the three selection boxes, which OK handles first.
const FilterBox kFilterBoxes[] = {
    {1031, 0, TVF_SPACEWARP_BINDINGS},
    {1032, 0, TVF_MODIFIED_OBJECTS},
    {1033, 0, TVF_TRANSFORMS},
    {1034, 0, TVF_BASE_OBJECTS},
    {1134, 0, TVF_CONTROLLER_TYPES},
    {1193, 0, TVF_NOTE_TRACKS},
    {1195, 0, TVF_SOUND},
    {1196, 0, TVF_MATERIALS_MAPS},
    {1197, 0, TVF_MATERIAL_PARAMETERS},
    {1194, 0, TVF_VISIBILITY_TRACKS},
    {1019, 0, TVF_POSITION_X},
    {1020, 0, TVF_POSITION_Y},
    {1021, 0, TVF_POSITION_Z},
    {1022, 0, TVF_ROTATION_X},
    {1023, 0, TVF_ROTATION_Y},
    {1024, 0, TVF_ROTATION_Z},
    {1025, 0, TVF_SCALE_X},
    {1026, 0, TVF_SCALE_Y},
    {1027, 0, TVF_SCALE_Z},
    {1035, 0, TVF_RED},
    {1036, 0, TVF_GREEN},
    {1037, 0, TVF_BLUE},
    {1038, 1, TVF_HIDE_GEOMETRY},
    {1039, 1, TVF_HIDE_SHAPES},
    {1040, 1, TVF_HIDE_LIGHTS},
    {1041, 1, TVF_HIDE_CAMERAS},
    {1042, 1, TVF_HIDE_HELPERS},
    {1043, 1, TVF_HIDE_SPACEWARPS},
    {1198, 1, TVF_VISIBLE_OBJECTS},
    {1567, 1, TVF_POSITION},
    {1568, 1, TVF_ROTATION},
    {1569, 1, TVF_SCALE},
    {1571, 1, TVF_CURVE_X},
    {1572, 1, TVF_CURVE_Y},
    {1573, 1, TVF_CURVE_Z},
    {1199, 1, TVF_STATIC_VALUES},
    {1045, 1, TVF_HIERARCHY},
    {1044, 1, TVF_OBJECTS},
};

// What All, None and Invert act on.
const int kShowGroup[] = {1031, 1032, 1033, 1034, 1134, 1193, 1195, 1196, 1197, 1194,
                          1567, 1568, 1569, 1571, 1572, 1573, 1199, 1045, 1044};

// The controller superclasses in list order, each under its header text.
const struct {
    SClass_ID superClass;
    int header;
} kFilterControllerKinds[] = {
    {CTRL_FLOAT_CLASS_ID, 30904},    {CTRL_POINT3_CLASS_ID, 30905}, {CTRL_POSITION_CLASS_ID, 30906},
    {CTRL_ROTATION_CLASS_ID, 30907}, {CTRL_SCALE_CLASS_ID, 30908},  {CTRL_MATRIX3_CLASS_ID, 30909},
};

// The holder is a function-local static, so it is constructed on first use. A null pointer means
// the list has not been built yet, which an empty vector could not tell apart from a finished but
// empty list.
std::unique_ptr<std::vector<ControllerTypeRow>>& ControllerTypes()
{
    static std::unique_ptr<std::vector<ControllerTypeRow>> s_rows;
    return s_rows;
}

// Makes one flat list: a header row for each superclass, then that superclass's classes sorted by
// name. With float classes B and A the rows begin header, A, B, then the Point3 header. A
// superclass without classes still gets its header.
std::vector<ControllerTypeRow> BuildControllerTypeList()
{
    std::vector<ControllerTypeRow> rows;
    Interface* core = GetCOREInterface();
    // Without a core interface the directory is null, and the result is the six headers alone.
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    for (const auto& kind : kFilterControllerKinds) {
        // Only the header text is filled in here. The other functions recognise a header by its
        // null cd, so a class row must carry a class descriptor.
        ControllerTypeRow header;
        header.header = getResMgr()->getString(kind.header, kTrackViewResourceModule);
        rows.push_back(header);
        SubClassList* list = dir ? dir->ClassDir().GetClassList(kind.superClass) : nullptr;
        std::vector<ControllerTypeRow> classes;
        // A missing class list starts the index at -1, so the loop body and the list access in
        // GetNext are never reached. A negative index also ends a normal walk.
        for (int i = list ? list->GetFirst(ACC_ALL) : -1; i >= 0; i = list->GetNext(ACC_ALL)) {
            if (ClassDesc* cd = (*list)[i].CD()) {
                ControllerTypeRow row;
                row.cd = cd;
                // A class may report no name; the empty string stands in because a std::string
                // must not be assigned from a null pointer.
                row.name = (*list)[i].ClassName() ? (*list)[i].ClassName() : "";
                classes.push_back(row);
            }
        }
        // Sorting covers this superclass's rows alone, before they join the result, so classes
        // never move under another header. The comparison is by character code, which puts "Zed"
        // before "alpha", and equal names keep the directory's order.
        std::stable_sort(classes.begin(), classes.end(),
                         [](const ControllerTypeRow& a, const ControllerTypeRow& b) { return a.name < b.name; });
        rows.insert(rows.end(), classes.begin(), classes.end());
    }
    return rows;
}

// Lives on the stack of ShowTrackViewFilterDialog for as long as the modal dialog runs. The three
// flags are the baseline ApplyFilterDialog compares with to decide whether the scroll position
// must be reset.
struct FilterDialogState {
    TVWindow* view;
    // The selection boxes as the dialog opened.
    bool selectedObjects = false;
    bool selectedTracks = false;
    bool animatedTracks = false;
};

// Only a full check counts; an indeterminate box reads as off.
bool Checked(HWND dialog, int control)
{
    return IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

void CheckBox(HWND dialog, int control, bool on)
{
    CheckDlgButton(dialog, control, on ? BST_CHECKED : BST_UNCHECKED);
}

void SetFilterBit(TVWindow& view, DWORD bit, int word, bool on)
{
    if (on)
        view.SetTrackFilterFlag(bit, word);
    else
        view.ClearTrackFilterFlag(bit, word);
}

// 1 selects every class row, 2 deselects them, 3 inverts each.
void SetClassSelection(HWND dialog, int action)
{
    // Setting a selection by message sends no LBN_SELCHANGE, so DeselectHeaders does not run after
    // this loop. That is why the loop itself has to pass over the header rows.
    HWND list = GetDlgItem(dialog, kFilterClassList);
    const std::vector<ControllerTypeRow>& rows = GetControllerTypeList();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].cd)
            continue;
        // LB_GETSEL answers a positive value for a selected row, 0 for an unselected one and -1 on
        // error, so the test is for more than zero.
        const bool selected = SendMessageA(list, LB_GETSEL, i, 0) > 0;
        // With action 3 a selected row gives false and an unselected one true. Action 2 matches
        // neither half, so it gives false for each class row.
        const bool on = action == 1 || (action == 3 && !selected);
        SendMessageA(list, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(i));
    }
}

// A header row never stays selected.
void DeselectHeaders(HWND dialog)
{
    // Every row is checked, not just the clicked one, because a single change in a
    // multiple-selection list can cover a range that runs across several headers.
    HWND list = GetDlgItem(dialog, kFilterClassList);
    const std::vector<ControllerTypeRow>& rows = GetControllerTypeList();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].cd && SendMessageA(list, LB_GETSEL, i, 0) > 0)
            SendMessageA(list, LB_SETSEL, FALSE, static_cast<LPARAM>(i));
    }
}

void InitFilterDialog(HWND dialog, FilterDialogState* state)
{
    // Stored first so that later messages find the state through DWLP_USER. Until this line has
    // run the procedure reads a null pointer there.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    SetWindowContextHelpId(dialog, kFilterHelpTopic);
    CenterWindow(dialog, GetParent(dialog));
    TVWindow& view = *state->view;
    HWND list = GetDlgItem(dialog, kFilterClassList);
    const std::vector<ControllerTypeRow>& rows = GetControllerTypeList();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControllerTypeRow& row = rows[i];
        // The temporary string lives until the end of this statement, so its text is still valid
        // while SendMessageA runs.
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ControllerTypeItemText(row).c_str()));
        // A selected row means a hidden class. The selection can use i directly because one item
        // has been added for each row so far, headers included.
        if (row.cd && view.IsHiddenControllerType(row.cd->SuperClassID(), row.cd->ClassID()))
            SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    // These values are kept as well as shown, so that OK can tell a changed selection box from one
    // that was left alone.
    state->selectedObjects = view.TestTrackFilterFlag(TVF_SELECTED_OBJECTS, 0);
    state->selectedTracks = view.TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    state->animatedTracks = view.TestTrackFilterFlag(TVF_ANIMATED_TRACKS, 0);
    CheckBox(dialog, kSelectedObjectsBox, state->selectedObjects);
    CheckBox(dialog, kSelectedTracksBox, state->selectedTracks);
    CheckBox(dialog, kAnimatedTracksBox, state->animatedTracks);
    for (const FilterBox& box : kFilterBoxes)
        CheckBox(dialog, box.control, view.TestTrackFilterFlag(box.bit, box.word));
}

// Writes the selection boxes first, then the plain flags and the hidden classes, and only then
// rebuilds the rows and repaints, so the rebuild sees the complete new filter.
void ApplyFilterDialog(HWND dialog, const FilterDialogState& state)
{
    TVWindow& view = *state.view;
    TrackList& list = view.GetTrackList();
    bool selectionChanged = false;
    const bool selectedObjects = Checked(dialog, kSelectedObjectsBox);
    const bool animatedTracks = Checked(dialog, kAnimatedTracksBox);
    SetFilterBit(view, TVF_SELECTED_OBJECTS, 0, selectedObjects);
    SetFilterBit(view, TVF_ANIMATED_TRACKS, 0, animatedTracks);
    // Compared with the values from opening, not with the flags, which the two lines above have
    // just overwritten.
    selectionChanged |= selectedObjects != state.selectedObjects || animatedTracks != state.animatedTracks;

    // The tracks selected now become the list the filter shows; they are
    // taken before the switch changes the rows.
    const bool selectedTracks = Checked(dialog, kSelectedTracksBox);
    // Only a real switch touches the kept list. If the box was on and stays on, neither branch
    // runs and the tracks kept earlier survive, whatever is selected now.
    const bool wasSelectedTracks = view.TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    if (selectedTracks && !wasSelectedTracks) {
        TripleList& kept = view.SelectedTracks();
        // The old entries are cleared before the selection is collected, and the selection is
        // dropped only after that; deselecting first would leave nothing to collect.
        ClearTripleTab(kept);
        list.CollectSelectedTriples(kept);
        list.DeselectAllTracks();
        view.SetTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    } else if (!selectedTracks && wasSelectedTracks) {
        // The flag goes off before the kept tracks are cleared, so the filter is never on with an
        // emptied list.
        view.ClearTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
        ClearTripleTab(view.SelectedTracks());
    }
    selectionChanged |= selectedTracks != state.selectedTracks;

    for (const FilterBox& box : kFilterBoxes)
        SetFilterBit(view, box.bit, box.word, Checked(dialog, box.control));

    // The hidden list is rebuilt from nothing on each OK, so a class deselected in the dialog
    // becomes visible again without a separate removal step.
    view.hiddenControllerTypes.clear();
    HWND classes = GetDlgItem(dialog, kFilterClassList);
    const std::vector<ControllerTypeRow>& rows = GetControllerTypeList();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].cd || SendMessageA(classes, LB_GETSEL, i, 0) <= 0)
            continue;
        // A class is stored by superclass and both parts of its class ID, not by its descriptor
        // pointer or row number, so the entry does not depend on the shared row list staying
        // alive.
        const Class_ID cid = rows[i].cd->ClassID();
        view.hiddenControllerTypes.push_back({rows[i].cd->SuperClassID(), cid.PartA(), cid.PartB()});
    }
    // A view may have no layout. If it has one, the layout gets its own copy so that the two lists
    // agree.
    if (view.layout)
        view.layout->hiddenControllerTypes = view.hiddenControllerTypes;

    // Only the three selection boxes count here; changing another flag or a hidden class keeps the
    // scroll position.
    if (selectionChanged)
        view.ResetTrackViewScroll();
    list.BuildTrackRows(-1, kExpandChildNodes);
    view.RepaintTrackView();
    view.UpdateTrackViewButtons();
    view.UpdatePropertiesButton();
}

INT_PTR CALLBACK TrackViewFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG, which is why OK tests it before use.
    auto* state = reinterpret_cast<FilterDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        InitFilterDialog(dialog, reinterpret_cast<FilterDialogState*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kShowAll:
            SetCheckGroup(dialog, 1);
            return TRUE;
        case kShowNone:
            SetCheckGroup(dialog, 2);
            return TRUE;
        case kShowInvert:
            SetCheckGroup(dialog, 3);
            return TRUE;
        case kClassesAll:
            SetClassSelection(dialog, 1);
            return TRUE;
        case kClassesNone:
            SetClassSelection(dialog, 2);
            return TRUE;
        case kClassesInvert:
            SetClassSelection(dialog, 3);
            return TRUE;
        case kFilterClassList:
            // The list sends other notifications under the same control ID; only a changed
            // selection can have left a header selected.
            if (HIWORD(wParam) == LBN_SELCHANGE)
                DeselectHeaders(dialog);
            return TRUE;
        case IDOK:
            if (state)
                ApplyFilterDialog(dialog, *state);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_HELP: {
        // F1 over a control asks for its own topic; the caption's button
        // for the dialog's.
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        // A context ID of zero means the control has no topic of its own, so the dialog's topic is
        // used, as it is when the help info is missing.
        getHelpSys()->help(HELP_TYPE_CONTEXT, info && info->dwContextId ? info->dwContextId : kFilterHelpTopic);
        return TRUE;
    }
    case WM_SETCURSOR:
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        // A dialog procedure hands back a message result through DWLP_MSGRESULT; its return value
        // only says that the message was handled. TRUE stops further cursor handling, so the arrow
        // also stays over child controls.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Builds the list on the first call and returns the same one afterwards. The reference is good
// only until FreeControllerTypeList, so fetch it anew instead of storing it.
const std::vector<ControllerTypeRow>& GetControllerTypeList()
{
    std::unique_ptr<std::vector<ControllerTypeRow>>& rows = ControllerTypes();
    if (!rows)
        rows = std::make_unique<std::vector<ControllerTypeRow>>(BuildControllerTypeList());
    return *rows;
}

// Destroys the rows and leaves the holder null, so the next GetControllerTypeList call builds a
// new list. References taken earlier are invalid after this.
void FreeControllerTypeList()
{
    ControllerTypes().reset();
}

// Class names are indented by four spaces so that they stand under their header, which is returned
// unindented.
std::string ControllerTypeItemText(const ControllerTypeRow& row)
{
    return row.cd ? "    " + row.name : row.header;
}

// Uses the same action codes as SetClassSelection: 1 checks, 2 clears, 3 inverts. Boxes outside
// kShowGroup keep their state, for example the X, Y and Z boxes 1019 to 1027 and the hide boxes
// 1038 to 1043. Only the controls change; the view's flags wait for OK.
void SetCheckGroup(HWND dialog, int action)
{
    for (int control : kShowGroup) {
        const bool on = action == 1 || (action == 3 && !Checked(dialog, control));
        CheckBox(dialog, control, on);
    }
}

void TVWindow::ShowTrackViewFilterDialog()
{
    FilterDialogState state{this};
    // The rest of the interface is disabled while the dialog runs and must be enabled again on the
    // way out, so an early return added between the two calls would leave it disabled.
    SetAllUIEnabled(FALSE);
    // The call returns only when the dialog has ended, which keeps the pointer to the local state
    // valid. The result is not needed, because OK has already applied the changes from inside the
    // dialog procedure.
    ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kFilterDialog), m_window,
                    TrackViewFilterDlgProc, reinterpret_cast<LPARAM>(&state));
    SetAllUIEnabled(TRUE);
}
