// Putting xref objects into the scene: the nodes a merge brought become
// users of xref objects whose sources are the nodes' own objects.
#pragma once

#include <windows.h>

#include <vector>

class INode;
class INodeTab;

namespace xref {

class XRefObject;

// Each node (depth first, a node before its children) gets an xref object
// of `file`, named after the node (or the name a merge clash took from
// it), whose source is the node's former object; the nodes are appended to
// `made`.
void MakeXRefObjectsFromNodes(const char* file, const std::vector<INode*>& nodes, INodeTab& made, BOOL proxy);
// The same for the nodes under `node` that carry the merge's mark.
void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy);
// Merges the named node of a file found on disk and makes it an xref
// object of the file as given; null when the file is found nowhere or
// nothing was merged.
XRefObject* AddNewXRefObject(const char* fileName, const char* objectName, BOOL proxy);

} // namespace xref
