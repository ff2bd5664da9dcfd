// What other folders call in scene files: a pure port, each operation one
// virtual.  files/ implements it (SceneFileServices,
// files/FileServicesImpl.h) and app/ installs it at start-up
// (InstallSceneFileServices).  Before that, and in tests, NeutralFileServices
// (services/neutral/) answers; every test double derives from it.  The free
// functions at the end are inline forwarders to the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <tessal/Matrix3.h>

#include <windows.h>

#include <vector>

class CStr;
class ClassDesc;
class INode;
class INodeTab;
class Object;
class Viewport;
class MtlLib;
class MtlBaseLib;
class NameTab;
class ReferenceTarget;

// The built-in-class callback of the program's initialisation.
using AddClassCallback = void (*)(ClassDesc*);

// A reference a merged object holds to a merged node: the object, its slot
// and the node.
struct MergedNodeReference {
    ReferenceTarget* maker;
    int slot;
    ReferenceTarget* node;
};

// The caller's side of a merge into an object (an xref object's update,
// say): the merge fills `references` with every reference its objects hold
// to the file's listed nodes, then calls ObjectsMerged once the objects are
// loaded and before the post-load callbacks run, so that the caller can
// rebind them while the merged nodes still stand.
class MergeIntoObject {
  public:
    virtual ~MergeIntoObject() = default;
    // `value` is the one the caller handed to the merge.
    virtual void ObjectsMerged(int value) = 0;
    std::vector<MergedNodeReference> references;
};

class FileServices {
  public:
    static constexpr const char* kServiceSetName = "file services";

    virtual ~FileServices() = default;

    // ---- scene file name and title ----
    // The current scene file name without directory; empty when untitled.
    virtual const char* GetSceneFileName() = 0;
    // The scene's description text (the file's comments property); the
    // text stays valid until the next call.
    virtual const char* GetSceneComments() = 0;
    virtual void SetSceneComments(const char* text) = 0;
    // Sets the main window caption from a file name (null: none).
    virtual void SetMainWindowTitle(const char*) = 0;

    // ---- scene save ----
    // Writes the scene to `path` through the scene saver; answers whether
    // the file was written (the neutral set writes nothing).
    virtual BOOL SaveSceneThroughSaver(const char*, int, int, int) = 0;
    // True while a save writes only the marked nodes (saving a selection).
    virtual BOOL IsSaveMarkedOnly() = 0;
    // The saver file option, read and set without writing the ini.
    virtual int GetSaverFileOption() = 0;
    virtual void SetSaverFileOptionQuiet(int) = 0;
    // Writes the selected nodes and what they need to `path`; non-zero
    // when the file was written.  The current file name stays.
    virtual int SaveSelectedToFile(const char*) = 0;

    // ---- xref objects ----
    // Registers the xref object class through the built-in-class callback.
    virtual void RegisterXRefClassDesc(AddClassCallback) = 0;

