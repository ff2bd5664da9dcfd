// What the command panel frame answers: the UI frame's messages (task
// switches by tab, tab tooltips, layout, width snapping, the size request),
// the sizer's width rules and the resize strip.
#include <cmdpanel/CommandPanelFrame.h>

#include <cmdpanel/CommandPanelTask.h>
#include <cmdpanel/ModifyTask.h>
#include <cmdpanel/intern/FrameIntern.h>

#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Tooltip strings by task index.
constexpr int kTaskTooltips[kTaskCount] = {39070, 39071, 39073, 39074, 39075, 50050};

// The ini section and key of the column count.
constexpr int kPanelSectionString = 63307;
constexpr int kColumnsKeyString = 63308;

// Views redraw kind after a task switch.
constexpr int kRedrawAfterTaskSwitch = 2;

// A sized width this many pixels or more past whole columns takes one more.
constexpr int kSnapSlack = 31;
// The strip reacts to drags longer than this.
constexpr int kStripDragThreshold = 30;
// The height the panel answers for the preferred size; other kinds: none.
constexpr int kPreferredHeight = 300;

// TTN_SHOW sets this and TTN_POP clears it; a request for the tip text writes to the status line
// only while it is set.
bool s_tooltipShown = false;
// Set while a strip drag resizes the panel. The layout it triggers runs inside the mouse handler,
// and a mouse move arriving meanwhile must not start a second resize.
bool s_stripBusy = false;
// Both text buffers are static because the tooltip control is handed a pointer and reads it after
// the handler has returned. Each request overwrites the last text.
char s_tooltipText[kTooltipMax];
wchar_t s_tooltipWide[kTooltipMax];

// WMSZ_TOP and WMSZ_BOTTOM answer false, so OnSizing treats them like a right edge and keeps the
// left side in place.
bool IsLeftEdge(WPARAM edge)
{
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}

// A missing or unreadable key is written back as 1. A stored count below 1 is raised only in the
// answer; the ini file keeps it.
int ReadColumns()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPanelSectionString));
    const char* key = getResMgr()->getString(kColumnsKeyString);
    int columns = 1;
    if (config->keyExists(key) && config->getInt(key, &columns))
        return std::max(1, columns);
    config->putInt(key, 1);
    return 1;
}

void WriteColumns(int columns)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPanelSectionString));
    config->putInt(getResMgr()->getString(kColumnsKeyString), columns);
}

} // namespace

// Splits at the first '|': "Move|Move the object" gives the tip "Move" and the status "Move the
// object". Without a bar both get the whole text, and null gives two empty strings. The text is
// cut to kTooltipMax - 1 characters before the split, so a long status part loses its end.
void SplitTooltipText(const char* text, char (&tip)[kTooltipMax], char (&status)[kTooltipMax])
{
    char copy[kTooltipMax];
    lstrcpynA(copy, text ? text : "", sizeof copy);
    char* bar = std::strchr(copy, '|');
    if (bar) {
        *bar = '\0';
        lstrcpynA(status, bar + 1, kTooltipMax);
    } else {
        lstrcpynA(status, copy, kTooltipMax);
    }
    lstrcpynA(tip, copy, kTooltipMax);
}

// ---- the UI frame's messages ----

LRESULT CommandPanelFrame::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CUI_POSDATA_MSG:
        // The address travels as a bare integer, so it is converted to the base class first; the
        // receiver can only cast it back to that type.
        return reinterpret_cast<LRESULT>(static_cast<CUIPosData*>(m_sizer));
    case WM_SIZE:
        LayoutPanel(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_MOVE: {
        // WM_MOVE carries a position in lParam, not a size, so the size is read from the window.
        RECT client = {};
        GetClientRect(m_frameWindow, &client);
        LayoutPanel(client.right, client.bottom);
        return TRUE;
    }
    case WM_SIZING:
        return OnSizing(wParam, reinterpret_cast<RECT*>(lParam));
    case WM_NOTIFY:
        return lParam ? OnNotify(wParam, reinterpret_cast<NMHDR*>(lParam)) : 0;
    default:
        return 0;
    }
}

