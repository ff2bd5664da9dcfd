/*
 * Lets code outside the material editor use it through plain functions. Each free function fetches
 * the service set from GetMtlEditorServices at the moment of the call and hands its arguments and
 * result through unchanged, with no checks of its own. Before a set is installed the neutral one
 * answers, and a later InstallMtlEditorServices changes what the next call reaches. The one
 * function with work of its own is MtlEditorServices::GetMaterialLibrary, which also holds the
 * only state here: a single library made on first use.
 */
#include <services/MtlEditorServices.h>

#include <orvane/builtin/MtlLib.h>

// ---- material editor: the editor, its options and its sample slots ----

ReferenceTarget* GetMtlEditor()
{
    // The set is looked up anew on each call; a reference kept in a static could go on pointing at
    // the neutral set after start-up installs the owner.
    return GetMtlEditorServices().GetMtlEditor();
}

ClassDesc* GetMtlEditorClassDesc()
{
    return GetMtlEditorServices().GetMtlEditorClassDesc();
}

void MtlEditorSetAnimateFlag(int animate)
{
    GetMtlEditorServices().MtlEditorSetAnimateFlag(animate);
}

void MtlEditorLoadIni()
{
    GetMtlEditorServices().MtlEditorLoadIni();
}

void MtlEditorReset(int flags)
{
    GetMtlEditorServices().MtlEditorReset(flags);
}

// ---- scene materials and material libraries ----

ReferenceTarget* GetSceneMaterials()
{
    return GetMtlEditorServices().GetSceneMaterials();
}

ClassDesc* GetMtlLibCD()
{
    return GetMtlEditorServices().GetMtlLibCD();
}

// `id` goes down by reference for the installed set to fill, so read it only when the result is
// true.
BOOL FindSubMtlIndex(INode* node, Object* obj, int& id)
{
    return GetMtlEditorServices().FindSubMtlIndex(node, obj, id);
}

void NameUnnamedMtls(Mtl* mtl)
{
    GetMtlEditorServices().NameUnnamedMtls(mtl);
}

void AddSceneMaterial(Mtl* mtl)
{
    GetMtlEditorServices().AddSceneMaterial(mtl);
}

void FixActiveMapFlags(Mtl* mtl)
{
    GetMtlEditorServices().FixActiveMapFlags(mtl);
}

// ---- material editor and browser windows ----

void OpenMtlEditor()
{
    GetMtlEditorServices().OpenMtlEditor();
}

void OpenMtlBrowser()
{
    GetMtlEditorServices().OpenMtlBrowser();
}

void MtlEditorShowTrackViewRow(ITrackView* view, int row)
{
    GetMtlEditorServices().MtlEditorShowTrackViewRow(view, row);
}

void DeactivateAllViewportMaps()
{
    GetMtlEditorServices().DeactivateAllViewportMaps();
}

// ---- main window ----

void DestroyMtlBrowsers()
{
    GetMtlEditorServices().DestroyMtlBrowsers();
}

void EnableMtlBrowsers(BOOL enable)
{
    GetMtlEditorServices().EnableMtlBrowsers(enable);
}

// Test the result before using it as a parent or message target, since it is null while the editor
// is closed.
HWND GetMtlEditorWindow()
{
    return GetMtlEditorServices().GetMtlEditorWindow();
}

void MtlLibDeleteAll()
{
    GetMtlEditorServices().MtlLibDeleteAll();
}

// ---- current time and playback ----

void ZirodSetTime(TimeValue t, int force)
{
    GetMtlEditorServices().ZirodSetTime(t, force);
}

// ---- scene open ----

void MtlEditorPrepareForLoad()
{
    // Nothing here enforces the order of a scene open. The caller keeps it: this call before the
    // scene is emptied, then MtlEditorBeginLoad and MtlEditorEndLoad around the reading.
    GetMtlEditorServices().MtlEditorPrepareForLoad();
}

void MtlEditorBeginLoad()
{
    GetMtlEditorServices().MtlEditorBeginLoad();
}

void MtlEditorEndLoad()
{
    GetMtlEditorServices().MtlEditorEndLoad();
}

MtlLib* GetMtlLibObject()
{
    return GetMtlEditorServices().GetMtlLibObject();
}

// The port declares this virtual pure, so a derived set must still override it, but the override
// can call this body by its qualified name. Sets that do so share one library, because the static
// belongs to the function and not to an object.
MtlBaseLib* MtlEditorServices::GetMaterialLibrary()
{
    // Made once and kept for the process: the library's entries hold
    // references that must not be released after the scene is gone.
    static MtlBaseLib* library = new MtlBaseLib;
    // Ownership stays here: a caller that deleted the library would leave later calls returning a
    // dangling pointer.
    return library;
}

// The call is virtual, so the installed set's override decides which library comes back.
MtlBaseLib* GetMaterialLibrary()
{
    return GetMtlEditorServices().GetMaterialLibrary();
}

void RefreshSceneMaterials()
{
    GetMtlEditorServices().RefreshSceneMaterials();
}

// ---- scene reset ----

void ResetMtlEditorObject(ReferenceTarget* editor)
{
    GetMtlEditorServices().ResetMtlEditorObject(editor);
}

// ---- application interface: the editor's slots and default names ----

void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl)
{
    GetMtlEditorServices().MtlEditorPutMtlToSlot(slot, mtl);
}

// A null result covers both an empty slot and a bad index, so a caller that must tell them apart
// checks the index first.
MtlBase* MtlEditorGetSlotMtl(int slot)
{
    return GetMtlEditorServices().MtlEditorGetSlotMtl(slot);
}

int MtlEditorGetActiveSlot()
{
    return GetMtlEditorServices().MtlEditorGetActiveSlot();
}

void MtlEditorSetActiveSlot(int slot)
{
    GetMtlEditorServices().MtlEditorSetActiveSlot(slot);
}

void MtlEditorSuspend()
{
    GetMtlEditorServices().MtlEditorSuspend();
}

void MtlEditorResume()
{
    GetMtlEditorServices().MtlEditorResume();
}

void MtlEditorUpdateBrackets()
{
    GetMtlEditorServices().MtlEditorUpdateBrackets();
}

void MtlEditorRendererChanged()
{
    GetMtlEditorServices().MtlEditorRendererChanged();
}

BOOL MtlEditorOkMtlForScene(MtlBase* mtl)
{
    return GetMtlEditorServices().MtlEditorOkMtlForScene(mtl);
}

// ---- material browsers ----

void RedrawLibraryBrowsers()
{
    GetMtlEditorServices().RedrawLibraryBrowsers();
}

void RepaintMtlBrowsers()
{
    GetMtlEditorServices().RepaintMtlBrowsers();
}

BOOL HasBackgroundMap()
{
    return GetMtlEditorServices().HasBackgroundMap();
}

BOOL RenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter)
{
    return GetMtlEditorServices().RenderBackgroundMapToBitmap(t, vp, bitmap, filter);
}

void SetViewportTexSize(int size)
{
    GetMtlEditorServices().SetViewportTexSize(size);
}

// While this is on, the size given to SetViewportTexSize no longer decides how large the textures
// are.
void SetViewportTexFromBitmapSize(int on)
{
    GetMtlEditorServices().SetViewportTexFromBitmapSize(on);
}
