// The one font of the script editor and listener panes.  The preferences
// page names it (set_script_font, set_script_fontsize); until then the
// program's scripting record gives it.  A change re-fonts every open pane.
#pragma once

#include <windows.h>

#include <string>

namespace quenta {

// The font for a pane made now; made on first use, owned here.
HFONT ScriptFont();
void SetScriptFontName(const std::string& name);
void SetScriptFontSize(int points);
// The face name and point size in force.
std::string ScriptFontName();
int ScriptFontSize();

// Each window module re-fonts its own panes (Listener.cpp, ScriptEditor.cpp).
void RefontListenerPanes(HFONT font);
void RefontEditorPanes(HFONT font);

} // namespace quenta
