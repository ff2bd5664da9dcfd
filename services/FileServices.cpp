/*
 * Gives the rest of the program plain functions for scene, xref, import and material library file
 * work. Each one fetches the current service set through GetFileServices(), passes its arguments
 * on unchanged and hands back the answer, if there is one. The set is looked up on each call and
 * not kept here, so a newly installed set takes effect at the next call. No state, checks or error
 * handling are added at this level: what null, a cancelled dialog or a failure means is decided by
 * the contract of the virtual.
 */
#include <services/FileServices.h>

// ---- scene file name and title ----

const char* GetSceneFileName()
{
    return GetFileServices().GetSceneFileName();
}

void SetMainWindowTitle(const char* fileName)
{
    GetFileServices().SetMainWindowTitle(fileName);
}

// ---- scene save ----

BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags)
{
    // The virtual takes quiet, selectedOnly and flags as three unnamed ints, so a swap here would
    // still compile; keep the order.
    return GetFileServices().SaveSceneThroughSaver(path, quiet, selectedOnly, flags);
}

BOOL IsSaveMarkedOnly()
{
    return GetFileServices().IsSaveMarkedOnly();
}

// The path comes from the caller; SaveSelectedAsCommand is the command form and takes none.
int SaveSelectedToFile(const char* path)
{
    return GetFileServices().SaveSelectedToFile(path);
}

int GetSaverFileOption()
{
    return GetFileServices().GetSaverFileOption();
}

void SetSaverFileOptionQuiet(int option)
{
    GetFileServices().SetSaverFileOptionQuiet(option);
}

// ---- xref objects ----

void RegisterXRefClassDesc(AddClassCallback addClass)
{
    // The callback is a plain function pointer, so a lambda with captures cannot be passed.
    GetFileServices().RegisterXRefClassDesc(addClass);
}

// ---- main window file commands ----

void OpenSceneCommand()
{
    GetFileServices().OpenSceneCommand();
}

// The sense is negative: 0 asks the user, nonzero resets without the question.
void ResetSceneCommand(int noPrompt)
{
    GetFileServices().ResetSceneCommand(noPrompt);
}

// Test for 0 before discarding the scene; it also covers an unnamed scene whose Save As saved
// nothing.
int SaveSceneCommand()
{
    return GetFileServices().SaveSceneCommand();
}

int SaveSceneAsCommand()
{
    return GetFileServices().SaveSceneAsCommand();
}

int SaveSelectedAsCommand()
{
    return GetFileServices().SaveSelectedAsCommand();
}

void MergeSceneCommand()
{
    GetFileServices().MergeSceneCommand();
}

void ReplaceSceneCommand()
{
    GetFileServices().ReplaceSceneCommand();
}

int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet)
{
    // makeCurrent, redraw and quiet are all ints and rely on position alone.
    return GetFileServices().SceneIOLoadFromFile(path, makeCurrent, redraw, quiet);
}

BOOL IsKnownSceneExtension(const char* path)
{
    return GetFileServices().IsKnownSceneExtension(path);
}

// With mergeAll 1 and a table of two names, those two nodes are merged; with mergeAll 0 the user
// picks.
int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction,
                         NameTab* names)
{
    return GetFileServices().SceneIOMergeFromFile(path, mergeAll, replace, refresh, select, duplicateAction, names);
}

void ArchiveScene()
{
    GetFileServices().ArchiveScene();
}

void HoldSceneCommand()
{
    GetFileServices().HoldSceneCommand();
}

void FetchSceneCommand()
{
    GetFileServices().FetchSceneCommand();
}

BOOL GetIncrementOnSave()
{
    return GetFileServices().GetIncrementOnSave();
}

// To change this for a single save, read GetIncrementOnSave first and put that value back
// afterwards.
void SetIncrementOnSave(BOOL on)
{
    GetFileServices().SetIncrementOnSave(on);
}

// ---- xref scenes and objects ----

void ShowXRefObjectsDialog()
{
    GetFileServices().ShowXRefObjectsDialog();
}

void ShowXRefScenesDialog()
{
    GetFileServices().ShowXRefScenesDialog();
}

void AddXRefObjectsFromFile(const char* path, DWORD options)
{
    GetFileServices().AddXRefObjectsFromFile(path, options);
}

void BrowseAddXRefScene()
{
    GetFileServices().BrowseAddXRefScene();
}

BOOL AddXRefScene(const char* path, BOOL showDialog)
{
    return GetFileServices().AddXRefScene(path, showDialog);
}

void SetXRefSceneBindNode(int index, INode* node)
{
    GetFileServices().SetXRefSceneBindNode(index, node);
}

// ---- import and export ----

int ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD options)
{
    return GetFileServices().ImpExpImportFile(path, suppressPrompts, options);
}

int ImpExpExportFile(const char* path, BOOL suppressPrompts, DWORD flags, DWORD options)
{
    // flags and options are both DWORD, so swapping them compiles but loses the selected-only
    // meaning of flags 1.
    return GetFileServices().ImpExpExportFile(path, suppressPrompts, flags, options);
}

