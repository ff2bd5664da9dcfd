// The Array and Clone commands and their dialog.
#include <select/ArrayTool.h>

#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>
#include <lexari/ResourceManager.h>
#include <quenta/MacroRecorder.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace Selection {

namespace {

using namespace ArrayDialog;

constexpr int kNoSelectionText = 20526;
constexpr int kArrayCaption = 20289;
// Clone's own: its warning without a selection, under its undo name.
constexpr int kNoCloneSelectionText = 10010;
constexpr int kCloneCaption = 10009;
// The format takes two strings in this order: the reference system's name, then the centre's name.
constexpr int kCoordLabelFormat = 20734;
// Centre types 0-2 and reference systems 1-5 by their names.
constexpr int kCentreNames = 50039;
constexpr int kCoordNames = 30206;
constexpr int kViewCoordName = 30205;
constexpr int kCreationModeId = 400;
constexpr int kMoveModeId = 1;
constexpr int kRedrawAfterArray = 2;
constexpr int kMaxName = 256;
constexpr float kDegreesLimit = 5000.0f;
constexpr float kDistanceLimit = 99999.0f;
// Together with the upper limit this bounds the scale spinners in percent. The minimum of 0.01 is
// a factor of 0.0001, so the bound stays above zero, which the fractional power in
// DeriveArrayValues needs.
constexpr float kScaleMinPercent = 0.01f;
constexpr float kScaleMaxPercent = 10000.0f;
constexpr int kCountMax = 999999;
constexpr float kPercent = 100.0f;
const char* const kCloneKeywords[] = {"copy", "instance", "reference"};

ISpinnerControl* Spinner(HWND dialog, int id)
{
    HWND window = GetDlgItem(dialog, id);
    return window ? GetISpinner(window) : nullptr;
}

// The interface from GetISpinner is released once the value is out. A dialog without this control
// gives the fallback, so passing the current value as fallback leaves a field unchanged.
float SpinnerFloat(HWND dialog, int id, float fallback)
{
    ISpinnerControl* spinner = Spinner(dialog, id);
    if (!spinner)
        return fallback;
    const float value = spinner->GetFVal();
    ReleaseISpinner(spinner);
    return value;
}

int SpinnerInt(HWND dialog, int id, int fallback)
{
    ISpinnerControl* spinner = Spinner(dialog, id);
    if (!spinner)
        return fallback;
    const int value = spinner->GetIVal();
    ReleaseISpinner(spinner);
    return value;
}

void SetSpinner(HWND dialog, int id, float value)
{
    if (ISpinnerControl* spinner = Spinner(dialog, id)) {
        spinner->SetValue(value, FALSE);
        ReleaseISpinner(spinner);
    }
}

void SetupFloat(HWND dialog, int spin, int edit, float lo, float hi, float value)
{
    if (ISpinnerControl* spinner = SetupFloatSpinner(dialog, spin, edit, lo, hi, value, 1.0f))
        ReleaseISpinner(spinner);
}

void Enable(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, on ? TRUE : FALSE);
}

// Returns a pointer into the record, so writing through it changes the parameters themselves. A
// kind that is neither move nor rotate gives the scale row.
float* KindIncrements(ArrayParams& p, int kind)
{
    return kind == kArrayMove ? p.incrMove : kind == kArrayRotate ? p.incrRotate : p.incrScale;
}

float* KindTotals(ArrayParams& p, int kind)
{
    return kind == kArrayMove ? p.totalMove : kind == kArrayRotate ? p.totalRotate : p.totalScale;
}

// Spinners show scale as percent.
float Shown(int kind, float value)
{
    // A factor of 1.5 shows as 150. ReadScaleSpinners divides by the same constant on the way
    // back, so the record holds factors throughout.
    return kind == kArrayScale ? value * kPercent : value;
}

// Writes both rows of a kind, because after DeriveArrayValues either one may be the derived side.
void RefreshKindSpinners(HWND dialog, ArrayParams& p, int kind)
{
    for (int axis = 0; axis < 3; ++axis) {
        SetSpinner(dialog, kIncrSpin[kind][axis], Shown(kind, KindIncrements(p, kind)[axis]));
        SetSpinner(dialog, kTotalSpin[kind][axis], Shown(kind, KindTotals(p, kind)[axis]));
    }
}

