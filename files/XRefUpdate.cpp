// Updating xref objects from their files: a file is merged whole into a
// temporary root, each active pair's object takes the object of the
// same-named node as its source, and the temporary tree goes (the sources
// live on through the xref objects' references).  Also the proxies around
// a render and the report of what could not be resolved.
#include <files/XRefFiles.h>

#include <files/FileOptions.h>
#include <files/MergeScene.h>
#include <files/XRefDialogs.h>
#include <files/intern/XRefIntern.h>
#include <files/XRefObject.h>
#include <files/intern/FileStrings.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>

#include <set>
#include <unordered_map>

namespace xref {

namespace {

// Merge everything, quietly, for an xref, and only load under the given
// root: an update must leave the undo list, the selection and the scene's
// changed flag as they were.
constexpr DWORD kUpdateMergeFlags =
    SceneFiles::kMergeAll | SceneFiles::kMergeQuiet | SceneFiles::kMergeForXRef | SceneFiles::kMergeIntoRoot;

// The formats take different arguments: this one the file path, the next one the object name and
// then the path, the last one the scene name.
constexpr int IDS_XREF_FILE_MISSING = 31132;
constexpr int IDS_XREF_OBJECT_MISSING = 31134;
constexpr int IDS_XREF_SCENE_MISSING = 31136;

constexpr int kReportModule = 3;
constexpr int kReportDialog = 224;
constexpr int kReportText = 1725;
constexpr int kReportPaths = 1726;
// A dialog result besides 0 for cancel and 1 for OK; ResolveMissingXRefs loops for as long as it
// gets this one.
constexpr int kReportRetry = 2;

constexpr DWORD kLogError = 1;

// A class the retargeting recognises by id alone.
const Class_ID kRetargetedOtherClass(0x4869d60f, 0x21af2ae4);

// UpdateXRefFile saves this value and puts it back around a load, so a nested update does not
// switch it off for the outer one.
BOOL s_xrefLoading = FALSE;
// The records whose update is under way: a file reached again through its
// own nested xrefs is not loaded again.
std::set<const XRefFileRecord*> s_updating;

// The separator is cut off too, and callers add their own: "D:\set\room.max" has its last one at
// index 6 and gives "D:\set". A bare file name gives an empty string.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The first node of each name, the tree walked depth first with a node
// before its children, so a lookup answers what the walk would find first.
class SourceNodeIndex {
  public:
    explicit SourceNodeIndex(INode* root) { Add(root, true); }
    INode* Find(const std::string& name) const
    {
        // The match is exact, case included. The index holds plain node pointers, so it must not
        // be used after the temporary tree is deleted.
        auto it = m_nodes.find(name);
        return it == m_nodes.end() ? nullptr : it->second;
    }

  private:
    void Add(INode* node, bool isRoot)
    {
        // A list of pending nodes stands in for recursion, so a deep hierarchy cannot use up the
        // call stack.
        std::vector<INode*> pending{node};
        while (!pending.empty()) {
            INode* at = pending.back();
            pending.pop_back();
            // The root is left out, so its name never answers a lookup. emplace keeps an existing
            // entry, which is what lets the first of several nodes with one name win.
            if (!(isRoot && at == node))
                m_nodes.emplace(at->GetNodeName(), at);
            // Children are pushed last to first because the list is taken from its end: for
            // children A and B, B is pushed before A, so A and all below it are walked before B.
            for (int i = at->CountChildren() - 1; i >= 0; --i) {
                if (INode* child = at->ChildAt(i))
                    pending.push_back(child);
            }
        }
    }
    std::unordered_map<std::string, INode*> m_nodes;
};

// Walks in the same order as SourceNodeIndex but compares with IsSameFileName instead of an exact
// match. The start node itself is never the answer, and null means that no node below it has the
// name.
INode* FindSceneNodeByName(INode* node, const char* name)
{
    std::vector<INode*> pending{node};
    while (!pending.empty()) {
        INode* at = pending.back();
        pending.pop_back();
        if (at != node && IsSameFileName(at->GetNodeName(), name))
            return at;
        for (int i = at->CountChildren() - 1; i >= 0; --i) {
            if (INode* child = at->ChildAt(i))
                pending.push_back(child);
        }
    }
    return nullptr;
}

// Run over the dependents of a maker that refers to a source node. The maker's slot moves to the
// scene node only if one of those dependents is of a recognised class, so a maker that no such
// object depends on keeps its reference.
class RetargetCallback : public DependentEnumProc {
  public:
    RetargetCallback(INode* sceneNode, ReferenceMaker* maker, int slot)
        : m_sceneNode(sceneNode), m_maker(maker), m_slot(slot)
    {
    }
    int proc(ReferenceMaker* dependent) override
    {
        const Class_ID id = dependent->ClassID();
        if (id == kXRefObjectClassID || id == kRetargetedOtherClass)
            m_maker->ReplaceReference(m_slot, m_sceneNode);
        // The walk goes on after a match; a further match only puts the same node into the same
        // slot again.
        return DEP_ENUM_CONTINUE;
    }

