// Which mouse procedure the left button of a view's key panes runs: the
// key tools (under the key selection procedure, or direct for the time and
// range tools) and the navigation tools over them.
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/interact/MouseManager.h>

namespace {

// The key selection procedure and the direct tools take a press and a
// release; the interaction ends at the second point.
constexpr int kToolPoints = 2;

} // namespace

TrackViewMouseProcs::TrackViewMouseProcs(TVWindow& view)
    : moveKeys(view), slideKeys(view), scaleKeys(view), scaleValues(view), rangeBars(view), keySelect(view, rangeBars),
      rightClick(view), selectTime(view), insertTime(view), scaleTime(view), pan(view), zoom(view), zoomRegion(view)
{
}

MouseCallBack* TrackViewMouseProcs::KeyToolProc(int id, int editMode)
{
    MouseCallBack* tool = nullptr;
    switch (id) {
    case kMoveKeysTool:
    case kAddKeysTool:
        moveKeys.SetAddKeys(id == kAddKeysTool);
        tool = &moveKeys;
        break;
    case kScaleKeysTool:
        if (editMode == kEditTimeMode)
            return &scaleTime;
        tool = &scaleKeys;
        break;
    case kSlideKeysTool:
        tool = &slideKeys;
        break;
    case kScaleValuesTool:
        tool = &scaleValues;
        break;
    case kSelectTimeTool:
        return &selectTime;
    case kInsertTimeTool:
        return &insertTime;
    case kRangeBarsTool:
        return &rangeBars;
    default:
        return nullptr;
    }
    keySelect.SetTool(id, tool);
    return &keySelect;
}

MouseCallBack* TrackViewMouseProcs::NavigationProc(int kind)
{
    switch (kind) {
    case kPanTool:
        return &pan;
    case kZoomRegionTool:
        return &zoomRegion;
    case kZoomTimeTool:
    case kZoomValuesTool:
    case kZoomBothTool:
        return &zoom;
    default:
        return nullptr;
    }
}

bool TVWindow::InstallKeyToolProc(int id)
{
    MouseCallBack* proc = m_mouseProcs ? m_mouseProcs->KeyToolProc(id, editMode) : nullptr;
    if (!proc)
        return false;
    m_mouse->SetMouseProc(proc, LEFT_BUTTON, kToolPoints);
    return true;
}

void TVWindow::InstallNavigationProc(int kind)
{
    if (MouseCallBack* proc = m_mouseProcs ? m_mouseProcs->NavigationProc(kind) : nullptr)
        m_mouse->SetMouseProc(proc, LEFT_BUTTON, kToolPoints);
}
