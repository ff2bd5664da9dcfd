/*
 * Builds xref objects out of scene nodes and carries out what the xref objects dialog asks for:
 * add, replace, change file, merge and remove. A typical road asks for a file, refuses the current
 * scene, merges, finds the new nodes by comparing the tree before and after, and hangs an xref
 * object between each node and its former object. The global xref file table must agree with the
 * objects, so both sides of an object are registered on creation and unregistered before it is
 * given up. Dialog lists and views are refreshed last, once the scene has settled.
 */
#include <files/XRefOperations.h>

#include <files/FileOptions.h>
#include <files/MergeLoader.h>
#include <files/MergeScene.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <files/SaveScene.h>
#include <files/XRefDialogs.h>
#include <files/XRefFiles.h>
#include <files/XRefObject.h>
#include <files/XRefScenes.h>
#include <files/intern/FileStrings.h>
#include <files/intern/XRefIntern.h>

#include <scene/BaseNode.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/CStr.h>
#include <baskel/NameTab.h>
#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace xref {

namespace {

// Depth first with an explicit stack, so a deep hierarchy costs no call depth. Children are pushed
// last to first and so come off in their own order: A with children B and C, and D under B, gives
// A, B, D, C. Callers rely on a parent coming before its children. `node` must not be null.
void CollectTree(INode* node, std::vector<INode*>& out)
{
    std::vector<INode*> pending{node};
    while (!pending.empty()) {
        INode* at = pending.back();
        pending.pop_back();
        out.push_back(at);
        for (int i = at->CountChildren() - 1; i >= 0; --i) {
            if (INode* child = at->ChildAt(i))
                pending.push_back(child);
        }
    }
}

// Slips a new xref object between the node and its present object, which becomes the source. The
// name and the object are both read from the node before the node is changed.
void MakeXRefObject(const char* file, INode* node, INodeTab& made, BOOL proxy)
{
    auto* object = new XRefObject(false);
    std::string name = node->GetNodeName();
    // A non-empty merge source name wins over the node's own, because the merge may have renamed
    // the node while the file still knows it by the old name. It is cleared once read, even when
    // empty.
    if (const char* kept = node->GetMergeSourceName()) {
        if (*kept)
            name = kept;
        node->ClearMergeSourceName();
    }
    // Must come before SetNodeObjectRef: afterwards GetObjectRef would return the xref object
    // itself and the real source would be lost.
    object->SetFileAndObject(file, name.c_str(), node->GetObjectRef(), proxy ? 1 : 0);
    // The former value is put back instead of FALSE, so a caller that had already blocked the
    // messages keeps its block.
    const BOOL wasBlocked = BlockNodeChangeMessages;
    BlockNodeChangeMessages = TRUE;
    node->SetNodeObjectRef(object);
    BlockNodeChangeMessages = wasBlocked;
    made.Append(1, &node);
    XRefFileTable& table = GetXRefFileTable();
    // Both sides are registered, proxy (1) and plain (0), whichever of them was just given the
    // file.
    table.RegisterXRefObject(object, 1, FALSE);
    table.RegisterXRefObject(object, 0, FALSE);
}

} // namespace

// Null entries and the root are skipped, so a whole collected tree may be passed. `made` is
// appended to, not emptied first.
void MakeXRefObjectsFromNodes(const char* file, const std::vector<INode*>& nodes, INodeTab& made, BOOL proxy)
{
    for (INode* node : nodes) {
        if (node && !node->IsRootNode())
            MakeXRefObject(file, node, made, proxy);
    }
}

// `node` itself is converted too when it carries the mark. The marked nodes are gathered before
// the first conversion, so the walk is over by the time objects change.
void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy)
{
    if (!node)
        return;
    std::vector<INode*> tree, marked;
    CollectTree(node, tree);
    for (INode* each : tree) {
        BaseNode* base = AsBaseNode(each);
        if (base && (base->m_flags2 & merge::kMergedMark))
            marked.push_back(each);
    }
    MakeXRefObjectsFromNodes(file, marked, made, proxy);
}