  private:
    INode* m_sceneNode;
    ReferenceMaker* m_maker;
    int m_slot;
};

// Does its work from ObjectsMerged, while the merged nodes still exist. UpdateXRefFile deletes the
// tree once the merge is over, so the sources must have been bound to the xref objects by then.
class XRefMergeCallback : public MergeIntoObject {
  public:
    XRefMergeCallback(XRefFileRecord* record, INode* root) : m_record(record), m_root(root) {}
    void ObjectsMerged(int) override { Rebind(); }

  private:
    void Rebind();
    void BindPair(const XRefPair& pair, const SourceNodeIndex& index);
    void RetargetPair(const XRefPair& pair, const SourceNodeIndex& index);

    XRefFileRecord* m_record;
    INode* m_root;
};

void XRefMergeCallback::Rebind()
{
    XRefFileTable& table = GetXRefFileTable();
    const SourceNodeIndex index(m_root);
    // Pairs that nested xrefs register during the walk are not its own.
    const std::vector<XRefPair> pairs = m_record->objects;
    // Binding can register nested objects, even in this very record. Looping over the copy also
    // keeps the iterators valid if the record's own list grows.
    for (const XRefPair& pair : pairs) {
        if (table.IsPairActive(pair))
            BindPair(pair, index);
    }
    // A second pass, because RetargetCallback looks for xref objects among the dependents of a
    // source's parts, and a source has its xref object as a dependent only after BindPair has set
    // reference 0.
    for (const XRefPair& pair : pairs) {
        if (table.IsPairActive(pair))
            RetargetPair(pair, index);
    }
}

// Gives one xref object the object of the node it names. With no such node, the source is null and
// the object is emptied, so the report can name it.
void XRefMergeCallback::BindPair(const XRefPair& pair, const SourceNodeIndex& index)
{
    XRefFileTable& table = GetXRefFileTable();
    XRefObject* object = pair.object;
    INode* node = index.Find(object->CurrentObjectName());
    Object* source = node ? node->GetObjectRef() : nullptr;
    // The source may itself be an xref object from another file. An unknown file is registered. A
    // known one is updated here only if it is waiting or the nested object has no source, and not
    // if it is this record or already under way, which stops files that refer to each other from
    // loading in circles.
    if (auto* nested = dynamic_cast<XRefObject*>(source)) {
        const int found = table.FindXRefFile(nested->GetFileName(0).c_str());
        XRefFileRecord* record = table.Record(found);
        if (!record) {
            table.RegisterXRefObject(nested, nested->GetUseProxy(), TRUE);
        } else if (record != m_record && !s_updating.count(record) &&
                   ((record->flags & kFileUpdatePending) || !nested->Source())) {
            UpdateXRefFile(found);
        }
    }
    // An object must not become its own source. A null source passes this test as well, so
    // dependents also hear of a source that has gone.
    if (source != object && object->ReplaceReference(0, source)) {
        object->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        if (object->GetUpdateMaterials()) {
            Mtl* material = node ? node->GetNodeMaterial() : nullptr;
            // The material pointer travels in the PartID argument, so whoever handles
            // kMaterialHandedDown must cast it back and be ready for null, which is sent when
            // there is no node or it has no material.
            object->NotifyDependents(FOREVER, reinterpret_cast<PartID>(material), kMaterialHandedDown);
            table.SetMaterialsChanged(true);
        }
        // A source that is not null implies a node, so node needs no test of its own here.
        if (object->GetIgnoreAnimation() && source)
            ResetAnimTree(node);
        return;
    }
    // Reached when the source is the object itself or ReplaceReference refused it: the earlier
    // source must not stay on as if it were current.
    object->ReplaceReference(0, nullptr);
}

// A part of the source that referred to the source's own node now refers
// to the scene node that shows the xref object.
void XRefMergeCallback::RetargetPair(const XRefPair& pair, const SourceNodeIndex& index)
{
    INode* sourceNode = index.Find(pair.object->CurrentObjectName());
    if (!sourceNode)
        return;
    INode* sceneNode = nullptr;
    bool asked = false;
    for (const MergedNodeReference& entry : references) {
        if (entry.node != sourceNode || !entry.maker)
            continue;
        // The scene node is looked up at the first matching entry and then kept, so a pair without
        // such references costs no walk of the scene.
        if (!asked) {
            asked = true;
            CStr name;
            // The address of name goes out as the PartID, for a dependent to write its node name
            // into. If none answers, name stays empty and there is no scene node.
            pair.object->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&name), REFMSG_GET_NODE_NAME);
            INode* root = GetSceneRootNode();
            sceneNode = root && name.Length() > 0 ? FindSceneNodeByName(root, name.data()) : nullptr;
        }
        // Later entries would get the same answer, so the whole pair is given up and not just this
        // entry.
        if (!sceneNode)
            return;
        auto* target = dynamic_cast<ReferenceTarget*>(entry.maker);
        if (!target)
            continue;
        RetargetCallback retarget(sceneNode, entry.maker, entry.slot);
        target->EnumDependents(&retarget);
    }
}

