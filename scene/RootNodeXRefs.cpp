// The xref scene entries of a root node: adding, loading (with the search
// for a moved file and the refusal of a file already loading further up),
// placing, binding and removing them.
//
// The entry tables belong to the main thread.  The watcher thread sees only
// a copy of the watched folders and posts to the main thread, which reads
// the tables itself (XRefWatcher.cpp).
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <scene/XRefWatcher.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>

#include <orvane/Hold.h>

#include <string>
#include <vector>

namespace {

// The search-path list of the xref scenes.
constexpr int kXRefSearchPathList = 1;
// The merge's duplicate action for an xref scene: merge all.
constexpr int kXRefMergeDuplicates = 1;
// The main window's timer of the xref scene update.
constexpr UINT_PTR kXRefSceneTimer = 48;
// In milliseconds. Setting a timer again with the same window and id restarts it, so a burst of
// file changes leads to one update after the last of them.
constexpr UINT kXRefSceneTimerDelay = 500;

// The paths of the xref scenes being loaded now, innermost last.
std::vector<std::string> s_xrefLoadingStack;

// Whether `path` is being loaded further up (any entry but the innermost).
bool IsLoadingFurtherUp(const std::string& path)
{
    // Written as i + 1 < size so that an empty stack does not wrap around below zero. With {a, b,
    // a} the last a is the file being tried and the first one matches, so a file that refers back
    // to itself through b is refused.
    for (size_t i = 0; i + 1 < s_xrefLoadingStack.size(); ++i) {
        if (_stricmp(s_xrefLoadingStack[i].c_str(), path.c_str()) == 0)
            return true;
    }
    return false;
}

std::string FileNamePart(const std::string& path)
{
    // Accepts both separators: "d:\old/a.x" gives "a.x", and a path without a separator is
    // returned whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(std::string folder, const std::string& name)
{
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + name;
}

// The other places a moved file may be found: beside the current scene
// file, then in each xref search path.
std::vector<std::string> XRefCandidatePaths(const std::string& path)
{
    // The order is the order of trial, so a file beside the scene wins over one in a search path.
    // Nothing is checked for existence here; MergeXRefCandidates finds out by trying to merge each
    // path.
    std::vector<std::string> candidates;
    const std::string name = FileNamePart(path);
    const char* scenePath = GetSceneFilePath();
    if (scenePath && *scenePath)
        candidates.push_back(JoinPath(XRefFolderOf(scenePath), name));
    const int count = GetSearchPathCount(kXRefSearchPathList);
    for (int i = 0; i < count; ++i) {
        const char* folder = GetSearchPathAt(i, kXRefSearchPathList);
        if (folder && *folder)
            candidates.push_back(JoinPath(folder, name));
    }
    return candidates;
}

// Reference changes of the entry tables are bookkeeping, not user steps.
class HoldSuspension {
  public:
    // Suspend and Resume are paired through the object's scope, so keep the scope tight around the
    // reference change. Copying is deleted because a copy would call Resume a second time.
    HoldSuspension() { theHold.Suspend(); }
    ~HoldSuspension() { theHold.Resume(); }
    HoldSuspension(const HoldSuspension&) = delete;
    HoldSuspension& operator=(const HoldSuspension&) = delete;
};

bool DropsObjectOf(DWORD flags, SClass_ID superClass)
{
    // The flag bits and superclass numbers do not line up: flag 0x20 drops superclass 0x20, but
    // flag 0x10 drops superclass 0x30. With flags 0x10 a node of class 0x30 goes and one of class
    // 0x20 stays.
    switch (superClass) {
    case 0x20:
        return (flags & XREF_DROP_CAMERAS) != 0;
    case 0x30:
        return (flags & XREF_DROP_LIGHTS) != 0;
    case 0x40:
        return (flags & XREF_DROP_SHAPES) != 0;
    case 0x50:
        return (flags & XREF_DROP_HELPERS) != 0;
    default:
        return false;
    }
}

// A target goes with a dropped light or camera that aims at it.
bool DropsTargetOf(DWORD flags, BaseNode* target)
{
    if (!(flags & (XREF_DROP_LIGHTS | XREF_DROP_CAMERAS)) || !target->IsTargetNode())
        return false;
    BaseNode* owner = AsBaseNode(target->GetLookatOwner());
    if (!owner)
        return false;
    const SClass_ID ownerClass = owner->GetNodeObjectSuperClass();
    return (ownerClass == 0x30 && (flags & XREF_DROP_LIGHTS)) || (ownerClass == 0x20 && (flags & XREF_DROP_CAMERAS));
}

// The nodes of an xref scene are drawn again where they stood: its display
// flags changed how (or whether) they show.
class RedrawXRefSceneNodes : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        if (BaseNode* base = AsBaseNode(node)) {
            base->InvalidateNodeRect(0, TRUE, kAllViewports);
            base->MarkNodeForRedraw(kAllViewports);
        }
        return TREE_CONTINUE;
    }
};

} // namespace

