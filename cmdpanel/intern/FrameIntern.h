// What the frame's source files share.
#pragma once

#include <cmdpanel/CommandPanelFrame.h>

#include <commctrl.h>

// The UI frame's handler: hands the frame's messages to the panel.
class CommandPanelFrame::MsgHandler final : public CUIFrameMsgHandler {
  public:
    explicit MsgHandler(CommandPanelFrame* frame) : m_frame(frame) {}
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return m_frame->HandleFrameMessage(message, wParam, lParam);
    }

  private:
    CommandPanelFrame* m_frame;
};

// Fills the tab image list: the "TaskPanel" icon file when there is one,
// else the panel's own pictures.
void LoadTaskIcons(HIMAGELIST images);

// The longest tooltip or status text kept; longer texts are cut.
constexpr size_t kTooltipMax = 256;

// A tab tooltip text and the text for the status line: "tip|status" splits
// at the bar; without one the whole text is both.  Both are cut to
// kTooltipMax - 1 characters.
void SplitTooltipText(const char* text, char (&tip)[kTooltipMax], char (&status)[kTooltipMax]);
