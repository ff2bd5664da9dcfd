// What other folders call in scene files.  Until files/ has its own code,
// every call goes to a replaceable service set: the installed one when there
// is one, else a neutral set that does nothing and answers 0, false or an
// empty text.  Tests install recording doubles.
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
    virtual const char* GetSceneFileName()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // The scene's description text (the file's comments property); the
    // text stays valid until the next call.
    virtual const char* GetSceneComments()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    virtual void SetSceneComments(const char* /*text*/) { NEUTRAL_ANSWER(); }
    // Sets the main window caption from a file name (null: none).
    virtual void SetMainWindowTitle(const char*) { NEUTRAL_ANSWER(); }

    // ---- scene save ----
    // Writes the scene to `path` through the scene saver; answers whether
    // the file was written (the neutral set writes nothing).
    virtual BOOL SaveSceneThroughSaver(const char*, int, int, int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True while a save writes only the marked nodes (saving a selection).
    virtual BOOL IsSaveMarkedOnly()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The saver file option, read and set without writing the ini.
    virtual int GetSaverFileOption()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetSaverFileOptionQuiet(int) { NEUTRAL_ANSWER(); }
    // Writes the selected nodes and what they need to `path`; non-zero
    // when the file was written.  The current file name stays.
    virtual int SaveSelectedToFile(const char*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- xref objects ----
    // Registers the xref object class through the built-in-class callback.
    virtual void RegisterXRefClassDesc(AddClassCallback) { NEUTRAL_ANSWER(); }

    // ---- main window file commands ----
    // File Open: the open dialog, then the load.
    virtual void OpenSceneCommand() { NEUTRAL_ANSWER(); }
    // File Reset; a first argument of 0 asks first.
    virtual void ResetSceneCommand(int) { NEUTRAL_ANSWER(); }
    // File Save to the current name (Save As without one); 0 when nothing
    // was saved.
    virtual int SaveSceneCommand()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int SaveSceneAsCommand()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Saves the selected nodes to a file of their own.
    virtual int SaveSelectedAsCommand()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // File Merge and File Replace: the merge dialog, then the load.
    virtual void MergeSceneCommand() { NEUTRAL_ANSWER(); }
    virtual void ReplaceSceneCommand() { NEUTRAL_ANSWER(); }
    // Replaces the scene with a file; 1 when it was replaced.
    virtual int SceneIOLoadFromFile(const char*, int, int, int)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // True when the name's extension is one of the loadable scene formats.
    virtual BOOL IsKnownSceneExtension(const char* /*path*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Merges nodes of a file into the scene: every node (or those a name
    // table names) with `mergeAll`, else the ones the user picks; `replace`
    // gives same-named scene nodes the file's objects.  1 when merged.
    virtual int SceneIOMergeFromFile(const char* /*path*/, int /*mergeAll*/, int /*replace*/, int /*refresh*/,
                                     int /*select*/, int /*duplicateAction*/, NameTab* /*names*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // File Archive: the scene file with the files it uses.
    virtual void ArchiveScene() { NEUTRAL_ANSWER(); }
    // Edit Hold and Edit Fetch: the scene to and from the hold file.
    virtual void HoldSceneCommand() { NEUTRAL_ANSWER(); }
    virtual void FetchSceneCommand() { NEUTRAL_ANSWER(); }
    // Save with the next numbered name instead of the current one.
    virtual BOOL GetIncrementOnSave()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetIncrementOnSave(BOOL) { NEUTRAL_ANSWER(); }

    // ---- xref scenes and objects ----
    // The modeless xref dialogs, each made once.
    virtual void ShowXRefObjectsDialog() { NEUTRAL_ANSWER(); }
    virtual void ShowXRefScenesDialog() { NEUTRAL_ANSWER(); }
    // Adds xref objects from a scene file (null: asks for one).
    virtual void AddXRefObjectsFromFile(const char*, DWORD) { NEUTRAL_ANSWER(); }
    // Turns the marked nodes of the tree under `node` into xref objects of
    // `file`, depth first, and appends the nodes made to `made`.
    virtual void MakeXRefObjectsFromTree(const char* /*file*/, INode* /*node*/, INodeTab& /*made*/, BOOL /*proxy*/)
    {
        NEUTRAL_ANSWER();
    }
    // Asks for a scene file and adds it as an xref scene.
    virtual void BrowseAddXRefScene() { NEUTRAL_ANSWER(); }
    // Adds the file as an xref scene (with its settings dialog when
    // `showDialog`); true when added.
    virtual BOOL AddXRefScene(const char* /*path*/, BOOL /*showDialog*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Binds the xref scene at `index` to a node that then carries it.
    virtual void SetXRefSceneBindNode(int /*index*/, INode* /*node*/) { NEUTRAL_ANSWER(); }

    // ---- import and export ----
    // A null name asks for the file; answers the importer's result.
    virtual int ImpExpImportFile(const char*, BOOL, DWORD)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Flags 1: the selected nodes only.
    virtual int ImpExpExportFile(const char*, BOOL, DWORD, DWORD)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // True when an importer reads files of the name's extension.
    virtual BOOL ImpExpIsImportable(const char*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- file properties ----
    // The modal File Properties dialog over `owner`, with its own state;
    // 1 for OK.
    virtual int ShowFilePropertiesDialog(HWND)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- debug listings ----
    // Lists every node with its flag words and group state.
    virtual void DumpNodeGroupFlags() { NEUTRAL_ANSWER(); }

    // ---- file options ----
    // Sets the obsolete-format warning option and writes its key.
    virtual void SetDisplayObsoleteMsg(int) { NEUTRAL_ANSWER(); }

    // ---- hold and fetch ----
    // Whether a held scene is there to fetch.
    virtual BOOL HoldFileExists()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- scene load and the start-up scene ----
    virtual BOOL DoesFileExist(const char* /*path*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void LoadDefaultMatLibFile() { NEUTRAL_ANSWER(); }
    // Tells the user (or the log, in batch mode) that a file just read was
    // written in an older format.
    virtual void ShowObsoleteFileWarning() { NEUTRAL_ANSWER(); }
    // Raised while the program loads or closes, so that nothing redraws.
    virtual void SetLoadingFlag(int /*on*/) { NEUTRAL_ANSWER(); }
    // ---- the open scene's file name, comments and properties (File > New) ----
    virtual void ClearSceneFileName() { NEUTRAL_ANSWER(); }
    virtual void SetSceneFileComments(const char* /*text*/) { NEUTRAL_ANSWER(); }
    virtual void ClearSceneFileProperties() { NEUTRAL_ANSWER(); }
    // Whether that flag is raised: a scene open, reset or the program's
    // closing is under way.
    virtual BOOL IsSceneLoading()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- scene save command ----
    // True when the last save failed to write its file.
    virtual BOOL GetLastSaveFailed()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True while a scene save runs.
    virtual BOOL IsSavingScene()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- xref files ----
    virtual BOOL GetDeferXRefUpdates()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void UpdatePendingXRefFiles() { NEUTRAL_ANSWER(); }
    // Around File Merge and File Replace: marks every xref file record,
    // then updates the records the merge brought or touched (those without
    // the mark), resolves missing files and refills the xref objects
    // dialog's list; answers how many files were updated.
    virtual void MarkXRefFiles() { NEUTRAL_ANSWER(); }
    virtual int UpdateUnmarkedXRefFiles()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void EnableXRefSceneDialogs(BOOL /*enable*/) { NEUTRAL_ANSWER(); }
    // The selection changed: the xref dialogs' convert buttons follow
    // whether it is empty.
    virtual void UpdateXRefDialogButtons() { NEUTRAL_ANSWER(); }
    // Whether the object is an xref object or refers to one (recursively);
    // false for null.
    virtual BOOL ContainsXRefObject(Object* /*object*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Before a node's object is changed for good (a collapse, a
    // conversion): 1 when the node is null or its object holds no xref
    // object, else the user's answer to the warning, 0 for No and 2 for
    // Yes.  Without xref objects nothing needs asking.
    virtual int ConfirmXRefObjectEdit(INode* /*node*/)
    {
        NEUTRAL_ANSWER();
        return 1;
    }

    // ---- scene open ----
    // A scene open empties the xref file table.
    virtual void ClearXRefFilesForOpen() { NEUTRAL_ANSWER(); }
    // Reloads every xref file; `xrefUpdate` marks it as the update after a load.
    virtual void UpdateAllXRefFiles(BOOL /*xrefUpdate*/) { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    virtual void DestroyXRefSceneDialogs() { NEUTRAL_ANSWER(); }
    // Forgets the folders and file names the open, merge and merge-items dialogs remember.
    virtual void ClearRememberedFileDirectories() { NEUTRAL_ANSWER(); }

    // ---- construction plane ----
    // The transform (plane space to world space) of the plane new objects
    // are built on and mouse points are projected to in a viewport: the
    // active grid's plane, else the viewport's plane of the home grid.
    virtual void GetConstructionPlaneTM(Viewport* /*vp*/, Matrix3& out)
    {
        NEUTRAL_ANSWER();
        out.IdentityMatrix();
    }
    // The same for the active viewport.
    virtual void GetActiveConstructionTM(Matrix3& out)
    {
        NEUTRAL_ANSWER();
        out.IdentityMatrix();
    }
    // 1 when the active viewport sees its construction plane edge-on.
    virtual int IsConstructionPlaneEdgeOn()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- material libraries ----
    // Loads a material library file into `lib`; nonzero on success.
    virtual int LoadMatLibFile(const char* /*path*/, MtlLib* /*lib*/, int /*flags*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Lists those of the names that cannot be found; shows nothing when all
    // are found.
    virtual void ShowMissingFilesDialog(const NameTab& /*names*/, HWND /*owner*/) { NEUTRAL_ANSWER(); }

    // ---- xref scenes: what the root node calls ----
    // The current scene file's full path; empty when untitled.
    virtual const char* GetSceneFilePath()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // Merges a scene file (with flags 0x10C1 under `root`, for an xref
    // scene); nonzero when something was merged.
    virtual int MergeSceneFile(DWORD /*flags*/, const char* /*path*/, INode* /*root*/, int /*refresh*/, int /*select*/,
                               int /*duplicateAction*/, NameTab* /*names*/, MergeIntoObject* /*intoObject*/,
                               int /*intoValue*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The track view's merge: the file dialog, then every node of the file
    // merged under `root`; 1 when something was merged.
    // Asks for a scene file to take objects from; `path` and `directory`
    // go in as the proposal and come back as the choice.  1 when chosen.
    virtual int DoMergeFileDialog(CStr& /*path*/, CStr& /*directory*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int MergeIntoObjectDialog(INode* /*root*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The xref scenes dialog: its loading flag, its refresh switch, marking
    // its list for refresh, and refreshing it when open.
    virtual void SetXRefSceneDialogFlag(BOOL) { NEUTRAL_ANSWER(); }
    virtual void SuspendXRefSceneDialogRefresh(BOOL) { NEUTRAL_ANSWER(); }
    virtual void InvalidateXRefSceneDialog() { NEUTRAL_ANSWER(); }
    virtual void RefreshXRefScenesDialog() { NEUTRAL_ANSWER(); }
    // The xref object files: their count and paths, whether file i is
    // enabled, resolved and updated automatically, and the check of its
    // write time (which flags it and starts timer 47 when it changed).
    virtual int GetXRefFileCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual const char* GetXRefFileName(int)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    virtual BOOL IsXRefFileEnabled(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL IsXRefFileResolved(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL IsXRefFileAutoUpdate(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void CheckXRefFileTime(int) { NEUTRAL_ANSWER(); }

    // ---- xref render state ----
    // Switches the scene's xref objects to their render state for a render;
    // FALSE when they cannot (the render does not start).
    virtual BOOL XRefsBeginRender()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // Returns them to their proxies after the render.
    virtual void XRefsEndRender() { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    // Compressed saves and zoom extents after an import, set as the start-up reads them (files/ has
    // its own functions of the plain names).
    virtual void SetCompressOnSaveOption(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetZoomExtentsOnImportOption(int /*on*/) { NEUTRAL_ANSWER(); }

    // ---- material library files: the commands and the current library's path ----
    // The current library's path; empty when the library has no file.
    virtual const char* GetMatLibNameBuffer()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // The open dialog for opening (merge 0) or merging a library into
    // `lib` (null: the current library); 1 when a file was read.
    virtual int OpenMatLibDialog(HWND /*owner*/, int /*merge*/, MtlBaseLib* /*lib*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Saves the current library to its file, or asks for one.
    virtual void SaveMatLibCommand(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    virtual void SaveMatLibAsDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    // Writes `lib` (null: the current library) to a library file; 1 when
    // the write was attempted.
    virtual int SaveMatLibFile(const char* /*path*/, MtlBaseLib* /*lib*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- render effects and render elements from a scene file ----
    // The Merge buttons of the render effects dialog and of the render
    // elements rollup: a file dialog, a pick list of the file's items, and
    // the chosen items added to the scene's lists.
    virtual void MergeRenderEffectsDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    virtual void MergeRenderElementsDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }

    // ---- xref files: what plug-ins ask ----
    // Holds back (or lets go) the automatic update of changed xref files.
    virtual void SetDeferXRefUpdates(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Whether the node belongs to an xref scene.
    virtual BOOL IsInXRefScene(INode* /*node*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether the camera or spot light a view looks through, or its target,
    // belongs to an xref scene (the view is then not navigated).
    virtual BOOL ViewportUsesXRefNode(Viewport* /*viewport*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
};

inline FileServices& GetFileServices()
{
    return ServiceSet<FileServices>::Get();
}

inline void InstallFileServices(FileServices* services)
{
    ServiceSet<FileServices>::Install(services);
}

// ---- scene file name and title ----
const char* GetSceneFileName();
void SetMainWindowTitle(const char* fileName);

// ---- scene save ----
BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags);
BOOL IsSaveMarkedOnly();
int SaveSelectedToFile(const char* path);
int GetSaverFileOption();
void SetSaverFileOptionQuiet(int option);

// ---- xref objects ----
void RegisterXRefClassDesc(AddClassCallback addClass);

// ---- main window file commands ----
void OpenSceneCommand();
void ResetSceneCommand(int noPrompt);
int SaveSceneCommand();
int SaveSceneAsCommand();
int SaveSelectedAsCommand();
void MergeSceneCommand();
int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction,
                         NameTab* names);
void ReplaceSceneCommand();
int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet);
BOOL IsKnownSceneExtension(const char* path);
void ArchiveScene();
void HoldSceneCommand();
void FetchSceneCommand();
BOOL GetIncrementOnSave();
void SetIncrementOnSave(BOOL on);

// ---- xref scenes and objects ----
void ShowXRefObjectsDialog();
void ShowXRefScenesDialog();
void AddXRefObjectsFromFile(const char* path, DWORD options);
void BrowseAddXRefScene();
BOOL AddXRefScene(const char* path, BOOL showDialog);
void SetXRefSceneBindNode(int index, INode* node);

// ---- import and export ----
int ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD options);
int ImpExpExportFile(const char* path, BOOL suppressPrompts, DWORD flags, DWORD options);
BOOL ImpExpIsImportable(const char* fileName);

// ---- file properties ----
int ShowFilePropertiesDialog(HWND owner);

// ---- debug listings ----
void DumpNodeGroupFlags();

// ---- file options ----
void SetDisplayObsoleteMsg(int on);

// ---- hold and fetch ----
BOOL HoldFileExists();

// ---- scene load and the start-up scene ----
BOOL DoesFileExist(const char* path);
void LoadDefaultMatLibFile();
void ShowObsoleteFileWarning();
void SetLoadingFlag(int on);
void ClearSceneFileName();
void SetSceneFileComments(const char* text);
void ClearSceneFileProperties();
BOOL IsSceneLoading();

// ---- scene save command ----
BOOL GetLastSaveFailed();
BOOL IsSavingScene();

// ---- xref files ----
BOOL GetDeferXRefUpdates();
void UpdatePendingXRefFiles();
void MarkXRefFiles();
int UpdateUnmarkedXRefFiles();
void EnableXRefSceneDialogs(BOOL enable);
void UpdateXRefDialogButtons();
BOOL ContainsXRefObject(Object* object);
int ConfirmXRefObjectEdit(INode* node);

// ---- scene open ----
void ClearXRefFilesForOpen();
void UpdateAllXRefFiles(BOOL xrefUpdate);

// ---- scene reset ----
void DestroyXRefSceneDialogs();
void ClearRememberedFileDirectories();

// ---- construction plane ----
void GetConstructionPlaneTM(Viewport* vp, Matrix3& out);
void GetActiveConstructionTM(Matrix3& out);
int IsConstructionPlaneEdgeOn();

// ---- material libraries ----
int LoadMatLibFile(const char* path, MtlLib* lib, int flags);
void ShowMissingFilesDialog(const NameTab& names, HWND owner);
int DoMergeFileDialog(CStr& path, CStr& directory);

// ---- material library files: the commands and the current library's path ----
const char* GetMatLibNameBuffer();
int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* lib);
void SaveMatLibCommand(HWND owner);
void SaveMatLibAsDialog(HWND owner);
int SaveMatLibFile(const char* path, MtlBaseLib* lib);

// ---- render effects and render elements from a scene file ----
void MergeRenderEffectsDialog(HWND owner);
void MergeRenderElementsDialog(HWND owner);

// ---- xref files: what plug-ins ask ----
void SetDeferXRefUpdates(BOOL on);
BOOL IsInXRefScene(INode* node);
BOOL ViewportUsesXRefNode(Viewport* viewport);

// ---- xref scenes: what the root node calls ----
// (The xref object file operations keep the set's names; a root node calls
// them with `::`, since INode has xref operations of its own.)
const char* GetSceneFilePath();
int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                   NameTab* names, MergeIntoObject* intoObject, int intoValue);
int MergeIntoObjectDialog(INode* root);
void SetXRefSceneDialogFlag(BOOL on);
void SuspendXRefSceneDialogRefresh(BOOL on);
void InvalidateXRefSceneDialog();
void RefreshXRefScenesDialog();
int GetXRefFileCount();
const char* GetXRefFileName(int i);
BOOL IsXRefFileEnabled(int i);
BOOL IsXRefFileResolved(int i);
BOOL IsXRefFileAutoUpdate(int i);
void CheckXRefFileTime(int i);

// ---- xref render state ----
BOOL XRefsBeginRender();
void XRefsEndRender();
