// The selection mouse procedure shared by the select mode, the transform
// modes and the trajectory modes.  The core runs the gesture; a subclass
// supplies the hit test and what selecting means.
//
//   free move             -> hover hit test, cursor
//   press on something    -> unselected hit: Ctrl adds, Alt removes, else
//                            select alone; then, with a drag procedure and
//                            without Alt, an outer hold opens (Shift makes
//                            selection clones) and the press, moves and
//                            release go to the drag procedure
//   press on nothing      -> a rubber band of the region kind; at release
//                            a region hit test selects what it hits (Ctrl
//                            adds, Alt removes) or, hitting nothing,
//                            clears the selection unless Ctrl or Alt
//   press on a handle     -> a hit test that answers true without any hit
//                            picked what stands for the selection (the
//                            transform gizmo): the drag starts on the
//                            selection as it is
//   abort                 -> the band goes; a drag cancels its clones and
//                            the outer hold, and ends (DragEnd) as at a
//                            release
//   double click          -> select the children
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>

#include <vector>

class ORVANE_API SelectionProcessor : public MouseCallBack {
  public:
    // `dragProc` (may be null: select mode) receives the drag after a press
    // on something; it is not owned.
    explicit SelectionProcessor(MouseCallBack* dragProc = nullptr) : m_dragProc(dragProc) {}
    ~SelectionProcessor() override = default;

    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    void pan(IPoint2 delta) override;

    // ---- hooks of the subclass, in this order ----
    virtual void DragEnd() {}
    virtual int ReservedZero1() { return 0; }
    virtual int ReservedZero2() { return 0; }
    // p holds one point, two for a rectangle or circle (anchor, edge), or a
    // fence closed by a point with negative x.
    virtual BOOL HitTest(ViewExp* vpt, IPoint2* p, int type, int flags) = 0;
    virtual BOOL AnyHits(ViewExp* vpt) = 0;
    virtual HCURSOR GetTransformCursor() { return nullptr; }
    virtual void Select(ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) = 0;
    virtual void DeSelect(ViewExp* vpt, BOOL all) = 0;
    virtual void ClearSelection() = 0;
    virtual void SelectChildren(ViewExp*) {}
    virtual void BeginOuterHold() {}
    virtual void CancelOuterHold() {}
    virtual void AcceptOuterHold() {}
    virtual void CloneSelected() {}
    virtual void AbortClone() {}
    virtual void AcceptClone() {}

    // Region kind of the band: HITTYPE_BOX, HITTYPE_CIRCLE or HITTYPE_FENCE.
    // One kind for every processor of the program, as the main toolbar's
    // region button sets it; other values are ignored.
    static void setHitType(int type);
    static int getHitType();

  protected:
    // The view of the window, or null when the program has none for it.
    virtual ViewExp* AcquireView(HWND hwnd);
    virtual void ReleaseView(ViewExp* vpt);

  private:
    enum State { kIdle, kDragging, kBanding };

    int OnPress(HWND hwnd, ViewExp* vpt, int flags, IPoint2 m);
    int OnRelease(HWND hwnd, ViewExp* vpt, int point, int flags, IPoint2 m);
    void DrawBand(HWND hwnd);
    void EndDrag(bool accept);

    MouseCallBack* m_dragProc;
    State m_state = kIdle;
    IPoint2 m_anchor{0, 0};
    IPoint2 m_edge{0, 0};
    std::vector<IPoint2> m_fence;
    bool m_cloning = false;
    bool m_bandShown = false;
};