void DeleteIgnoredXRefNodes(DWORD flags, BaseNode* node)
{
    const TimeValue t = CmdGetTime();
    // Walks backwards so that a deletion does not shift the children still to be visited. Deleting
    // one node may take others with it, hence the second check of k against the current count.
    for (int k = node->m_children.Count() - 1; k >= 0; --k) {
        if (k >= node->m_children.Count())
            continue;
        BaseNode* child = node->m_children[k];
        const ObjectState& os = child->EvalWorldStateAt(t);
        // A node without an evaluated object is kept, but its children are still walked. A dropped
        // node takes its whole subtree along, including nodes of classes that the flags would
        // keep.
        const bool marked = os.obj && (DropsObjectOf(flags, os.obj->SuperClassID()) || DropsTargetOf(flags, child));
        if (marked)
            child->DeleteNodeTree(t, TRUE, TRUE);
        else
            DeleteIgnoredXRefNodes(flags, child);
    }
}

ULONGLONG GetFileWriteTime(const char* path)
{
    if (!path || !*path)
        return 0;
    // Asks for no read or write access and shares everything, so looking at the time does not keep
    // another program from writing, renaming or deleting the file.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME written = {};
    const BOOL got = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    // Joins the two 32-bit halves: high 1 and low 5 give 4294967301. Callers only compare the
    // value for equality, and 0 stands for a time that could not be read.
    return got ? (ULONGLONG(written.dwHighDateTime) << 32) | written.dwLowDateTime : 0;
}

void UpdateXRefScenes(BaseNode* root)
{
    if (auto* sceneRoot = dynamic_cast<RootNode*>(root))
        sceneRoot->UpdateChangedXRefScenes(TRUE);
}

// ---- the tables ----

int RootNode::AppendEntry(const char* path, RootNode* root, DWORD flags, ULONGLONG time, const Matrix3& offset)
{
    // The six tables must grow together, since one index serves them all. The parent starts as
    // null and is set later through the reference calls, because its reference index exists only
    // once xrefFiles has counted the entry.
    CStr* copy = new CStr(path ? path : "");
    INode* noParent = nullptr;
    xrefRoots.Append(1, &root);
    xrefFiles.Append(1, &copy);
    xrefFlags.Append(1, &flags);
    xrefFileTimes.Append(1, &time);
    xrefParents.Append(1, &noParent);
    xrefOffsets.Append(1, &offset);
    return xrefFiles.Count() - 1;
}

// Frees just the path, so the parent reference and the xref root must be dealt with beforehand.
// Later entries move down one, and their reference numbers with them: after removing entry 1, the
// parent at reference 10 is at 9.
void RootNode::RemoveEntry(int i)
{
    delete xrefFiles[i];
    xrefRoots.Delete(i, 1);
    xrefFiles.Delete(i, 1);
    xrefFlags.Delete(i, 1);
    xrefFileTimes.Delete(i, 1);
    xrefParents.Delete(i, 1);
    xrefOffsets.Delete(i, 1);
}

