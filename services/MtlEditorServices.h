// What other folders call in the material editor: a pure port, each operation
// one virtual.  zirod/ implements it (ZirodServices, zirod/ZirodServices.h)
// and app/ installs it at start-up (InstallMtlEditorSubsystem).  Before that,
// and in tests, NeutralMtlEditorServices (services/neutral/) answers; every
// test double derives from it.  The free functions at the end are inline
// forwarders to the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>

#include <windows.h>

class ClassDesc;
class ReferenceTarget;

class Bitmap;
class INode;
class ITrackView;
class Mtl;
class MtlBase;
class MtlBaseLib;
class MtlLib;
class NodeTexHandleMaker;
class Object;
class RendProgressCallback;
class Texmap;
class Viewport;

class MtlEditorServices {
  public:
    static constexpr const char* kServiceSetName = "material editor services";

    virtual ~MtlEditorServices() = default;

    // ---- material editor: the editor, its options and its sample slots ----
    // The material editor and the scene materials list the scene holds
    // (null until the editor exists), and their class descriptors.
    virtual ReferenceTarget* GetMtlEditor() = 0;
    virtual ClassDesc* GetMtlEditorClassDesc() = 0;
    // Tells the editor whether animate mode is on.
    virtual void MtlEditorSetAnimateFlag(int) = 0;
    // Reads the editor's options from the ini file.
    virtual void MtlEditorLoadIni() = 0;
    // Resets the sample slots (flags as the editor defines them).
    virtual void MtlEditorReset(int) = 0;

    // ---- scene materials and material libraries ----
    virtual ReferenceTarget* GetSceneMaterials() = 0;
    virtual ClassDesc* GetMtlLibCD() = 0;
    // Looks for the material of `obj`'s sub-object selection in the node's
    // material chain; true with its sub-material id when found.
    virtual BOOL FindSubMtlIndex(INode*, Object*, int&) = 0;
    // Gives every unnamed material and map of the tree a default name.
    virtual void NameUnnamedMtls(Mtl*) = 0;
    // Lists a material a scene node has just taken.
    virtual void AddSceneMaterial(Mtl*) = 0;
    // Marks the map that owns the viewport display of a material tree.
    virtual void FixActiveMapFlags(Mtl*) = 0;

    // ---- material editor and browser windows ----
    // Opens the material editor, or brings it to the front.
    virtual void OpenMtlEditor() = 0;
    // Opens the modeless material/map browser (made once).
    virtual void OpenMtlBrowser() = 0;
    // Edits the material or map of a track view's row in the editor (the
    // view's handle is valid for the call only).
    virtual void MtlEditorShowTrackViewRow(ITrackView* view, int row) = 0;
    // Asks, then stops showing every map of the scene materials in the
    // viewports.
    virtual void DeactivateAllViewportMaps() = 0;
    // ---- main window ----
    virtual void DestroyMtlBrowsers() = 0;
    virtual void EnableMtlBrowsers(BOOL enable) = 0;
    // The material editor's window; null while it is not open.
    virtual HWND GetMtlEditorWindow() = 0;
    // Deletes every entry of the current material library.
    virtual void MtlLibDeleteAll() = 0;
    // ---- current time and playback ----
    // Passes the current time to every open material parameter dialog.
    virtual void ZirodSetTime(TimeValue t, int force) = 0;

    // ---- scene open ----
    // The material editor's side of a scene open: before the scene is
    // emptied, when reading starts and when it ended.
    virtual void MtlEditorPrepareForLoad() = 0;
    virtual void MtlEditorBeginLoad() = 0;
    virtual void MtlEditorEndLoad() = 0;
    // The current material library (the material editor's).
    virtual MtlLib* GetMtlLibObject() = 0;
    // Brings the scene's materials up to date after a scene was read.
    virtual void RefreshSceneMaterials() = 0;
    // The current material library that library files load into and save
    // from; until the editor keeps its own, one library for the process.
    virtual MtlBaseLib* GetMaterialLibrary() = 0;

    // ---- scene reset ----
    // The File Reset of the scene's material editor object.
    virtual void ResetMtlEditorObject(ReferenceTarget* editor) = 0;