    // ---- main window file commands ----
    // File Open: the open dialog, then the load.
    virtual void OpenSceneCommand() = 0;
    // File Reset; a first argument of 0 asks first.
    virtual void ResetSceneCommand(int) = 0;
    // File Save to the current name (Save As without one); 0 when nothing
    // was saved.
    virtual int SaveSceneCommand() = 0;
    virtual int SaveSceneAsCommand() = 0;
    // Saves the selected nodes to a file of their own.
    virtual int SaveSelectedAsCommand() = 0;
    // File Merge and File Replace: the merge dialog, then the load.
    virtual void MergeSceneCommand() = 0;
    virtual void ReplaceSceneCommand() = 0;
    // Replaces the scene with a file; 1 when it was replaced.
    virtual int SceneIOLoadFromFile(const char*, int, int, int) = 0;
    // True when the name's extension is one of the loadable scene formats.
    virtual BOOL IsKnownSceneExtension(const char* path) = 0;
    // Merges nodes of a file into the scene: every node (or those a name
    // table names) with `mergeAll`, else the ones the user picks; `replace`
    // gives same-named scene nodes the file's objects.  1 when merged.
    virtual int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select,
                                     int duplicateAction, NameTab* names) = 0;
    // File Archive: the scene file with the files it uses.
    virtual void ArchiveScene() = 0;
    // Edit Hold and Edit Fetch: the scene to and from the hold file.
    virtual void HoldSceneCommand() = 0;
    virtual void FetchSceneCommand() = 0;
    // Save with the next numbered name instead of the current one.
    virtual BOOL GetIncrementOnSave() = 0;
    virtual void SetIncrementOnSave(BOOL) = 0;

    // ---- xref scenes and objects ----
    // The modeless xref dialogs, each made once.
    virtual void ShowXRefObjectsDialog() = 0;
    virtual void ShowXRefScenesDialog() = 0;
    // Adds xref objects from a scene file (null: asks for one).
    virtual void AddXRefObjectsFromFile(const char*, DWORD) = 0;
    // Turns the marked nodes of the tree under `node` into xref objects of
    // `file`, depth first, and appends the nodes made to `made`.
    virtual void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy) = 0;
    // Asks for a scene file and adds it as an xref scene.
    virtual void BrowseAddXRefScene() = 0;
    // Adds the file as an xref scene (with its settings dialog when
    // `showDialog`); true when added.
    virtual BOOL AddXRefScene(const char* path, BOOL showDialog) = 0;

    // ---- import and export ----
    // A null name asks for the file; answers the importer's result.
    virtual int ImpExpImportFile(const char*, BOOL, DWORD) = 0;
    // Flags 1: the selected nodes only.
    virtual int ImpExpExportFile(const char*, BOOL, DWORD, DWORD) = 0;
    // True when an importer reads files of the name's extension.
    virtual BOOL ImpExpIsImportable(const char*) = 0;

    // ---- file properties ----
    // The modal File Properties dialog over `owner`, with its own state;
    // 1 for OK.
    virtual int ShowFilePropertiesDialog(HWND) = 0;

    // ---- debug listings ----
    // Lists every node with its flag words and group state.
    virtual void DumpNodeGroupFlags() = 0;

    // ---- file options ----
    // Sets the obsolete-format warning option and writes its key.
    virtual void SetDisplayObsoleteMsg(int) = 0;

    // ---- hold and fetch ----
    // Whether a held scene is there to fetch.
    virtual BOOL HoldFileExists() = 0;
    // ---- scene load and the start-up scene ----
    virtual BOOL DoesFileExist(const char* path) = 0;
    virtual void LoadDefaultMatLibFile() = 0;
    // Tells the user (or the log, in batch mode) that a file just read was
    // written in an older format.
    virtual void ShowObsoleteFileWarning() = 0;
    // Raised while the program loads or closes, so that nothing redraws.
    virtual void SetLoadingFlag(int on) = 0;
    // ---- the open scene's file name, comments and properties (File > New) ----
    virtual void ClearSceneFileName() = 0;
    virtual void SetSceneFileComments(const char* text) = 0;
    virtual void ClearSceneFileProperties() = 0;
    // Whether that flag is raised: a scene open, reset or the program's
    // closing is under way.
    virtual BOOL IsSceneLoading() = 0;
    // ---- scene save command ----
    // True when the last save failed to write its file.
    virtual BOOL GetLastSaveFailed() = 0;
    // True while a scene save runs.
    virtual BOOL IsSavingScene() = 0;
    // ---- xref files ----
    virtual BOOL GetDeferXRefUpdates() = 0;
    virtual void UpdatePendingXRefFiles() = 0;
    // Around File Merge and File Replace: marks every xref file record,
    // then updates the records the merge brought or touched (those without
    // the mark), resolves missing files and refills the xref objects
    // dialog's list; answers how many files were updated.
    virtual void MarkXRefFiles() = 0;
    virtual int UpdateUnmarkedXRefFiles() = 0;
    virtual void EnableXRefSceneDialogs(BOOL enable) = 0;
    // The selection changed: the xref dialogs' convert buttons follow
    // whether it is empty.
    virtual void UpdateXRefDialogButtons() = 0;
    // Whether the object is an xref object or refers to one (recursively);
    // false for null.
    virtual BOOL ContainsXRefObject(Object* object) = 0;
    // Before a node's object is changed for good (a collapse, a
    // conversion): 1 when the node is null or its object holds no xref
    // object, else the user's answer to the warning, 0 for No and 2 for
    // Yes.  Without xref objects nothing needs asking.
    virtual int ConfirmXRefObjectEdit(INode* node) = 0;

    // ---- scene open ----
    // A scene open empties the xref file table.
    virtual void ClearXRefFilesForOpen() = 0;
    // Reloads every xref file; `xrefUpdate` marks it as the update after a load.
    virtual void UpdateAllXRefFiles(BOOL xrefUpdate) = 0;

    // ---- scene reset ----
    virtual void DestroyXRefSceneDialogs() = 0;
    // Forgets the folders and file names the open, merge and merge-items dialogs remember.
    virtual void ClearRememberedFileDirectories() = 0;

    // ---- construction plane ----
    // The transform (plane space to world space) of the plane new objects
    // are built on and mouse points are projected to in a viewport: the
    // active grid's plane, else the viewport's plane of the home grid.
    virtual void GetConstructionPlaneTM(Viewport* vp, Matrix3& out) = 0;
    // The same for the active viewport.
    virtual void GetActiveConstructionTM(Matrix3& out) = 0;
    // 1 when the active viewport sees its construction plane edge-on.
    virtual int IsConstructionPlaneEdgeOn() = 0;

    // ---- material libraries ----
    // Loads a material library file into `lib`; nonzero on success.
    virtual int LoadMatLibFile(const char* path, MtlLib* lib, int flags) = 0;
    // Lists those of the names that cannot be found; shows nothing when all
    // are found.
    virtual void ShowMissingFilesDialog(const NameTab& names, HWND owner) = 0;

    // ---- xref scenes: what the root node calls ----
    // The current scene file's full path; empty when untitled.
    virtual const char* GetSceneFilePath() = 0;
    // Merges a scene file (with flags 0x10C1 under `root`, for an xref
    // scene); nonzero when something was merged.
    virtual int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                               NameTab* names, MergeIntoObject* intoObject, int intoValue) = 0;
    // The track view's merge: the file dialog, then every node of the file
    // merged under `root`; 1 when something was merged.
    // Asks for a scene file to take objects from; `path` and `directory`
    // go in as the proposal and come back as the choice.  1 when chosen.
    virtual int DoMergeFileDialog(CStr& path, CStr& directory) = 0;
    virtual int MergeIntoObjectDialog(INode* root) = 0;
    // The xref scenes dialog: its loading flag, its refresh switch, marking
    // its list for refresh, and refreshing it when open.
    virtual void SetXRefSceneDialogFlag(BOOL) = 0;
    virtual void SuspendXRefSceneDialogRefresh(BOOL) = 0;
    virtual void InvalidateXRefSceneDialog() = 0;
    virtual void RefreshXRefScenesDialog() = 0;
    // The xref object files: their count and paths, whether file i is
    // enabled, resolved and updated automatically, and the check of its
    // write time (which flags it and starts timer 47 when it changed).
    virtual int GetXRefFileCount() = 0;
    virtual const char* GetXRefFileName(int) = 0;
    virtual BOOL IsXRefFileEnabled(int) = 0;
    virtual BOOL IsXRefFileResolved(int) = 0;
    virtual BOOL IsXRefFileAutoUpdate(int) = 0;
    virtual void CheckXRefFileTime(int) = 0;

    // ---- xref render state ----
    // Switches the scene's xref objects to their render state for a render;
    // FALSE when they cannot (the render does not start).
    virtual BOOL XRefsBeginRender() = 0;
    // Returns them to their proxies after the render.
    virtual void XRefsEndRender() = 0;

    // ---- start-up preferences ----
    // Compressed saves and zoom extents after an import, set as the start-up reads them (files/ has
    // its own functions of the plain names).
    virtual void SetCompressOnSaveOption(int on) = 0;
    virtual void SetZoomExtentsOnImportOption(int on) = 0;

    // ---- material library files: the commands and the current library's path ----
    // The current library's path; empty when the library has no file.
    virtual const char* GetMatLibNameBuffer() = 0;
    // The open dialog for opening (merge 0) or merging a library into
    // `lib` (null: the current library); 1 when a file was read.
    virtual int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* lib) = 0;
    // Saves the current library to its file, or asks for one.
    virtual void SaveMatLibCommand(HWND owner) = 0;
    virtual void SaveMatLibAsDialog(HWND owner) = 0;
    // Writes `lib` (null: the current library) to a library file; 1 when
    // the write was attempted.
    virtual int SaveMatLibFile(const char* path, MtlBaseLib* lib) = 0;

    // ---- render effects and render elements from a scene file ----
    // The Merge buttons of the render effects dialog and of the render
    // elements rollup: a file dialog, a pick list of the file's items, and
    // the chosen items added to the scene's lists.
    virtual void MergeRenderEffectsDialog(HWND owner) = 0;
    virtual void MergeRenderElementsDialog(HWND owner) = 0;

    // ---- xref files: what plug-ins ask ----
    // Holds back (or lets go) the automatic update of changed xref files.
    virtual void SetDeferXRefUpdates(BOOL on) = 0;
    // Whether the node belongs to an xref scene.
    virtual BOOL IsInXRefScene(INode* node) = 0;
    // Whether the camera or spot light a view looks through, or its target,
    // belongs to an xref scene (the view is then not navigated).
    virtual BOOL ViewportUsesXRefNode(Viewport* viewport) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> FileServices& ServiceSet<FileServices>::Default();

