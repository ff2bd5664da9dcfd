/*
 * Merges nodes of another scene file into the open scene or under a given root, with one MergeRun
 * per call. The public functions turn their arguments into flags, and Run then opens the storage,
 * reads its directories, has records chosen and loads them. The loader's records carry the state
 * between these steps: choosing marks them and loading acts on the marks. A full merge goes on to
 * adjust the scene's materials, lights and units, while a sample or into-root run stops after
 * loading. Finish closes the run whichever step failed, guided by the members that tell what was
 * opened, pushed or disabled.
 */
#include <files/MergeScene.h>

#include <files/FileFormats.h>
#include <files/MergeList.h>
#include <files/MergeLoader.h>
#include <files/OpenScene.h>
#include <files/intern/FileStrings.h>
#include <files/intern/MergeMaterials.h>
#include <files/intern/MergeRelink.h>
#include <files/properties/CompoundFileCheck.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>

#include <baskel/CStr.h>
#include <baskel/WStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INodeTab.h>
#include <orvane/ids.h>
#include <orvane/TimeUnits.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace SceneFiles {
namespace {

constexpr int kNotifyMergeStarting = 11;
constexpr int kNotifyMergeDone = 12;
constexpr int IDS_MERGE_OPEN_FAILED = 10157;
constexpr int IDS_REPLACE_MATERIALS = 10314;
constexpr int IDS_REPLACE_CAPTION = 10523;
constexpr int IDS_NO_SAME_NAMED_OBJECT = 10217;
constexpr int IDS_REPLACE_TITLE = 10215;
constexpr int IDS_INCOMPLETE_SYSTEMS = 10210;
constexpr int IDS_INCOMPLETE_SYSTEMS_CAPTION = 10211;
constexpr const wchar_t kMergeSceneStream[] = L"Scene";
constexpr USHORT kMergeSceneChunk = 0x2000;
constexpr int kRedrawAll = 2;

// A node driven by the master controller of a node system that lists a
// member as missing: the system was merged in part.
bool InIncompleteNodeSystem(INode* node)
{
    Control* tm = node->GetTMController();
    auto* system = tm ? static_cast<INodeSystem*>(tm->GetInterface(I_MASTER)) : nullptr;
    if (!system)
        return false;
    INodeTab members;
    // Asked for this way, the system lists a lost member as a null entry, so a list of node, null,
    // node makes the answer true at its second entry.
    system->GetSystemNodes(members, NODE_SYSTEM_LIST_WITH_MISSING);
    for (int i = 0; i < members.Count(); ++i) {
        if (!members[i])
            return true;
    }
    return false;
}

BaseNode* SceneRootNode()
{
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

// One merge from opening the file to notification 12.
class MergeRun {
  public:
    // A null path becomes an empty string, and a null root becomes the scene's root node, which is
    // itself null when there is no scene. The name table and the into-object are held by pointer
    // only and must outlive the run.
    MergeRun(DWORD flags, const char* path, INode* root, int duplicateAction, NameTab* names, MergeIntoObject* into,
             int intoValue)
        : m_flags(flags), m_path(path ? path : ""), m_root(root ? root : SceneRootNode()),
          m_duplicateAction(duplicateAction), m_names(names), m_into(into), m_intoValue(intoValue)
    {
    }

    int Run(int refresh, int select);

  private:
    bool Open();
    bool ReadDirectory();
    // False when nothing is to be merged (or only names were listed).
    bool Choose();
    void ChooseSample();
    bool ChooseInList();
    bool Merge(int select);
    void LoadOnly();
    void PostLoad();
    void DeleteIncompleteNodeSystems();
    void SelectMerged(const std::vector<INode*>& merged);
    void AfterMerge(int refresh);
    void RescaleToSystemUnits();
    std::vector<INode*> MergedNodes() const;
    void KeepSourceNames();
    void EnableRedraw();
    void Finish();

    DWORD m_flags;
    std::string m_path;
    INode* m_root;
    int m_duplicateAction;
    NameTab* m_names;
    MergeIntoObject* m_into;
    int m_intoValue;
    // Its address goes out with both notifications of an xref merge, so it has to live as long as
    // the run.
    int m_xrefWord = 1;
    // Owned by the run from a successful Open until Finish releases it; null at any other time.
    IStorage* m_storage = nullptr;
    std::unique_ptr<merge::MergeLoader> m_loader;
    // Stands in as the loading library when the scene's own must not receive the file's materials:
    // in each load-only run and in a merge without kMergeAll.
    MtlBaseLib m_temporaryLibrary;
    // Set only when a root was really pushed, so that Finish pops no root that belongs to someone
    // else.
    bool m_pushedRoot = false;
    bool m_redrawDisabled = false;
    // Becomes the result of Run, and also decides whether Finish may show the obsolete file
    // warning.
    bool m_merged = false;
    // The nodes this merge made and kept (none for a replace).
    std::vector<INode*> m_mergedNodes;
};

// Each step runs only if the one before it succeeded, but Finish runs in every case, because the
// starting notification has gone out before the file is even opened. The result is 1 after a
// merge, a replace or a load-only run that was not cancelled. It is 0 after a failure, a cancel or
// a run that only listed names.
int MergeRun::Run(int refresh, int select)
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    GetFileFormatTable().SelectProfileForFile(false, m_path.c_str());
    BroadcastNotification(kNotifyMergeStarting, (m_flags & kMergeForXRef) ? &m_xrefWord : nullptr);
    if (Open() && ReadDirectory() && Choose()) {
        if (m_flags & (kMergeSample | kMergeIntoRoot))
            LoadOnly();
        else if (Merge(select))
            AfterMerge(refresh);
    }
    Finish();
    return m_merged ? 1 : 0;
}

bool MergeRun::Open()
{
    const WStr widePath(m_path.c_str());
    if (SUCCEEDED(compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &m_storage)))
        return true;
    // Finish releases any pointer that is not null, so a failed open must leave none behind.
    m_storage = nullptr;
    if (!(m_flags & kMergeQuiet)) {
        const std::string text = std::string(FileString(IDS_MERGE_OPEN_FAILED)) + "\n" + m_path;
        ModalMessageBoxA(FilesMainWindow(), text.c_str(), GetAppTitleText(), MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

bool MergeRun::ReadDirectory()
{
    if (!(m_flags & kMergeForXRef))
        RefreshSceneMaterials();
    // The loader is made before anything here can fail, and stays in place after a failure for
    // Finish to close and destroy.
    m_loader.reset(new merge::MergeLoader(m_storage, m_root, true));
    if (m_into)
        m_loader->SetIntoObjectTable(&m_into->references);
    // Only a RootNode is made the current root. With an ordinary node as the target nothing is
    // pushed, and Finish has nothing to pop.
    if (auto* root = dynamic_cast<RootNode*>(AsBaseNode(m_root))) {
        PushCurrentRootNode(root);
        m_pushedRoot = true;
    }
    if (m_loader->ReadDirectories() != 0)
        return false;
    DisableSceneRedraw();
    // Noted at once, since the two reads below can still fail and redraw must then be enabled
    // again by Finish.
    m_redrawDisabled = true;
    return SUCCEEDED(m_loader->OpenReadStream(kMergeSceneStream)) &&
           m_loader->ReadObjectDirectory(kMergeSceneChunk, kMergeSceneChunk) == 0;
}

// Marks the records to load, by one of three ways: the sample rule, a pass over the listed
// records, or the user's pick in the list dialog. A false result sends Run straight to Finish.
bool MergeRun::Choose()
{
    std::vector<merge::MergeRecord>& records = m_loader->Merge();
    if (m_flags & kMergeSample) {
        ChooseSample();
    } else if (m_flags & (kMergeIntoRoot | kMergeAll)) {
        // Listing needs all three conditions. With the same duplicate action but no name table,
        // the run goes on as a merge of every listed record.
        const bool listOnly = (m_flags & kMergeAll) && m_duplicateAction == kListNamesOnly && m_names;
        for (merge::MergeRecord& record : records) {
            if (!record.listed)
                continue;
            if (listOnly)
                m_names->AddName(record.name.c_str());
            else
                record.chosen = !m_names || (m_flags & kMergeIntoRoot) || m_names->FindName(record.name.c_str()) >= 0;
        }
        if (listOnly)
            return false;
    } else if (!ChooseInList()) {
        return false;
    }
    bool any = false;
    for (merge::MergeRecord& record : records) {
        // A replace needs a scene node for each chosen record. One that already has its match
        // keeps it, and the others are looked up by name and type.
        if (record.chosen && (m_flags & kMergeReplace) && !record.sceneMatch)
            record.sceneMatch = m_loader->FindSceneNodeForRecord(record.name.c_str(), record.type);
        any = any || record.chosen;
    }
    return any;
}

bool MergeRun::ChooseInList()
{
    // The options belong to the loader and are filled in before the dialog runs. The count of
    // listed items is read back from them afterwards.
    merge::MergeListOptions& options = m_loader->ListOptions();
    options.fileName = FileNamePart(m_path.c_str());
    options.replaceMode = (m_flags & kMergeReplace) != 0;
    options.intoObjectMode = m_into != nullptr;
    if (merge::RunMergeListDialog(*m_loader))
        return true;
    // Tells a replace that had nothing to offer from one the user cancelled: only the first gets a
    // message.
    if (options.replaceMode && options.listedCount == 0) {
        CStr text;
        text.printf(FileString(IDS_NO_SAME_NAMED_OBJECT), options.fileName.c_str());
        ModalMessageBoxA(FilesMainWindow(), text, FileString(IDS_REPLACE_TITLE), MB_OK | MB_TASKMODAL);
    }
    return false;
}

// The first geometry node, with the flags also the first camera and every
// light.
void MergeRun::ChooseSample()
{
    bool geometry = false, camera = false;
    // With both flags set, the listed records geometry A, geometry B, camera C, light D, light E
    // give A, C, D and E. B is passed over because the first geometry node has already been taken.
    for (merge::MergeRecord& record : m_loader->Merge()) {
        if (!record.listed)
            continue;
        if (record.type == merge::kGeometryType && !geometry)
            record.chosen = geometry = true;
        else if (record.type == merge::kCameraType && (m_flags & kMergeSampleCamera) && !camera)
            record.chosen = camera = true;
        else if (record.type == merge::kLightType && (m_flags & kMergeSampleLights))
            record.chosen = true;
    }
}

// Takes one of two roads. A replace swaps the marked records in, leaves m_mergedNodes empty and
// returns early, so no node is selected. A merge loads the records and then works out which nodes
// are new. False means the merge was cancelled, and AfterMerge is then skipped.
bool MergeRun::Merge(int select)
{
    m_merged = true;
    // The undo list is emptied before the loading starts, so it is gone even when the merge is
    // then cancelled.
    if (UndoManager* undo = getUndoMgr())
        undo->reset();
    // The loading library is a global setting. Each way out of this method puts the previous one
    // back.
    MtlBaseLib* previousLibrary = GetLoadingMtlBaseLib();
    SetLoadingMtlBaseLib((m_flags & kMergeAll) ? dynamic_cast<MtlBaseLib*>(GetSceneMaterials()) : &m_temporaryLibrary);
    if (m_flags & kMergeReplace) {
        const bool materials = ModalMessageBoxA(FilesMainWindow(), FileString(IDS_REPLACE_MATERIALS),
                                                FileString(IDS_REPLACE_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES;
        // Editing and creation are stopped around the replace, so that no command or panel is at
        // work on an object while it is being exchanged.
        TaskEndEditing();
        StopCreating();
        m_loader->ReplaceMarkedRecords(materials);
        TaskBeginEditing();
        SetLoadingMtlBaseLib(previousLibrary);
        m_loader->DeleteDeletionList();
        return true;
    }
    // The marks must be set before anything is loaded. MergedNodes later takes each node without
    // the mark for a new one, so scene nodes left unmarked would count as merged.
    m_loader->MarkExistingNodes();
    const merge::MergeResult result = m_loader->MergeMarkedRecords((m_flags & kMergeSample) != 0, m_duplicateAction);
    if (result == merge::kMergeCancelled) {
        SetLoadingMtlBaseLib(previousLibrary);
        m_merged = false;
        return false;
    }
    PostLoad();
    SetLoadingMtlBaseLib(previousLibrary);
    m_temporaryLibrary.DeleteAll();
    // The list is taken before the incomplete systems are deleted, because that step picks its
    // nodes from the list and then shortens it. Selecting comes last and so never touches a
    // deleted node.
    m_mergedNodes = MergedNodes();
    DeleteIncompleteNodeSystems();
    m_loader->DeleteDeletionList();
    if (select)
        SelectMerged(m_mergedNodes);
    return true;
}

// A sample (the material editor's) and a merge under a given root (Merge
// Animation, the track view) only load: what the user had (the undo list,
// the selection, the lights, the units, the changed flag) stays as it was.
void MergeRun::LoadOnly()
{
    MtlBaseLib* previousLibrary = GetLoadingMtlBaseLib();
    SetLoadingMtlBaseLib(&m_temporaryLibrary);
    const bool sample = (m_flags & kMergeSample) != 0;
    m_merged = m_loader->MergeMarkedRecords(sample, m_duplicateAction) != merge::kMergeCancelled;
    if (m_merged)
        PostLoad();
    SetLoadingMtlBaseLib(previousLibrary);
    m_temporaryLibrary.DeleteAll();
    m_loader->DeleteDeletionList();
}

void MergeRun::PostLoad()
{
    // The into-object is told of the merged objects before the callbacks run, so callbacks that
    // depend on its references find them set.
    m_loader->ReadConfigScriptData();
    if (m_into)
        m_into->ObjectsMerged(m_intoValue);
    m_loader->RunPostLoadCallbacks();
}

// The merged materials' name clashes, default names for the merged nodes'
// unnamed materials, the scene's light list (unless an open's xref update
// merges: the open rebuilds it), the file's units and, for File Merge,
// links to same-named parents; then the views and the changed flag.
void MergeRun::AfterMerge(int refresh)
{
    // A redraw asked for while the scene's redraw is off draws nothing.
    EnableRedraw();
    // A replace is left out here, and its empty node list also makes the loop below do nothing.
    if (!(m_flags & kMergeReplace))
        SettleMaterialClashes(m_mergedNodes, m_root, dynamic_cast<MtlBaseLib*>(GetSceneMaterials()));
    for (INode* node : m_mergedNodes) {
        if (Mtl* material = node->GetNodeMaterial())
            NameUnnamedMtls(material);
    }
    if (!OpenXRefUpdateRunning())
        ResetSceneLightList();
    RescaleToSystemUnits();
    if (m_flags & kMergeRelink)
        RelinkMergedNodes(*m_loader, m_mergedNodes);
    if (!(m_flags & kMergeForXRef))
        RefreshSceneMaterials();
    InvalidateAllViewports();
    if (refresh)
        RedrawViews(GetCOREInterface() ? GetCOREInterface()->GetTime() : 0, kRedrawAll);
    SetSaveRequiredFlag(1);
    if (m_flags & kMergeKeepSourceNames)
        KeepSourceNames();
}

// Only what this merge brought: the scene's own nodes are in the system's
// units already, and a replace brings no node.
void MergeRun::RescaleToSystemUnits()
{
    const int fileType = m_loader->FileUnitType();
    const float fileScale = m_loader->FileUnitScale();
    // Nothing is rescaled when no node was merged, when the user's preference is off or when the
    // file gives no unit type, which shows as a negative value.
    if (m_mergedNodes.empty() || !GetAutoUnitConvertPref() || fileType < 0)
        return;
    int systemType = 0;
    float systemScale = 1.0f;
    GetMasterUnitInfo(&systemType, &systemScale);
    const double unit = GetMasterScale(fileType);
    // Equal type and scale need no change, and a unit of zero or less could not be divided by.
    // With a file scale of 1 and a unit of 2.54, the merged nodes are scaled by about 0.394.
    if ((fileType == systemType && fileScale == systemScale) || unit <= 0.0)
        return;
    INodeTab merged;
    for (INode* node : m_mergedNodes)
        merged.Append(1, &node);
    RescaleWorldUnits(static_cast<float>(fileScale / unit), &merged);
}

// Walks the tree under the root with a stack of its own instead of recursion. A parent comes
// before its children, but siblings come last first: a root with the new children A and B yields B
// and its subtree, then A.
std::vector<INode*> MergeRun::MergedNodes() const
{
    std::vector<INode*> merged;
    std::vector<BaseNode*> pending{AsBaseNode(m_root)};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        // The root itself is never reported. An existing node is not reported either, but its
        // children are still visited, since a merged node may hang below it.
        if (node != AsBaseNode(m_root) && !(node->m_flags2 & merge::kExistingMark))
            merged.push_back(node);
        for (int i = 0; i < node->m_children.Count(); ++i)
            pending.push_back(node->m_children[i]);
    }
    return merged;
}

// Each merged node this merge renamed keeps the name it had in the file.
// The nodes are matched to their records by address only: a record may
// still name an object the merge has deleted.
void MergeRun::KeepSourceNames()
{
    std::unordered_map<const ReferenceTarget*, const merge::MergeRecord*> renamed;
    const std::vector<merge::MergeRecord>& merges = m_loader->Merge();
    const std::vector<ObjectRecord>& records = m_loader->Records();
    // Merge records and object records are matched by index, so entry i of both lists must
    // describe the same object. The loop stops at the shorter list.
    for (size_t i = 0; i < merges.size() && i < records.size(); ++i) {
        const merge::MergeRecord& record = merges[i];
        // If the file's Box01 came in as Box02, the node is given Box01 as its source name.
        // Records with an empty or unchanged name are left out.
        if (records[i].object && record.renamed && !record.sourceName.empty() && record.sourceName != record.name)
            renamed[records[i].object] = &record;
    }
    for (INode* node : m_mergedNodes) {
        auto found = renamed.find(node);
        if (found != renamed.end())
            node->SetMergeSourceName(found->second->sourceName.c_str());
    }
}

// The merged nodes of systems merged in part go again, their children
// kept where they are, with one message for all.
void MergeRun::DeleteIncompleteNodeSystems()
{
    // All nodes are sorted before the first one is removed, so a removal cannot change the verdict
    // on another member of the same system.
    std::vector<INode*> incomplete, kept;
    for (INode* node : m_mergedNodes)
        (InIncompleteNodeSystem(node) ? incomplete : kept).push_back(node);
    if (incomplete.empty())
        return;
    for (INode* node : incomplete) {
        // The record must not keep the node once it is gone.
        for (ObjectRecord& record : m_loader->Records()) {
            if (record.object == static_cast<ReferenceTarget*>(node))
                record.object = nullptr;
        }
        AsBaseNode(node)->RemoveNode(0, TRUE);
    }
    // The deleted nodes leave the list here, because selecting, relinking and the material steps
    // still go through it.
    m_mergedNodes.swap(kept);
    ModalMessageBoxA(FilesMainWindow(), FileString(IDS_INCOMPLETE_SYSTEMS), FileString(IDS_INCOMPLETE_SYSTEMS_CAPTION),
                     MB_OK | MB_TASKMODAL);
}

// The old selection is cleared even when every merged node is hidden, which leaves nothing
// selected. Of three merged nodes with one hidden, two are selected.
void MergeRun::SelectMerged(const std::vector<INode*>& merged)
{
    ClearSelection(0, 1, 1);
    INodeTab shown;
    for (INode* node : merged) {
        if (!node->IsNodeHidden())
            shown.Append(1, &node);
    }
    if (shown.Count() > 0)
        SelectNodes(shown, 0, 1, 0, 0);
}

// May be called twice in a run, by AfterMerge and again by Finish. The flag makes sure that one
// disable is met by one enable.
void MergeRun::EnableRedraw()
{
    if (m_redrawDisabled)
        EnableSceneRedraw();
    m_redrawDisabled = false;
}

// The one way out of every run that sent 11.
void MergeRun::Finish()
{
    // The stream is closed before the storage it was opened from is released.
    if (m_loader)
        m_loader->CloseReadStream();
    if (m_storage)
        m_storage->Release();
    m_storage = nullptr;
    BroadcastNotification(kNotifyMergeDone, (m_flags & kMergeForXRef) ? &m_xrefWord : nullptr);
    EnableRedraw();
    if (m_pushedRoot)
        PopCurrentRootNode();
    // Worked out while the loader still exists, but shown only after it is gone and the scene is
    // back in its normal state.
    const bool obsolete = m_merged && m_loader && m_loader->Obsolete() && !(m_flags & kMergeQuiet);
    m_loader.reset();
    if (obsolete)
        ShowObsoleteFileWarning();
}

} // namespace

// An empty or null path returns 0 before a run is made, so no notification is sent for it.
int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                   NameTab* names, MergeIntoObject* intoObject, int intoValue)
{
    if (!path || !*path)
        return 0;
    MergeRun run(flags | kMergeAnyNodeClass, path, root, duplicateAction, names, intoObject, intoValue);
    return run.Run(refresh, select);
}

int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction,
                         NameTab* names)
{
    // Relinking to same-named parents is only for the plain merge with the pick list. Both
    // switches at 0 give 0x400, merge all gives 0x1, replace gives 0x2, and both together give
    // 0x3.
    DWORD flags = kMergeRelink;
    if (mergeAll || replace)
        flags = (mergeAll ? kMergeAll : 0) | (replace ? kMergeReplace : 0);
    return SceneFiles::MergeSceneFile(flags, path, nullptr, refresh, select, duplicateAction, names, nullptr, 0);
}

} // namespace SceneFiles
