// What the frame manager needs of a toolbar beyond ICustToolbar: its tools
// with their texts (to save a layout) and the refresh of macro buttons.
#pragma once

#include <orvane/controls/CustCtrl.h>

#include <string>
#include <vector>

namespace orvane_controls {

// A tool as a layout file keeps it; the item's text pointers are null and
// the texts live in the strings.
struct SavedTool {
    ToolItem item;
    std::string className;
    std::string label;
    std::string tooltip;
};

bool IsToolbarWindow(HWND hwnd);
// False when `toolbar` is not a toolbar.
bool ToolbarTools(HWND toolbar, std::vector<SavedTool>& tools);
// Adds a tool from a saved record (the record's texts are used).
void ToolbarAddSaved(HWND toolbar, const SavedTool& tool);
// Macro buttons take checked / enabled from their actions.
void ToolbarRefreshMacros(HWND toolbar);
// The image list later tools take their images from.
void ToolbarSetImages(HWND toolbar, HIMAGELIST images);

} // namespace orvane_controls