RootNode* RootNode::NewXRefRoot(int i)
{
    auto* root = new RootNode();
    // Marks the root so that RestartXRefAutoUpdate does nothing on it; the scene's own root does
    // the watching. The table slot is overwritten without deleting what it held, so callers must
    // have emptied it first.
    root->m_isXRefRoot = true;
    root->parentNode = xrefParents[i];
    xrefRoots[i] = root;
    return root;
}

void RootNode::DeleteXRefTree(RootNode* root)
{
    root->parentNode = nullptr;
    root->DeleteNodeTree(CmdGetTime(), TRUE, TRUE);
}

// ---- queries ----

CStr RootNode::GetXRefSceneFileName(int i) const
{
    return ValidEntry(i) && xrefFiles[i] ? *xrefFiles[i] : CStr();
}

const char* RootNode::GetXRefFileName(int i)
{
    // Points into the entry's own string, so it is good only until the path changes or the entry
    // is removed; GetXRefSceneFileName returns a copy instead.
    return ValidEntry(i) && xrefFiles[i] ? xrefFiles[i]->data() : "";
}

RootNode* RootNode::GetXRefSceneTree(int i) const
{
    return ValidEntry(i) ? xrefRoots[i] : nullptr;
}

INode* RootNode::GetXRefSceneParent(int i) const
{
    return ValidEntry(i) ? xrefParents[i] : nullptr;
}

DWORD RootNode::GetXRefSceneFlags(int i) const
{
    return ValidEntry(i) ? xrefFlags[i] : 0;
}

void RootNode::SetXRefSceneFlags(int i, DWORD bits, BOOL on)
{
    if (!ValidEntry(i))
        return;
    const DWORD was = xrefFlags[i];
    xrefFlags[i] = on ? (xrefFlags[i] | bits) : (xrefFlags[i] & ~bits);
    if (bits == XREF_AUTO_UPDATE)
        RestartXRefAutoUpdate();
    // The XOR leaves just the bits that really changed: going from 0x1 to 0x5 gives 0x4 and
    // redraws, while setting 0x4 a second time gives 0 and does not.
    if (((was ^ xrefFlags[i]) & (XREF_HIDDEN | XREF_AS_BOXES)) && xrefRoots[i]) {
        RedrawXRefSceneNodes redraw;
        xrefRoots[i]->EnumNodeTreeFlags(&redraw, kSceneWalkSkipRoot);
    }
}

BOOL RootNode::FindUnresolvedXRefScenes(Tab<CStr*>& paths)
{
    for (int i = 0; i < xrefFiles.Count(); ++i) {
        if (xrefFlags[i] & XREF_UNRESOLVED) {
            // The list receives new copies that the caller has to delete. Nested scenes append to
            // the same list, so the answer is TRUE whenever it holds anything at the end, even
            // paths it held on entry.
            CStr* copy = new CStr(GetXRefSceneFileName(i));
            paths.Append(1, &copy);
        }
    }
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (xrefRoots[i])
            xrefRoots[i]->FindUnresolvedXRefScenes(paths);
    }
    return paths.Count() > 0;
}

void RootNode::RetryUnresolvedXRefScenes()
{
    for (int i = 0; i < xrefFiles.Count(); ++i) {
        if (xrefFlags[i] & XREF_UNRESOLVED)
            ReloadXRefScene(i);
    }
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (xrefRoots[i])
            xrefRoots[i]->RetryUnresolvedXRefScenes();
    }
}

// ---- adding and removing ----

void RootNode::SetXRefSceneFileName(int i, const char* path, BOOL reload)
{
    if (!ValidEntry(i))
        return;
    *xrefFiles[i] = path ? path : "";
    if (reload) {
        ReloadXRefScene(i);
        RestartXRefAutoUpdate();
    }
    InvalidateXRefSceneDialog();
}

