// The transform type-in: while a move, rotate or scale mode is current, the
// status panel's X/Y/Z fields show the selection's position, rotation
// (degrees) or scale (percent), and a typed value or a spinner drag
// transforms the selection, whole nodes or, at a sub-object level, the
// current task's sub-object selection.  In absolute mode the fields are the
// world values; in offset mode a change applied to the current state
// (0 0 0, or 100 100 100 for scale, at rest).  A typed value is one undo
// step; a drag holds one step open until the button comes up.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Reference.h>
#include <orvane/interact/CommandMode.h>

#include <tessal/Point3.h>

#include <windows.h>

class ISpinnerControl;
class ICustEdit;

namespace statusids {
// Posted to the panel: refresh the type-in; a Tab in a type-in edit
// (wParam 1 with Shift, lParam the edit).
constexpr UINT kTypeInRefreshMessage = 9490;
constexpr UINT kTypeInTabMessage = 9491;
} // namespace statusids

class StatusTransformTypeIn final : public ReferenceMaker,
                                    public TimeChangeCallback,
                                    public CommandModeChangedCallback,
                                    public CoordSysChangeCallback {
  public:
    // What the current command mode transforms.
    enum Kind { kMove = 1, kRotate = 2, kScale = 3, kNone = 4 };

    // `panel` receives the refresh and Tab messages.
    explicit StatusTransformTypeIn(HWND panel);
    ~StatusTransformTypeIn() override;
    StatusTransformTypeIn(const StatusTransformTypeIn&) = delete;
    StatusTransformTypeIn& operator=(const StatusTransformTypeIn&) = delete;

    // The X, Y, Z edits ("CustEdit") and their spinners.
    void SetControls(const HWND edits[3], const HWND spinners[3]);

    void Refresh(bool force);
    // Posts one refresh message unless one is pending.
    void RequestRefresh();
    void Show(bool on);
    bool Showing() const { return m_shown; }
    bool SingleField() const { return m_single; }
    void SetText(int index, const char* text);
    void SetValueText(int index, float value);
    void SetAbsolute(bool on);
    bool IsAbsolute() const { return m_absolute; }
    // Tab in `edit`: the focus goes to the next field (the previous one
    // backwards) with its whole text selected.
    void Tab(HWND edit, bool backwards);

    // The spinners' button down, change and button up.
    void Begin();
    void Change(int spinnerId, bool dragging);
    void End(int spinnerId, bool cancelled);

    static Kind CurrentKind();
    // The panel's suspension: no value is written while it lasts; the end
    // refreshes in full.
    void SetSuspended(bool on);
    // The edit's own window procedure under the Tab subclass.
    LRESULT CallEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- listeners ----
    void TimeChanged(TimeValue t) override;
    void ModeChanged(CommandMode* oldMode, CommandMode* newMode) override;
    void CoordSysChanged(Interface* ip) override;

    // ---- the reference to the node selection ----
    SClass_ID SuperClassID() override { return static_cast<SClass_ID>(-256); }
    Class_ID ClassID() override { return Class_ID(0x3c5e71a2, 0x6d084b19); }
    void GetClassName(CStr&) override {}
    void DeleteThis() override {}
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_selection : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_selection = target;
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

  private:
    void TakeSelection();
    void ShowObjectValues(int eligible);
    void ShowSubObjectValues();
    void WriteValues(const Point3& absolute);
    void ApplyToNodes(int spinnerId);
    void ApplyToSubObjects();
    Point3 Typed() const;

    HWND m_panel;
    HWND m_edits[3] = {};
    HWND m_spinnerWindows[3] = {};
    ISpinnerControl* m_spinners[3] = {};
    ICustEdit* m_customEdits[3] = {};
    WNDPROC m_editProcs[3] = {};
    RefTargetHandle m_selection = nullptr;
    bool m_hold = false;
    bool m_shown = true;
    bool m_refreshAllowed = true;
    bool m_absolute = true;
    bool m_single = false;
    bool m_listening = false;
    bool m_suspended = false;
};
