// Assign Controller (the track view's command 440, the ITrackView handle,
// the Motion task's button): the selected tracks' controllers are replaced
// by new ones of one class, each taking over its old one's animation, or
// parameters without a controller get one.  One undo step.
#include <animation/intern/AssignController.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <aidra/HelpSys.h>
#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kAssignDialog = 118;
constexpr int kClassList = 1032;
constexpr int kMakeDefaultButton = 1532;
constexpr int kDefaultName = 1533;
constexpr DWORD kAssignHelp = 11060;
constexpr int kAssignLabel = 30084;
constexpr int kNoDefaultText = 30137;
constexpr int kParameterName = 30659;
// Of the default module: the title and question formats, and the ini
// section and keys that start-up reads the default classes from.
constexpr int kTitleFormat = 30660;
constexpr int kMakeDefaultQuestion = 30687;
constexpr int kDefaultControllersSection = 30299;
// Read from the track view module like the type names in the table below, unlike the
// default-module ids next to it.
constexpr int kUnknownTypeName = 30691;
constexpr int kRedrawNormal = 2;
// A lone new controller edited per track opens its parameters at once,
// unless its class is one of these, whose parameters are keys.
constexpr int kTrackParamsPerTrack = 2;
const Class_ID kNoAutoOpenClasses[] = {
    Class_ID(0x4B4B1000, 0),          Class_ID(0x4B4B1001, 0),          Class_ID(0x4B4B1002, 0),
    Class_ID(0x4B4B1003, 0),          Class_ID(0x4B4B1004, 0),          Class_ID(0x4B4B1015, 0),
    Class_ID(0x64C959CF, 0x47DF4590), Class_ID(0x64C959CF, 0x47DF4501), Class_ID(0x64C959CF, 0x47DF4512),
    Class_ID(0x64C959CF, 0x47DF4523), Class_ID(0x64C959CF, 0x47DF4534), Class_ID(0x64C959CF, 0x47DF4535),
};

// Null gives false, so the caller may pass whatever row or controller it has. A class must both
// report per-track parameters and be missing from the list above.
bool OpensParametersByItself(Animatable* control)
{
    if (!control || control->TrackParamsType() != kTrackParamsPerTrack)
        return false;
    const Class_ID id = control->ClassID();
    return std::find(std::begin(kNoAutoOpenClasses), std::end(kNoAutoOpenClasses), id) == std::end(kNoAutoOpenClasses);
}

// Ties a controller superclass to the type name shown in the dialog and to the ini key that stores
// its default class. typeName is a string id in the track view module.
struct ControllerKind {
    SClass_ID superClass;
    int typeName;
    int iniKey; // default module; 0 keeps no default
};
// A superclass missing here is shown with the unknown type name and its default is not written to
// the ini. For example, CTRL_FLOAT_CLASS_ID finds name string 30688 and key string 30300.
constexpr ControllerKind kControllerKinds[] = {
    {CTRL_FLOAT_CLASS_ID, 30688, 30300},
    {CTRL_POINT3_CLASS_ID, 30689, 30301},
    {CTRL_MATRIX3_CLASS_ID, 30694, 30302},
    {CTRL_POSITION_CLASS_ID, 30690, 30303},
    {CTRL_ROTATION_CLASS_ID, 30692, 30304},
    {CTRL_SCALE_CLASS_ID, 30693, 30305},
    {0x900E, 30715, 30716},
    {CTRL_BOOL_CLASS_ID, 31142, 31143},
};

// Null means the superclass is not in the table; both callers turn that into their own fallback.
const ControllerKind* FindControllerKind(SClass_ID superClass)
{
    for (const ControllerKind& kind : kControllerKinds) {
        if (kind.superClass == superClass)
            return &kind;
    }
    return nullptr;
}

const char* TrackViewText(int id)
{
    return getResMgr()->getString(id, kTrackViewResourceModule);
}