BOOL ImpExpIsImportable(const char* fileName)
{
    // The answer rests on the extension, so TRUE does not promise that the import will succeed.
    return GetFileServices().ImpExpIsImportable(fileName);
}

// ---- file properties ----

int ShowFilePropertiesDialog(HWND owner)
{
    // Being modal, the dialog holds the caller here until it is closed.
    return GetFileServices().ShowFilePropertiesDialog(owner);
}

// ---- debug listings ----

void DumpNodeGroupFlags()
{
    GetFileServices().DumpNodeGroupFlags();
}

// ---- file options ----

void SetDisplayObsoleteMsg(int on)
{
    GetFileServices().SetDisplayObsoleteMsg(on);
}

// ---- hold and fetch ----

BOOL HoldFileExists()
{
    // Ask this before offering FetchSceneCommand.
    return GetFileServices().HoldFileExists();
}

// ---- scene load and the start-up scene ----

BOOL DoesFileExist(const char* path)
{
    return GetFileServices().DoesFileExist(path);
}

void ShowObsoleteFileWarning()
{
    GetFileServices().ShowObsoleteFileWarning();
}

void LoadDefaultMatLibFile()
{
    GetFileServices().LoadDefaultMatLibFile();
}

// Lower the flag again on every way out of a load; left raised, it keeps redraws off and
// IsSceneLoading true.
void SetLoadingFlag(int on)
{
    GetFileServices().SetLoadingFlag(on);
}

// The name, the comments and the properties are cleared by separate calls, so a new scene needs
// this one together with SetSceneFileComments and ClearSceneFileProperties.
void ClearSceneFileName()
{
    GetFileServices().ClearSceneFileName();
}

void SetSceneFileComments(const char* text)
{
    GetFileServices().SetSceneFileComments(text);
}

void ClearSceneFileProperties()
{
    GetFileServices().ClearSceneFileProperties();
}

BOOL IsSceneLoading()
{
    return GetFileServices().IsSceneLoading();
}

// ---- scene save command ----

BOOL GetLastSaveFailed()
{
    // This reports on the save that has ended; IsSavingScene tells whether one is running now.
    return GetFileServices().GetLastSaveFailed();
}

BOOL IsSavingScene()
{
    return GetFileServices().IsSavingScene();
}

// ---- xref files ----

BOOL GetDeferXRefUpdates()
{
    return GetFileServices().GetDeferXRefUpdates();
}

void UpdatePendingXRefFiles()
{
    GetFileServices().UpdatePendingXRefFiles();
}

// Call this before the merge and UpdateUnmarkedXRefFiles after it. With three records marked and
// two brought in by the merge, only those two are updated, plus any of the three that the merge
// touched. Without the marking, old records would count as new.
void MarkXRefFiles()
{
    GetFileServices().MarkXRefFiles();
}

int UpdateUnmarkedXRefFiles()
{
    return GetFileServices().UpdateUnmarkedXRefFiles();
}

void EnableXRefSceneDialogs(BOOL enable)
{
    GetFileServices().EnableXRefSceneDialogs(enable);
}

void UpdateXRefDialogButtons()
{
    GetFileServices().UpdateXRefDialogButtons();
}

BOOL ContainsXRefObject(Object* object)
{
    return GetFileServices().ContainsXRefObject(object);
}

int ConfirmXRefObjectEdit(INode* node)
{
    // Test for nonzero, not for TRUE: 1 means no question was needed and 2 means the user said
    // Yes, so comparing with 1 would take a Yes for a refusal.
    return GetFileServices().ConfirmXRefObjectEdit(node);
}

// ---- scene open ----

void ClearXRefFilesForOpen()
{
    GetFileServices().ClearXRefFilesForOpen();
}

void UpdateAllXRefFiles(BOOL xrefUpdate)
{
    GetFileServices().UpdateAllXRefFiles(xrefUpdate);
}

// ---- scene reset ----

void DestroyXRefSceneDialogs()
{
    GetFileServices().DestroyXRefSceneDialogs();
}

void ClearRememberedFileDirectories()
{
    GetFileServices().ClearRememberedFileDirectories();
}

// ---- construction plane ----

void GetConstructionPlaneTM(Viewport* vp, Matrix3& out)
{
    // The matrix comes back through out, with no sign of failure. It maps plane space to world
    // space, so bringing a world point onto the plane's axes takes its inverse.
    GetFileServices().GetConstructionPlaneTM(vp, out);
}

void GetActiveConstructionTM(Matrix3& out)
{
    GetFileServices().GetActiveConstructionTM(out);
}

// Check this before projecting mouse points: on a plane seen edge-on, the view ray runs along the
// plane and gives no usable hit.
int IsConstructionPlaneEdgeOn()
{
    return GetFileServices().IsConstructionPlaneEdgeOn();
}

// ---- material libraries ----