// Gives the increments and totals of a kind the same limits: distances unless the kind is rotate
// or scale. The starting values come from the record, so it must be derived before this runs.
void SetupKindSpinners(HWND dialog, ArrayParams& p, int kind)
{
    float lo = -kDistanceLimit;
    float hi = kDistanceLimit;
    if (kind == kArrayRotate) {
        lo = -kDegreesLimit;
        hi = kDegreesLimit;
    } else if (kind == kArrayScale) {
        lo = kScaleMinPercent;
        hi = kScaleMaxPercent;
    }
    for (int axis = 0; axis < 3; ++axis) {
        SetupFloat(dialog, kIncrSpin[kind][axis], kIncrEdit[kind][axis], lo, hi,
                   Shown(kind, KindIncrements(p, kind)[axis]));
        SetupFloat(dialog, kTotalSpin[kind][axis], kTotalEdit[kind][axis], lo, hi,
                   Shown(kind, KindTotals(p, kind)[axis]));
    }
}

void ModeRefresh(HWND dialog, ArrayParams& p)
{
    for (int kind = 0; kind < 3; ++kind) {
        // Each kind owns two neighbouring radio ids. For rotate (kind 1) the pair is 1206 and
        // 1207, and a totalMode of 1 checks 1204 + 2 + 1 = 1207.
        CheckRadioButton(dialog, kModeRadio + 2 * kind, kModeRadio + 2 * kind + 1,
                         kModeRadio + 2 * kind + p.totalMode[kind]);
        // Only the edited side of a kind accepts input. This switches all three scale axes by mode
        // alone, so UniformRefresh has to run afterwards to lock the second and third again.
        for (int axis = 0; axis < 3; ++axis) {
            for (int id : {kIncrEdit[kind][axis], kIncrSpin[kind][axis]})
                Enable(dialog, id, p.totalMode[kind] == 0);
            for (int id : {kTotalEdit[kind][axis], kTotalSpin[kind][axis]})
                Enable(dialog, id, p.totalMode[kind] == 1);
        }
    }
}

void UniformRefresh(HWND dialog, ArrayParams& p)
{
    CheckDlgButton(dialog, kUniformScale, p.uniformScale ? BST_CHECKED : BST_UNCHECKED);
    // The loop starts at the second axis: under uniform scale the first axis stays the one that is
    // edited, in whichever row the mode enables, and the other two follow it.
    for (int axis = 1; axis < 3; ++axis) {
        for (int id : {kIncrEdit[kArrayScale][axis], kIncrSpin[kArrayScale][axis]})
            Enable(dialog, id, !p.uniformScale && !p.totalMode[kArrayScale]);
        for (int id : {kTotalEdit[kArrayScale][axis], kTotalSpin[kArrayScale][axis]})
            Enable(dialog, id, !p.uniformScale && p.totalMode[kArrayScale]);
    }
}

void DimensionRefresh(HWND dialog, ArrayParams& p)
{
    // The range begins one past the base because 1209 itself is kModeRadio + 5, the totals radio
    // of the scale kind.
    CheckRadioButton(dialog, kDimensionRadio + 1, kDimensionRadio + 3, kDimensionRadio + p.dimension);
    for (int axis = 0; axis < 3; ++axis) {
        for (int id : {kRow2DEdit[axis], kRow2DSpin[axis]})
            Enable(dialog, id, p.dimension > 1);
        for (int id : {kRow3DEdit[axis], kRow3DSpin[axis]})
            Enable(dialog, id, p.dimension > 2);
    }
    for (int id : {kCountEdit[1], kCountSpin[1]})
        Enable(dialog, id, p.dimension > 1);
    for (int id : {kCountEdit[2], kCountSpin[2]})
        Enable(dialog, id, p.dimension > 2);
    // The total is the product of the counts of the dimensions in use: counts 10, 4 and 3 give 40
    // with two dimensions and 120 with three. It reads the spinners because OnSpinner stores just
    // the first count; the other two reach the record in TakeOk.
    int total = 1;
    for (int d = 0; d < 3; ++d) {
        if (d < p.dimension)
            total *= SpinnerInt(dialog, kCountSpin[d], p.count[d]);
    }
    SetDlgItemInt(dialog, kTotalCount, total, FALSE);
}

