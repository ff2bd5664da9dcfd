// The transform type-in of the status panel's X/Y/Z fields.
#include <status/StatusTypeIn.h>

#include <modal/CallbackBoundary.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <tessal/Decomp.h>
#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

#include <cstdio>
#include <vector>

namespace {

// Shows the position, rotation or scale of the selection in three fields and applies what is typed
// or dragged there. The top command mode picks the kind of value, and the sub-object level decides
// between nodes and sub-objects. Changes of time, mode, coordinate system or selection post one
// refresh, which reads the scene and writes the spinners. In the other direction Begin opens an
// undo hold, Change applies the values and End accepts or cancels it. SetControls must supply the
// windows first, and m_hold and m_suspended keep a refresh from writing over values in use.
constexpr float kLimit = 100000000.0f;
constexpr float kToDegrees = 57.29578f;
constexpr float kToRadians = 0.017453292f;
constexpr float kMoveScale = 1.0f;
constexpr float kOtherScale = 0.1f;
// The factor an all-zero offset scale of sub-objects becomes.
constexpr float kLeastScale = 0.00001f;
// Spinner ids 26, 27 and 28 stand for X, Y and Z. Change ignores other ids, and ApplyToNodes turns
// the id back into an axis.
constexpr int kFirstSpinner = 26;
constexpr int kUndoMove = 10004;
constexpr int kUndoRotate = 10005;
constexpr int kUndoScale = 10006;
constexpr int kRedrawStep = 0;
constexpr int kRedrawEnd = 2;
constexpr int kEditLeading = 3;

// The type-in whose edits carry the Tab subclass.
StatusTransformTypeIn* s_owner = nullptr;

bool IsEligible(INode* node)
{
    // A member of a closed group is not edited on its own. Nodes outside groups and members of an
    // open group pass, and null fails.
    return node && !(node->IsInGroup() && !node->IsInOpenGroup());
}

// With affect-children on, a node that moves with a selected ancestor
// anyway is passed over.
bool IsSkipped(NodeSelection* selection, INode* node)
{
    // Such a node is already carried by its ancestor. If both were moved by 10, the child would
    // end up 20 away.
    Control* control = node->GetTMController();
    return GetModeServices().GetAffectChildren() != 0 && control && control->InheritsParentTransform() &&
           IsAncestorSelected(selection, node);
}

int EligibleCount(NodeSelection* selection)
{
    int count = 0;
    for (int i = 0; i < NodeSelGetCount(selection); ++i)
        count += IsEligible(NodeSelGetNode(selection, i)) ? 1 : 0;
    return count;
}

INode* DisplayNode(NodeSelection* selection)
{
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        if (INode* node = NodeSelGetNode(selection, i); IsEligible(node))
            return node;
    }
    // With no eligible node the first one still serves for display; an empty selection gives null.
    return count > 0 ? NodeSelGetNode(selection, 0) : nullptr;
}

Point3 EulerDegrees(const Matrix3& tm)
{
    AffineParts parts;
    decomp_affine(tm, &parts);
    float angles[3] = {};
    QuatToEuler(parts.q, angles);
    // QuatToEuler gives radians, and the fields show degrees: 1.5708 becomes 90.
    return Point3(angles[0], angles[1], angles[2]) * kToDegrees;
}

// Sign times stretch of the transform relative to the parent's.
Point3 RelativeStretch(const Matrix3& tm, const Matrix3& parent)
{
    AffineParts parts;
    decomp_affine(tm * Inverse(parent), &parts);
    // The factor f is the sign, 1 or -1, of the decomposition. A mirrored node of normal size
    // therefore reads -1 on the three axes, which the fields show as -100.
    return parts.k * parts.f;
}

// The rotation about X, then Y, then Z by the angles (degrees) whose axes
// are applied.
Matrix3 XYZRotation(const Point3& degrees, const bool applied[3])
{
    // Starting from the identity, an axis that is not applied adds no turn. The order of the three
    // calls matters, since rotations do not commute.
    Matrix3 m(1);
    if (applied[0])
        m.RotateX(degrees.x * kToRadians);
    if (applied[1])
        m.RotateY(degrees.y * kToRadians);
    if (applied[2])
        m.RotateZ(degrees.z * kToRadians);
    return m;
}

