/*
 * Turns the active slot's sample by treating the slot's box as a virtual ball under the mouse. The
 * press stores the box, the ball and the sample's rotation in one shared drag state; each move
 * works out the whole turn since the press and applies it to that stored rotation, so rounding
 * does not add up. Moving, ending and cancelling do nothing unless a drag is running. The editor's
 * manualUpdate option is 0 during the drag, so a begun drag has to be ended or cancelled to get it
 * back.
 */
#include <zirod/SampleRotation.h>

#include <zirod/MtlEditor.h>

#include <services/Arcball.h>

#include <lexari/ResourceManager.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kCircleShare = 0.8f;

enum class Constraint { Free, Vertical, Horizontal };

struct RotationDrag {
    bool rotating = false;
    // Fixed at the press: a drag that began outside the circle ignores Shift to its end.
    bool startedOutside = false;
    Constraint constraint = Constraint::Free;
    int cursor = 0;
    POINT dragStart = {0, 0};
    RECT box = {0, 0, 0, 0};
    Arcball ball;
    Quat startRotation;
    int savedManualUpdate = 0;
};
RotationDrag s_drag;

MtlBase* RotatedMtl()
{
    MtlEditor* editor = GetTheMtlEditor();
    return editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
}

} // namespace

// In a box 100 wide the radius is 0.8 * 50 = 40, so a point 39 from the centre turns freely and
// one at 40 rolls. The height plays no part in the radius.
int ZirodRotationZone(POINT point, const RECT& box)
{
    if (!PtInRect(&box, point))
        return 0;
    const float cx = (box.left + box.right) * 0.5f;
    const float cy = (box.top + box.bottom) * 0.5f;
    const float radius = kCircleShare * (box.right - box.left) * 0.5f;
    const float dx = point.x - cx;
    const float dy = point.y - cy;
    return std::sqrt(dx * dx + dy * dy) < radius ? kZirodCursorRotate : kZirodCursorRoll;
}

// Without a material in the slot no drag starts, and neither the option nor the mouse capture is
// touched.
void ZirodBeginRotate(HWND window, POINT point, const RECT& box)
{
    MtlBase* mtl = RotatedMtl();
    if (!mtl)
        return;
    MtlEditor* editor = GetTheMtlEditor();
    s_drag.savedManualUpdate = editor->Options().manualUpdate;
    editor->Options().manualUpdate = 0;
    s_drag.constraint = Constraint::Free;
    s_drag.dragStart = point;
    s_drag.box = box;
    s_drag.startRotation = mtl->GetSampleRotation();
    s_drag.ball.ArcballInit();
    s_drag.ball.centre = Point3((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f, 0.0f);
    s_drag.ball.radius = kCircleShare * (box.right - box.left) * 0.5f;
    // The point must be set before ArcballBeginDrag, which takes it as the start of the turn.
    s_drag.ball.ArcballSetPoint(point.x, point.y);
    s_drag.ball.ArcballBeginDrag();
    s_drag.cursor = ZirodRotationZone(point, box);
    s_drag.startedOutside = s_drag.cursor != kZirodCursorRotate;
    s_drag.rotating = true;
    SetCapture(window);
}

void ZirodRotateMove(POINT point, WPARAM keys)
{
    if (!s_drag.rotating)
        return;
    MtlBase* mtl = RotatedMtl();
    if (!mtl)
        return;
    // Once chosen, the axis stays for the rest of the drag, even if Shift is released. From (50,
    // 50) to (58, 53) the move is 8 across and 3 down, so it becomes horizontal and the ball is
    // given (58, 50). Equal distances give vertical.
    if (!s_drag.startedOutside && s_drag.constraint == Constraint::Free && (keys & MK_SHIFT)) {
        const bool horizontal = std::abs(point.x - s_drag.dragStart.x) > std::abs(point.y - s_drag.dragStart.y);
        s_drag.constraint = horizontal ? Constraint::Horizontal : Constraint::Vertical;
        s_drag.cursor = horizontal ? kZirodCursorHorizontal : kZirodCursorVertical;
    }
    POINT at = point;
    switch (s_drag.constraint) {
    case Constraint::Free:
        // Becomes 0 outside the box, and the window then shows its own cursor.
        s_drag.cursor = ZirodRotationZone(point, s_drag.box);
        break;
    case Constraint::Vertical:
        at.x = s_drag.dragStart.x;
        break;
    case Constraint::Horizontal:
        at.y = s_drag.dragStart.y;
        break;
    }
    s_drag.ball.ArcballSetPoint(at.x, at.y);
    Quat turn;
    s_drag.ball.ArcballGetRotation(turn);
    mtl->SetSampleRotation(turn * s_drag.startRotation);
    MtlEditor* editor = GetTheMtlEditor();
    editor->ZirodScheduleSlot(editor->ActiveSlot());
}

void ZirodEndRotate()
{
    if (!s_drag.rotating)
        return;
    // Cleared before ReleaseCapture, which notifies the window at once; a handler that ends the
    // drag on losing the capture then finds none running.
    s_drag.rotating = false;
    GetTheMtlEditor()->Options().manualUpdate = s_drag.savedManualUpdate;
    if (GetCapture())
        ReleaseCapture();
}

void ZirodCancelRotate()
{
    if (!s_drag.rotating)
        return;
    if (MtlBase* mtl = RotatedMtl())
        mtl->SetSampleRotation(s_drag.startRotation);
    MtlEditor* editor = GetTheMtlEditor();
    // Scheduled while manualUpdate is still 0, since ZirodEndRotate puts the user's setting back.
    editor->ZirodScheduleSlot(editor->ActiveSlot());
    ZirodEndRotate();
}

bool ZirodRotating()
{
    return s_drag.rotating;
}

bool ZirodSetRotateCursor(POINT point, const RECT& box)
{
    const int cursor = s_drag.rotating ? s_drag.cursor : ZirodRotationZone(point, box);
    if (!cursor)
        return false;
    SetCursor(LoadCursorA(getResMgr()->getHInst(), MAKEINTRESOURCEA(cursor)));
    return true;
}