// Loads `path`; true when something was merged.
bool MergeInto(const std::string& path, INode* root, XRefMergeCallback& callback)
{
    return SceneFiles::MergeSceneFile(kUpdateMergeFlags, path.c_str(), root, 0, 0, 0, nullptr, &callback, 0) != 0;
}

// The current scene's folder, then the xref paths, each joined to the file
// name; the path that loaded, empty when none did.
std::string LoadFromOtherFolders(const std::string& path, INode* root, XRefMergeCallback& callback)
{
    // Only the file name is kept: "D:\old\tree.max", with the scene in "E:\job", is tried first as
    // "E:\job\tree.max" and then in each xref path in list order.
    const std::string name = FileNamePart(path.c_str());
    std::vector<std::string> candidates;
    const std::string sceneFolder = FolderOf(SceneFiles::GetSceneFilePath());
    if (!sceneFolder.empty())
        candidates.push_back(sceneFolder + "\\" + name);
    const int paths = GetSearchPathCount(kXRefPathList);
    for (int i = 0; i < paths; ++i) {
        const char* folder = GetAppShellServices().GetSearchPathAt(i, kXRefPathList);
        if (folder && *folder)
            candidates.push_back(std::string(folder) + "\\" + name);
    }
    for (const std::string& candidate : candidates) {
        // The recorded path has just failed, so a candidate equal to it is passed over. The first
        // candidate that loads ends the search, which makes the order of the list matter.
        if (!IsSameFileName(candidate.c_str(), path.c_str()) && MergeInto(candidate, root, callback))
            return candidate;
    }
    return std::string();
}

// A file that gave nothing (gone, emptied or damaged) leaves its objects
// without source, as the report then says, rather than showing what the
// file held before.
void DropActiveSources(const XRefFileRecord& record)
{
    const XRefFileTable& table = GetXRefFileTable();
    for (const XRefPair& pair : record.objects) {
        // Pairs without a source are passed over, so dependents are not told of a change that did
        // not happen.
        if (!table.IsPairActive(pair) || !pair.object->Source())
            continue;
        pair.object->ReplaceReference(0, nullptr);
        pair.object->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
}

} // namespace

