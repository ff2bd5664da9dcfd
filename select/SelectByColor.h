// Select by colour: a node pick that selects every node with the picked
// node's wire colour (Ctrl adds to the selection), as one undo step.
#pragma once

class PickModeCallback;

namespace Selection {

// The pick callback (tests call its operations directly).
PickModeCallback* GetSelectByColorPick();
// Starts the pick through the application interface's pick mode (again
// while it runs: ends it).
void StartSelectByColor();

} // namespace Selection