// The merge does not hand back what it brought, so the new nodes are found by comparing the tree
// before and after. The file is read from where the search found it, while the objects store
// `fileName` as given.
XRefObject* AddNewXRefObject(const char* fileName, const char* objectName, BOOL proxy)
{
    const std::string found = SearchXRefFile(fileName);
    INode* root = GetSceneRootNode();
    if (found.empty() || !root || !objectName)
        return nullptr;
    std::vector<INode*> before;
    CollectTree(root, before);
    // Has to be taken before the merge. It includes the root, which therefore needs no test of its
    // own when the new nodes are picked out.
    const std::set<INode*> existing(before.begin(), before.end());
    NameTab names;
    names.AddName(objectName);
    constexpr int kSelectMerged = 1;
    constexpr int kMergeDuplicates = 1;
    if (!SceneFiles::MergeSceneFile(SceneFiles::kMergeAll | SceneFiles::kMergeKeepSourceNames, found.c_str(), nullptr,
                                    0, kSelectMerged, kMergeDuplicates, &names, nullptr, 0))
        return nullptr;
    std::vector<INode*> after, added;
    CollectTree(root, after);
    for (INode* node : after) {
        if (!existing.count(node))
            added.push_back(node);
    }
    INodeTab made;
    {
        // The braces limit the suspension to the conversion and the deselecting; it ends before
        // the result is read.
        ScopedHoldSuspension suspended;
        MakeXRefObjectsFromNodes(fileName, added, made, proxy);
        for (int i = 0; i < made.Count(); ++i)
            DeselectNode(made[i], 0, 1, 0);
    }
    // Several nodes may have come in under the name; the first in tree order supplies the result.
    return made.Count() > 0 ? dynamic_cast<XRefObject*>(made[0]->GetObjectRef()) : nullptr;
}

// ---- adding from a file, converting the selection ----

namespace {

constexpr int IDS_XREF_ANIMATED = 31127;
constexpr int IDS_XREF_ANIMATED_CAPTION = 31126;
constexpr int IDS_XREF_MERGE_WARNING = 31120;
constexpr int IDS_XREF_MERGE_CAPTION = 31121;
constexpr int IDS_XREF_REMOVE_WARNING = 31124;
constexpr int IDS_XREF_REMOVE_CAPTION = 31125;
constexpr int IDS_XREF_OFFSET_WARNING = 31152;
constexpr int IDS_XREF_OFFSET_CAPTION = 31151;
constexpr int kAppScenesDirectory = 1;
constexpr int kRedrawNormal = 0;

// The merge flags of an add: keep the source names of renamed nodes and
// offer the links, the user choosing the nodes.  Variant 1 is the
// other set the add command's caller may ask for.
constexpr DWORD kAddMergeFlags = 0x700;
constexpr DWORD kAddMergeFlagsOther = 0x2F00;

// The folder and name the xref objects' browser chose last, for the run.
CStr s_objectsFolder;
CStr s_objectsName;

// Does nothing once a folder is set, so the browser's last choice survives. Otherwise the first
// entry of the xref search paths is taken, or the application's scene folder when that list is
// empty.
void InitObjectsFolder()
{
    if (*s_objectsFolder.data())
        return;
    const char* first = GetSearchPathCount(kXRefPathList) > 0 ? GetAppShellServices().GetSearchPathAt(0, kXRefPathList)
                                                              : GetAppShellServices().GetAppDir(kAppScenesDirectory);
    s_objectsFolder = first ? first : "";
}

// `existing` must come from the same root and from before the merge. The result keeps tree order,
// parents before children.
std::vector<INode*> NewNodesSince(INode* root, const std::set<INode*>& existing)
{
    std::vector<INode*> after, added;
    CollectTree(root, after);
    for (INode* node : after) {
        if (!existing.count(node) && !node->IsRootNode())
            added.push_back(node);
    }
    return added;
}

std::set<INode*> TreeSet(INode* root)
{
    std::vector<INode*> tree;
    CollectTree(root, tree);
    return std::set<INode*>(tree.begin(), tree.end());
}

// Animation may sit on the node or on its object alone, so both are asked. A node without an
// object is judged by itself.
bool NodeIsAnimated(INode* node)
{
    if (node->IsAnimated())
        return true;
    Object* object = node->GetObjectRef();
    return object && object->IsAnimated();
}

// Every distinct object of the pairs, in their order.
std::vector<XRefObject*> DistinctObjects(const std::vector<XRefPair>& pairs)
{
    // One object can appear in two pairs, once for each side. The pairs (A,0), (B,0), (A,1) give
    // A, B, so callers handle an object once.
    std::vector<XRefObject*> objects;
    for (const XRefPair& pair : pairs) {
        if (pair.object && std::find(objects.begin(), objects.end(), pair.object) == objects.end())
            objects.push_back(pair.object);
    }
    return objects;
}

// "C:\maps\a.max" gives "C:\maps" and "a.max". A path ending in a separator gives an empty name,
// and one without a separator is all name with an empty folder.
void SplitPath(const std::string& path, CStr& folder, CStr& name)
{
    const size_t slash = path.find_last_of("\\/");
    folder = slash == std::string::npos ? "" : path.substr(0, slash).c_str();
    name = slash == std::string::npos ? path.c_str() : path.substr(slash + 1).c_str();
}

RootNode* SceneRoot()
{
    return dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode()));
}

