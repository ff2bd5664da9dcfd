// What the scene's node tree tells the index of names in use (NodeNames.cpp)
// as it changes, so that a new node's unique name costs no walk of the
// scene.  Called by the hierarchy and naming code of this folder only.
#pragma once

class BaseNode;

// `child` and its descendants were linked under `parent`, or are about to
// be taken from it.
void NameIndexChildAdded(BaseNode* parent, BaseNode* child);
void NameIndexChildRemoved(BaseNode* parent, BaseNode* child);
// `node` is about to be renamed from its present name to newName.
void NameIndexRenaming(BaseNode* node, const char* newName);
// The tree under `root` changes wholesale or goes (null: whatever tree is
// indexed); the next question builds the index again.
void NameIndexForget(BaseNode* root);
