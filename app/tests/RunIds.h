// What the real-program tests post to a running copy and look for in its
// windows and reports: main-window commands, command panel controls, and
// the text searches their reports need.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace runids {

// Main-window commands.
constexpr int kFileSaveCommand = 40006;
constexpr int kUndoCommand = 40015;
constexpr int kDeleteCommand = 40020;
constexpr int kSelectAllCommand = 40021;
constexpr WORD kHoldCommand = 40087;
constexpr int kSubObjectCommand = 40205;
constexpr int kHierarchyTaskCommand = 302;
constexpr int kMotionTaskCommand = 303;
// The main toolbar's Render button.
constexpr WPARAM kRenderCommand = 50031;

// Command panel controls.
constexpr int kIKButton = 1196;
constexpr int kLevelList = 1048;
constexpr int kTrajectoriesButton = 1251;

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace runids