inline FileServices& GetFileServices()
{
    return ServiceSet<FileServices>::Get();
}

inline void InstallFileServices(FileServices* services)
{
    ServiceSet<FileServices>::Install(services);
}

// clang-format off
// ---- scene file name and title ----
inline const char* GetSceneFileName() { return GetFileServices().GetSceneFileName(); }
inline void SetMainWindowTitle(const char* fileName) { GetFileServices().SetMainWindowTitle(fileName); }

// ---- scene save ----
inline BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags) { return GetFileServices().SaveSceneThroughSaver(path, quiet, selectedOnly, flags); }
inline BOOL IsSaveMarkedOnly() { return GetFileServices().IsSaveMarkedOnly(); }
inline int SaveSelectedToFile(const char* path) { return GetFileServices().SaveSelectedToFile(path); }
inline int GetSaverFileOption() { return GetFileServices().GetSaverFileOption(); }
inline void SetSaverFileOptionQuiet(int option) { GetFileServices().SetSaverFileOptionQuiet(option); }

// ---- xref objects ----
inline void RegisterXRefClassDesc(AddClassCallback addClass) { GetFileServices().RegisterXRefClassDesc(addClass); }

// ---- main window file commands ----
inline void OpenSceneCommand() { GetFileServices().OpenSceneCommand(); }
inline void ResetSceneCommand(int noPrompt) { GetFileServices().ResetSceneCommand(noPrompt); }
inline int SaveSceneCommand() { return GetFileServices().SaveSceneCommand(); }
inline int SaveSceneAsCommand() { return GetFileServices().SaveSceneAsCommand(); }
inline int SaveSelectedAsCommand() { return GetFileServices().SaveSelectedAsCommand(); }
inline void MergeSceneCommand() { GetFileServices().MergeSceneCommand(); }
inline int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction, NameTab* names) { return GetFileServices().SceneIOMergeFromFile(path, mergeAll, replace, refresh, select, duplicateAction, names); }
inline void ReplaceSceneCommand() { GetFileServices().ReplaceSceneCommand(); }
inline int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet) { return GetFileServices().SceneIOLoadFromFile(path, makeCurrent, redraw, quiet); }
inline BOOL IsKnownSceneExtension(const char* path) { return GetFileServices().IsKnownSceneExtension(path); }
inline void ArchiveScene() { GetFileServices().ArchiveScene(); }
inline void HoldSceneCommand() { GetFileServices().HoldSceneCommand(); }
inline void FetchSceneCommand() { GetFileServices().FetchSceneCommand(); }
inline BOOL GetIncrementOnSave() { return GetFileServices().GetIncrementOnSave(); }
inline void SetIncrementOnSave(BOOL on) { GetFileServices().SetIncrementOnSave(on); }