// Asks the object for its controller interface instead of casting, because a row's Animatable need
// not be a controller. Null is passed through.
Control* AsController(Animatable* anim)
{
    return anim ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr;
}

// The block behind a parameter row, or null.
ParamBlock* ParamClient(Animatable* client, int subNum)
{
    if (!client)
        return nullptr;
    // The superclass is tested before the dynamic_cast, and subNum must lie within the block. A
    // block of 3 parameters accepts 0, 1 and 2 and gives null for -1 or 3, so callers can use
    // subNum on the result without a further check.
    const SClass_ID superClass = client->SuperClassID();
    if (superClass != PARAMETER_BLOCK_CLASS_ID && superClass != PARAMETER_BLOCK2_CLASS_ID)
        return nullptr;
    auto* block = dynamic_cast<ParamBlock*>(client);
    return block && subNum >= 0 && subNum < block->NumParams() ? block : nullptr;
}

// Null when the core, its directory or the class list is missing; BuildAssignControllerClassList
// then leaves the dialog's list empty.
SubClassList* CoreClassList(SClass_ID superClass)
{
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    return dir ? dir->ClassDir().GetClassList(superClass) : nullptr;
}

void ShowDefaultName(HWND dialog, SClass_ID superClass)
{
    ClassDesc* current = GetDefaultController(superClass);
    SetDlgItemTextA(dialog, kDefaultName, current ? current->ClassName() : TrackViewText(kNoDefaultText));
}