// Tab changes by the tab control and, as three notifications in a row, by
// the main window's task commands.  Tab notifications are taken here; the
// selection-changing one answers 0 so that the tab control lets the change
// happen.
LRESULT CommandPanelFrame::OnNotify(WPARAM controlId, NMHDR* header)
{
    switch (header->code) {
    case TCN_SELCHANGING:
        if (!m_tabsHidden)
            OnSelChanging();
        return 0;
    case TCN_SELCHANGE:
        if (!m_tabsHidden)
            OnSelChange(controlId, header);
        return TRUE;
    case TTN_GETDISPINFOA:
    case TTN_GETDISPINFOW:
    case TTN_SHOW:
    case TTN_POP:
        return OnTooltip(header);
    default:
        return 0;
    }
}

void CommandPanelFrame::OnSelChanging()
{
    // The tab control still has the old tab selected at this point, so this finds the task being
    // left.
    const int tab = static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0));
    // Focus leaves before the task hides, so a focused control inside it gets its WM_KILLFOCUS
    // while the task is still shown.
    SetFocus(AppWindow());
    if (CommandPanelTask* task = TaskAtIndex(TaskTabIndex(tab)))
        task->TaskHide();
}

void CommandPanelFrame::OnSelChange(WPARAM controlId, const NMHDR* header)
{
    // This notification only moves the selection. It has to come before the ordinary one, which
    // reads the selected tab to learn which task to show.
    if (controlId == kTabChangeFromProgram) {
        const int index = static_cast<int>(header->idFrom);
        if (index >= 0 && index < kTaskCount)
            SendMessageA(m_tabs, TCM_SETCURSEL, TaskTabIndex(index), 0);
        return;
    }
    const int index = TaskTabIndex(static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0)));
    if (CommandPanelTask* task = TaskAtIndex(index)) {
        // Set before TaskShow, because GetCurrentTask answers from this id and should already name
        // the new task while it is being shown.
        SetPanelTaskId(kCreateTaskId + index);
        if (index == kModifyTaskId - kCreateTaskId)
            ModifyTaskSetButtonLayout(task, 1);
        task->TaskShow();
        RedrawViews(CmdGetTime(), kRedrawAfterTaskSwitch);
    }
    if (HWND view = GetViewportWindow(GetActiveViewportIndex()))
        SetFocus(view);
    if (macroRecorder && macroRecorder->MainCommands()) {
        // The recorder stores an index into the main commands, not the id: task 3 is command 303,
        // which is looked up here. A command without an index is not recorded.
        const int commandIndex = MainCommandIndexFromId(kFirstTaskCommand + index);
        if (commandIndex >= 0)
            macroRecorder->RecordMainCommand(commandIndex);
    }
    EnableAccelerators();
}

// The tip names the task; while it shows, the status line says more.
LRESULT CommandPanelFrame::OnTooltip(NMHDR* header)
{
    switch (header->code) {
    case TTN_SHOW:
        s_tooltipShown = true;
        return TRUE;
    case TTN_POP:
        s_tooltipShown = false;
        StatusRemoveTempPrompt();
        return TRUE;
    default:
        break;
    }
    char status[kTooltipMax] = "";
    s_tooltipText[0] = '\0';
    // For a tab control's tooltip idFrom is the tab's position, which in the mirrored layout
    // differs from the task index that kTaskTooltips needs.
    const int index = TaskTabIndex(static_cast<int>(header->idFrom));
    if (index >= 0 && index < kTaskCount)
        SplitTooltipText(getResMgr()->getString(kTaskTooltips[index]), s_tooltipText, status);
    if (header->code == TTN_GETDISPINFOW) {
        MultiByteToWideChar(CP_ACP, 0, s_tooltipText, -1, s_tooltipWide, static_cast<int>(kTooltipMax));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = s_tooltipWide;
    } else {
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = s_tooltipText;
    }
    if (s_tooltipShown)
        StatusDisplayTempPrompt(status, 0);
    return TRUE;
}

// The user sizes the floating frame: its width snaps to whole columns.
LRESULT CommandPanelFrame::OnSizing(WPARAM edge, RECT* rect)
{
    const int columnWidth = GetRollupColumnWidth();
    if (!rect || columnWidth <= 0)
        return 0;
    const int width = std::abs(rect->right - rect->left) + 1;
    // The rectangle includes the window borders, so a panel of exactly whole columns leaves a
    // small remainder that must not add a column. With 160-pixel columns, 350 leaves 30 and gives
    // two columns, while 351 leaves 31 and gives three.
    const int columns = width % columnWidth < kSnapSlack ? width / columnWidth : width / columnWidth + 1;
    const int snapped = columns * columnWidth;
    // Setting the width writes the ini file, so the many sizing messages of one drag write only
    // when the snapped width differs.
    if (m_sizer->GetCommandPanelWidth() != snapped)
        m_sizer->SetCommandPanelWidth(snapped);
    const int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    // Read back rather than taken from snapped, because the sizer raises a width of zero columns
    // to one.
    const int kept = m_sizer->GetCommandPanelWidth();
    // Only the dragged side moves; the opposite side stays where the user left it.
    if (IsLeftEdge(edge))
        rect->left = rect->right - frame - kept;
    else
        rect->right = rect->left + frame + kept;
    return TRUE;
}

