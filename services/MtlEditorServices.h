// What other folders call in the material editor.  Until zirod/ has its own
// code, every call goes to a replaceable service set: the installed one when
// there is one, else a neutral set that does nothing.  Tests install recording
// doubles.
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
    virtual ReferenceTarget* GetMtlEditor()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetMtlEditorClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Tells the editor whether animate mode is on.
    virtual void MtlEditorSetAnimateFlag(int) { NEUTRAL_ANSWER(); }
    // Reads the editor's options from the ini file.
    virtual void MtlEditorLoadIni() { NEUTRAL_ANSWER(); }
    // Resets the sample slots (flags as the editor defines them).
    virtual void MtlEditorReset(int) { NEUTRAL_ANSWER(); }

    // ---- scene materials and material libraries ----
    virtual ReferenceTarget* GetSceneMaterials()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetMtlLibCD()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Looks for the material of `obj`'s sub-object selection in the node's
    // material chain; true with its sub-material id when found.
    virtual BOOL FindSubMtlIndex(INode*, Object*, int&)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Gives every unnamed material and map of the tree a default name.
    virtual void NameUnnamedMtls(Mtl*) { NEUTRAL_ANSWER(); }
    // Lists a material a scene node has just taken.
    virtual void AddSceneMaterial(Mtl*) { NEUTRAL_ANSWER(); }
    // Marks the map that owns the viewport display of a material tree.
    virtual void FixActiveMapFlags(Mtl*) { NEUTRAL_ANSWER(); }

    // ---- material editor and browser windows ----
    // Opens the material editor, or brings it to the front.
    virtual void OpenMtlEditor() { NEUTRAL_ANSWER(); }
    // Opens the modeless material/map browser (made once).
    virtual void OpenMtlBrowser() { NEUTRAL_ANSWER(); }
    // Edits the material or map of a track view's row in the editor (the
    // view's handle is valid for the call only).
    virtual void MtlEditorShowTrackViewRow(ITrackView* /*view*/, int /*row*/) { NEUTRAL_ANSWER(); }
    // Asks, then stops showing every map of the scene materials in the
    // viewports.
    virtual void DeactivateAllViewportMaps() { NEUTRAL_ANSWER(); }
    // ---- main window ----
    virtual void DestroyMtlBrowsers() { NEUTRAL_ANSWER(); }
    virtual void EnableMtlBrowsers(BOOL /*enable*/) { NEUTRAL_ANSWER(); }
    // The material editor's window; null while it is not open.
    virtual HWND GetMtlEditorWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Deletes every entry of the current material library.
    virtual void MtlLibDeleteAll() { NEUTRAL_ANSWER(); }
    // ---- current time and playback ----
    // Passes the current time to every open material parameter dialog.
    virtual void ZirodSetTime(TimeValue /*t*/, int /*force*/) { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // The material editor's side of a scene open: before the scene is
    // emptied, when reading starts and when it ended.
    virtual void MtlEditorPrepareForLoad() { NEUTRAL_ANSWER(); }
    virtual void MtlEditorBeginLoad() { NEUTRAL_ANSWER(); }
    virtual void MtlEditorEndLoad() { NEUTRAL_ANSWER(); }
    // The current material library (the material editor's).
    virtual MtlLib* GetMtlLibObject()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Brings the scene's materials up to date after a scene was read.
    virtual void RefreshSceneMaterials() { NEUTRAL_ANSWER(); }
    // The current material library that library files load into and save
    // from; until the editor keeps its own, one library for the process.
    virtual MtlBaseLib* GetMaterialLibrary();

    // ---- scene reset ----
    // The File Reset of the scene's material editor object.
    virtual void ResetMtlEditorObject(ReferenceTarget* /*editor*/) { NEUTRAL_ANSWER(); }

    // ---- application interface: the editor's slots and default names ----
    // Puts a material or map into a sample slot (0-23).
    virtual void MtlEditorPutMtlToSlot(int /*slot*/, MtlBase* /*mtl*/) { NEUTRAL_ANSWER(); }
    // The top material of a slot; null for an empty slot or a bad index.
    virtual MtlBase* MtlEditorGetSlotMtl(int /*slot*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual int MtlEditorGetActiveSlot()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Activates the slot when the editor is open, else only remembers it.
    virtual void MtlEditorSetActiveSlot(int /*slot*/) { NEUTRAL_ANSWER(); }
    // While suspended the editor ignores the changes of what it holds;
    // resuming activates the active slot again.
    virtual void MtlEditorSuspend() { NEUTRAL_ANSWER(); }
    virtual void MtlEditorResume() { NEUTRAL_ANSWER(); }
    // Default names for a plug-in's new material or map.  No free
    // functions: the editor's own functions carry these names.
    virtual void ZirodNameDefaultMtl(MtlBase* /*mtl*/) { NEUTRAL_ANSWER(); }
    virtual void ZirodNameDefaultMap(MtlBase* /*map*/) { NEUTRAL_ANSWER(); }
    // Redraws the corner marks of the slots used in the scene.
    virtual void MtlEditorUpdateBrackets() { NEUTRAL_ANSWER(); }
    // Whether a material may be assigned in the scene (false when its
    // name clashes with a different scene material's).
    virtual BOOL MtlEditorOkMtlForScene(MtlBase* /*mtl*/)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // The editor's stamp-image operation for a material at a time, with
    // the caller's two values; its answer.
    virtual int MtlEditorStampImage(MtlBase* /*mtl*/, TimeValue, void* /*a*/, void* /*b*/,
                                    RendProgressCallback* /*progress*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Renders a map flat into a bitmap, row by row (pumping `pumpWindow`'s
    // queue when given); true when complete, false when stopped.
    virtual BOOL RenderTexmapToBitmap(HWND /*pumpWindow*/, Texmap* /*map*/, Bitmap* /*bitmap*/, float /*scale*/,
                                      BOOL /*filter*/, BOOL /*display*/, TimeValue, const char* /*title*/, float /*w*/,
                                      BOOL /*mono*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- material browsers ----
    // The modal material and map browser over `parent`; the choice, or null.
    // `newMtl` tells whether the choice is a new material.
    virtual MtlBase* BrowseForMtl(HWND /*parent*/, DWORD /*flags*/, BOOL& /*newMtl*/, BOOL& /*second*/, BOOL& /*third*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The modeless browser's browse-from source (radio 40042-40064); kept
    // for its next opening while it is closed.
    virtual void SetMtlBrowserSource(int /*source*/) { NEUTRAL_ANSWER(); }
    // Redraws every browser that shows the material library.
    virtual void RedrawLibraryBrowsers() { NEUTRAL_ANSWER(); }
    // Repaints both browser windows and every browser that shows the library.
    virtual void RepaintMtlBrowsers() { NEUTRAL_ANSWER(); }
    // Runs a script text as the browser's commands do, swallowing its
    // errors; answers whether it ran.
    virtual BOOL RunScriptText(const char* /*text*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- maps shown in the viewports, scene users ----
    // Starts or stops showing a map of a material in the viewports; for a
    // multi-material `subIndex` names the sub-material it lies in (-1
    // none).  No free functions: the editor's own functions carry these
    // names.
    virtual void ZirodShowMapInViewport(MtlBase* /*map*/, MtlBase* /*mtl*/, int /*subIndex*/) { NEUTRAL_ANSWER(); }
    virtual void ZirodHideMapInViewport(MtlBase* /*map*/, MtlBase* /*mtl*/, int /*subIndex*/) { NEUTRAL_ANSWER(); }
    // A new texture-handle maker for map textures in the viewports (the
    // caller owns it); null when there is none.
    virtual NodeTexHandleMaker* MakeNodeTexHandleMaker()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // How many of the material's dependents are real scene users.
    virtual int CountMtlSceneUsers(MtlBase* /*mtl*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- viewport backgrounds ----
    // True when the scene uses an environment map and one is set.
    virtual BOOL HasBackgroundMap()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Renders the scene's environment map at a time for the viewport's view
    // (the active one for null) into the bitmap; FALSE on failure.
    virtual BOOL RenderBackgroundMapToBitmap(TimeValue, Viewport* /*vp*/, Bitmap* /*bitmap*/, int /*filter*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The size viewport map textures are made at, and whether they take
    // the closest power of two of the bitmap's own size instead.
    virtual void SetViewportTexSize(int /*size*/) { NEUTRAL_ANSWER(); }
    virtual void SetViewportTexFromBitmapSize(int /*on*/) { NEUTRAL_ANSWER(); }
    // Puts a material into a sample slot the user chooses (a renderer's
    // parameter page hands one over).
    virtual void ZirodPutMtlAskSlot(MtlBase* /*mtl*/) { NEUTRAL_ANSWER(); }
    // The current render mode's renderer was replaced: slots rendered with
    // the current renderer are made again.
    virtual void MtlEditorRendererChanged() { NEUTRAL_ANSWER(); }
};

