// The listener window: an input pane that evaluates lines, an output pane
// for printed text and errors, and a macro pane with the recorded lines.
// Also the in-memory error log that test runs read.
#pragma once

#include <string>

namespace quenta {

void ShowListenerWindow();
void CloseListenerWindow();
void ListenerAppendOutput(const std::string& text);
void ListenerAppendMacro(const std::string& line);

void AppendErrorLog(const std::string& text);
std::string TakeErrorLog();

} // namespace quenta

namespace quenta {

// Editor windows over a script text; `path` may be empty for a new one.
void OpenScriptEditor(const std::string& path, const std::string& text);
void CloseScriptEditors();

} // namespace quenta