// ---- xref scenes and objects ----
inline void ShowXRefObjectsDialog() { GetFileServices().ShowXRefObjectsDialog(); }
inline void ShowXRefScenesDialog() { GetFileServices().ShowXRefScenesDialog(); }
inline void AddXRefObjectsFromFile(const char* path, DWORD options) { GetFileServices().AddXRefObjectsFromFile(path, options); }
inline void BrowseAddXRefScene() { GetFileServices().BrowseAddXRefScene(); }
inline BOOL AddXRefScene(const char* path, BOOL showDialog) { return GetFileServices().AddXRefScene(path, showDialog); }

// ---- import and export ----
inline int ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD options) { return GetFileServices().ImpExpImportFile(path, suppressPrompts, options); }
inline int ImpExpExportFile(const char* path, BOOL suppressPrompts, DWORD flags, DWORD options) { return GetFileServices().ImpExpExportFile(path, suppressPrompts, flags, options); }
inline BOOL ImpExpIsImportable(const char* fileName) { return GetFileServices().ImpExpIsImportable(fileName); }

// ---- file properties ----
inline int ShowFilePropertiesDialog(HWND owner) { return GetFileServices().ShowFilePropertiesDialog(owner); }

// ---- debug listings ----
inline void DumpNodeGroupFlags() { GetFileServices().DumpNodeGroupFlags(); }