inline MtlEditorServices& GetMtlEditorServices()
{
    return ServiceSet<MtlEditorServices>::Get();
}

inline void InstallMtlEditorServices(MtlEditorServices* services)
{
    ServiceSet<MtlEditorServices>::Install(services);
}

// ---- material editor: the editor, its options and its sample slots ----
ReferenceTarget* GetMtlEditor();
ClassDesc* GetMtlEditorClassDesc();
void MtlEditorSetAnimateFlag(int animate);
void MtlEditorLoadIni();
void MtlEditorReset(int flags);

// ---- scene materials and material libraries ----
ReferenceTarget* GetSceneMaterials();
ClassDesc* GetMtlLibCD();
BOOL FindSubMtlIndex(INode* node, Object* obj, int& id);
void NameUnnamedMtls(Mtl* mtl);
void AddSceneMaterial(Mtl* mtl);
void FixActiveMapFlags(Mtl* mtl);

// ---- material editor and browser windows ----
void OpenMtlEditor();
void OpenMtlBrowser();
void MtlEditorShowTrackViewRow(ITrackView* view, int row);
void DeactivateAllViewportMaps();

// ---- main window ----
void DestroyMtlBrowsers();
void EnableMtlBrowsers(BOOL enable);
HWND GetMtlEditorWindow();
void MtlLibDeleteAll();

// ---- current time and playback ----
void ZirodSetTime(TimeValue t, int force);

// ---- scene open ----
void MtlEditorPrepareForLoad();
void MtlEditorBeginLoad();
void MtlEditorEndLoad();
MtlLib* GetMtlLibObject();
void RefreshSceneMaterials();
MtlBaseLib* GetMaterialLibrary();

// ---- scene reset ----
void ResetMtlEditorObject(ReferenceTarget* editor);

// ---- application interface: the editor's slots and default names ----
void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl);
MtlBase* MtlEditorGetSlotMtl(int slot);
int MtlEditorGetActiveSlot();
void MtlEditorSetActiveSlot(int slot);
void MtlEditorSuspend();
void MtlEditorResume();
void MtlEditorUpdateBrackets();
void MtlEditorRendererChanged();
BOOL MtlEditorOkMtlForScene(MtlBase* mtl);

// ---- material browsers ----
void RedrawLibraryBrowsers();
void RepaintMtlBrowsers();

// ---- viewport backgrounds ----
BOOL HasBackgroundMap();
BOOL RenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter);
void SetViewportTexSize(int size);
void SetViewportTexFromBitmapSize(int on);
