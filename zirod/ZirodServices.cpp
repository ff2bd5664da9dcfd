/*
 * Carries the calls other folders make through MtlEditorServices to the code that does the work:
 * the editor object, the scene materials and libraries, the browsers, and the map display and
 * rendering functions. The methods keep no state, and most are a single forwarding call. The rest
 * add slot range checks, null checks or a choice between an open and a closed editor window.
 * InstallMtlEditorSubsystem has to run before callers can reach any of this through the installed
 * set.
 */
#include <zirod/ZirodServices.h>

#include <zirod/DefaultNames.h>
#include <zirod/MtlEditor.h>
#include <zirod/MapDisplay.h>
#include <zirod/MapRender.h>
#include <zirod/MtlBrowser.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/MtlPickMode.h>
#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/ViewportTextures.h>
#include <zirod/ZirodScript.h>

#include <quenta/Quenta.h>

#include <string>

ReferenceTarget* ZirodServices::GetMtlEditor()
{
    return GetTheMtlEditor();
}

ClassDesc* ZirodServices::GetMtlEditorClassDesc()
{
    return GetTheMtlEditorClassDesc();
}

void ZirodServices::MtlEditorLoadIni()
{
    GetTheMtlEditor()->MtlEditorLoadIni();
}

void ZirodServices::MtlEditorReset(int flags)
{
    GetTheMtlEditor()->MtlEditorReset(flags);
}

void ZirodServices::NameUnnamedMtls(Mtl* mtl)
{
    ZirodNameUnnamedTree(mtl);
}

HWND ZirodServices::GetMtlEditorWindow()
{
    MtlEditor* editor = GetTheMtlEditor();
    return editor->MtlEditorIsOpen() ? editor->MtlEditorGetWindow() : nullptr;
}

// The editor object takes the new time before the window is told of it, so window code that asks
// the editor already finds the new value. The force flag goes to the window alone.
void ZirodServices::ZirodSetTime(TimeValue t, int force)
{
    GetTheMtlEditor()->SetCurrentTime(t);
    ZirodWindowSetTime(t, force);
}

// The flag stays set until MtlEditorEndLoad clears it, so a caller has to make that call after a
// failed load as well.
void ZirodServices::MtlEditorBeginLoad()
{
    GetTheMtlEditor()->MtlEditorSetLoadingFlag();
}

void ZirodServices::MtlEditorEndLoad()
{
    GetTheMtlEditor()->MtlEditorClearLoadingFlag();
}

// The slots keep their materials through a scene open, as copies of their
// own: the file's editor chunks replace them, and a file without any
// leaves them as they were.
void ZirodServices::MtlEditorPrepareForLoad()
{
    GetTheMtlEditor()->MtlEditorDetachAllSlots();
}

// File Reset gives the slots their default materials again.
void ZirodServices::ResetMtlEditorObject(ReferenceTarget* editor)
{
    // Null stands for the one editor there is. Any other object is left alone, and the slots are
    // not reset on its behalf.
    if (editor && editor != GetTheMtlEditor())
        return;
    GetTheMtlEditor()->MtlEditorReset(1);
}

// The active slot's frame turns red while animate mode is on.
void ZirodServices::MtlEditorSetAnimateFlag(int animate)
{
    GetTheMtlEditor()->MtlEditorSetAlertFrame(animate ? TRUE : FALSE);
}

// Drops a slot out of range without a word, where the script interface throws. It makes no bracket
// update of its own, unlike PutToSlot in ZirodScript.cpp.
void ZirodServices::MtlEditorPutMtlToSlot(int slot, MtlBase* mtl)
{
    if (slot >= 0 && slot < kZirodSlots)
        GetTheMtlEditor()->MtlEditorPutMtlToSlot(slot, mtl);
}

MtlBase* ZirodServices::MtlEditorGetSlotMtl(int slot)
{
    return slot >= 0 && slot < kZirodSlots ? GetTheMtlEditor()->MtlEditorGetSlotMtl(slot) : nullptr;
}

int ZirodServices::MtlEditorGetActiveSlot()
{
    return GetTheMtlEditor()->ActiveSlot();
}

// Only an open editor goes through ZirodActivateSlot, here without forcing an update. A closed one
// just has its index stored, the same split as SetActiveMtlSlot makes for scripts.
void ZirodServices::MtlEditorSetActiveSlot(int slot)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    MtlEditor* editor = GetTheMtlEditor();
    if (editor->MtlEditorIsOpen())
        editor->ZirodActivateSlot(slot, 0);
    else
        editor->SetActiveSlotIndex(slot);
}

void ZirodServices::MtlEditorSuspend()
{
    GetTheMtlEditor()->Suspend();
}

void ZirodServices::MtlEditorResume()
{
    GetTheMtlEditor()->Resume();
}

// The leading :: in the body is needed. Without it the name would find this method first and the
// call would recurse without end. The same holds for the other methods that share their name with
// a free function, such as CountMtlSceneUsers and ZirodShowMapInViewport.
void ZirodServices::ZirodNameDefaultMtl(MtlBase* mtl)
{
    ::ZirodNameDefaultMtl(mtl);
}

void ZirodServices::ZirodNameDefaultMap(MtlBase* map)
{
    ::ZirodNameDefaultMap(map);
}

void ZirodServices::MtlEditorUpdateBrackets()
{
    GetTheMtlEditor()->MtlEditorUpdateBrackets();
}

void ZirodServices::MtlEditorRendererChanged()
{
    GetTheMtlEditor()->MtlEditorRendererChanged();
}

