// The neutral answers of the file services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/FileServices.h>

// Adds no data of its own, so a setter such as SetIncrementOnSave has nowhere to put its value,
// and GetIncrementOnSave answers FALSE before and after it. Getters answer with constants: empty
// strings, zero or FALSE, with ConfirmXRefObjectEdit and XRefsBeginRender as the two exceptions.
// Each body runs NEUTRAL_ANSWER first and then gives its answer. A subclass that overrides a
// setter must override the matching getter too if the value is to be read back.
class NeutralFileServices : public FileServices {
  public:
    // Declared here and defaulted in the source file, so its body is emitted there; override makes
    // the compiler check that the base destructor is virtual.
    ~NeutralFileServices() override;

    // ---- scene file name and title ----
    const char* GetSceneFileName() override
    {
        NEUTRAL_ANSWER();
        // An empty literal rather than null lets a caller measure or compare the name without a
        // null test. It has static storage, so the pointer stays valid for the whole run and must
        // not be written through or freed.
        return "";
    }
    const char* GetSceneComments() override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    void SetSceneComments(const char* /*text*/) override { NEUTRAL_ANSWER(); }
    void SetMainWindowTitle(const char*) override { NEUTRAL_ANSWER(); }

    // ---- scene save ----
    BOOL SaveSceneThroughSaver(const char*, int, int, int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsSaveMarkedOnly() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int GetSaverFileOption() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Does not alter what GetSaverFileOption gives: set 1, read back 0.
    void SetSaverFileOptionQuiet(int) override { NEUTRAL_ANSWER(); }
    int SaveSelectedToFile(const char*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- xref objects ----
    void RegisterXRefClassDesc(AddClassCallback) override { NEUTRAL_ANSWER(); }

    // ---- main window file commands ----
    void OpenSceneCommand() override { NEUTRAL_ANSWER(); }
    void ResetSceneCommand(int) override { NEUTRAL_ANSWER(); }
    int SaveSceneCommand() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int SaveSceneAsCommand() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int SaveSelectedAsCommand() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void MergeSceneCommand() override { NEUTRAL_ANSWER(); }
    void ReplaceSceneCommand() override { NEUTRAL_ANSWER(); }
    int SceneIOLoadFromFile(const char*, int, int, int) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The extension is not examined, so the answer is FALSE for any path, and a null one is not
    // dereferenced.
    BOOL IsKnownSceneExtension(const char* /*path*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // names is left as the caller passed it, so reading it afterwards shows the caller's earlier
    // entries, not merged ones.
    int SceneIOMergeFromFile(const char* /*path*/, int /*mergeAll*/, int /*replace*/, int /*refresh*/, int /*select*/,
                             int /*duplicateAction*/, NameTab* /*names*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ArchiveScene() override { NEUTRAL_ANSWER(); }
    // Stores no held copy, which agrees with HoldFileExists answering FALSE afterwards.
    void HoldSceneCommand() override { NEUTRAL_ANSWER(); }
    void FetchSceneCommand() override { NEUTRAL_ANSWER(); }
    BOOL GetIncrementOnSave() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetIncrementOnSave(BOOL) override { NEUTRAL_ANSWER(); }

    // ---- xref scenes and objects ----
    void ShowXRefObjectsDialog() override { NEUTRAL_ANSWER(); }
    void ShowXRefScenesDialog() override { NEUTRAL_ANSWER(); }
    void AddXRefObjectsFromFile(const char*, DWORD) override { NEUTRAL_ANSWER(); }
    // made gains no entries and is not emptied either: a table that comes in with 2 nodes goes out
    // with the same 2, so count the growth, not the total, to learn what was made.
    void MakeXRefObjectsFromTree(const char* /*file*/, INode* /*node*/, INodeTab& /*made*/, BOOL /*proxy*/) override
    {
        NEUTRAL_ANSWER();
    }
    void BrowseAddXRefScene() override { NEUTRAL_ANSWER(); }
    // FALSE fits GetXRefFileCount, which stays 0 after the call because no xref is recorded.
    BOOL AddXRefScene(const char* /*path*/, BOOL /*showDialog*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- import and export ----
    int ImpExpImportFile(const char*, BOOL, DWORD) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int ImpExpExportFile(const char*, BOOL, DWORD, DWORD) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL ImpExpIsImportable(const char*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- file properties ----
    int ShowFilePropertiesDialog(HWND) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- debug listings ----
    void DumpNodeGroupFlags() override { NEUTRAL_ANSWER(); }

    // ---- file options ----
    void SetDisplayObsoleteMsg(int) override { NEUTRAL_ANSWER(); }

    // ---- hold and fetch ----
    BOOL HoldFileExists() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene load and the start-up scene ----
    BOOL DoesFileExist(const char* /*path*/) override
    {
        NEUTRAL_ANSWER();
        // The disk is not asked, so FALSE comes back even for a path that exists.
        return FALSE;
    }
    void LoadDefaultMatLibFile() override { NEUTRAL_ANSWER(); }
    void ShowObsoleteFileWarning() override { NEUTRAL_ANSWER(); }
    // Passing 1 does not make IsSceneLoading true, so code that waits there for a load to end gets
    // past at once.
    void SetLoadingFlag(int /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- the open scene's file name, comments and properties (File > New) ----
    void ClearSceneFileName() override { NEUTRAL_ANSWER(); }
    void SetSceneFileComments(const char* /*text*/) override { NEUTRAL_ANSWER(); }
    void ClearSceneFileProperties() override { NEUTRAL_ANSWER(); }
    BOOL IsSceneLoading() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene save command ----
    BOOL GetLastSaveFailed() override
    {
        NEUTRAL_ANSWER();
        // FALSE even straight after SaveSceneCommand has returned 0, since no outcome is recorded.
        // The flag and the command's result have to be read separately.
        return FALSE;
    }
    BOOL IsSavingScene() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- xref files ----
    BOOL GetDeferXRefUpdates() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void UpdatePendingXRefFiles() override { NEUTRAL_ANSWER(); }
    void MarkXRefFiles() override { NEUTRAL_ANSWER(); }
    int UpdateUnmarkedXRefFiles() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void EnableXRefSceneDialogs(BOOL /*enable*/) override { NEUTRAL_ANSWER(); }
    void UpdateXRefDialogButtons() override { NEUTRAL_ANSWER(); }
    BOOL ContainsXRefObject(Object* /*object*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int ConfirmXRefObjectEdit(INode* /*node*/) override
    {
        NEUTRAL_ANSWER();
        // The one int answer of this class that is not 0. It does not depend on the node, and no
        // dialog is shown, so a test with no user present is not held up.
        return 1;
    }

    // ---- scene open ----
    void ClearXRefFilesForOpen() override { NEUTRAL_ANSWER(); }
    void UpdateAllXRefFiles(BOOL /*xrefUpdate*/) override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void DestroyXRefSceneDialogs() override { NEUTRAL_ANSWER(); }
    void ClearRememberedFileDirectories() override { NEUTRAL_ANSWER(); }

    // ---- construction plane ----
    void GetConstructionPlaneTM(Viewport* /*vp*/, Matrix3& out) override
    {
        NEUTRAL_ANSWER();
        // out is written in full, so its earlier contents do not matter. Identity leaves points
        // unchanged: (3, 4, 5) stays (3, 4, 5). The viewport is not read, so a null one gives the
        // same result.
        out.IdentityMatrix();
    }
    void GetActiveConstructionTM(Matrix3& out) override
    {
        NEUTRAL_ANSWER();
        out.IdentityMatrix();
    }
    int IsConstructionPlaneEdgeOn() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- material libraries ----
    int LoadMatLibFile(const char* /*path*/, MtlLib* /*lib*/, int /*flags*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ShowMissingFilesDialog(const NameTab& /*names*/, HWND /*owner*/) override { NEUTRAL_ANSWER(); }

    // ---- xref scenes: what the root node calls ----
    const char* GetSceneFilePath() override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    int MergeSceneFile(DWORD /*flags*/, const char* /*path*/, INode* /*root*/, int /*refresh*/, int /*select*/,
                       int /*duplicateAction*/, NameTab* /*names*/, MergeIntoObject* /*intoObject*/,
                       int /*intoValue*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Both strings keep the caller's contents, so test the result before using either; a path left
    // from an earlier call would otherwise look like a fresh choice.
    int DoMergeFileDialog(CStr& /*path*/, CStr& /*directory*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int MergeIntoObjectDialog(INode* /*root*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SetXRefSceneDialogFlag(BOOL) override { NEUTRAL_ANSWER(); }
    void SuspendXRefSceneDialogRefresh(BOOL) override { NEUTRAL_ANSWER(); }
    void InvalidateXRefSceneDialog() override { NEUTRAL_ANSWER(); }
    void RefreshXRefScenesDialog() override { NEUTRAL_ANSWER(); }
    // With a count of 0, a loop from 0 to count - 1 makes no pass, so the per-index questions
    // below are not reached that way.
    int GetXRefFileCount() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Takes the index without a range check and gives an empty string for -1, 0 or 99 alike.
    const char* GetXRefFileName(int) override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    BOOL IsXRefFileEnabled(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsXRefFileResolved(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsXRefFileAutoUpdate(int) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void CheckXRefFileTime(int) override { NEUTRAL_ANSWER(); }

    // ---- xref render state ----
    BOOL XRefsBeginRender() override
    {
        NEUTRAL_ANSWER();
        // TRUE, unlike the other BOOL answers in this class. A caller that renders only on success
        // can go on, and its later XRefsEndRender has no state to undo.
        return TRUE;
    }
    void XRefsEndRender() override { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    void SetCompressOnSaveOption(int /*on*/) override { NEUTRAL_ANSWER(); }
    void SetZoomExtentsOnImportOption(int /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- material library files: the commands and the current library's path ----
    const char* GetMatLibNameBuffer() override
    {
        NEUTRAL_ANSWER();
        // A read-only literal with room for just the terminating zero: nothing may be copied into
        // it.
        return "";
    }
    int OpenMatLibDialog(HWND /*owner*/, int /*merge*/, MtlBaseLib* /*lib*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SaveMatLibCommand(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    void SaveMatLibAsDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    int SaveMatLibFile(const char* /*path*/, MtlBaseLib* /*lib*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- render effects and render elements from a scene file ----
    void MergeRenderEffectsDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    void MergeRenderElementsDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }

    // ---- xref files: what plug-ins ask ----
    void SetDeferXRefUpdates(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL IsInXRefScene(INode* /*node*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // FALSE for any viewport, in step with IsInXRefScene, which reports no node as belonging to an
    // xref scene.
    BOOL ViewportUsesXRefNode(Viewport* /*viewport*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
};