void RestartSceneAutoUpdate()
{
    if (RootNode* root = SceneRoot())
        root->RestartXRefAutoUpdate();
}

} // namespace

// Merging under a root of its own keeps the nodes out of the scene. The merge's result is not
// kept: when nothing was read the root has no children, and FirstNode tells the caller so.
XRefSourceTree::XRefSourceTree(const std::string& path) : m_root(new RootNode())
{
    SceneFiles::MergeSceneFile(0, path.c_str(), m_root, 0, 0, 0, nullptr, nullptr, 0);
}

// Takes the nodes that were read along with the root, so a pointer from FirstNode must not be used
// after the reader ends.
XRefSourceTree::~XRefSourceTree()
{
    m_root->DeleteNodeTree(XRefCurrentTime(), TRUE, TRUE);
}

INode* XRefSourceTree::FirstNode() const
{
    return m_root->CountChildren() > 0 ? m_root->ChildAt(0) : nullptr;
}

// The conversion works in place in a buffer of MAX_PATH * 4, or 1040 bytes. Zero filling supplies
// the terminator, so up to 1039 characters fit; a longer path comes back unchanged, as does one
// without a universal form.
std::string UniversalXRefPath(const std::string& path)
{
    char universal[MAX_PATH * 4] = {};
    if (path.size() >= sizeof universal)
        return path;
    memcpy(universal, path.c_str(), path.size());
    return BMMGetUniversalName(universal) && *universal ? std::string(universal) : path;
}

// Both refusals give the same empty string, so callers need a single test. For the current scene
// the user has already seen the error box.
std::string ChooseXRefSourceFile(const std::string& start)
{
    CStr chosen, folder, name;
    SplitPath(start, folder, name);
    if (!SceneFiles::DoOpenFileDialog(chosen, &folder, &name))
        return std::string();
    if (!CheckNotCurrentScene(chosen.data()))
        return std::string();
    return UniversalXRefPath(chosen.data());
}

// The table's address travels in the PartID argument and the dependents fill it during the call.
// The table is not emptied first, so users of several objects can be gathered in one.
void CollectXRefUsers(XRefObject* object, INodeTab& nodes)
{
    if (object)
        object->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&nodes), REFMSG_GET_NODE_TAB);
}

// Only the object's first user node is compared, and of the scale only its `s` part. Without a
// user or a node there is nothing to compare, and the answer is false.
bool XRefOffsetDiffers(XRefObject* object, INode* node)
{
    INode* user = object ? object->FirstUserNode() : nullptr;
    if (!user || !node)
        return false;
    const ScaleValue a = user->GetObjOffsetScale();
    const ScaleValue b = node->GetObjOffsetScale();
    return !(user->GetObjOffsetPos() == node->GetObjOffsetPos()) ||
           !(user->GetObjOffsetRot() == node->GetObjOffsetRot()) || !(a.s == b.s);
}