Point3 ScaleOf(INode* node, TimeValue t)
{
    Control* control = node->GetTMController();
    // A scale controller's own value is preferred; without one the scale is measured from the
    // matrices. Both results are in percent, so a factor of 1.5 is returned as 150.
    if (Control* scale = control ? control->GetScaleController() : nullptr) {
        ScaleValue value;
        Interval valid = FOREVER;
        scale->GetValue(t, &value, valid, CTRL_ABSOLUTE);
        return value.s * 100.0f;
    }
    return RelativeStretch(node->GetNodeTM(t), node->GetParentTransform(t)) * 100.0f;
}

LRESULT CALLBACK TypeInEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

// ---- life ----

StatusTransformTypeIn::StatusTransformTypeIn(HWND panel) : m_panel(panel)
{
    // The window procedure has no object of its own to work with and finds this one through
    // s_owner, so it is set before SetControls can subclass an edit.
    s_owner = this;
    TakeSelection();
}

StatusTransformTypeIn::~StatusTransformTypeIn()
{
    // The callbacks were registered only if SetControls ran. They must go before the object does,
    // or the next time or mode change would call into freed memory.
    if (m_listening) {
        RemoveTimeChangeCallback(this);
        UnregisterCommandModeChangedCallback(this);
        XformRemoveCoordSysListener(this);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The original procedure is put back only while the window still exists. Otherwise a
        // surviving edit would keep sending its messages to TypeInEditProc after its owner is
        // gone.
        if (m_edits[axis] && m_editProcs[axis] && IsWindow(m_edits[axis]))
            SetWindowLongPtrA(m_edits[axis], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_editProcs[axis]));
        if (m_spinners[axis])
            ReleaseISpinner(m_spinners[axis]);
        if (m_customEdits[axis])
            ReleaseICustEdit(m_customEdits[axis]);
    }
    DeleteAllRefsFromMe();
    // A later instance may have taken s_owner over, and its claim must not be wiped out.
    if (s_owner == this)
        s_owner = nullptr;
}

// The selection's reference is made once the selection exists (the panel
// may come first at start-up).
void StatusTransformTypeIn::TakeSelection()
{
    // Refresh calls this every time, so an existing reference ends it at once. After
    // NotifyRefChanged has cleared m_selection, the next refresh takes a new one.
    if (m_selection)
        return;
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
}

void StatusTransformTypeIn::SetControls(const HWND edits[3], const HWND spinners[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        m_edits[axis] = edits[axis];
        m_spinnerWindows[axis] = spinners[axis];
        // The spinner and edit interfaces obtained here are held until the destructor releases
        // them.
        m_spinners[axis] = GetISpinner(spinners[axis]);
        m_customEdits[axis] = GetICustEdit(edits[axis]);
        if (m_spinners[axis])
            m_spinners[axis]->LinkToEdit(edits[axis], EDITTYPE_FLOAT);
        if (m_customEdits[axis])
            m_customEdits[axis]->SetLeading(kEditLeading);
        if (edits[axis]) {
            // The replaced procedure is kept for each edit, because CallEditProc passes messages
            // on to it and the destructor restores it.
            m_editProcs[axis] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                edits[axis], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<TypeInEditProc>)));
        }
    }
    // The flag keeps a repeated call from registering the callbacks twice and tells the destructor
    // whether there is anything to undo.
    if (!m_listening) {
        AddTimeChangeCallback(this);
        RegisterCommandModeChangedCallback(this);
        XformAddCoordSysListener(this);
        m_listening = true;
    }
    // Called directly to give the new spinners their limits, scale and edit type, and to ask for
    // the first refresh.
    ModeChanged(nullptr, ModeStackGetTop());
}

namespace {

LRESULT CALLBACK TypeInEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    StatusTransformTypeIn* owner = s_owner;
    if (message == WM_KEYDOWN && wParam == VK_TAB && owner) {
        HWND panel = GetParent(GetParent(edit));
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Posted, not sent, so the focus moves only after the edit has finished with this key. The
        // edit sits two levels below the panel, hence the double GetParent, and the edit's handle
        // tells the panel where to start.
        PostMessageA(panel, statusids::kTypeInTabMessage, shift ? 1 : 0, reinterpret_cast<LPARAM>(edit));
    }
    return owner ? owner->CallEditProc(edit, message, wParam, lParam) : DefWindowProcA(edit, message, wParam, lParam);
}

} // namespace

