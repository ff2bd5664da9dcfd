// The scene files' answers to services/FileServices.h, every operation of
// the set.
#pragma once

#include <services/FileServices.h>

// Puts the program's scene file work behind the FileServices interface: saving, loading, merging,
// import and export, material libraries, xrefs and the construction plane. The class declares no
// data members, so whatever state its methods share lives outside the object, and one instance can
// serve all callers. Callers need the services header alone and never this type. Since the methods
// are overrides, a changed signature has to change in the base class too, or the compiler rejects
// it.
class SceneFileServices : public FileServices {
  public:
    // ---- scene file name and title ----
    const char* GetSceneFileName() override;
    const char* GetSceneComments() override;
    void SetSceneComments(const char* text) override;
    const char* GetSceneFilePath() override;
    void SetMainWindowTitle(const char* name) override;

    // ---- scene save ----
    BOOL SaveSceneThroughSaver(const char* path, int a, int b, int previous) override;
    BOOL IsSaveMarkedOnly() override;
    int GetSaverFileOption() override;
    void SetSaverFileOptionQuiet(int option) override;
    void SetCompressOnSaveOption(int on) override;
    // An import asks for this kind of preference through GetZoomExtentsOnImport just when the
    // importer's own ZoomExtents answers -1; any other answer from the importer decides by itself.
    void SetZoomExtentsOnImportOption(int on) override;
    int SaveSelectedToFile(const char* path) override;

    // ---- main window file commands ----
    void OpenSceneCommand() override;
    // Edit Fetch calls SceneIOLoadFromFile with makeCurrent 0, redraw 1 and quiet 0, and sets the
    // save-required flag back itself once the load returns.
    int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet) override;
    BOOL IsKnownSceneExtension(const char* path) override;
    // The five int arguments between the path and the name table convert to one another silently,
    // so two of them swapped in a call still compile. Check the order at each call when the list
    // changes.
    int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction,
                             NameTab* names) override;
    void MergeSceneCommand() override;
    void ReplaceSceneCommand() override;
    int SaveSceneCommand() override;
    int SaveSceneAsCommand() override;
    int SaveSelectedAsCommand() override;
    BOOL GetIncrementOnSave() override;
    void SetIncrementOnSave(BOOL on) override;
    void ResetSceneCommand(int noQuestion) override;
    void HoldSceneCommand() override;
    // SceneFiles::FetchSceneCommand leaves on any answer but Yes before it touches the scene. On
    // Yes it reads the save-required flag before the load and sets it back after, because the flag
    // describes the user's own file and not the hold file.
    void FetchSceneCommand() override;

    // ---- debug listings ----
    void DumpNodeGroupFlags() override;

    // ---- file options ----
    void SetDisplayObsoleteMsg(int on) override;

    // ---- scene reset ----
    void ClearRememberedFileDirectories() override;

    // ---- hold and fetch ----
    BOOL HoldFileExists() override;

    // ---- scene load and the start-up scene ----
    BOOL DoesFileExist(const char* path) override;
    void ShowObsoleteFileWarning() override;
    void ShowMissingFilesDialog(const NameTab& names, HWND owner) override;
    void SetLoadingFlag(int on) override;
    void ClearSceneFileName() override;
    void SetSceneFileComments(const char* text) override;
    void ClearSceneFileProperties() override;
    BOOL IsSceneLoading() override;

    // ---- scene save command ----
    BOOL GetLastSaveFailed() override;
    BOOL IsSavingScene() override;

    // ---- merge ----
    int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                       NameTab* names, MergeIntoObject* intoObject, int intoValue) override;
    int MergeIntoObjectDialog(INode* root) override;
    int DoMergeFileDialog(CStr& path, CStr& directory) override;
    // impexp::ImpExpIsImportable, which does this test, creates importers one after another until
    // one matches, so it costs more than a string comparison. A name without a dot counts as an
    // extension: "abc" is tested just as "x.abc" is.
    BOOL ImpExpIsImportable(const char* fileName) override;
    // ---- import ----
    int ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD options) override;
    int ImpExpExportFile(const char* path, BOOL suppressPrompts, DWORD options, DWORD) override;
    // ---- material libraries ----
    int LoadMatLibFile(const char* path, MtlLib* library, int remember) override;
    void LoadDefaultMatLibFile() override;
    const char* GetMatLibNameBuffer() override;
    int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* library) override;
    void SaveMatLibCommand(HWND owner) override;
    void SaveMatLibAsDialog(HWND owner) override;
    int SaveMatLibFile(const char* path, MtlBaseLib* library) override;
    void ArchiveScene() override;
    void MergeRenderEffectsDialog(HWND owner) override;
    void MergeRenderElementsDialog(HWND owner) override;
    int ShowFilePropertiesDialog(HWND owner) override;

    // ---- xref objects and their files (XRefServices.cpp) ----
    void RegisterXRefClassDesc(AddClassCallback addClass) override;
    void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy) override;
    BOOL AddXRefScene(const char* path, BOOL showDialog) override;
    void BrowseAddXRefScene() override;
    BOOL GetDeferXRefUpdates() override;
    void SetDeferXRefUpdates(BOOL on) override;
    void UpdatePendingXRefFiles() override;
    void MarkXRefFiles() override;
    int UpdateUnmarkedXRefFiles() override;
    BOOL ContainsXRefObject(Object* object) override;
    int ConfirmXRefObjectEdit(INode* node) override;
    BOOL IsInXRefScene(INode* node) override;
    BOOL ViewportUsesXRefNode(Viewport* viewport) override;
    void ClearXRefFilesForOpen() override;
    void UpdateAllXRefFiles(BOOL xrefUpdate) override;
    void SetXRefSceneDialogFlag(BOOL on) override;
    int GetXRefFileCount() override;
    const char* GetXRefFileName(int i) override;
    BOOL IsXRefFileEnabled(int i) override;
    BOOL IsXRefFileResolved(int i) override;
    BOOL IsXRefFileAutoUpdate(int i) override;
    void CheckXRefFileTime(int i) override;
    BOOL XRefsBeginRender() override;
    void XRefsEndRender() override;
    void ShowXRefObjectsDialog() override;
    void ShowXRefScenesDialog() override;
    void AddXRefObjectsFromFile(const char* path, DWORD variant) override;
    void EnableXRefSceneDialogs(BOOL enable) override;
    void DestroyXRefSceneDialogs() override;
    void UpdateXRefDialogButtons() override;
    void SuspendXRefSceneDialogRefresh(BOOL on) override;
    void InvalidateXRefSceneDialog() override;
    void RefreshXRefScenesDialog() override;

    // ---- construction plane ----
    void GetConstructionPlaneTM(Viewport* vp, Matrix3& out) override;
    // Takes no viewport, unlike GetConstructionPlaneTM, so the caller cannot choose one here. The
    // matrix comes back through `out`, which the caller supplies.
    void GetActiveConstructionTM(Matrix3& out) override;
    int IsConstructionPlaneEdgeOn() override;
};

// Installs the one instance (the program does at start-up).
void InstallSceneFileServices();