// A null `out` means the user is at the controls: the animation question, the list refresh and the
// selection follow. With `out` the function stops after the conversion and leaves all of that to
// the caller.
void AddXRefObjectsFromFile(INodeTab* out, DWORD variant)
{
    const BOOL proxy = GetXRefObjectsAsProxy();
    InitObjectsFolder();
    CStr chosen;
    if (!SceneFiles::DoOpenFileDialog(chosen, &s_objectsFolder, &s_objectsName))
        return;
    if (!CheckNotCurrentScene(chosen.data()))
        return;
    const std::string path = UniversalXRefPath(chosen.data());
    INode* root = GetSceneRootNode();
    if (!root)
        return;
    // The merge clears its marks before it returns: the new nodes are
    // those the scene did not have.
    const std::set<INode*> existing = TreeSet(root);
    // Raised for the merge alone and lowered before the result is tested, so a failed merge does
    // not leave it on.
    SetXRefLoadingFlag(TRUE);
    const int merged = SceneFiles::MergeSceneFile(variant ? kAddMergeFlagsOther : kAddMergeFlags, path.c_str(), nullptr,
                                                  0, 0, 0, nullptr, nullptr, 0);
    SetXRefLoadingFlag(FALSE);
    if (!merged)
        return;
    INodeTab made;
    {
        ScopedHoldSuspension suspended;
        MakeXRefObjectsFromNodes(path.c_str(), NewNodesSince(root, existing), made, proxy);
    }
    if (out) {
        for (int i = 0; i < made.Count(); ++i)
            out->Append(1, &made[i]);
        return;
    }
    // Zero means not asked yet, a value no message box button returns. If the second and fifth new
    // nodes are animated, the box appears at the second and its answer serves for the fifth.
    int answer = 0;
    for (int i = 0; i < made.Count(); ++i) {
        if (!NodeIsAnimated(made[i]))
            continue;
        if (!answer)
            answer = ModalMessageBoxA(FilesMainWindow(), FileString(IDS_XREF_ANIMATED),
                                      FileString(IDS_XREF_ANIMATED_CAPTION),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
        // Cancel can only come from the first asking, before any animation was reset. The new
        // nodes go last to first, so children are deleted before the parents that precede them in
        // `made`.
        if (answer == IDCANCEL) {
            for (int j = made.Count() - 1; j >= 0; --j)
                made[j]->Delete(XRefCurrentTime(), TRUE);
            RedrawViews(XRefCurrentTime(), kRedrawNormal);
            return;
        }
        // No resets the animation of this node; Yes leaves it as it was merged.
        if (answer == IDNO)
            ResetAnimTree(made[i]);
    }
    // The list is refilled first because the file's entry may be new and could not be selected
    // before.
    RefillXRefFileList(false);
    SelectXRefFileEntry(path.c_str());
    // Cleared even when nothing was made, so the selection never mixes older nodes with the new
    // ones.
    ClearSelection(0, 1, 1);
    if (made.Count() > 0)
        SelectNodes(made, 1, 1, 0, 0);
}

namespace {

// Children go before their parent, and from the highest index down: deleting child 2 of three
// leaves 0 and 1 where they were, while counting up would skip one. The marks tested here are
// those of the save just done.
void DeleteSavedNodes(INode* node)
{
    for (int i = node->CountChildren() - 1; i >= 0; --i) {
        if (INode* child = node->ChildAt(i))
            DeleteSavedNodes(child);
    }
    BaseNode* base = AsBaseNode(node);
    if (!node->IsRootNode() && base && (base->m_flags2 & NODE2_SAVE_MARKED))
        node->Delete(XRefCurrentTime(), TRUE);
}

// Unlike MakeXRefObject, this fills the plain side only and uses the node's present name, since
// the file was just written from these nodes. Here too the source must be set before the node's
// object is replaced.
XRefObject* ConvertNodeToXRefObject(const char* file, INode* node)
{
    auto* object = new XRefObject(false);
    object->SetFileAndObject(file, node->GetNodeName(), node->GetObjectRef(), 0);
    node->SetNodeObjectRef(object);
    XRefFileTable& table = GetXRefFileTable();
    table.RegisterXRefObject(object, 1, FALSE);
    table.RegisterXRefObject(object, 0, FALSE);
    return object;
}

// Converts the selected nodes only. Others that the save took along stay ordinary nodes, whereas
// the scene conversion deletes everything marked as saved.
void ConvertSelectedToXRefObjects(const char* file, INode* root)
{
    std::vector<INode*> tree;
    CollectTree(root, tree);
    for (INode* node : tree) {
        if (!node->IsRootNode() && node->Selected())
            ConvertNodeToXRefObject(file, node);
    }
}

} // namespace

// Nothing in the scene changes until the file has been written, so a cancelled dialog or a failed
// save leaves the nodes as they were. Any `kind` other than 1 makes xref objects.
void ConvertSelectionToXRefs(int kind)
{
    if (NodeSelGetCount(GetSelectionSet()) == 0)
        return;
    CStr path;
    // Set around the dialog only and reset before its answer is looked at, so cancelling cannot
    // leave it on for a later save.
    SceneFiles::SetSaveMarkedOnly(1);
    const int chosen = SceneFiles::DoSaveFileDialog(path);
    SceneFiles::SetSaveMarkedOnly(0);
    if (!chosen || !*path.data())
        return;
    if (!SceneFiles::SaveSelectedToFile(path.data()))
        return;
    // Editing stops while nodes are deleted or their objects swapped. No path returns between here
    // and TaskBeginEditing, and that pairing must be kept.
    TaskEndEditing();
    INode* root = GetSceneRootNode();
    if (kind == 1) {
        // The saved nodes are the selection and what it needs: they leave
        // the selection before they go, which the selection set does not
        // survive while it is being walked.
        ClearSelection(0, 1, 1);
        if (root)
            DeleteSavedNodes(root);
        // The file comes back as an xref scene after the originals are gone, so the same nodes are
        // not present twice.
        if (RootNode* sceneRoot = SceneRoot())
            sceneRoot->AddXRefSceneFile(path.data(), TRUE);
        RefillXRefScenesList();
    } else if (root) {
        ConvertSelectedToXRefObjects(path.data(), root);
        RefillXRefFileList(true);
    }
    TaskBeginEditing();
    RedrawViews(XRefCurrentTime(), kRedrawNormal);
    ResetUndoKeepSaveFlag();
}

// ---- the objects dialog's buttons ----

void ReplaceXRefObjectSources(const std::vector<XRefPair>& pairs, BOOL proxy)
{
    const std::vector<XRefObject*> objects = DistinctObjects(pairs);
    // With no object chosen the button acts as a plain add.
    if (objects.empty()) {
        AddXRefObjectsFromFile(nullptr, 0);
        return;
    }
    const int flavour = proxy ? 1 : 0;
    // The browser starts at the file of the side being replaced, or at the other side's when that
    // one is empty, as for an object that has no proxy yet.
    std::string start = objects[0]->GetFileName(flavour);
    if (start.empty())
        start = objects[0]->GetFileName(1 - flavour);
    const std::string path = ChooseXRefSourceFile(start);
    if (path.empty())
        return;
    // Lives to the end of the function because the loop reads the first node's name. If no node
    // was chosen, the function leaves before any object is touched.
    XRefSourceTree tree(path);
    INode* first = tree.FirstNode();
    if (!first)
        return;
    for (XRefObject* object : objects) {
        // The warning only informs: it offers no cancel, and it appears for each object whose
        // offset differs.
        if (XRefOffsetDiffers(object, first))
            ModalMessageBoxA(FilesMainWindow(), FileString(IDS_XREF_OFFSET_WARNING),
                             FileString(IDS_XREF_OFFSET_CAPTION), MB_OK | MB_ICONWARNING);
        object->SetFileName(path.c_str(), flavour, FALSE);
        // Giving an object a proxy file also switches it to the proxy. Replacing the plain side
        // leaves that flag as it was.
        if (proxy)
            object->SetFlagBits(kUseProxy, true);
        object->StoreObjectName(flavour, first->GetNodeName());
        RefreshXRefObjectPage(object);
    }
    // The file is updated once, after all objects name it, instead of once per object. A negative
    // index means the table has no record of it.
    const int record = GetXRefFileTable().FindXRefFile(path.c_str());
    if (record >= 0) {
        UpdateXRefFile(record);
        RedrawViews(XRefCurrentTime(), kRedrawNormal);
    }
    RefillXRefFileList(true);
}

// Each pair changes only the side its `proxy` names. The objects must not be null, for they are
// used without a test.
void SetXRefObjectsFile(const char* path, const std::vector<XRefPair>& pairs)
{
    if (!path)
        return;
    for (const XRefPair& pair : pairs)
        pair.object->SetFileName(path, pair.proxy, FALSE);
    RefillXRefFileList(false);
    SelectXRefFileEntry(path);
    XRefFileTable& table = GetXRefFileTable();
    const int record = table.FindXRefFile(path);
    if (record >= 0) {
        UpdateXRefFile(record);
        // The update may have found the file elsewhere: the objects take
        // their record again under the path they now name.
        bool again = false;
        for (const XRefPair& pair : pairs) {
            if (pair.object->GetFileName(pair.proxy) != path) {
                table.UnregisterXRefObject(pair.object, pair.proxy);
                // The registration stands left of the `||` so that it runs for every moved pair;
                // with `again` first, the second and later ones would be skipped.
                again = table.RegisterXRefObject(pair.object, pair.proxy, FALSE) >= 0 || again;
            }
        }
        if (again) {
            // Moving objects to other records can leave their old ones empty, so these are purged
            // before the list is rebuilt.
            table.PurgeEmptyXRefFiles();
            RefillXRefFileList(true);
        }
    }
    RedrawViews(XRefCurrentTime(), kRedrawNormal);
}

void BrowseXRefObjectsFile(const char* typed, const std::vector<XRefPair>& pairs)
{
    std::string start = typed ? typed : "";
    if (start.empty()) {
        InitObjectsFolder();
        // The trailing backslash makes SplitPath take the whole text as folder: "C:\scenes\" gives
        // folder "C:\scenes" and an empty name, where "C:\scenes" would give the name "scenes".
        start = std::string(s_objectsFolder.data()) + "\\";
    }
    const std::string path = ChooseXRefSourceFile(start);
    if (!path.empty())
        SetXRefObjectsFile(path.c_str(), pairs);
}

void MergeXRefObjectsIntoScene(HWND owner, const std::vector<XRefPair>& pairs)
{
    if (ModalMessageBoxA(owner, FileString(IDS_XREF_MERGE_WARNING), FileString(IDS_XREF_MERGE_CAPTION),
                         MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // Reducing the pairs to distinct objects is essential: an object listed for both sides would
    // otherwise be met again after MaybeAutoDelete may have freed it.
    const std::vector<XRefObject*> objects = DistinctObjects(pairs);
    TaskEndEditing();
    XRefFileTable& table = GetXRefFileTable();
    for (XRefObject* object : objects) {
        // Without a source there is nothing to put in its place: its nodes
        // would lose their object.
        ReferenceTarget* source = object->Source();
        if (!source)
            continue;
        // Both sides leave the table while the object still exists. Once its references have moved
        // to the source it may delete itself, and a record would keep a dead pointer. The caller's
        // pairs are stale from then on.
        table.UnregisterXRefObject(object, 0);
        table.UnregisterXRefObject(object, 1);
        TransferReferences(object, source, FALSE);
        object->MaybeAutoDelete();
    }
    TaskBeginEditing();
    RestartSceneAutoUpdate();
    RefillXRefFileList(false);
    ResetUndoKeepSaveFlag();
    RedrawViews(XRefCurrentTime(), kRedrawNormal);
}

// Removing a file means deleting the nodes that use its objects, along with those nodes' targets.
// All of them are gathered first and deleted afterwards.
void RemoveXRefFiles(HWND owner, const std::vector<int>& records)
{
    if (ModalMessageBoxA(owner, FileString(IDS_XREF_REMOVE_WARNING), FileString(IDS_XREF_REMOVE_CAPTION),
                         MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    XRefFileTable& table = GetXRefFileTable();
    std::vector<INode*> nodes;
    // A node can be reached through both sides of an object, through two records, or as another
    // node's target. Listing it once keeps it from being deleted twice.
    auto addOnce = [&nodes](INode* node) {
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    };
    for (int index : records) {
        const XRefFileRecord* record = table.Record(index);
        if (!record)
            continue;
        for (const XRefPair& pair : record->objects) {
            INodeTab users;
            CollectXRefUsers(pair.object, users);
            for (int i = 0; i < users.Count(); ++i)
                addOnce(users[i]);
        }
    }
    // The loop appends to the list it reads. It starts at the old size and counts down, so with
    // three nodes it visits 2, 1, 0 while targets land at 3 and beyond, unvisited. Indexing stays
    // valid when the vector grows, as an iterator would not. Nodes without a target add nothing.
    for (size_t i = nodes.size(); i-- > 0;)
        addOnce(nodes[i]->GetTarget());
    // Deleting a node may take the object's last user and with it the
    // record: nothing above is read once the deleting begins.
    for (INode* node : nodes)
        node->Delete(XRefCurrentTime(), FALSE);
    RefillXRefFileList(false);
    RestartSceneAutoUpdate();
    ResetUndoKeepSaveFlag();
    RedrawViews(XRefCurrentTime(), kRedrawNormal);
}

} // namespace xref