void FillClassList(HWND dialog, const AssignControllerDialogData& data)
{
    // Lines are added in the order of data.classes, and SelectedEntry uses the line number as an
    // index into that vector. The list box must therefore not sort or filter on its own.
    HWND list = GetDlgItem(dialog, kClassList);
    for (ClassEntry* entry : data.classes) {
        const Class_ID id = entry->CD() ? entry->CD()->ClassID() : Class_ID(0, 0);
        // Marks the class the first selected track uses now with ">"; other lines get a space so
        // the names line up. Both halves of the id must match.
        const bool present = id.PartA() == data.currentId[0] && id.PartB() == data.currentId[1];
        const std::string line = std::string(present ? ">" : " ") + entry->ClassName();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

ClassEntry* SelectedEntry(HWND dialog, const AssignControllerDialogData& data)
{
    // With nothing selected the list box answers LB_ERR, which is -1, so the sign is tested before
    // the cast to size_t.
    const LRESULT line = SendDlgItemMessageA(dialog, kClassList, LB_GETCURSEL, 0, 0);
    if (line < 0 || static_cast<size_t>(line) >= data.classes.size())
        return nullptr;
    return data.classes[static_cast<size_t>(line)];
}

// The question is the one step that can say no; the default is the core's
// at once and the ini's, written now, for the next start.
void MakeSelectedDefault(HWND dialog, const AssignControllerDialogData& data)
{
    ClassEntry* entry = SelectedEntry(dialog, data);
    ClassDesc* desc = entry ? entry->FullCD() : nullptr;
    if (!desc)
        return;
    const char* className = entry->ClassName();
    const char* typeName = GetControllerTypeName(data.superClass);
    char question[1024];
    // The format may ask for four strings at most, in the order class, type, class, type. Longer
    // text is cut to fit the buffer.
    std::snprintf(question, sizeof question, getResMgr()->getString(kMakeDefaultQuestion), className, typeName,
                  className, typeName);
    if (ModalMessageBoxA(dialog, question, TrackViewText(kAssignLabel), MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // The core's default changes before the ini is looked at, so a superclass without a key, or a
    // run without a config manager, still gets the new default until the program ends.
    SetDefaultController(data.superClass, desc);
    SetDlgItemTextA(dialog, kDefaultName, className);
    const char* key = GetDefaultControllerKey(data.superClass);
    ConfigManager* config = getCfgMgr();
    if (!key || !config)
        return;
    // Selects the section that putIntArray then writes to, so it has to come first.
    config->setSection(getResMgr()->getString(kDefaultControllersSection));
    const Class_ID id = desc->ClassID();
    // Stored as two integers, PartA and then PartB; whatever reads the key must take them in the
    // same order.
    const int ids[2] = {static_cast<int>(id.PartA()), static_cast<int>(id.PartB())};
    config->putIntArray(key, ids, 2);
}

void InitAssignDialog(HWND dialog, AssignControllerDialogData& data)
{
    SetWindowContextHelpId(dialog, kAssignHelp);
    CenterWindow(dialog, GetParent(dialog));
    FillClassList(dialog, data);
    // No line is selected yet. The dialog procedure enables the button once the list reports a
    // selection.
    EnableWindow(GetDlgItem(dialog, kMakeDefaultButton), FALSE);
    ShowDefaultName(dialog, data.superClass);
    char title[256];
    std::snprintf(title, sizeof title, getResMgr()->getString(kTitleFormat), GetControllerTypeName(data.superClass));
    SetWindowTextA(dialog, title);
}

// The superclass a row's new controller must have; 0 for a row that
// cannot take one.
SClass_ID AssignableSuperClass(const TrackItem& row)
{
    // A row that has a controller is judged by it, even when its client is a parameter block: the
    // controller must be replaceable and the client must agree to a new one for this subNum. A
    // refusal here does not fall through to the parameter case.
    if (Control* control = AsController(row.anim)) {
        if (!control->IsReplaceable() || !row.client || !row.client->CanAssignController(row.subNum))
            return 0;
        return row.anim->SuperClassID();
    }
    // Reached only by rows without a controller; the block itself says which superclass the
    // parameter takes.
    if (ParamBlock* block = ParamClient(row.client, row.subNum))
        return block->ParamControllerSuperClass(row.subNum);
    return 0;
}

} // namespace

const char* GetControllerTypeName(SClass_ID superClass)
{
    const ControllerKind* kind = FindControllerKind(superClass);
    return TrackViewText(kind ? kind->typeName : kUnknownTypeName);
}

// Null covers both an unlisted superclass and a table entry with iniKey 0. MakeSelectedDefault
// reads null as "do not save".
const char* GetDefaultControllerKey(SClass_ID superClass)
{
    const ControllerKind* kind = FindControllerKind(superClass);
    return kind && kind->iniKey ? getResMgr()->getString(kind->iniKey) : nullptr;
}

// When list is null the core's list for data.superClass is used, so superClass must be set before
// the call. The vector keeps pointers into the list, which must outlive data.
void BuildAssignControllerClassList(AssignControllerDialogData& data, SubClassList* list)
{
    data.classes.clear();
    if (!list)
        list = CoreClassList(data.superClass);
    if (!list)
        return;
    // A negative index ends the walk. Only public classes are offered.
    for (int i = list->GetFirst(ACC_PUBLIC); i >= 0; i = list->GetNext(ACC_PUBLIC))
        data.classes.push_back(&(*list)[i]);
    // Compares the names as CStr text; classes with equal names keep the order they had in the
    // list.
    std::stable_sort(data.classes.begin(), data.classes.end(),
                     [](ClassEntry* a, ClassEntry* b) { return CStr(a->ClassName()) < CStr(b->ClassName()); });
}

// The data pointer arrives with WM_INITDIALOG and is kept in DWLP_USER. Commands sent before that
// find it null and are left unhandled. The result goes back in two parts, the EndDialog code and
// data->chosen, and the caller needs both.
INT_PTR CALLBACK AssignControllerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<AssignControllerDialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitAssignDialog(dialog, *reinterpret_cast<AssignControllerDialogData*>(lParam));
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kAssignHelp);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before
        // comparing: 0xF183 becomes 0xF180, which is SC_CONTEXTHELP.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kAssignHelp);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (!data)
            return FALSE;
        switch (LOWORD(wParam)) {
        case kClassList:
            // A double click posts OK instead of handling it here, so the dialog closes after the
            // list box has finished its notification. Other notifications refresh the button from
            // the current selection.
            if (HIWORD(wParam) == LBN_DBLCLK)
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            else
                EnableWindow(GetDlgItem(dialog, kMakeDefaultButton), SelectedEntry(dialog, *data) != nullptr);
            return TRUE;
        case kMakeDefaultButton:
            MakeSelectedDefault(dialog, *data);
            return TRUE;
        case IDOK: {
            ClassEntry* entry = SelectedEntry(dialog, *data);
            // OK with no line selected leaves chosen null, which the caller treats like a cancel.
            data->chosen = entry ? entry->FullCD() : nullptr;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// AssignControllerToSelection puts a record with flag 0 before a replacement and one with flag 1
// after it. Undo runs backwards: flag 1 ends Motion task editing, the replacement is undone, then
// flag 0 begins editing again. The task is thus not editing while the controller changes.
void MotionTaskEditingRestore::Restore(int)
{
    if (m_flag == 1)
        GetCmdPanelServices().MotionTaskEndEditing();
    else
        GetCmdPanelServices().MotionTaskBeginEditing();
}

// Redo runs forwards, so the roles swap: flag 0 comes first and ends editing, and flag 1 begins it
// again after the replacement.
void MotionTaskEditingRestore::Redo()
{
    if (m_flag == 0)
        GetCmdPanelServices().MotionTaskEndEditing();
    else
        GetCmdPanelServices().MotionTaskBeginEditing();
}

// True only when at least one row is selected, each selected row can take a controller and they
// all want the same superclass. Two position tracks pass; a position and a rotation track fail,
// since no single class would fit both.
bool TVWindow::CanAssignControllerToSelection()
{
    TrackList& list = GetTrackList();
    SClass_ID wanted = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        const SClass_ID superClass = AssignableSuperClass(row);
        if (!superClass || (wanted && superClass != wanted))
            return false;
        wanted = superClass;
    }
    return wanted != 0;
}

// Offers the classes for the first selected row's superclass and gives each usable selected row a
// new controller of the chosen class. The rows are expected to share that superclass, which is
// what CanAssignControllerToSelection tests. With refreshMotion, Motion task editing is ended
// before the changes and begun again after them.
void TVWindow::AssignControllerToSelection(bool refreshMotion)
{
    TrackList& list = GetTrackList();
    const int first = list.SelectedRow(0);
    // Reached through the handle with nothing selected there is no
    // superclass to offer: nothing happens.
    if (first < 0)
        return;
    AssignControllerDialogData data;
    {
        const TrackItem& row = list.GetTrackItem(first);
        if (ParamBlock* block = ParamClient(row.client, row.subNum)) {
            data.superClass = block->ParamControllerSuperClass(row.subNum);
            data.currentName = TrackViewText(kParameterName);
        } else if (row.anim) {
            data.superClass = row.anim->SuperClassID();
            CStr name;
            row.anim->GetClassName(name);
            data.currentName = name;
        }
        // Only a row that already has a controller supplies the id behind the ">" mark in the
        // list.
        if (AsController(row.anim)) {
            const Class_ID id = row.anim->ClassID();
            data.currentId[0] = id.PartA();
            data.currentId[1] = id.PartB();
        }
    }
    BuildAssignControllerClassList(data);
    HWND owner = GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr;
    // The rest of the interface is disabled while the dialog runs. It is enabled again before the
    // answer is examined, so the cancel path restores it too.
    SetAllUIEnabled(FALSE);
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kAssignDialog),
                        owner ? owner : m_window, AssignControllerDialogProc, reinterpret_cast<LPARAM>(&data));
    SetAllUIEnabled(TRUE);
    // Leaves before theHold.Begin, so a cancelled dialog adds no undo step.
    if (answer != IDOK || !data.chosen)
        return;

    if (refreshMotion)
        GetCmdPanelServices().MotionTaskEndEditing();
    theHold.Begin();
    TripleList rows;
    // The rows are copied out first, so the loop does not read the track list while controllers
    // are being replaced.
    list.CollectSelectedTriples(rows);
    // The tracks as the recorder names them, in the same row order.
    std::vector<MacroTrack> named;
    // Gives one entry per selected row, so named[at] belongs to rows[at]: with rows 2 and 5
    // selected, named[1] describes row 5. The vector is complete before the loop because the
    // recorder is handed pointers to its elements, and growth would move them.
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetTrackItem(i).IsSelected()) {
            named.emplace_back();
            list.ScriptTrackOf(i, named.back());
        }
    }
    std::vector<Animatable*> made;
    for (size_t at = 0; at < rows.size(); ++at) {
        const TrackTriple& row = rows[at];
        Control* old = AsController(row.anim);
        if (!old && !ParamClient(row.client, row.subNum))
            continue;
        auto* created = static_cast<Control*>(static_cast<ReferenceTarget*>(data.chosen->Create(FALSE)));
        if (!created)
            continue;
        SetSelInTrackView(created, treeEntryId, TRUE);
        if (old) {
            // Takes over the old controller's animation while it is still in place; after
            // AssignController the old one may be gone.
            created->Copy(old);
            theHold.Put(new MotionTaskEditingRestore(0));
            if (macroRecorder) {
                // The assignment is noted first and the recorder then suspended, so what
                // AssignController sets off is not recorded as well. Once resumed, the line is
                // emitted if the client took the controller and cancelled if not.
                macroRecorder->PropertyAssignment(mr_target_track, &named[at], "controller", mr_create, created);
                macroRecorder->Suspend();
            }
            const BOOL taken = row.client->AssignController(created, row.subNum);
            if (macroRecorder) {
                macroRecorder->Resume();
                if (taken)
                    macroRecorder->EmitPending();
                else
                    macroRecorder->Cancel();
            }
            // Put before the refusal check, so the flag 0 record always has its partner in the
            // undo step.
            theHold.Put(new MotionTaskEditingRestore(1));
            if (!taken) {
                created->DeleteThis();
                continue;
            }
        } else if (!row.client->AssignController(created, row.subNum)) {
            // The client refused it, so nothing took the new controller over and it is deleted
            // here. This branch is for parameters without a controller: there is nothing to copy.
            created->DeleteThis();
            continue;
        }
        made.push_back(created);
        // When the replaced controller was the root of this track view, the view must move to the
        // new one or it would go on showing the old.
        if (row.anim && row.anim == root)
            SetTrackViewRoot(created, rootClient, rootSubNum);
        // While the filter shows only selected tracks, the remembered set still names the old
        // controller for this client and subNum. It is pointed at the new one.
        if (TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0))
            SetTripleAnim(SelectedTracks(), created, row.client, row.subNum);
    }
    theHold.Accept(TrackViewText(kAssignLabel));
    if (refreshMotion)
        GetCmdPanelServices().MotionTaskBeginEditing();

    list.RefreshTrackListIfDirty();
    int selected = 0;
    // Runs after the refresh, because only then do the rows carry the new controllers. It counts
    // rows and not controllers; a count of 1 also means that made is not empty, so front() below
    // is valid.
    for (int i = 0; i < list.Count(); ++i) {
        if (std::find(made.begin(), made.end(), list.GetTrackItem(i).anim) != made.end() && list.SelectTrackRow(i))
            ++selected;
    }
    UpdateTrackViewButtons();
    RepaintTrackView();
    if (selected == 1 && OpensParametersByItself(made.front()))
        EditTrackProperties(-1, CmdGetTime(), false);
    RedrawViewsFromTrackView(CmdGetTime(), kRedrawNormal);
}