void CoordinateLabel(HWND dialog)
{
    ResourceManager* strings = getResMgr();
    const int centre = XformGetCenterType();
    const int system = XformGetRefCoordSys(0);
    // A centre type outside 0 to 2 takes the name of type 0. A system outside 1 to 5 takes the
    // separate view name, while system 3, for example, reads string 30206 + 3 - 1 = 30208.
    const char* centreName = strings->getString(kCentreNames + (centre >= 0 && centre <= 2 ? centre : 0));
    const char* systemName = strings->getString(system >= 1 && system <= 5 ? kCoordNames + system - 1 : kViewCoordName);
    char text[256];
    std::snprintf(text, sizeof(text), strings->getString(kCoordLabelFormat), systemName, centreName);
    SetDlgItemTextA(dialog, kCoordLabel, text);
}

// What the selection allows: a parent selected with its child, and a node
// whose object may be shared.
void ScanSelection(bool& anyParentSelected, bool& anyShareable)
{
    anyParentSelected = false;
    anyShareable = false;
    for (int i = 0; i < NodeSelGetCount(); ++i) {
        INode* node = NodeSelGetNode(i);
        INode* parent = node->GetParentNode();
        // A node with a target does not count here, the same exception that
        // Cloning::IsParentCloned makes.
        if (!node->GetTarget() && parent && parent->IsSelectedNode())
            anyParentSelected = true;
        Control* control = node->GetTMController();
        // A node is shareable when it has an object and its transform controller, if there is one,
        // offers no I_MASTER interface. One such node is enough to open the instance and reference
        // choices for the whole selection.
        if (node->GetObjectRef() && !(control && control->GetInterface(I_MASTER)))
            anyShareable = true;
    }
}

// Brings the controls in line with the record, both when the dialog opens and after Reset. It may
// also change the record: the clone type can fall back to copy, and the derived values are
// recomputed.
void CommonSetup(HWND dialog, ArrayParams& p)
{
    CheckDlgButton(dialog, kReorient, p.reorient ? BST_CHECKED : BST_UNCHECKED);
    bool anyParentSelected = false;
    bool anyShareable = false;
    ScanSelection(anyParentSelected, anyShareable);
    if (p.cloneMode) {
        // The unique name is made on a copy and shown in the edit; the record's own name changes
        // when TakeOk reads the edit back.
        CStr unique(p.name);
        MakeNodeNameUnique(unique);
        SetDlgItemTextA(dialog, kNameEdit, unique.data());
        SetFocus(GetDlgItem(dialog, kNameEdit));
        CheckRadioButton(dialog, kControllerRadio, kControllerRadio + 1, kControllerRadio + p.controllerOption);
        // The choice of controller matters where a parent is selected along with its child, so
        // without such a pair both radios are disabled.
        Enable(dialog, kControllerRadio, anyParentSelected);
        Enable(dialog, kControllerRadio + 1, anyParentSelected);
    }
    // The record keeps the type of an earlier run, so instance or reference could still be set for
    // a selection that allows neither. It is put back to copy before the radio is checked from it.
    if (!anyShareable)
        p.cloneType = 0;
    Enable(dialog, kTypeRadio + 1, anyShareable);
    Enable(dialog, kTypeRadio + 2, anyShareable);
    CheckRadioButton(dialog, kTypeRadio, kTypeRadio + 2, kTypeRadio + p.cloneType);
    // The rest sets up controls of the Array dialog.
    if (p.cloneMode)
        return;
    SetFocus(GetDlgItem(dialog, IDOK));
    for (int d = 0; d < 3; ++d) {
        if (ISpinnerControl* s = SetupIntSpinner(dialog, kCountSpin[d], kCountEdit[d], 1, kCountMax, p.count[d]))
            ReleaseISpinner(s);
    }
    for (int axis = 0; axis < 3; ++axis) {
        SetupFloat(dialog, kRow2DSpin[axis], kRow2DEdit[axis], -kDistanceLimit, kDistanceLimit, p.rowOffset2D[axis]);
        SetupFloat(dialog, kRow3DSpin[axis], kRow3DEdit[axis], -kDistanceLimit, kDistanceLimit, p.rowOffset3D[axis]);
    }
    // Totals and increments must agree with the first count before they are shown, so this comes
    // ahead of the spinner setup.
    DeriveArrayValues(p);
    for (int kind = 0; kind < 3; ++kind)
        SetupKindSpinners(dialog, p, kind);
    // The order matters. UniformRefresh narrows what ModeRefresh enabled, and DimensionRefresh
    // reads the count spinners, which were set up above.
    ModeRefresh(dialog, p);
    UniformRefresh(dialog, p);
    DimensionRefresh(dialog, p);
}