BOOL RootNode::SetXRefFileName(int i, const char* path, BOOL reload)
{
    if (!ValidEntry(i))
        return FALSE;
    SetXRefSceneFileName(i, path, reload);
    return TRUE;
}

int RootNode::AddXRefSceneFile(const char* path, BOOL load)
{
    // Either branch below gives the entry a root, an empty one if nothing is loaded. A failed load
    // still keeps the entry, marked XREF_UNRESOLVED, and the result is 1 all the same.
    const int i = AppendEntry(path, nullptr, 0, 0, Matrix3());
    if (load)
        ReloadXRefScene(i);
    else
        NewXRefRoot(i);
    RestartXRefAutoUpdate();
    InvalidateXRefSceneDialog();
    return 1;
}

int RootNode::DeleteXRefSceneFile(int i)
{
    if (!ValidEntry(i))
        return 0;
    // The reference goes while the entry is still in the tables, as its index is derived from the
    // entry's position.
    if (xrefParents[i]) {
        HoldSuspension suspended;
        DeleteReference(ROOT_REF_XREF_PARENTS + i);
    }
    if (RootNode* root = xrefRoots[i]) {
        // The slot is emptied before the tree is deleted, so code that runs during the deletion
        // and walks xrefRoots does not meet a root that is half gone.
        xrefRoots[i] = nullptr;
        DeleteXRefTree(root);
    }
    RemoveEntry(i);
    RestartXRefAutoUpdate();
    InvalidateXRefSceneDialog();
    return 1;
}

void RootNode::DeleteAllXRefScenes()
{
    if (xrefFiles.Count() == 0)
        return;
    {
        // Only the entries' parents: the root's own references stay.
        HoldSuspension suspended;
        for (int i = 0; i < xrefParents.Count(); ++i) {
            if (xrefParents[i])
                DeleteReference(ROOT_REF_XREF_PARENTS + i);
        }
    }
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (RootNode* root = xrefRoots[i]) {
            xrefRoots[i] = nullptr;
            DeleteXRefTree(root);
        }
    }
    // Removing from the end means no remaining entry has to move.
    while (xrefFiles.Count() > 0)
        RemoveEntry(xrefFiles.Count() - 1);
    RestartXRefAutoUpdate();
    InvalidateXRefSceneDialog();
}

// ---- loading ----

