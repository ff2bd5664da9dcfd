// Which mouse procedure the left button of a view's key panes runs: the
// key tools (under the key selection procedure, or direct for the time and
// range tools) and the navigation tools over them, with the prompt of the
// tool in charge.
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/interact/MouseManager.h>

#include <lexari/ResourceManager.h>

namespace {

// The key selection procedure and the direct tools take a press and a
// release; the interaction ends at the second point.
constexpr int kToolPoints = 2;

// Prompts by navigation tool (pan, zoom time, zoom values, zoom region,
// zoom both).
constexpr int kNavigationPrompts[] = {30111, 30112, 30113, 30115, 30114};

int KeyToolPromptId(int mode, int tool)
{
    switch (mode) {
    case kEditKeysMode:
        return tool == kSlideKeysTool ? 30100 : tool == kScaleKeysTool ? 30101 : tool == kAddKeysTool ? 30102 : 30099;
    case kEditTimeMode:
        return tool == kScaleKeysTool ? 30104 : tool == kInsertTimeTool ? 30105 : 30103;
    case kEditRangesMode:
        return 30106;
    case kPositionRangesMode:
        return 30677;
    case kEditCurvesMode:
        return tool == kScaleKeysTool ? 30109 : tool == kScaleValuesTool ? 30110 : tool == kAddKeysTool ? 30816 : 30108;
    default:
        return 0;
    }
}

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

void TVWindow::SetKeyTool(int id)
{
    if (!m_mouseProcs || !m_mouseProcs->KeyToolProc(id, editMode))
        return;
    navigationTool = kNoNavigationTool;
    if (editMode >= 0 && editMode < 5)
        rememberedTool[editMode] = id;
    InstallKeyToolProc(id);
}

void TVWindow::SetNavigationTool(int kind)
{
    if (kind == navigationTool) {
        CancelNavigationTool();
        return;
    }
    if (!m_mouseProcs || !m_mouseProcs->NavigationProc(kind))
        return;
    navigationTool = kind;
    InstallNavigationProc(kind);
    UpdatePrompt();
}

void TVWindow::CancelNavigationTool()
{
    SetKeyTool(RememberedKeyTool());
    navigationTool = kNoNavigationTool;
    UpdatePrompt();
}

void TVWindow::UpdatePrompt(const char* text)
{
    if (text) {
        m_prompt = text;
        return;
    }
    const int id = navigationTool >= 0 && navigationTool < 5 ? kNavigationPrompts[navigationTool]
                                                             : KeyToolPromptId(editMode, RememberedKeyTool());
    m_prompt = id ? getResMgr()->getString(id, kTrackViewResourceModule) : "";
}