BOOL ZirodServices::MtlEditorOkMtlForScene(MtlBase* mtl)
{
    return GetTheMtlEditor()->MtlEditorOkMtlForScene(mtl);
}

void ZirodServices::ZirodPutMtlAskSlot(MtlBase* mtl)
{
    ::ZirodPutMtlAskSlot(mtl);
}

BOOL ZirodServices::RunScriptText(const char* text)
{
    // The engine reports a failing line itself; the caller only learns
    // whether the text ran.
    std::string error;
    // Null is replaced before the call, so RunScript is not handed a null pointer. The error text
    // it fills in is dropped when this method returns.
    return quenta::RunScript(text != nullptr ? text : "", "material editor", error) ? TRUE : FALSE;
}

ReferenceTarget* ZirodServices::GetSceneMaterials()
{
    return GetTheSceneMaterials();
}

ClassDesc* ZirodServices::GetMtlLibCD()
{
    return GetOldSceneMtlLibClassDesc();
}

MtlLib* ZirodServices::GetMtlLibObject()
{
    return GetTheZirodMtlLib();
}

MtlBaseLib* ZirodServices::GetMaterialLibrary()
{
    return GetTheMaterialLibrary();
}

void ZirodServices::RefreshSceneMaterials()
{
    ZirodRefreshSceneMaterials();
}

// A null material is skipped here, before the scene list is touched.
void ZirodServices::AddSceneMaterial(Mtl* mtl)
{
    if (mtl)
        GetTheSceneMaterials()->Add(mtl);
}

int ZirodServices::CountMtlSceneUsers(MtlBase* mtl)
{
    return ::CountMtlSceneUsers(mtl);
}

void ZirodServices::DeactivateAllViewportMaps()
{
    ZirodDeactivateAllViewportMaps();
}

void ZirodServices::OpenMtlEditor()
{
    ZirodOpenEditorWindow();
}

void ZirodServices::MtlEditorShowTrackViewRow(ITrackView* view, int row)
{
    GetTheMtlEditor()->GoToSubAnimPath(view, row);
}

// Empties the library that GetMaterialLibrary hands out. GetMtlLibObject goes through a different
// accessor.
void ZirodServices::MtlLibDeleteAll()
{
    GetTheMaterialLibrary()->DeleteAll();
}

// The set is a function static: it is built on the first call and lives until the program ends, so
// the installed pointer stays valid. A second call installs the same object again.
void InstallMtlEditorSubsystem()
{
    static ZirodServices s_services;
    InstallMtlEditorServices(&s_services);
}

BOOL ZirodServices::FindSubMtlIndex(INode* node, Object* object, int& id)
{
    return ZirodFindSubMtlIndex(node, object, id);
}

BOOL ZirodServices::RenderTexmapToBitmap(HWND pumpWindow, Texmap* map, Bitmap* bitmap, float scale, BOOL filter,
                                         BOOL display, TimeValue t, const char* title, float w, BOOL mono)
{
    return ZirodRenderTexmapToBitmap(pumpWindow, map, bitmap, scale, filter, display, t, title, w, mono);
}

BOOL ZirodServices::HasBackgroundMap()
{
    return ZirodHasBackgroundMap();
}

// ---- material browsers ----

void ZirodServices::OpenMtlBrowser()
{
    OpenMtlBrowserWindow();
}

void ZirodServices::DestroyMtlBrowsers()
{
    DestroyTheMtlBrowsers();
}

void ZirodServices::EnableMtlBrowsers(BOOL enable)
{
    EnableTheMtlBrowsers(enable);
}

// Unpacks the browser's result into the three flags, which are written on every call, so the
// caller need not set them first. The entry is returned whatever the cancelled flag says.
MtlBase* ZirodServices::BrowseForMtl(HWND parent, DWORD flags, BOOL& newMtl, BOOL& cancelled, BOOL& fromLibrary)
{
    const BrowseResult result = BrowseForMtlModal(parent, flags);
    newMtl = result.newMtl;
    cancelled = result.cancelled;
    fromLibrary = result.fromLibrary;
    return result.entry;
}

void ZirodServices::SetMtlBrowserSource(int source)
{
    SetTheMtlBrowserSource(source);
}

void ZirodServices::RedrawLibraryBrowsers()
{
    RedrawTheLibraryBrowsers();
}

void ZirodServices::RepaintMtlBrowsers()
{
    RepaintTheMtlBrowsers();
}

// The time and the progress callback are accepted for the interface's sake but not passed on. Only
// the material and the two pointers reach ZirodStampImage.
int ZirodServices::MtlEditorStampImage(MtlBase* mtl, TimeValue, void* a, void* b, RendProgressCallback*)
{
    return ZirodStampImage(mtl, a, b);
}

BOOL ZirodServices::RenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter)
{
    return ZirodRenderBackgroundMapToBitmap(t, vp, bitmap, filter);
}

void ZirodServices::ZirodShowMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex)
{
    ::ZirodShowMapInViewport(map, mtl, subIndex);
}

void ZirodServices::ZirodHideMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex)
{
    ::ZirodHideMapInViewport(map, mtl, subIndex);
}

void ZirodServices::FixActiveMapFlags(Mtl* mtl)
{
    ZirodFixActiveMapFlags(mtl);
}

NodeTexHandleMaker* ZirodServices::MakeNodeTexHandleMaker()
{
    return ZirodMakeTexHandleMaker();
}

void ZirodServices::SetViewportTexSize(int size)
{
    ZirodSetViewportTexSize(size);
}

void ZirodServices::SetViewportTexFromBitmapSize(int on)
{
    ZirodSetViewportTexFromBitmapSize(on);
}