// Reads three percent spinners into factors, 150 becoming 1.5. Under uniform scale all three axes
// read the first spinner, so the locked ones cannot contribute old values. The fallback is
// multiplied by 100 first so that the division returns it unchanged when a spinner is missing.
void ReadScaleSpinners(HWND dialog, ArrayParams& p, const int spins[3], float* into)
{
    for (int axis = 0; axis < 3; ++axis)
        into[axis] = SpinnerFloat(dialog, spins[p.uniformScale ? 0 : axis], into[axis] * kPercent) / kPercent;
}

// Copies the dialog into the record on OK. Totals are not read, since OnSpinner keeps them in step
// with the increments. The Array values are read for Clone too; where that dialog lacks a spinner,
// the fallback keeps the stored value.
void TakeOk(HWND dialog, ArrayParams& p)
{
    for (int axis = 0; axis < 3; ++axis) {
        p.incrMove[axis] = SpinnerFloat(dialog, kIncrSpin[kArrayMove][axis], p.incrMove[axis]);
        p.incrRotate[axis] = SpinnerFloat(dialog, kIncrSpin[kArrayRotate][axis], p.incrRotate[axis]);
    }
    ReadScaleSpinners(dialog, p, kIncrSpin[kArrayScale], p.incrScale);
    for (int axis = 0; axis < 3; ++axis) {
        p.rowOffset2D[axis] = SpinnerFloat(dialog, kRow2DSpin[axis], p.rowOffset2D[axis]);
        p.rowOffset3D[axis] = SpinnerFloat(dialog, kRow3DSpin[axis], p.rowOffset3D[axis]);
    }
    for (int d = 0; d < 3; ++d)
        p.count[d] = SpinnerInt(dialog, kCountSpin[d], p.count[d]);
    if (p.cloneMode) {
        p.copies = SpinnerInt(dialog, kCopiesSpin, p.copies);
        // The limit equals the size of the name array; longer text is cut and still terminated.
        GetDlgItemTextA(dialog, kNameEdit, p.name, kMaxName);
    }
}

// Handles a changed spinner by reading its whole row, deriving the other side and writing both
// rows back. With a first count of 10, a move increment of 5 gives a total of 50.
void OnSpinner(HWND dialog, ArrayParams& p, int id)
{
    for (int kind = 0; kind < 3; ++kind) {
        for (int axis = 0; axis < 3; ++axis) {
            if (id == kIncrSpin[kind][axis]) {
                if (kind == kArrayScale)
                    ReadScaleSpinners(dialog, p, kIncrSpin[kArrayScale], p.incrScale);
                else
                    for (int a = 0; a < 3; ++a)
                        KindIncrements(p, kind)[a] = SpinnerFloat(dialog, kIncrSpin[kind][a], 0.0f);
                DeriveArrayValues(p);
                // Refreshing this kind is enough, as the inputs of the other two did not change.
                // It also brings the locked scale axes to the first axis's value under uniform
                // scale.
                RefreshKindSpinners(dialog, p, kind);
                return;
            }
            if (id == kTotalSpin[kind][axis]) {
                if (kind == kArrayScale)
                    ReadScaleSpinners(dialog, p, kTotalSpin[kArrayScale], p.totalScale);
                else
                    for (int a = 0; a < 3; ++a)
                        KindTotals(p, kind)[a] = SpinnerFloat(dialog, kTotalSpin[kind][a], 0.0f);
                DeriveArrayValues(p);
                RefreshKindSpinners(dialog, p, kind);
                return;
            }
        }
    }
    // The first count enters the derivation of every kind, so all three are recomputed and shown
    // again. The second and third counts affect just the total number, hence the shorter branch
    // below.
    if (id == kCountSpin[0]) {
        p.count[0] = SpinnerInt(dialog, kCountSpin[0], p.count[0]);
        DeriveArrayValues(p);
        for (int kind = 0; kind < 3; ++kind)
            RefreshKindSpinners(dialog, p, kind);
        DimensionRefresh(dialog, p);
    } else if (id == kCountSpin[1] || id == kCountSpin[2]) {
        DimensionRefresh(dialog, p);
    }
}

