// The material editor's service set: what the other folders call in the
// editor.  app/ installs it at start-up.
#pragma once

#include <services/MtlEditorServices.h>

// Has no data members, so one instance can serve the whole program. Callers see it only as
// MtlEditorServices, and a new service needs its virtual there as well as the override here.
class ZirodServices : public MtlEditorServices {
  public:
    ReferenceTarget* GetMtlEditor() override;
    ClassDesc* GetMtlEditorClassDesc() override;
    void MtlEditorLoadIni() override;
    void MtlEditorReset(int flags) override;
    void NameUnnamedMtls(Mtl* mtl) override;
    // Null while the editor is closed, so test the handle before using it as a parent or a message
    // target.
    HWND GetMtlEditorWindow() override;
    void ZirodSetTime(TimeValue t, int force) override;
    // Begin and end belong together as a pair around a load.
    void MtlEditorBeginLoad() override;
    void MtlEditorEndLoad() override;
    void MtlEditorPrepareForLoad() override;
    // Resets the slots when given the editor itself or null, and does nothing for another object.
    void ResetMtlEditorObject(ReferenceTarget* editor) override;
    void MtlEditorSetAnimateFlag(int animate) override;
    // Slots are 0-based in all the slot calls. Outside the range a put or an activation does
    // nothing.
    void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl) override;
    // Null for a slot out of range, so a caller cannot tell that case from a slot that holds no
    // material.
    MtlBase* MtlEditorGetSlotMtl(int slot) override;
    int MtlEditorGetActiveSlot() override;
    void MtlEditorSetActiveSlot(int slot) override;
    void MtlEditorSuspend() override;
    void MtlEditorResume() override;
    void ZirodNameDefaultMtl(MtlBase* mtl) override;
    void ZirodNameDefaultMap(MtlBase* map) override;
    void MtlEditorUpdateBrackets() override;
    void MtlEditorRendererChanged() override;
    BOOL MtlEditorOkMtlForScene(MtlBase* mtl) override;
    void ZirodPutMtlAskSlot(MtlBase* mtl) override;
    // TRUE when the text ran. The reason for a failure does not come back to the caller.
    BOOL RunScriptText(const char* text) override;

    ReferenceTarget* GetSceneMaterials() override;
    ClassDesc* GetMtlLibCD() override;
    MtlLib* GetMtlLibObject() override;
    MtlBaseLib* GetMaterialLibrary() override;
    void RefreshSceneMaterials() override;
    void AddSceneMaterial(Mtl* mtl) override;
    int CountMtlSceneUsers(MtlBase* mtl) override;
    void DeactivateAllViewportMaps() override;
    void OpenMtlEditor() override;
    void MtlEditorShowTrackViewRow(ITrackView* view, int row) override;
    void MtlLibDeleteAll() override;
    BOOL FindSubMtlIndex(INode* node, Object* object, int& id) override;
    BOOL RenderTexmapToBitmap(HWND pumpWindow, Texmap* map, Bitmap* bitmap, float scale, BOOL filter, BOOL display,
                              TimeValue t, const char* title, float w, BOOL mono) override;
    BOOL HasBackgroundMap() override;
    void OpenMtlBrowser() override;
    void DestroyMtlBrowsers() override;
    void EnableMtlBrowsers(BOOL enable) override;
    // Read the cancelled flag before using the returned entry. The other two flags describe that
    // entry.
    MtlBase* BrowseForMtl(HWND parent, DWORD flags, BOOL& newMtl, BOOL& cancelled, BOOL& fromLibrary) override;
    void SetMtlBrowserSource(int source) override;
    void RedrawLibraryBrowsers() override;
    void RepaintMtlBrowsers() override;
    // The result depends on neither the time nor the progress object, so passing different ones
    // changes nothing.
    int MtlEditorStampImage(MtlBase* mtl, TimeValue t, void* a, void* b, RendProgressCallback* progress) override;
    BOOL RenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter) override;
    // Maps shown in the viewports and their textures.
    void ZirodShowMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex) override;
    void ZirodHideMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex) override;
    void FixActiveMapFlags(Mtl* mtl) override;
    NodeTexHandleMaker* MakeNodeTexHandleMaker() override;
    void SetViewportTexSize(int size) override;
    void SetViewportTexFromBitmapSize(int on) override;
};

// Installs the editor's set (one for the program run).
void InstallMtlEditorSubsystem();
