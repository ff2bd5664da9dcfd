// The main menu's selection commands, Delete and Unlink.  Each command
// walks the scene's nodes once, applies the main toolbar's selection
// filter and changes the selection under one undo step.
#pragma once

#include <orvane/INode.h>

#include <baskel/Tab.h>

namespace Selection {

// ---- commands (one undo step each) ----
void SelectAllCommand();
void SelectNoneCommand();
void SelectInvertCommand();
void SelectChildrenCommand();
void DeselectChildrenCommand();
void SelectChildLevelCommand();
void SelectParentLevelCommand();
void DeleteSelection(int keepChildPos, int expandRelated);
void UnlinkSelection();

// ---- for other commands ----
// Deselects the selected nodes that are hidden; no undo step of its own.
void DeselectHiddenNodes();
int CountSelectedDescendants();
int CountUnselectedDescendants();
// The pick bits of a selection-filter list entry; 0 for an entry below 0
// or a combination when the table of combinations is empty.
DWORD GetSelectFilterMask(int filterIndex);

// Orders nodes for deletion: deepest first, so every node comes before its
// ancestors; at equal depth the marked (kNodeWorkMark) before the rest; the
// given order is kept otherwise.
void SortForDelete(Tab<INode*>& nodes);

} // namespace Selection