// Returns false for an id it does not handle, which the dialog procedure passes on as not
// processed.
bool OnCommand(HWND dialog, ArrayParams& p, int id)
{
    if (id == IDOK) {
        TakeOk(dialog, p);
        // The 1 is what DoArray takes as confirmation; the record must be complete by now, because
        // the controls are gone once the dialog closes.
        EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
    } else if (id >= kTypeRadio && id <= kTypeRadio + 2) {
        p.cloneType = id - kTypeRadio;
        CheckRadioButton(dialog, kTypeRadio, kTypeRadio + 2, id);
    } else if (id == kReorient) {
        p.reorient = !p.reorient;
    } else if (id == kUniformScale) {
        p.uniformScale = !p.uniformScale;
        // The record flips first, then the check mark and the enabled axes are set from it.
        UniformRefresh(dialog, p);
        DimensionRefresh(dialog, p);
    } else if (id == kReset) {
        ResetArrayParams(p);
        CommonSetup(dialog, p);
    } else if (p.cloneMode && (id == kControllerRadio || id == kControllerRadio + 1)) {
        // The Clone test above is needed because id 1106 is also the third rotate total edit of
        // the Array dialog, whose messages would otherwise change this option.
        p.controllerOption = id - kControllerRadio;
    } else if (!p.cloneMode && id >= kModeRadio && id <= kModeRadio + 5) {
        // The offset splits into kind and mode: id 1207 is offset 3, so 3 / 2 = 1 is rotate and 3
        // % 2 = 1 selects totals.
        p.totalMode[(id - kModeRadio) / 2] = (id - kModeRadio) % 2;
        ModeRefresh(dialog, p);
        UniformRefresh(dialog, p);
        DimensionRefresh(dialog, p);
    } else if (!p.cloneMode && id >= kDimensionRadio + 1 && id <= kDimensionRadio + 3) {
        p.dimension = id - kDimensionRadio;
        DimensionRefresh(dialog, p);
    } else {
        return false;
    }
    return true;
}

// Stands in when the caller of DoArray gives no owner; without a core interface the result is
// null.
HWND ArrayOwnerWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

} // namespace

ArrayParams& GetArrayParams()
{
    // Built at the first call and kept until the program ends, so each caller shares the same
    // values.
    static ArrayParams params;
    return params;
}

// Recomputes the side that is not edited, separately for each kind. Move and rotation add up, so
// they multiply and divide by the count; scale compounds, so it uses a power and a root. With a
// count of 3, a scale increment of 2 gives a total of 8, and a total of 8 gives back 2. The first
// count must be at least 1, the minimum of its spinner, since it is a divisor.
void DeriveArrayValues(ArrayParams& p)
{
    const float n = static_cast<float>(p.count[0]);
    for (int axis = 0; axis < 3; ++axis) {
        if (p.totalMode[kArrayMove] == 0)
            p.totalMove[axis] = n * p.incrMove[axis];
        else
            p.incrMove[axis] = p.totalMove[axis] / n;
        if (p.totalMode[kArrayRotate] == 0)
            p.totalRotate[axis] = n * p.incrRotate[axis];
        else
            p.incrRotate[axis] = p.totalRotate[axis] / n;
        if (p.totalMode[kArrayScale] == 0)
            p.totalScale[axis] = std::pow(p.incrScale[axis], n);
        else
            p.incrScale[axis] = std::pow(p.totalScale[axis], 1.0f / n);
    }
}

void ResetArrayParams(ArrayParams& p)
{
    // A fresh record supplies the defaults, so the initialisers in the header remain their single
    // source. Copying field by field spares the tables and the name, which assigning the whole
    // record would wipe.
    ArrayParams defaults;
    p.cloneType = defaults.cloneType;
    p.controllerOption = defaults.controllerOption;
    // One loop serves arrays indexed by axis, by kind and by dimension, as each has three entries.
    for (int axis = 0; axis < 3; ++axis) {
        p.incrMove[axis] = defaults.incrMove[axis];
        p.incrRotate[axis] = defaults.incrRotate[axis];
        p.incrScale[axis] = defaults.incrScale[axis];
        p.totalMove[axis] = defaults.totalMove[axis];
        p.totalRotate[axis] = defaults.totalRotate[axis];
        p.totalScale[axis] = defaults.totalScale[axis];
        p.totalMode[axis] = defaults.totalMode[axis];
        p.count[axis] = defaults.count[axis];
    }
    p.dimension = defaults.dimension;
    p.rowOffset2D = defaults.rowOffset2D;
    p.rowOffset3D = defaults.rowOffset3D;
    p.reorient = defaults.reorient;
    p.uniformScale = defaults.uniformScale;
    p.copies = defaults.copies;
    p.cloneMode = defaults.cloneMode;
    p.remap = nullptr;
}

