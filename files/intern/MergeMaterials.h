// After a merge: a merged node's material whose name a scene material
// already has.  The user (dialog 1052 of resource module 1) renames the
// merged material, by default names or by a typed name, or lets one of the
// two materials take the other's place on the nodes that use it.
#pragma once

#include <vector>

class INode;
class MtlBaseLib;

namespace SceneFiles {

enum MaterialClashChoice {
    kMaterialAutoRename = 1000,
    kMaterialTypedName = 1,
    kMaterialUseScene = 2,
    kMaterialUseMerged = 3,
};

// `merged` are the nodes this merge made under `root`; the scene's
// materials are those of `library` (null: none) and of the other nodes
// under `root`.  A renamed material joins `library`.
void SettleMaterialClashes(const std::vector<INode*>& merged, INode* root, MtlBaseLib* library);

} // namespace SceneFiles