void SetXRefLoadingFlag(BOOL on)
{
    s_xrefLoading = on;
}

BOOL GetXRefLoadingFlag()
{
    return s_xrefLoading;
}

// Reads the file of record i again and binds its active pairs. True also means that there was
// nothing to do; false stands for an unknown index, an update already under way, a disabled file
// or a failed load.
bool UpdateXRefFile(int i)
{
    XRefFileTable& table = GetXRefFileTable();
    XRefFileRecord* record = table.Record(i);
    if (!record)
        return false;
    bool anyActive = false;
    for (const XRefPair& pair : record->objects)
        anyActive = anyActive || table.IsPairActive(pair);
    // Without an active pair the file is not read at all, and a pending mark stays for a later
    // call.
    if (!anyActive)
        return true;
    if (s_updating.count(record))
        return false;
    s_updating.insert(record);
    auto* root = new RootNode();
    table.SetMaterialsChanged(false);
    // Holds to the end of the function, so replacing the sources and deleting the temporary tree
    // stay out of the undo list as well as the merge.
    ScopedHoldSuspension suspended;
    // Cleared before the load, and for a disabled file too, so neither a failed nor a disabled
    // file is left waiting.
    record->flags &= ~kFileUpdatePending;
    bool loaded = false;
    std::string foundPath;
    if (!(record->flags & kFileDisabled)) {
        XRefMergeCallback callback(record, root);
        // This update may itself run inside another one's load, so the former value is put back
        // rather than FALSE.
        const BOOL wasLoading = GetXRefLoadingFlag();
        SetXRefLoadingFlag(TRUE);
        loaded = MergeInto(record->path, root, callback);
        if (!loaded) {
            foundPath = LoadFromOtherFolders(record->path, root, callback);
            loaded = !foundPath.empty();
        }
        SetXRefLoadingFlag(wasLoading);
        // Must come before the write time is read, so that the time stored is that of the file
        // which was really loaded.
        if (!foundPath.empty())
            record->path = foundPath;
        if (loaded) {
            record->writeTime = GetFileWriteTime(record->path.c_str());
            record->flags &= ~kFileUnresolved;
        } else {
            record->flags |= kFileUnresolved;
            DropActiveSources(*record);
        }
    }
    if (!foundPath.empty()) {
        // Inactive pairs get the new path too, each on the side its proxy flag names. Objects are
        // matched to records by file name, so an object left with the old name would no longer
        // find this record.
        for (const XRefPair& pair : record->objects)
            pair.object->StoreFoundFileName(pair.proxy, foundPath);
    }
    // Only after the merge, since the callback's index and the merged references point into this
    // tree.
    root->DeleteNodeTree(XRefCurrentTime(), TRUE, TRUE);
    // The record now names another path, so the watcher is restarted to follow the file in its new
    // place.
    if (!foundPath.empty() && (record->flags & kFileAutoUpdate)) {
        if (auto* sceneRoot = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode())))
            sceneRoot->RestartXRefAutoUpdate();
    }
    if (table.MaterialsChanged())
        RefreshSceneMaterials();
    // Each way out after the insert must pass here. A return added in between would leave the
    // record in the set, and every later update of it would be refused.
    s_updating.erase(record);
    return loaded;
}

void SwitchXRefProxies(int mode)
{
    XRefFileTable& table = GetXRefFileTable();
    table.SetMode(mode);
    std::vector<XRefObject*> objects;
    table.CollectXRefObjects(objects);
    for (XRefObject* object : objects) {
        const bool useProxy = (object->Flags() & kUseProxy) != 0;
        const bool renderProxy = (object->Flags() & kRenderProxy) != 0;
        // An object whose two settings agree shows the same thing in and out of a render, so it
        // keeps its source and its file need not be read.
        if (useProxy == renderProxy)
            continue;
        // The file is only marked here and read in the loop below, so a file shared by several
        // switched objects is loaded once and not once for each.
        if (XRefFileRecord* record = table.Record(table.FindXRefFile(object->CurrentFileName().c_str())))
            record->flags |= kFileUpdatePending;
        object->ReplaceReference(0, nullptr);
        object->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Files that were already pending before the switch are read here as well. Count is asked at
    // each step because an update can register nested files and so add records.
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Record(i)->flags & kFileUpdatePending)
            UpdateXRefFile(i);
    }
}

