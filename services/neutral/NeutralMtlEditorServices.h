// The neutral answers of the material editor services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/MtlEditorServices.h>

class NeutralMtlEditorServices : public MtlEditorServices {
  public:
    ~NeutralMtlEditorServices() override;

    // ---- material editor: the editor, its options and its sample slots ----
    ReferenceTarget* GetMtlEditor() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    ClassDesc* GetMtlEditorClassDesc() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void MtlEditorSetAnimateFlag(int) override { NEUTRAL_ANSWER(); }
    void MtlEditorLoadIni() override { NEUTRAL_ANSWER(); }
    void MtlEditorReset(int) override { NEUTRAL_ANSWER(); }

    // ---- scene materials and material libraries ----
    ReferenceTarget* GetSceneMaterials() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    ClassDesc* GetMtlLibCD() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL FindSubMtlIndex(INode*, Object*, int&) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void NameUnnamedMtls(Mtl*) override { NEUTRAL_ANSWER(); }
    void AddSceneMaterial(Mtl*) override { NEUTRAL_ANSWER(); }
    void FixActiveMapFlags(Mtl*) override { NEUTRAL_ANSWER(); }

    // ---- material editor and browser windows ----
    void OpenMtlEditor() override { NEUTRAL_ANSWER(); }
    void OpenMtlBrowser() override { NEUTRAL_ANSWER(); }
    void MtlEditorShowTrackViewRow(ITrackView* /*view*/, int /*row*/) override { NEUTRAL_ANSWER(); }
    void DeactivateAllViewportMaps() override { NEUTRAL_ANSWER(); }

    // ---- main window ----
    void DestroyMtlBrowsers() override { NEUTRAL_ANSWER(); }
    void EnableMtlBrowsers(BOOL /*enable*/) override { NEUTRAL_ANSWER(); }
    HWND GetMtlEditorWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void MtlLibDeleteAll() override { NEUTRAL_ANSWER(); }

    // ---- current time and playback ----
    void ZirodSetTime(TimeValue /*t*/, int /*force*/) override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void MtlEditorPrepareForLoad() override { NEUTRAL_ANSWER(); }
    void MtlEditorBeginLoad() override { NEUTRAL_ANSWER(); }
    void MtlEditorEndLoad() override { NEUTRAL_ANSWER(); }
    MtlLib* GetMtlLibObject() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void RefreshSceneMaterials() override { NEUTRAL_ANSWER(); }
    // The current material library that library files load into and save
    // from; until the editor keeps its own, one library for the process.
    MtlBaseLib* GetMaterialLibrary() override;

    // ---- scene reset ----
    void ResetMtlEditorObject(ReferenceTarget* /*editor*/) override { NEUTRAL_ANSWER(); }

    // ---- application interface: the editor's slots and default names ----
    void MtlEditorPutMtlToSlot(int /*slot*/, MtlBase* /*mtl*/) override { NEUTRAL_ANSWER(); }
    MtlBase* MtlEditorGetSlotMtl(int /*slot*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int MtlEditorGetActiveSlot() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void MtlEditorSetActiveSlot(int /*slot*/) override { NEUTRAL_ANSWER(); }
    void MtlEditorSuspend() override { NEUTRAL_ANSWER(); }
    void MtlEditorResume() override { NEUTRAL_ANSWER(); }
    void ZirodNameDefaultMtl(MtlBase* /*mtl*/) override { NEUTRAL_ANSWER(); }
    void ZirodNameDefaultMap(MtlBase* /*map*/) override { NEUTRAL_ANSWER(); }
    void MtlEditorUpdateBrackets() override { NEUTRAL_ANSWER(); }
    BOOL MtlEditorOkMtlForScene(MtlBase* /*mtl*/) override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    int MtlEditorStampImage(MtlBase* /*mtl*/, TimeValue, void* /*a*/, void* /*b*/,
                            RendProgressCallback* /*progress*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL RenderTexmapToBitmap(HWND /*pumpWindow*/, Texmap* /*map*/, Bitmap* /*bitmap*/, float /*scale*/,
                              BOOL /*filter*/, BOOL /*display*/, TimeValue, const char* /*title*/, float /*w*/,
                              BOOL /*mono*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- material browsers ----
    MtlBase* BrowseForMtl(HWND /*parent*/, DWORD /*flags*/, BOOL& /*newMtl*/, BOOL& /*second*/,
                          BOOL& /*third*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetMtlBrowserSource(int /*source*/) override { NEUTRAL_ANSWER(); }
    void RedrawLibraryBrowsers() override { NEUTRAL_ANSWER(); }
    void RepaintMtlBrowsers() override { NEUTRAL_ANSWER(); }
    BOOL RunScriptText(const char* /*text*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- maps shown in the viewports, scene users ----
    void ZirodShowMapInViewport(MtlBase* /*map*/, MtlBase* /*mtl*/, int /*subIndex*/) override { NEUTRAL_ANSWER(); }
    void ZirodHideMapInViewport(MtlBase* /*map*/, MtlBase* /*mtl*/, int /*subIndex*/) override { NEUTRAL_ANSWER(); }
    NodeTexHandleMaker* MakeNodeTexHandleMaker() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int CountMtlSceneUsers(MtlBase* /*mtl*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- viewport backgrounds ----
    BOOL HasBackgroundMap() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL RenderBackgroundMapToBitmap(TimeValue, Viewport* /*vp*/, Bitmap* /*bitmap*/, int /*filter*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetViewportTexSize(int /*size*/) override { NEUTRAL_ANSWER(); }
    void SetViewportTexFromBitmapSize(int /*on*/) override { NEUTRAL_ANSWER(); }
    void ZirodPutMtlAskSlot(MtlBase* /*mtl*/) override { NEUTRAL_ANSWER(); }
    void MtlEditorRendererChanged() override { NEUTRAL_ANSWER(); }
};
