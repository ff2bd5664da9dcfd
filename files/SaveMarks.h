// The save mark of a node (flag 0x2000 of its second flag word): while a
// save writes only marked nodes, the scene's node walk leaves the others
// (other than the root) out of the file.
#pragma once

class INodeTab;

namespace SceneFiles {

// Marks the nodes of the table and every node they depend on that a marked
// or selected node answers for (a look-at target, a node another node's
// controller references), and the whole node system (interface I_MASTER of
// its object or transform controller) of a marked node; clears every other
// mark.  One pass in scene order: a node whose only dependent is marked
// later in the walk stays out.
void MarkNodesForSave(INodeTab& nodes);
// The same over the selection.
void MarkSelectedForSave();

} // namespace SceneFiles