// ---- file options ----
inline void SetDisplayObsoleteMsg(int on) { GetFileServices().SetDisplayObsoleteMsg(on); }

// ---- hold and fetch ----
inline BOOL HoldFileExists() { return GetFileServices().HoldFileExists(); }

// ---- scene load and the start-up scene ----
inline BOOL DoesFileExist(const char* path) { return GetFileServices().DoesFileExist(path); }
inline void LoadDefaultMatLibFile() { GetFileServices().LoadDefaultMatLibFile(); }
inline void ShowObsoleteFileWarning() { GetFileServices().ShowObsoleteFileWarning(); }
inline void SetLoadingFlag(int on) { GetFileServices().SetLoadingFlag(on); }
inline void ClearSceneFileName() { GetFileServices().ClearSceneFileName(); }
inline void SetSceneFileComments(const char* text) { GetFileServices().SetSceneFileComments(text); }
inline void ClearSceneFileProperties() { GetFileServices().ClearSceneFileProperties(); }
inline BOOL IsSceneLoading() { return GetFileServices().IsSceneLoading(); }

// ---- scene save command ----
inline BOOL GetLastSaveFailed() { return GetFileServices().GetLastSaveFailed(); }
inline BOOL IsSavingScene() { return GetFileServices().IsSavingScene(); }

// ---- xref files ----
inline BOOL GetDeferXRefUpdates() { return GetFileServices().GetDeferXRefUpdates(); }
inline void UpdatePendingXRefFiles() { GetFileServices().UpdatePendingXRefFiles(); }
inline void MarkXRefFiles() { GetFileServices().MarkXRefFiles(); }
inline int UpdateUnmarkedXRefFiles() { return GetFileServices().UpdateUnmarkedXRefFiles(); }
inline void EnableXRefSceneDialogs(BOOL enable) { GetFileServices().EnableXRefSceneDialogs(enable); }
inline void UpdateXRefDialogButtons() { GetFileServices().UpdateXRefDialogButtons(); }
inline BOOL ContainsXRefObject(Object* object) { return GetFileServices().ContainsXRefObject(object); }
inline int ConfirmXRefObjectEdit(INode* node) { return GetFileServices().ConfirmXRefObjectEdit(node); }

// ---- scene open ----
inline void ClearXRefFilesForOpen() { GetFileServices().ClearXRefFilesForOpen(); }
inline void UpdateAllXRefFiles(BOOL xrefUpdate) { GetFileServices().UpdateAllXRefFiles(xrefUpdate); }

// ---- scene reset ----
inline void DestroyXRefSceneDialogs() { GetFileServices().DestroyXRefSceneDialogs(); }
inline void ClearRememberedFileDirectories() { GetFileServices().ClearRememberedFileDirectories(); }