BOOL XRefsBeginRender()
{
    SwitchXRefProxies(1);
    return ResolveMissingXRefs(0);
}

void XRefsEndRender()
{
    Interface* ip = GetCOREInterface();
    // In batch mode the switch back is skipped, so the table stays in mode 1 and the objects keep
    // what the render gave them.
    if (ip && ip->IsBatchMode())
        return;
    SwitchXRefProxies(0);
}

int UpdateAllXRefFiles()
{
    XRefFileTable& table = GetXRefFileTable();
    bool followed = false;
    for (int i = 0; i < table.Count(); ++i) {
        UpdateXRefFile(i);
        // The record is fetched again after the update, which may have added records to the table
        // or changed this one.
        const XRefFileRecord* record = table.Record(i);
        followed = followed || (record && (record->flags & kFileAutoUpdate));
    }
    table.UpdatePendingXRefFiles();
    // The scene root started its watcher, if at all, before these files
    // were read and resolved: without this an opened scene would never
    // follow its automatically updated files.
    if (followed) {
        if (auto* sceneRoot = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode())))
            sceneRoot->RestartXRefAutoUpdate();
    }
    // The result is the user's answer to the report, not a number of files.
    return ResolveMissingXRefs(0);
}

namespace {

// Collects the lines for the dialog, or in batch mode writes each one to the log at once. Text
// therefore stays empty in batch mode, even when something is missing.
class MissingReport {
  public:
    MissingReport() : m_batch(IsBatch()) {}
    // A format of one %s or of two: both arguments are always passed, so
    // that an empty second one (an object that names no file yet) still
    // fills its %s.
    void Add(int format, const std::string& a, const std::string& b = std::string())
    {
        CStr text;
        text.printf(FileString(format), a.c_str(), b.c_str());
        if (m_batch) {
            AppLogEntry(kLogError, FALSE, nullptr, text.data());
            return;
        }
        m_text += text.data();
        m_text += "\r\n";
    }
    bool Batch() const { return m_batch; }
    const std::string& Text() const { return m_text; }

  private:
    static bool IsBatch()
    {
        Interface* ip = GetCOREInterface();
        return ip && ip->IsBatchMode();
    }
    bool m_batch;
    std::string m_text;
};

INT_PTR CALLBACK ReportDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // lParam is the text that ReportMissingXRefs passes to the dialog. The control takes its
        // own copy, so the pointer is not kept.
        SetDlgItemTextA(dialog, kReportText, reinterpret_cast<const char*>(lParam));
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kReportPaths:
            // Only an accepted paths dialog closes the report and asks for a retry; after a cancel
            // the report stays open.
            if (ShowExternalPathsDialog(GetParent(dialog)) == IDOK)
                EndDialog(dialog, kReportRetry);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Marks the record's active objects as dealt with, so the last loop of ReportMissingXRefs adds no
// line for them. A null count is for callers that need only the marks.
void MarkActiveReported(const XRefFileTable& table, const XRefFileRecord& record, int* count)
{
    for (const XRefPair& pair : record.objects) {
        if (!table.IsPairActive(pair))
            continue;
        pair.object->SetFlagBits(kReported, true);
        if (count)
            ++*count;
    }
}

} // namespace