BOOL RootNode::MergeXRefCandidates(int i, RootNode* root)
{
    const std::string path = xrefFiles[i]->data();
    auto merges = [root](const std::string& candidate) {
        // The top of the stack follows the candidate being tried. Merging a file that has xref
        // scenes comes back into ReloadXRefScene through RootNode::Load, and those inner loads
        // must be compared with the path really in use, not the one first stored.
        s_xrefLoadingStack.back() = candidate;
        if (IsLoadingFurtherUp(candidate))
            return false;
        return MergeSceneFile(kXRefSceneMergeFlags, candidate.c_str(), root, 0, 0, kXRefMergeDuplicates, nullptr,
                              nullptr, 0) != 0;
    };
    if (merges(path))
        return TRUE;
    for (const std::string& candidate : XRefCandidatePaths(path)) {
        // The first candidate that merges becomes the entry's stored path, so the next reload goes
        // straight to it. If none does, the stored path stays as it was.
        if (merges(candidate)) {
            *xrefFiles[i] = candidate.c_str();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL RootNode::ReloadXRefScene(int i)
{
    if (!ValidEntry(i))
        return FALSE;
    if (RootNode* old = xrefRoots[i]) {
        SuspendXRefSceneDialogRefresh(TRUE);
        xrefRoots[i] = nullptr;
        DeleteXRefTree(old);
        SuspendXRefSceneDialogRefresh(FALSE);
    }
    RootNode* root = NewXRefRoot(i);
    const DWORD flags = xrefFlags[i];
    BOOL loaded = FALSE;
    // A disabled entry gets an empty root and returns FALSE, with its unresolved bit and file time
    // left as they were.
    if (!(flags & XREF_DISABLED)) {
        SetXRefSceneDialogFlag(TRUE);
        s_xrefLoadingStack.push_back(xrefFiles[i]->data());
        loaded = MergeXRefCandidates(i, root);
        SetXRefSceneDialogFlag(FALSE);
        s_xrefLoadingStack.pop_back();
        // Read after the merge, because the stored path may have been switched to another
        // candidate by then.
        xrefFileTimes[i] = GetFileWriteTime(xrefFiles[i]->data());
        if (flags & XREF_DROP_BITS)
            DeleteIgnoredXRefNodes(flags, root);
        if (flags & XREF_RESET_ANIMATION)
            ResetAnimTree(root);
        // Works on the table's current value and not on the copy taken above, so flag bits changed
        // during the load are kept.
        xrefFlags[i] = loaded ? (xrefFlags[i] & ~XREF_UNRESOLVED) : (xrefFlags[i] | XREF_UNRESOLVED);
        for (int k = 0; k < root->m_children.Count(); ++k) {
            root->m_children[k]->m_parent = root;
            root->m_children[k]->InvalidateSubtreeTransforms();
        }
    }
    root->offsetTM = xrefOffsets[i];
    root->InvalidateRootTM();
    return loaded;
}

void RootNode::CheckXRefSceneFileTime(int i)
{
    if (!ValidEntry(i))
        return;
    // An unreadable file counts as time 0, so one that disappears after loading is also seen as
    // changed, while one that was missing at load and still is compares equal.
    if (GetFileWriteTime(xrefFiles[i]->data()) == xrefFileTimes[i])
        return;
    // Only marks the entry; the reload waits for the timer, which leads to
    // UpdateChangedXRefScenes.
    xrefFlags[i] |= XREF_UPDATE_PENDING;
    if (HWND window = GetAppMainWindow())
        SetTimer(window, kXRefSceneTimer, kXRefSceneTimerDelay, nullptr);
}

BOOL RootNode::UpdateChangedXRefScenes(BOOL redraw)
{
    BOOL changed = FALSE;
    for (int i = 0; i < xrefFiles.Count(); ++i) {
        if (!(xrefFlags[i] & XREF_UPDATE_PENDING))
            continue;
        ReloadXRefScene(i);
        // Cleared even if the reload failed; the entry then carries XREF_UNRESOLVED and is picked
        // up by RetryUnresolvedXRefScenes.
        xrefFlags[i] &= ~XREF_UPDATE_PENDING;
        changed = TRUE;
    }
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        // Nested roots are told not to redraw, so the watcher restart and the viewport redraw
        // happen once, in the outermost call.
        if (xrefRoots[i] && xrefRoots[i]->UpdateChangedXRefScenes(FALSE))
            changed = TRUE;
    }
    if (changed && redraw) {
        RestartXRefAutoUpdate();
        GetAppShellServices().RedrawAllViewports();
    }
    return changed;
}

// ---- placing and binding ----

void RootNode::SetXRefSceneParent(int i, INode* node)
{
    if (!ValidEntry(i))
        return;
    const TimeValue t = CmdGetTime();
    RootNode* root = xrefRoots[i];
    const Matrix3 newTM = node ? node->GetNodeTM(t) : Matrix3();
    const Matrix3 oldTM = root && root->parentNode ? root->parentNode->GetNodeTM(t) : Matrix3();
    // Keeps the world placement, since the new offset times newTM equals the old offset times
    // oldTM. Along one axis: offset 1 under a parent at 10 stands at 11; with the new parent at 4
    // the offset becomes 1 + 10 - 4 = 7, and 7 + 4 is 11 again.
    xrefOffsets[i] = xrefOffsets[i] * oldTM * Inverse(newTM);
    // Must come before the reference is replaced: SetReference takes a root still pointing at the
    // old parent as one whose parent left on its own, and would overwrite the offset.
    if (root)
        root->parentNode = node;
    {
        HoldSuspension suspended;
        ReplaceReference(ROOT_REF_XREF_PARENTS + i, node, FALSE);
    }
    if (!root)
        return;
    root->offsetTM = xrefOffsets[i];
    root->InvalidateRootTM();
    Scene* scene = GetScene();
    if (scene && scene->redrawHandler)
        scene->redrawHandler->HandlerInvalidate();
}

void RootNode::MoveNestedXRefScenesUp(int i)
{
    RootNode* root = xrefRoots[i];
    const TimeValue t = CmdGetTime();
    for (int k = 0; k < root->xrefFiles.Count(); ++k) {
        RootNode* nested = root->xrefRoots[k];
        INode* parent = root->xrefParents[k];
        Matrix3 offset = root->xrefOffsets[k];
        // Under this root the container's placement no longer applies:
        // keep the nested scene where it is now.
        if (nested) {
            const Matrix3 parentTM = parent ? parent->GetNodeTM(t) : Matrix3();
            offset = nested->GetNodeTMCachedValid(t, nullptr) * Inverse(parentTM);
            nested->offsetTM = offset;
            nested->InvalidateRootTM();
        }
        // Appending leaves index i valid, which BindXRefScene still needs to delete the bound
        // entry afterwards.
        const int at =
            AppendEntry(root->xrefFiles[k]->data(), nested, root->xrefFlags[k], root->xrefFileTimes[k], offset);
        if (parent) {
            HoldSuspension suspended;
            MakeRefByID(FOREVER, ROOT_REF_XREF_PARENTS + at, parent);
        }
        // The nested root now belongs to the new entry, so the old container must not reach it
        // when it is deleted.
        root->xrefRoots[k] = nullptr;
    }
    RestartXRefAutoUpdate();
    InvalidateXRefSceneDialog();
}

int RootNode::BindXRefScene(int i)
{
    if (!ValidEntry(i))
        return 0;
    // A disabled entry has only an empty root, so it is enabled and loaded first to have nodes to
    // bind.
    if (xrefFlags[i] & XREF_DISABLED) {
        xrefFlags[i] &= ~XREF_DISABLED;
        ReloadXRefScene(i);
    }
    RootNode* root = xrefRoots[i];
    if (!root)
        return 0;
    const TimeValue t = CmdGetTime();
    BaseNode* parent = AsBaseNode(xrefParents[i]);
    // Backwards, with k checked again, because linking a child to the scene takes it out of this
    // list. Each child goes to the scene root first and then under the entry's parent, if it has
    // one.
    for (int k = root->m_children.Count() - 1; k >= 0; --k) {
        if (k >= root->m_children.Count())
            continue;
        BaseNode* child = root->m_children[k];
        child->LinkToSceneRoot(t, TRUE);
        if (parent)
            AttachChildNode(parent, child, TRUE);
    }
    MoveNestedXRefScenesUp(i);
    // The emptied xref root goes: its entries moved up, its nodes joined
    // the scene.
    {
        HoldSuspension suspended;
        // Done while the container still has its entries, because NumRefs counts them and their
        // parents are among the references to drop.
        root->DeleteAllRefsFromMe();
    }
    root->StopXRefWatcher();
    while (root->xrefFiles.Count() > 0)
        root->RemoveEntry(root->xrefFiles.Count() - 1);
    // Emptied here so that DeleteXRefSceneFile below does not delete the same root again and only
    // has the parent reference and the table entry left to remove.
    xrefRoots[i] = nullptr;
    root->parentNode = nullptr;
    root->DeleteNodeTree(t, TRUE, FALSE);
    return DeleteXRefSceneFile(i);
}