// ---- the fields ----

StatusTransformTypeIn::Kind StatusTransformTypeIn::CurrentKind()
{
    CommandMode* mode = ModeStackGetTop();
    // With no mode the class counts as 0 and falls through to kNone. The three scale modes share
    // one kind; UniformScale tells the uniform one apart where it matters.
    switch (mode ? mode->Class() : 0) {
    case MOVE_COMMAND:
        return kMove;
    case ROTATE_COMMAND:
        return kRotate;
    case SCALE_COMMAND:
    case USCALE_COMMAND:
    case SQUASH_COMMAND:
        return kScale;
    default:
        return kNone;
    }
}

namespace {

bool UniformScale()
{
    CommandMode* mode = ModeStackGetTop();
    return mode && mode->Class() == USCALE_COMMAND;
}

} // namespace

void StatusTransformTypeIn::Show(bool on)
{
    const bool single = on && UniformScale();
    // The early way out needs an unchanged state and no uniform scale before or after. Entering or
    // leaving uniform scale must run the loop, because Y and Z change although the fields stay on.
    if (!m_single && !single && m_shown == on)
        return;
    m_single = single;
    m_shown = on;
    for (int axis = 0; axis < 3; ++axis) {
        // Uniform scale has one number, so only X stays visible.
        const bool visible = on && !(single && axis > 0);
        if (m_spinnerWindows[axis])
            ShowWindow(m_spinnerWindows[axis], visible ? SW_SHOW : SW_HIDE);
        if (!m_spinners[axis])
            continue;
        // Uniform scale leaves the blank state alone. ApplyToNodes takes a blank field as a sign
        // of several nodes, so hiding Y and Z must not mark them blank.
        if (!single)
            m_spinners[axis]->SetIndeterminate(visible ? FALSE : TRUE);
        m_spinners[axis]->Enable(visible ? TRUE : FALSE);
    }
}

void StatusTransformTypeIn::SetText(int index, const char* text)
{
    // The index counts from 1, so 1 is X; 0, 4 or a missing edit is ignored.
    if (index < 1 || index > 3 || !m_edits[index - 1])
        return;
    SetWindowTextA(m_edits[index - 1], text ? text : "");
    // Paints at once, so the text appears even if the caller is not yet back in its message loop.
    UpdateWindow(m_edits[index - 1]);
}

void StatusTransformTypeIn::SetValueText(int index, float value)
{
    char text[64] = {};
    snprintf(text, sizeof text, "%.3f", value);
    SetText(index, text);
}

void StatusTransformTypeIn::SetSuspended(bool on)
{
    m_suspended = on;
    // Text may have been put straight into the edits during the suspension, so resuming forces the
    // values to be written again.
    if (!on)
        Refresh(true);
}

LRESULT StatusTransformTypeIn::CallEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (m_edits[axis] == edit && m_editProcs[axis])
            return CallWindowProcA(m_editProcs[axis], edit, message, wParam, lParam);
    }
    return DefWindowProcA(edit, message, wParam, lParam);
}

void StatusTransformTypeIn::SetAbsolute(bool on)
{
    m_absolute = on;
    RequestRefresh();
}

void StatusTransformTypeIn::Tab(HWND edit, bool backwards)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!edit || m_edits[axis] != edit)
            continue;
        // Adding 2 modulo 3 is one step back: from X, (0 + 2) % 3 gives Z. Forwards from Z, (2 +
        // 1) % 3 gives X.
        HWND next = m_edits[(axis + (backwards ? 2 : 1)) % 3];
        if (next) {
            SetFocus(next);
            // Selects the whole text, so that typing replaces the old value.
            SendMessageA(next, EM_SETSEL, 0, -1);
        }
        return;
    }
}

void StatusTransformTypeIn::RequestRefresh()
{
    // At most one refresh is waiting at a time: ten requests in a row post one message. Refresh
    // raises the flag again, so the panel must answer the message by calling it, or later requests
    // stay blocked.
    if (!m_refreshAllowed)
        return;
    m_refreshAllowed = false;
    PostMessageA(m_panel, statusids::kTypeInRefreshMessage, 0, 0);
}