    // ---- application interface: the editor's slots and default names ----
    // Puts a material or map into a sample slot (0-23).
    virtual void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl) = 0;
    // The top material of a slot; null for an empty slot or a bad index.
    virtual MtlBase* MtlEditorGetSlotMtl(int slot) = 0;
    virtual int MtlEditorGetActiveSlot() = 0;
    // Activates the slot when the editor is open, else only remembers it.
    virtual void MtlEditorSetActiveSlot(int slot) = 0;
    // While suspended the editor ignores the changes of what it holds;
    // resuming activates the active slot again.
    virtual void MtlEditorSuspend() = 0;
    virtual void MtlEditorResume() = 0;
    // Default names for a plug-in's new material or map.  No free
    // functions: the editor's own functions carry these names.
    virtual void ZirodNameDefaultMtl(MtlBase* mtl) = 0;
    virtual void ZirodNameDefaultMap(MtlBase* map) = 0;
    // Redraws the corner marks of the slots used in the scene.
    virtual void MtlEditorUpdateBrackets() = 0;
    // Whether a material may be assigned in the scene (false when its
    // name clashes with a different scene material's).
    virtual BOOL MtlEditorOkMtlForScene(MtlBase* mtl) = 0;

    // The editor's stamp-image operation for a material at a time, with
    // the caller's two values; its answer.
    virtual int MtlEditorStampImage(MtlBase* mtl, TimeValue, void* a, void* b, RendProgressCallback* progress) = 0;
    // Renders a map flat into a bitmap, row by row (pumping `pumpWindow`'s
    // queue when given); true when complete, false when stopped.
    virtual BOOL RenderTexmapToBitmap(HWND pumpWindow, Texmap* map, Bitmap* bitmap, float scale, BOOL filter,
                                      BOOL display, TimeValue, const char* title, float w, BOOL mono) = 0;

    // ---- material browsers ----
    // The modal material and map browser over `parent`; the choice, or null.
    // `newMtl` tells whether the choice is a new material.
    virtual MtlBase* BrowseForMtl(HWND parent, DWORD flags, BOOL& newMtl, BOOL& second, BOOL& third) = 0;
    // The modeless browser's browse-from source (radio 40042-40064); kept
    // for its next opening while it is closed.
    virtual void SetMtlBrowserSource(int source) = 0;
    // Redraws every browser that shows the material library.
    virtual void RedrawLibraryBrowsers() = 0;
    // Repaints both browser windows and every browser that shows the library.
    virtual void RepaintMtlBrowsers() = 0;
    // Runs a script text as the browser's commands do, swallowing its
    // errors; answers whether it ran.
    virtual BOOL RunScriptText(const char* text) = 0;

    // ---- maps shown in the viewports, scene users ----
    // Starts or stops showing a map of a material in the viewports; for a
    // multi-material `subIndex` names the sub-material it lies in (-1
    // none).  No free functions: the editor's own functions carry these
    // names.
    virtual void ZirodShowMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex) = 0;
    virtual void ZirodHideMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex) = 0;
    // A new texture-handle maker for map textures in the viewports (the
    // caller owns it); null when there is none.
    virtual NodeTexHandleMaker* MakeNodeTexHandleMaker() = 0;
    // How many of the material's dependents are real scene users.
    virtual int CountMtlSceneUsers(MtlBase* mtl) = 0;

    // ---- viewport backgrounds ----
    // True when the scene uses an environment map and one is set.
    virtual BOOL HasBackgroundMap() = 0;
    // Renders the scene's environment map at a time for the viewport's view
    // (the active one for null) into the bitmap; FALSE on failure.
    virtual BOOL RenderBackgroundMapToBitmap(TimeValue, Viewport* vp, Bitmap* bitmap, int filter) = 0;
    // The size viewport map textures are made at, and whether they take
    // the closest power of two of the bitmap's own size instead.
    virtual void SetViewportTexSize(int size) = 0;
    virtual void SetViewportTexFromBitmapSize(int on) = 0;
    // Puts a material into a sample slot the user chooses (a renderer's
    // parameter page hands one over).
    virtual void ZirodPutMtlAskSlot(MtlBase* mtl) = 0;
    // The current render mode's renderer was replaced: slots rendered with
    // the current renderer are made again.
    virtual void MtlEditorRendererChanged() = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> MtlEditorServices& ServiceSet<MtlEditorServices>::Default();

inline MtlEditorServices& GetMtlEditorServices()
{
    return ServiceSet<MtlEditorServices>::Get();
}

inline void InstallMtlEditorServices(MtlEditorServices* services)
{
    ServiceSet<MtlEditorServices>::Install(services);
}

// clang-format off
// ---- material editor: the editor, its options and its sample slots ----
inline ReferenceTarget* GetMtlEditor() { return GetMtlEditorServices().GetMtlEditor(); }
inline ClassDesc* GetMtlEditorClassDesc() { return GetMtlEditorServices().GetMtlEditorClassDesc(); }
inline void MtlEditorSetAnimateFlag(int animate) { GetMtlEditorServices().MtlEditorSetAnimateFlag(animate); }
inline void MtlEditorLoadIni() { GetMtlEditorServices().MtlEditorLoadIni(); }
inline void MtlEditorReset(int flags) { GetMtlEditorServices().MtlEditorReset(flags); }