// ---- the sizer ----

CommandPanelSizer::CommandPanelSizer(CommandPanelFrame* frame) : m_frame(frame), m_columns(ReadColumns()) {}

int CommandPanelSizer::GetWidth(int, int)
{
    return GetCommandPanelWidth();
}

int CommandPanelSizer::GetHeight(int sizeType, int)
{
    return sizeType == CUI_SIZE_PREFERRED ? kPreferredHeight : -1;
}

int CommandPanelSizer::GetCommandPanelWidth()
{
    const int columnWidth = GetRollupColumnWidth();
    // Until a column can be measured the width stays unknown.
    if (m_width == -1 && columnWidth > 0)
        m_width = columnWidth * m_columns;
    // A docked panel shares the main window's width; a floating one does not. With 160-pixel
    // columns and a mainWidth of 1001, a width of 960 would leave 41, so it becomes (841 / 160) *
    // 160 = 800. This changes m_width alone: m_columns and the ini file keep the user's count.
    if (m_frame->Position() != CUI_FLOATING && columnWidth > 0) {
        RECT client = {};
        GetClientRect(m_frame->AppWindow(), &client);
        const int mainWidth = client.right + 1;
        if (mainWidth - m_width < columnWidth)
            m_width = ((mainWidth - columnWidth) / columnWidth) * columnWidth;
    }
    return m_width;
}

void CommandPanelSizer::SetCommandPanelWidth(int width)
{
    const int columnWidth = GetRollupColumnWidth();
    // The width is not rounded here, only the count is: 330 with 160-pixel columns stores two
    // columns but keeps 330. Callers that want whole columns pass a multiple. While no column can
    // be measured, the old count is kept and written again.
    m_width = std::max(width, columnWidth);
    if (columnWidth > 0)
        m_columns = m_width / columnWidth;
    WriteColumns(m_columns);
}

// ---- the resize strip ----

void CommandPanelFrame::OnStripMouseMove(LPARAM lParam)
{
    if (!m_dragging || s_stripBusy)
        return;
    s_stripBusy = true;
    const int columnWidth = GetRollupColumnWidth();
    const int current = m_sizer->GetCommandPanelWidth();
    // The position is relative to the strip, which moves with the panel's inner edge, so
    // m_dragStart stays valid after a resize. The cast to short keeps positions left of the strip
    // negative. Leftward movement counts as growth, which suits a right dock; the left dock flips
    // the sign.
    int drag = m_dragStart - static_cast<short>(LOWORD(lParam));
    if (Position() == CUI_LEFT_DOCK)
        drag = -drag;
    if (std::abs(drag) > kStripDragThreshold && columnWidth > 0) {
        // Rounds to the column after the one reached. From 320 with 160-pixel columns, a drag of
        // 40 gives 480, while -40 gives 320 again and changes nothing; shrinking to 160 takes a
        // drag beyond -160.
        const int wanted = ((current + drag) / columnWidth + 1) * columnWidth;
        if (wanted != current) {
            m_sizer->SetCommandPanelWidth(wanted);
            // Makes the main window lay itself out around the new panel width. It is sent, not
            // posted, so the layout finishes while s_stripBusy is still set.
            SendMessageA(AppWindow(), WM_SIZE, SIZE_RESTORED, 0);
        }
    }
    s_stripBusy = false;
}

LRESULT CALLBACK ResizeStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before the frame pointer is stored, such as those during window
    // creation, get default handling.
    auto* frame = reinterpret_cast<CommandPanelFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (frame) {
        switch (message) {
        case WM_LBUTTONDOWN:
            // The strip is narrow, so without the capture the pointer would leave it at once and
            // the moves and the button release would go to other windows.
            SetCapture(window);
            frame->m_dragging = true;
            frame->m_dragStart = static_cast<short>(LOWORD(lParam));
            return 0;
        case WM_LBUTTONUP:
            frame->m_dragging = false;
            ReleaseCapture();
            return 0;
        case WM_MOUSEMOVE:
            frame->OnStripMouseMove(lParam);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