Point3 StatusTransformTypeIn::Typed() const
{
    Point3 v(0.0f, 0.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
        v[axis] = m_spinners[axis] ? m_spinners[axis]->GetFVal() : 0.0f;
    return v;
}

void StatusTransformTypeIn::Refresh(bool force)
{
    // Raised before the work starts, so a change reported during this refresh can still post
    // another.
    m_refreshAllowed = true;
    TakeSelection();
    if (force) {
        for (ISpinnerControl* spinner : m_spinners) {
            if (spinner)
                spinner->SetValue(kLimit, FALSE);
        }
    }
    const int level = TaskGetSubObjectLevel();
    NodeSelection* selection = GetSelectionSet();
    const int eligible = EligibleCount(selection);
    // The fields go away when the mode is not a transform, when no selected node is eligible, or
    // when the sub-object level has no axis to work on.
    if (CurrentKind() == kNone || (level == 0 && eligible == 0) || (level > 0 && CountTransformAxes() == 0)) {
        Show(false);
        return;
    }
    Show(true);
    if (level > 0)
        ShowSubObjectValues();
    else
        ShowObjectValues(eligible);
}

// The absolute values, or the offset's rest values, unless suspended or
// holding.
void StatusTransformTypeIn::WriteValues(const Point3& absolute)
{
    // During a drag m_hold is set, and writing here would replace the value the user is dragging.
    if (m_suspended || m_hold)
        return;
    // The rest value is the offset that changes nothing: 100 percent for scale, 0 for a move or a
    // turn.
    const float rest = CurrentKind() == kScale ? 100.0f : 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (m_spinners[axis])
            m_spinners[axis]->SetValue(m_absolute ? absolute[axis] : rest, FALSE);
    }
}

void StatusTransformTypeIn::ShowObjectValues(int eligible)
{
    // Several nodes share no single absolute value, so the fields go blank. ApplyToNodes later
    // reads that blank state to change only the axis typed into.
    if (m_absolute && eligible > 1) {
        for (int axis = 0; axis < 3; ++axis) {
            ISpinnerControl* spinner = m_spinners[axis];
            if (!spinner || spinner->IsIndeterminate())
                continue;
            spinner->SetValue(0.0f, FALSE);
            ShowWindow(m_spinnerWindows[axis], SW_HIDE);
            spinner->SetIndeterminate(TRUE);
        }
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        ISpinnerControl* spinner = m_spinners[axis];
        // Undoes the blanking when the selection is back to one node or the fields show offsets.
        // In uniform scale Y and Z are cleared too, but their spinners stay hidden.
        if (!spinner || !spinner->IsIndeterminate())
            continue;
        if (!(m_single && axis > 0))
            ShowWindow(m_spinnerWindows[axis], SW_SHOW);
        spinner->SetIndeterminate(FALSE);
    }
    INode* node = DisplayNode(GetSelectionSet());
    if (!node)
        return;
    const TimeValue t = CmdGetTime();
    const Matrix3 tm = node->GetNodeTM(t);
    Point3 values(0.0f, 0.0f, 0.0f);
    switch (CurrentKind()) {
    case kMove:
        values = tm.GetTrans();
        break;
    case kRotate:
        values = EulerDegrees(tm);
        break;
    // Only scale can arrive here, as Refresh has already turned away kNone.
    default:
        values = ScaleOf(node, t);
        break;
    }
    WriteValues(values);
}