// kReported is a working bit for one run: cleared first, set while the files are gone through,
// read in the loop over the objects and cleared again there.
int ReportMissingXRefs(int mergeMode)
{
    XRefFileTable& table = GetXRefFileTable();
    std::vector<XRefObject*> objects;
    table.CollectXRefObjects(objects);
    MissingReport report;
    for (XRefObject* object : objects)
        object->SetFlagBits(kReported, false);
    for (int i = 0; i < table.Count(); ++i) {
        const XRefFileRecord& record = *table.Record(i);
        // Objects of a disabled file, or in merge mode of a marked one, are marked without a line:
        // their missing source is not to be reported.
        if ((record.flags & kFileDisabled) || (mergeMode && (record.flags & kFileMarked))) {
            MarkActiveReported(table, record, nullptr);
            continue;
        }
        if (record.flags & kFileUnresolved) {
            int active = 0;
            MarkActiveReported(table, record, &active);
            // A file that could not be read gives one line, however many objects use it: five
            // active objects still make one line, and none makes no line.
            if (active > 0)
                report.Add(IDS_XREF_FILE_MISSING, record.path);
            continue;
        }
        // The file itself was read, so each active object without a source gets its own line, with
        // its name and the file's path.
        for (const XRefPair& pair : record.objects) {
            if (!table.IsPairActive(pair) || pair.object->Source())
                continue;
            pair.object->SetFlagBits(kReported, true);
            report.Add(IDS_XREF_OBJECT_MISSING, pair.object->CurrentObjectName(), record.path);
        }
    }
    for (XRefObject* object : objects) {
        // Catches objects that no active pair covered above, such as one that names no file yet.
        if (!(object->Flags() & kReported) && !object->Source())
            report.Add(IDS_XREF_OBJECT_MISSING, object->CurrentObjectName(), object->CurrentFileName());
        object->SetFlagBits(kReported, false);
    }
    if (auto* root = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode()))) {
        Tab<CStr*> names;
        root->FindUnresolvedXRefScenes(names);
        for (int i = 0; i < names.Count(); ++i) {
            if (names[i])
                report.Add(IDS_XREF_SCENE_MISSING, names[i]->data());
            // The strings belong to this function once the list is filled, so each is freed here,
            // whether or not it was reported.
            delete names[i];
        }
    }
    // Batch mode answers 1 even after logging entries, so no dialog waits for a user and
    // ResolveMissingXRefs does not loop.
    if (report.Batch() || report.Text().empty())
        return 1;
    Interface* ip = GetCOREInterface();
    // The dialog gets a pointer into report, which stays valid because the call returns only after
    // the dialog has closed.
    return static_cast<int>(ModalDialogBox(getResMgr()->getHInst(kReportModule), MAKEINTRESOURCEW(kReportDialog),
                                           ip ? ip->GetMainWindow() : nullptr, ReportDlgProc,
                                           reinterpret_cast<LPARAM>(report.Text().c_str())));
}

void RetryUnresolvedXRefFiles(int)
{
    XRefFileTable& table = GetXRefFileTable();
    for (int i = 0; i < table.Count(); ++i) {
        const DWORD flags = table.Record(i)->flags;
        // A file that loads now loses kFileUnresolved in UpdateXRefFile, so the next report no
        // longer lists it as a missing file.
        if (!(flags & kFileMarked) && (flags & kFileUnresolved))
            UpdateXRefFile(i);
    }
    if (auto* root = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode())))
        root->RetryUnresolvedXRefScenes();
}

int ResolveMissingXRefs(int mergeMode)
{
    int result = ReportMissingXRefs(mergeMode);
    bool retried = false;
    // Each accepted change of paths brings a new attempt and a new report. If the first report
    // gives 2 and the next 1, the loop runs once and the result is 1.
    while (result == kReportRetry) {
        retried = true;
        RetryUnresolvedXRefFiles(mergeMode);
        result = ReportMissingXRefs(mergeMode);
    }
    // A retry can change paths and resolved states, so the lists in the dialogs are filled again,
    // once, after the last attempt.
    if (retried) {
        RefillXRefScenesList();
        RefillXRefFileList(false);
    }
    return result;
}

int UpdateUnmarkedXRefFiles()
{
    XRefFileTable& table = GetXRefFileTable();
    int updated = 0;
    for (int i = 0; i < table.Count(); ++i) {
        if (!(table.Record(i)->flags & kFileMarked)) {
            UpdateXRefFile(i);
            // Counted whatever UpdateXRefFile returns, so a file that failed to load is included.
            ++updated;
        }
    }
    // Merge mode keeps marked files out of the report, so it names only what the files updated
    // here left missing, along with unresolved scenes and objects that no file covers.
    ResolveMissingXRefs(1);
    if (updated > 0)
        RefillXRefFileList(false);
    return updated;
}

} // namespace xref
