// The transform type-in: a floating window that shows the position,
// rotation or scale of the selection (or of the sub-object selection of
// the object edited in the command panel) for the current transform mode,
// and applies what the user drags or types into its spinners as one undo
// step.  At most one is open; it comes back where it was last closed, in
// this run and the next ("WindowState"/"XfmTypeInPos").
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Reference.h>

#include <tessal/Point3.h>

#include <windows.h>

class INode;
class ISpinnerControl;

// The template (resource module 3) and its controls.
constexpr int kTypeInDialog = 148;
constexpr int kTypeInResourceModule = 3;
constexpr int kTypeInAbsoluteEdits[3] = {1158, 1160, 1162};
constexpr int kTypeInAbsoluteSpinners[3] = {1159, 1161, 1163};
constexpr int kTypeInAbsoluteLabels[3] = {1172, 1173, 1174};
constexpr int kTypeInOffsetEdits[3] = {1164, 1166, 1168};
constexpr int kTypeInOffsetSpinners[3] = {1165, 1167, 1169};
constexpr int kTypeInOffsetLabels[3] = {1175, 1176, 1177};
constexpr int kTypeInDistanceEdit = 1178;
constexpr int kTypeInDistanceSpinner = 1179;
constexpr int kTypeInRollEdit = 1181;
constexpr int kTypeInRollSpinner = 1182;
constexpr int kTypeInAbsoluteGroup = 1170;
constexpr int kTypeInOffsetGroup = 1171;
constexpr int kTypeInTargetBottom = 1242;

// What the fields stand for, from the class of the mode on top of the stack.
constexpr int kTypeInMove = 1;
constexpr int kTypeInRotate = 2;
constexpr int kTypeInScale = 3;
constexpr int kTypeInNone = 4;
// The class of the uniform scale mode, whose offset is one percentage.
constexpr int kTypeInUniformScaleClass = 5;

class TransformTypeInDialog : public ReferenceMaker, public TimeChangeCallback {
  public:
    // Refers to the scene selection, listens to the time and opens the
    // window; `closing` stays 1 until ShowTypeInWindow clears it.
    TransformTypeInDialog();
    ~TransformTypeInDialog() override;
    TransformTypeInDialog(const TransformTypeInDialog&) = delete;
    TransformTypeInDialog& operator=(const TransformTypeInDialog&) = delete;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_selection : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_selection = target;
    }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "TransformTypeIn"; }
    void TimeChanged(TimeValue t) override;

    // Fields refill at the next paint: any number of notices between two
    // paints cost one refresh.
    void MarkForRefresh();
    void Refresh();
    void InitControls(HWND window);
    void ShowTargetControls(bool show);

    // The spinner notices (Part of the window procedure's work).
    void BeginChange();
    void SpinnerChanged(int id);
    void EndChange(int id, bool cancel);

    ISpinnerControl* Spinner(int id) const;

    int valuesShown = 0;
    int inDrag = 0;
    int closing = 1;
    HWND window = nullptr;
    ISpinnerControl* absolute[3] = {};
    ISpinnerControl* offset[3] = {};
    ISpinnerControl* distance = nullptr;
    ISpinnerControl* roll = nullptr;

  private:
    void FillNodeValues(int mode);
    void FillSubObjectValues(int mode);
    void ApplyAbsoluteToNodes(int mode, TimeValue t);
    void ApplyOffsetToNodes(int mode, TimeValue t);
    void ApplyAbsoluteToSubObjects(int mode, TimeValue t);
    void ApplyOffsetToSubObjects(int mode, TimeValue t);
    void ApplyTargetDistance(TimeValue t);
    void ApplyRollAngle(TimeValue t);
    Point3 Values(ISpinnerControl* const spinners[3]) const;

    RefTargetHandle m_selection = nullptr;
};

// The open window's object; null when it is closed.
TransformTypeInDialog* TheTransformTypeIn();

// Shows the open window, or opens one.
void ShowTypeInWindow();
// Hides the open window (non-zero) or shows it again.
void HideTypeInWindow(BOOL hide);
// Asks the open window to close.
void CloseTypeInWindow();
// The open window refreshes at its next paint.
void MarkTypeInForRefresh();
// The next window opens where the ini file says (or at its first place),
// not where the last one closed.
void ForgetTypeInWindowPlace();

// The class of the mode on top of the stack (0 without one).
int TypeInModeClass();
int GetTypeInMode();
// The first selected node that is not a member of a closed group; null
// when there is none.
INode* FirstTransformableNode();
int CountTransformableNodes();