void StatusTransformTypeIn::ShowSubObjectValues()
{
    Matrix3 axisTM(1);
    GetTransformAxisByIndex(axisTM, 0);
    const Kind kind = CurrentKind();
    Point3 values(0.0f, 0.0f, 0.0f);
    if (kind == kMove) {
        values = axisTM.GetTrans();
    } else if (kind == kRotate) {
        values = EulerDegrees(axisTM);
    } else {
        INode* node = DisplayNode(GetSelectionSet());
        // With no node to show, the identity stands in for the parent and the axis is measured
        // against the world.
        const Matrix3 parent = node ? node->GetParentTransform(CmdGetTime()) : Matrix3(1);
        values = RelativeStretch(axisTM, parent) * 100.0f;
    }
    if (m_suspended || m_hold)
        return;
    WriteValues(values);
    // Offsets are open for any number of axes, absolute values only for a single axis and not for
    // scale. ApplyToSubObjects has no absolute scale, which matches the blank fields.
    const bool open = !m_absolute || (CountTransformAxes() == 1 && kind != kScale);
    for (int axis = 0; axis < 3; ++axis) {
        ISpinnerControl* spinner = m_spinners[axis];
        if (!spinner)
            continue;
        if (open) {
            spinner->SetLimits(-kLimit, kLimit, FALSE);
            spinner->SetIndeterminate(FALSE);
            if (!(m_single && axis > 0))
                ShowWindow(m_spinnerWindows[axis], SW_SHOW);
        } else {
            ShowWindow(m_spinnerWindows[axis], SW_HIDE);
            spinner->SetIndeterminate(TRUE);
        }
    }
}

// ---- the spinners ----

void StatusTransformTypeIn::Begin()
{
    const TimeValue t = CmdGetTime();
    const bool subObjects = TaskGetSubObjectLevel() > 0;
    // The sub-object side is told before the hold opens and again once it is open; End mirrors
    // this around Accept. Keep this order, so that each call meets the hold in the state it
    // expects.
    if (subObjects)
        TaskTransformBegin(t);
    theHold.Begin();
    m_hold = true;
    if (subObjects)
        TaskTransformHeld(t);
    // Holds the axes still while values are applied repeatedly; End unlocks them whether the edit
    // is kept or cancelled.
    LockTransformAxes(1);
}

void StatusTransformTypeIn::Change(int spinnerId, bool dragging)
{
    (void)dragging;
    if (!m_hold) {
        // A typed value: its own hold, closed below.
        Begin();
        // Begin has just set the flag. Clearing it sends this call into End below, so one typed
        // value makes one undo step.
        m_hold = false;
    }
    // Takes back the previous step, so each one starts from the original state. Dragging an offset
    // to 5 and then to 8 gives 8, not 13.
    theHold.Restore();
    if (spinnerId >= kFirstSpinner && spinnerId < kFirstSpinner + 3) {
        if (TaskGetSubObjectLevel() > 0)
            ApplyToSubObjects();
        else
            ApplyToNodes(spinnerId);
    }
    if (m_hold)
        RedrawViews(CmdGetTime(), kRedrawStep);
    else
        End(spinnerId, false);
}

void StatusTransformTypeIn::End(int, bool cancelled)
{
    // Cleared first, since WriteValues writes nothing while it is set and the refresh requested
    // below would show old values.
    m_hold = false;
    const TimeValue t = CmdGetTime();
    const bool subObjects = TaskGetSubObjectLevel() > 0;
    if (cancelled) {
        if (subObjects)
            TaskTransformCancel(t);
        // Puts the scene back as it was at Begin and leaves no undo entry; the other branch
        // records one under the kind of transform.
        theHold.Cancel();
    } else {
        if (subObjects)
            TaskTransformEnd(t);
        const Kind kind = CurrentKind();
        theHold.Accept(kind == kMove ? kUndoMove : kind == kRotate ? kUndoRotate : kUndoScale);
        if (subObjects)
            TaskTransformEnded(t);
        NodeSelection* selection = GetSelectionSet();
        for (int i = 0; i < NodeSelGetCount(selection); ++i) {
            INode* node = NodeSelGetNode(selection, i);
            if (Control* control = node ? node->GetTMController() : nullptr)
                control->CommitValue(t);
        }
    }
    LockTransformAxes(0);
    RequestRefresh();
    RedrawViews(t, kRedrawEnd);
}

// ---- applying a value ----