// ---- construction plane ----
inline void GetConstructionPlaneTM(Viewport* vp, Matrix3& out) { GetFileServices().GetConstructionPlaneTM(vp, out); }
inline void GetActiveConstructionTM(Matrix3& out) { GetFileServices().GetActiveConstructionTM(out); }
inline int IsConstructionPlaneEdgeOn() { return GetFileServices().IsConstructionPlaneEdgeOn(); }

// ---- material libraries ----
inline int LoadMatLibFile(const char* path, MtlLib* lib, int flags) { return GetFileServices().LoadMatLibFile(path, lib, flags); }
inline void ShowMissingFilesDialog(const NameTab& names, HWND owner) { GetFileServices().ShowMissingFilesDialog(names, owner); }
inline int DoMergeFileDialog(CStr& path, CStr& directory) { return GetFileServices().DoMergeFileDialog(path, directory); }

// ---- material library files: the commands and the current library's path ----
inline const char* GetMatLibNameBuffer() { return GetFileServices().GetMatLibNameBuffer(); }
inline int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* lib) { return GetFileServices().OpenMatLibDialog(owner, merge, lib); }
inline void SaveMatLibCommand(HWND owner) { GetFileServices().SaveMatLibCommand(owner); }
inline void SaveMatLibAsDialog(HWND owner) { GetFileServices().SaveMatLibAsDialog(owner); }
inline int SaveMatLibFile(const char* path, MtlBaseLib* lib) { return GetFileServices().SaveMatLibFile(path, lib); }

// ---- render effects and render elements from a scene file ----
inline void MergeRenderEffectsDialog(HWND owner) { GetFileServices().MergeRenderEffectsDialog(owner); }
inline void MergeRenderElementsDialog(HWND owner) { GetFileServices().MergeRenderElementsDialog(owner); }

// ---- xref files: what plug-ins ask ----
inline void SetDeferXRefUpdates(BOOL on) { GetFileServices().SetDeferXRefUpdates(on); }
inline BOOL IsInXRefScene(INode* node) { return GetFileServices().IsInXRefScene(node); }
inline BOOL ViewportUsesXRefNode(Viewport* viewport) { return GetFileServices().ViewportUsesXRefNode(viewport); }

// ---- xref scenes: what the root node calls ----
// (The xref object file operations keep the set's names; a root node calls
// them with `::`, since INode has xref operations of its own.)
inline const char* GetSceneFilePath() { return GetFileServices().GetSceneFilePath(); }
inline int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction, NameTab* names, MergeIntoObject* intoObject, int intoValue) { return GetFileServices().MergeSceneFile(flags, path, root, refresh, select, duplicateAction, names, intoObject, intoValue); }
inline int MergeIntoObjectDialog(INode* root) { return GetFileServices().MergeIntoObjectDialog(root); }
inline void SetXRefSceneDialogFlag(BOOL on) { GetFileServices().SetXRefSceneDialogFlag(on); }
inline void SuspendXRefSceneDialogRefresh(BOOL on) { GetFileServices().SuspendXRefSceneDialogRefresh(on); }
inline void InvalidateXRefSceneDialog() { GetFileServices().InvalidateXRefSceneDialog(); }
inline void RefreshXRefScenesDialog() { GetFileServices().RefreshXRefScenesDialog(); }
inline int GetXRefFileCount() { return GetFileServices().GetXRefFileCount(); }
inline const char* GetXRefFileName(int i) { return GetFileServices().GetXRefFileName(i); }
inline BOOL IsXRefFileEnabled(int i) { return GetFileServices().IsXRefFileEnabled(i); }
inline BOOL IsXRefFileResolved(int i) { return GetFileServices().IsXRefFileResolved(i); }
inline BOOL IsXRefFileAutoUpdate(int i) { return GetFileServices().IsXRefFileAutoUpdate(i); }
inline void CheckXRefFileTime(int i) { GetFileServices().CheckXRefFileTime(i); }

// ---- xref render state ----
inline BOOL XRefsBeginRender() { return GetFileServices().XRefsBeginRender(); }
inline void XRefsEndRender() { GetFileServices().XRefsEndRender(); }
// clang-format on