// ---- scene materials and material libraries ----
inline ReferenceTarget* GetSceneMaterials() { return GetMtlEditorServices().GetSceneMaterials(); }
inline ClassDesc* GetMtlLibCD() { return GetMtlEditorServices().GetMtlLibCD(); }
inline BOOL FindSubMtlIndex(INode* node, Object* obj, int& id) { return GetMtlEditorServices().FindSubMtlIndex(node, obj, id); }
inline void NameUnnamedMtls(Mtl* mtl) { GetMtlEditorServices().NameUnnamedMtls(mtl); }
inline void AddSceneMaterial(Mtl* mtl) { GetMtlEditorServices().AddSceneMaterial(mtl); }
inline void FixActiveMapFlags(Mtl* mtl) { GetMtlEditorServices().FixActiveMapFlags(mtl); }

// ---- material editor and browser windows ----
inline void OpenMtlEditor() { GetMtlEditorServices().OpenMtlEditor(); }
inline void OpenMtlBrowser() { GetMtlEditorServices().OpenMtlBrowser(); }
inline void MtlEditorShowTrackViewRow(ITrackView* view, int row) { GetMtlEditorServices().MtlEditorShowTrackViewRow(view, row); }
inline void DeactivateAllViewportMaps() { GetMtlEditorServices().DeactivateAllViewportMaps(); }

// ---- main window ----
inline void DestroyMtlBrowsers() { GetMtlEditorServices().DestroyMtlBrowsers(); }
inline void EnableMtlBrowsers(BOOL enable) { GetMtlEditorServices().EnableMtlBrowsers(enable); }
inline HWND GetMtlEditorWindow() { return GetMtlEditorServices().GetMtlEditorWindow(); }
inline void MtlLibDeleteAll() { GetMtlEditorServices().MtlLibDeleteAll(); }

// ---- current time and playback ----
inline void ZirodSetTime(TimeValue t, int force) { GetMtlEditorServices().ZirodSetTime(t, force); }

// ---- scene open ----
inline void MtlEditorPrepareForLoad() { GetMtlEditorServices().MtlEditorPrepareForLoad(); }
inline void MtlEditorBeginLoad() { GetMtlEditorServices().MtlEditorBeginLoad(); }
inline void MtlEditorEndLoad() { GetMtlEditorServices().MtlEditorEndLoad(); }
inline MtlLib* GetMtlLibObject() { return GetMtlEditorServices().GetMtlLibObject(); }
inline void RefreshSceneMaterials() { GetMtlEditorServices().RefreshSceneMaterials(); }
inline MtlBaseLib* GetMaterialLibrary() { return GetMtlEditorServices().GetMaterialLibrary(); }

// ---- scene reset ----
inline void ResetMtlEditorObject(ReferenceTarget* editor) { GetMtlEditorServices().ResetMtlEditorObject(editor); }

// ---- application interface: the editor's slots and default names ----
inline void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl) { GetMtlEditorServices().MtlEditorPutMtlToSlot(slot, mtl); }
inline MtlBase* MtlEditorGetSlotMtl(int slot) { return GetMtlEditorServices().MtlEditorGetSlotMtl(slot); }
inline int MtlEditorGetActiveSlot() { return GetMtlEditorServices().MtlEditorGetActiveSlot(); }
inline void MtlEditorSetActiveSlot(int slot) { GetMtlEditorServices().MtlEditorSetActiveSlot(slot); }
inline void MtlEditorSuspend() { GetMtlEditorServices().MtlEditorSuspend(); }
inline void MtlEditorResume() { GetMtlEditorServices().MtlEditorResume(); }
inline void MtlEditorUpdateBrackets() { GetMtlEditorServices().MtlEditorUpdateBrackets(); }
inline void MtlEditorRendererChanged() { GetMtlEditorServices().MtlEditorRendererChanged(); }
inline BOOL MtlEditorOkMtlForScene(MtlBase* mtl) { return GetMtlEditorServices().MtlEditorOkMtlForScene(mtl); }

// ---- material browsers ----
inline void RedrawLibraryBrowsers() { GetMtlEditorServices().RedrawLibraryBrowsers(); }
inline void RepaintMtlBrowsers() { GetMtlEditorServices().RepaintMtlBrowsers(); }

// ---- viewport backgrounds ----
inline BOOL HasBackgroundMap() { return GetMtlEditorServices().HasBackgroundMap(); }
inline BOOL RenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter) { return GetMtlEditorServices().RenderBackgroundMapToBitmap(t, vp, bitmap, filter); }
inline void SetViewportTexSize(int size) { GetMtlEditorServices().SetViewportTexSize(size); }
inline void SetViewportTexFromBitmapSize(int on) { GetMtlEditorServices().SetViewportTexFromBitmapSize(on); }
// clang-format on