void StatusTransformTypeIn::ApplyToNodes(int spinnerId)
{
    const TimeValue t = CmdGetTime();
    const Kind kind = CurrentKind();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    const int affect = GetModeServices().GetAffectChildren();
    const int pivot = GetModeServices().GetPivotMode();
    Point3 v = Typed();
    if (kind == kScale && UniformScale())
        v.y = v.z = v.x;

    if (!m_absolute) {
        // Every node's axis is taken before any node changes.
        std::vector<Matrix3> axes(static_cast<size_t>(count));
        std::vector<int> centred(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            axes[static_cast<size_t>(i)] = GetNodeTransformAxis(i, -1, &centred[static_cast<size_t>(i)]);
        // An offset turn uses one axis, the first that is not zero: (0, 30, 45) turns 30 degrees
        // about Y. If all are zero, first stays -1 and no node is turned.
        int first = -1;
        for (int axis = 0; axis < 3 && first < 0; ++axis)
            first = v[axis] != 0.0f ? axis : -1;
        for (int i = 0; i < count; ++i) {
            INode* node = NodeSelGetNode(selection, i);
            if (!IsEligible(node) || IsSkipped(selection, node))
                continue;
            const Matrix3& axis = axes[static_cast<size_t>(i)];
            const BOOL local = centred[static_cast<size_t>(i)] ? TRUE : FALSE;
            if (kind == kMove) {
                node->Move(t, axis, v, FALSE, affect, pivot, FALSE);
            } else if (kind == kRotate) {
                if (first < 0)
                    continue;
                Point3 unit(0.0f, 0.0f, 0.0f);
                unit[first] = 1.0f;
                node->Rotate(t, axis, QFromAngAxis(v[first] * kToRadians, unit), local, affect, pivot, FALSE);
            } else if (kind == kScale) {
                // Percent becomes a factor, so the rest value 100 scales by 1 and changes nothing.
                node->Scale(t, axis, v * 0.01f, local, affect, pivot, FALSE);
            }
        }
        return;
    }

    // Absolute: all three axes, or with several nodes (blank fields) only
    // the one typed into.
    bool applied[3] = {true, true, true};
    bool someBlank = false;
    for (ISpinnerControl* spinner : m_spinners)
        someBlank = someBlank || (spinner && spinner->IsIndeterminate());
    if (someBlank) {
        // Id 27 gives {false, true, false}, so only Y is taken from the fields and each node keeps
        // its own X and Z.
        for (int axis = 0; axis < 3; ++axis)
            applied[axis] = spinnerId == kFirstSpinner + axis;
    }
    // Begin normally holds the lock already. Only a lock taken here is released below, so the one
    // that End releases stays in place.
    const bool lockHere = !AreTransformAxesLocked();
    if (lockHere)
        LockTransformAxes(1);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!IsEligible(node) || IsSkipped(selection, node))
            continue;
        const Matrix3 tm = node->GetNodeTM(t);
        if (kind == kMove) {
            Point3 target = tm.GetTrans();
            for (int axis = 0; axis < 3; ++axis) {
                if (applied[axis])
                    target[axis] = v[axis];
            }
            // Moves by the difference along the world axes. For a node at (1, 2, 3) with only Y
            // typed as 10, that is (0, 8, 0).
            node->Move(t, Matrix3(1), target - tm.GetTrans(), FALSE, affect, pivot, FALSE);
        } else if (kind == kRotate) {
            AffineParts parts;
            decomp_affine(tm, &parts);
            const Quat target(XYZRotation(v, applied));
            int centred = 0;
            const Matrix3 nodeAxis = GetNodeTransformAxis(i, -1, &centred);
            Matrix3 about(1);
            // Only the position of the node's axis is used, so the turn is about that point with
            // world directions.
            about.SetTrans(nodeAxis.GetTrans());
            // The turn that takes the current rotation to the target.
            node->Rotate(t, about, parts.q.Inverse() * target, centred ? TRUE : FALSE, affect, pivot, FALSE);
        } else if (kind == kScale) {
            Control* control = node->GetTMController();
            if (Control* scale = control ? control->GetScaleController() : nullptr) {
                const Point3 current = ScaleOf(node, t);
                Point3 typed = v;
                for (int axis = 0; axis < 3; ++axis) {
                    // An axis that was not typed into gets its present value back, because
                    // SetValue replaces the whole scale at once.
                    if (!applied[axis])
                        typed[axis] = current[axis];
                }
                ScaleValue value(typed * 0.01f);
                // Writes the typed percentages as absolute factors straight into the controller;
                // the continue then skips the relative route below.
                scale->SetValue(t, &value, 1, CTRL_ABSOLUTE);
                continue;
            }
            Point3 current = RelativeStretch(tm, node->GetParentTransform(t));
            Point3 factors(1.0f, 1.0f, 1.0f);
            for (int axis = 0; axis < 3; ++axis) {
                // A node flattened to 0 on an axis would cause a division by zero below, so its
                // present size there counts as 1.
                if (current[axis] == 0.0f)
                    current[axis] = 1.0f;
                const float typed = applied[axis] ? v[axis] : current[axis] * 100.0f;
                // Scale multiplies, so the factor is wanted over present: from 200 percent to a
                // typed 300 it is 1.5. An axis not applied gives 1.
                factors[axis] = typed / (current[axis] * 100.0f);
            }
            node->Scale(t, tm, factors, TRUE, affect, pivot, FALSE);
        }
    }
    if (lockHere)
        LockTransformAxes(0);
}

