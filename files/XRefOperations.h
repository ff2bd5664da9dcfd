// Putting xref objects into the scene: the nodes a merge brought become
// users of xref objects whose sources are the nodes' own objects.
#pragma once

#include <files/XRefFiles.h>

#include <windows.h>

#include <string>
#include <vector>

class INode;
class INodeTab;
class RootNode;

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

// File > XRef Objects' add and the objects dialog's Add: the chosen file's
// chosen nodes become xref objects of it (under the proxy pair while the
// dialog's "as proxy" box is on).  Variant 1 is the merge's other flag set.
// With `made` the new nodes go there and nothing is asked; else an
// animation question, and the new nodes become the selection.
void AddXRefObjectsFromFile(INodeTab* made, DWORD variant);
// The selected nodes go to a file chosen in the save dialog, then become
// an xref scene of it (kind 1) or xref objects of it (kind 2).
void ConvertSelectionToXRefs(int kind);

// What the objects dialog's buttons do with its selections.  `pairs` are
// the chosen object entries, `records` the chosen file entries (indexes).
void ReplaceXRefObjectSources(const std::vector<XRefPair>& pairs, BOOL proxy);
void SetXRefObjectsFile(const char* path, const std::vector<XRefPair>& pairs);
// `typed` is the file edit's text: the browser starts there.
void BrowseXRefObjectsFile(const char* typed, const std::vector<XRefPair>& pairs);
void MergeXRefObjectsIntoScene(HWND owner, const std::vector<XRefPair>& pairs);
void RemoveXRefFiles(HWND owner, const std::vector<int>& records);

// The nodes of a file that the user chooses in the merge's object list,
// read under a temporary root that goes with the reader.
class XRefSourceTree {
  public:
    explicit XRefSourceTree(const std::string& path);
    ~XRefSourceTree();
    XRefSourceTree(const XRefSourceTree&) = delete;
    XRefSourceTree& operator=(const XRefSourceTree&) = delete;
    // The first node read, null when none was chosen.
    INode* FirstNode() const;

  private:
    RootNode* m_root;
};

// The nodes that use the object (its dependents answer message 400).
void CollectXRefUsers(XRefObject* object, INodeTab& nodes);
// Whether a node using `object` has another object offset than `node`.
bool XRefOffsetDiffers(XRefObject* object, INode* node);
// The chosen file's universal form when it has one.
std::string UniversalXRefPath(const std::string& path);
// Asks for a scene file starting at `start` (folder and name); empty when
// cancelled or when it is the current scene.
std::string ChooseXRefSourceFile(const std::string& start);

} // namespace xref
