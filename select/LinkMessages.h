// The message the link operations show when a link would close a loop.
#pragma once

namespace Selection {

// A message box (OK) over the main window.
void ShowLinkLoopMessage();

} // namespace Selection