void StatusTransformTypeIn::ApplyToSubObjects()
{
    const TimeValue t = CmdGetTime();
    const Kind kind = CurrentKind();
    Matrix3 axisTM(1);
    GetTransformAxisByIndex(axisTM, 0);
    Point3 v = Typed();
    const bool all[3] = {true, true, true};
    if (m_absolute) {
        if (kind == kMove) {
            // The inverse brings the typed world point into the axis's own space, where it is the
            // offset from the axis's origin. For an unturned axis at (10, 0, 0), typing (15, 0, 0)
            // gives (5, 0, 0).
            Point3 local = v * Inverse(axisTM);
            TaskMoveSubObjects(t, axisTM, local);
        } else if (kind == kRotate) {
            // Taking the present axis rotation out of the target leaves the turn still needed,
            // which is zero when the typed angles equal those shown.
            AngAxis rotation(Quat(Inverse(axisTM) * XYZRotation(v, all)));
            TaskRotateSubObjects(t, axisTM, rotation);
        }
        return;
    }
    if (kind == kMove) {
        TaskMoveSubObjects(t, axisTM, v);
    } else if (kind == kRotate) {
        AngAxis rotation(Quat(XYZRotation(v, all)));
        TaskRotateSubObjects(t, axisTM, rotation);
    } else if (kind == kScale) {
        if (UniformScale())
            v.y = v.z = v.x;
        Point3 factors = v * 0.01f;
        // Only three zeros are replaced. With (0, 100, 100) the factors are (0, 1, 1) and the
        // flattening goes through.
        if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
            factors = Point3(kLeastScale, kLeastScale, kLeastScale);
        TaskScaleSubObjects(t, axisTM, factors);
    }
}

// ---- listeners ----

void StatusTransformTypeIn::TimeChanged(TimeValue)
{
    // Values may be animated, so a new time can mean new numbers even with the same selection.
    RequestRefresh();
}

void StatusTransformTypeIn::CoordSysChanged(Interface*)
{
    RequestRefresh();
}

void StatusTransformTypeIn::ModeChanged(CommandMode*, CommandMode*)
{
    const bool move = CurrentKind() == kMove;
    for (int axis = 0; axis < 3; ++axis) {
        ISpinnerControl* spinner = m_spinners[axis];
        if (!spinner)
            continue;
        // Noted before the spinner is set up again and put back afterwards, so a mode change does
        // not fill a field that was blank.
        const BOOL blank = spinner->IsIndeterminate();
        spinner->SetLimits(-kLimit, kLimit, FALSE);
        spinner->SetScale(move ? kMoveScale : kOtherScale);
        // Distances use the edit type for world units, while degrees and percent are plain
        // numbers.
        spinner->LinkToEdit(m_edits[axis], move ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT);
        if (blank)
            spinner->SetIndeterminate(TRUE);
    }
    RequestRefresh();
}

RefResult StatusTransformTypeIn::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // The target is going away, so the pointer is dropped here without touching it. TakeSelection
    // makes a new reference at the next refresh, once a selection set is there.
    if (message == REFMSG_TARGET_DELETED && target == m_selection) {
        m_selection = nullptr;
        return REF_SUCCEED;
    }
    // A burst of change messages is cheap, because RequestRefresh posts only one message until the
    // refresh has run.
    if (message == REFMSG_CHANGE || message == REFMSG_SEL_SET_CHANGED)
        RequestRefresh();
    return REF_SUCCEED;
}