int LoadMatLibFile(const char* path, MtlLib* lib, int flags)
{
    return GetFileServices().LoadMatLibFile(path, lib, flags);
}

void ShowMissingFilesDialog(const NameTab& names, HWND owner)
{
    // Can be called without checking the names first, since no dialog appears when all are found.
    GetFileServices().ShowMissingFilesDialog(names, owner);
}

// Both strings are read as well as written, so set them to the proposal before the call and use
// them as a choice only after a 1.
int DoMergeFileDialog(CStr& path, CStr& directory)
{
    return GetFileServices().DoMergeFileDialog(path, directory);
}

// ---- xref render state ----

BOOL XRefsBeginRender()
{
    // After TRUE, call XRefsEndRender even if the render fails, or the objects stay in their
    // render state.
    return GetFileServices().XRefsBeginRender();
}

void XRefsEndRender()
{
    GetFileServices().XRefsEndRender();
}

// ---- xref scenes: what the root node calls ----

const char* GetSceneFilePath()
{
    return GetFileServices().GetSceneFilePath();
}

int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                   NameTab* names, MergeIntoObject* intoObject, int intoValue)
{
    // intoValue is only carried through: 7 passed here arrives as ObjectsMerged(7) on intoObject.
    // That object collects the references during the merge, so it must live until this call
    // returns.
    return GetFileServices().MergeSceneFile(flags, path, root, refresh, select, duplicateAction, names, intoObject,
                                            intoValue);
}

int MergeIntoObjectDialog(INode* root)
{
    return GetFileServices().MergeIntoObjectDialog(root);
}

void SetXRefSceneDialogFlag(BOOL on)
{
    GetFileServices().SetXRefSceneDialogFlag(on);
}

// Pair TRUE with a later FALSE, or the dialog's refresh stays switched off.
void SuspendXRefSceneDialogRefresh(BOOL on)
{
    GetFileServices().SuspendXRefSceneDialogRefresh(on);
}

// This only marks the list as out of date; RefreshXRefScenesDialog does the refreshing.
void InvalidateXRefSceneDialog()
{
    GetFileServices().InvalidateXRefSceneDialog();
}

void RefreshXRefScenesDialog()
{
    GetFileServices().RefreshXRefScenesDialog();
}

int GetXRefFileCount()
{
    return GetFileServices().GetXRefFileCount();
}

// The index runs from 0 to GetXRefFileCount() - 1, here and in the per-file calls below. Take the
// count afresh after anything that may add or remove files.
const char* GetXRefFileName(int i)
{
    return GetFileServices().GetXRefFileName(i);
}

BOOL IsXRefFileEnabled(int i)
{
    return GetFileServices().IsXRefFileEnabled(i);
}

BOOL IsXRefFileResolved(int i)
{
    return GetFileServices().IsXRefFileResolved(i);
}

BOOL IsXRefFileAutoUpdate(int i)
{
    return GetFileServices().IsXRefFileAutoUpdate(i);
}

void CheckXRefFileTime(int i)
{
    // Nothing is returned: a changed write time shows up as a flag on the file and a started
    // timer.
    GetFileServices().CheckXRefFileTime(i);
}

// ---- material library files: the commands and the current library's path ----

const char* GetMatLibNameBuffer()
{
    // Test for an empty string, not for null, to find out whether the library has a file.
    return GetFileServices().GetMatLibNameBuffer();
}

int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* lib)
{
    return GetFileServices().OpenMatLibDialog(owner, merge, lib);
}

void SaveMatLibCommand(HWND owner)
{
    GetFileServices().SaveMatLibCommand(owner);
}

void SaveMatLibAsDialog(HWND owner)
{
    GetFileServices().SaveMatLibAsDialog(owner);
}

int SaveMatLibFile(const char* path, MtlBaseLib* lib)
{
    // 1 says that the write was attempted, not that it succeeded, so it is no proof of a good
    // file.
    return GetFileServices().SaveMatLibFile(path, lib);
}

// ---- render effects and render elements from a scene file ----

void MergeRenderEffectsDialog(HWND owner)
{
    // No result comes back, so the caller cannot tell a cancelled dialog from a merge.
    GetFileServices().MergeRenderEffectsDialog(owner);
}

void MergeRenderElementsDialog(HWND owner)
{
    GetFileServices().MergeRenderElementsDialog(owner);
}

// ---- xref files: what plug-ins ask ----

void SetDeferXRefUpdates(BOOL on)
{
    // Holding updates back is a lasting setting; a caller that needs it for a while should save
    // GetDeferXRefUpdates and restore it.
    GetFileServices().SetDeferXRefUpdates(on);
}

BOOL IsInXRefScene(INode* node)
{
    return GetFileServices().IsInXRefScene(node);
}

BOOL ViewportUsesXRefNode(Viewport* viewport)
{
    // Looks at what the view looks through and its target, where IsInXRefScene asks about a single
    // node.
    return GetFileServices().ViewportUsesXRefNode(viewport);
}
