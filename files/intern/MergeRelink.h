// After File Merge: a merged node whose parent in the file was not merged
// may be linked to a scene node of that parent's name (dialog 223 of
// resource module 3: yes, yes to all, no, stop).
#pragma once

#include <vector>

class INode;

namespace merge {
class MergeLoader;
}

namespace SceneFiles {

// `merged` are the nodes this merge made and kept.
void RelinkMergedNodes(merge::MergeLoader& loader, const std::vector<INode*>& merged);

} // namespace SceneFiles