INT_PTR CALLBACK ArrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the record. Windows sends some messages before that one,
    // which is why the cases below test the pointer.
    auto* p = reinterpret_cast<ArrayParams*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before the controls are set up, so that messages sent during the setup already
        // find the record.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        p = reinterpret_cast<ArrayParams*>(lParam);
        CoordinateLabel(dialog);
        CommonSetup(dialog, *p);
        // FALSE tells Windows that the focus was set here; with TRUE it would move the focus to
        // its own default control.
        return FALSE;
    case CC_SPINNER_CHANGE:
        if (p)
            OnSpinner(dialog, *p, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        return p && OnCommand(dialog, *p, LOWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// Runs a command from start to end: checks the selection, prepares the name for Clone, shows the
// dialog on the shared record, and on OK builds the copies with editing suspended around the work.
void DoArray(HWND owner, int cloneMode)
{
    ArrayParams& p = GetArrayParams();
    ResourceManager* strings = getResMgr();
    if (NodeSelGetCount() == 0) {
        ModalMessageBoxA(owner, strings->getString(cloneMode ? kNoCloneSelectionText : kNoSelectionText),
                         strings->getString(cloneMode ? kCloneCaption : kArrayCaption), MB_OK | MB_ICONWARNING);
        return;
    }
    // Cleared for both commands, so an Array run does not inherit the name source of an earlier
    // Clone.
    p.nameSource = nullptr;
    p.cloneMode = cloneMode;
    if (cloneMode) {
        BaseNode* node = AsBaseNode(NodeSelGetNode(0));
        // When the first selected node belongs to a closed group, the name comes from its topmost
        // ancestor in an unbroken chain of selected parents, short of the scene root.
        if (node && (node->m_flags & NODE_GROUP_MEMBER) && !(node->m_flags & NODE_GROUP_MEMBER_OPEN)) {
            while (node->m_parent && !node->m_parent->IsSceneRoot() && (node->m_parent->m_flags & NODE_SELECTED))
                node = node->m_parent;
        }
        if (node) {
            std::strncpy(p.name, node->GetNodeName(), sizeof(p.name) - 1);
            // strncpy writes no terminator when the name fills the space, so the last byte is set
            // by hand.
            p.name[sizeof(p.name) - 1] = '\0';
        }
        p.nameSource = node;
    }
    // Cancel puts every value back, the tables and the name included.
    const ArrayParams kept = p;
    const int templateId = cloneMode ? kCloneTemplate : kArrayTemplate;
    const INT_PTR answer =
        ModalDialogBoxA(strings->getHInst(kModule), MAKEINTRESOURCEA(templateId), owner ? owner : ArrayOwnerWindow(),
                        ArrayDlgProc, reinterpret_cast<LPARAM>(&p));
    // Any answer but 1 counts as Cancel, a failure to open the dialog included.
    if (answer != 1) {
        // The copy was taken after the mode, name and name source were set, so those keep what
        // this call gave them.
        p = kept;
        return;
    }
    // Ends the editing task before the scene changes; TaskBeginEditing below is its counterpart
    // and must be reached on this path.
    TaskEndEditing();
    if (ModeStackGetTopID() == kCreationModeId)
        ModeStackSetStd(kMoveModeId);
    if (cloneMode && macroRecorder) {
        // Guards the keyword table: a type outside 0 to 2 is recorded as a copy.
        const int type = p.cloneType >= 0 && p.cloneType <= 2 ? p.cloneType : 0;
        macroRecorder->FunctionCall(kCloneKeywords[type], 1, 2, mr_sel, "isSelected", mr_bool, TRUE, "name", mr_string,
                                    p.name);
    }
    RunArray(p);
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), kRedrawAfterArray);
    TaskBeginEditing();
    // Listeners hear of the selection change last, once the copies exist and the views are
    // redrawn.
    NodeSelection* selection = GetSelectionSet();
    selection->AnnounceSelectionChange();
}

} // namespace Selection
