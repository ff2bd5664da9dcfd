/*
 * Holds the editor's state: the material in each sample slot, the navigation path into its tree,
 * the active slot and the edited material. Slots and edited material are references, so
 * SetReference stores them and NotifyRefChanged hears of their changes. ZirodSetEditedMtl puts a
 * material into the active slot or its path, and ZirodActivateSlot moves to another slot; both
 * then bring the edited reference and the parameter dialogs into line with ZirodCurrentSlotMtl.
 * The flags m_muteChanges, m_replacingEdited and m_settingEdited are raised around the editor's
 * own work, so that NotifyRefChanged does not take it for a change from outside.
 */
#include <zirod/MtlEditor.h>

#include <zirod/DefaultNames.h>
#include <zirod/EditorControls.h>
#include <zirod/MagWindow.h>
#include <zirod/MapDisplay.h>
#include <zirod/MtlEditorOptions.h>
#include <zirod/MtlUsage.h>
#include <zirod/Navigation.h>
#include <zirod/ParamHost.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SceneOps.h>
#include <zirod/SlotRender.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/ZirodIds.h>

#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/Assert.h>
#include <baskel/NameTab.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CustAttrib.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/services/SceneState.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The default material class: the core's standard material.
const Class_ID kDefaultMtlClass(2, 0);
constexpr int kIdsNoDefaultMtlClass = 10142;

// MtlEditorReset's flag that fills the slots from the default library.
constexpr int kResetFromLibrary = 2;
constexpr int kAppDirDefaults = 14;
constexpr const char* kDefaultLibraryName = "Zirod.mat";

// Timer of slot i on the editor window: it brings that slot up to date.
constexpr UINT_PTR kSlotTimerBase = 1000;
// Setting a running timer again restarts it, so a burst of changes leads to one update, 100 ms
// after the last of them.
constexpr UINT kSlotTimerDelayMs = 100;

// Private messages the editor posts to its window.
constexpr UINT kMsgManualUpdateChange = 0x4500;
constexpr UINT kMsgStructureChanged = 0x4600;

// The diffuse colours of the 24 default materials; ambient is a third.
constexpr BYTE kDefaultColors[kZirodSlots][3] = {
    {137, 50, 50},  {51, 141, 45},  {68, 49, 139},  {27, 171, 166}, {49, 79, 139}, {157, 109, 194},
    {49, 121, 139}, {139, 49, 132}, {163, 140, 49}, {99, 135, 49},  {167, 91, 49}, {142, 185, 49},
    {49, 99, 173},  {165, 49, 96},  {223, 49, 49},  {167, 166, 53}, {71, 49, 233}, {189, 134, 132},
    {49, 143, 98},  {0, 111, 49},   {252, 91, 125}, {92, 92, 92},   {114, 49, 72}, {124, 156, 250}};
constexpr float kAmbientShare = 0.33333f;

// Sent with 259 when a reference of a slot material changed.
constexpr RefMessage kRefMsgRefChanged = 260;

// The static_casts from ReferenceTarget to MtlBase here rest on this test of the superclass.
bool IsMtlBase(ReferenceTarget* target)
{
    if (!target)
        return false;
    const SClass_ID sclass = target->SuperClassID();
    return sclass == MATERIAL_CLASS_ID || sclass == TEXMAP_CLASS_ID;
}

bool IsMaterial(ReferenceTarget* target)
{
    return target && target->SuperClassID() == MATERIAL_CLASS_ID;
}

// Accepts null, and counts an object without a container as having no attributes.
int NumCustAttribs(Animatable* anim)
{
    CustAttribContainer* container = anim ? anim->GetCustAttribContainer() : nullptr;
    return container ? container->GetNumCustAttribs() : 0;
}

// The missing class is told once per program run, not once per slot.
bool s_missingClassTold = false;

void TellMissingDefaultClass(HWND owner)
{
    if (s_missingClassTold)
        return;
    // Set before the box opens, because the box runs a message loop that could lead back here.
    s_missingClassTold = true;
    ResourceManager* res = getResMgr();
    const std::string text = res->getString(kIdsNoDefaultMtlClass);
    const std::string caption = res->getString(kIdsEditorCaption);
    ModalMessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

ClassDesc* FindDefaultMtlClass()
{
    DllDir* dir = GetCoreDllDir();
    return dir ? dir->ClassDir().FindClass(MATERIAL_CLASS_ID, kDefaultMtlClass) : nullptr;
}

// Gathers file names for the missing files dialog, each name once and no empty ones.
class AuxNameCollector : public AuxFileEnumCallback {
  public:
    void RecordName(const char* name) override
    {
        if (name && *name && names.FindName(name) < 0)
            names.AddName(name);
    }
    NameTab names;
};

void OnSystemShutdown(void*, NotifyInfo*)
{
    ZirodWriteAmbientColor();
}

// Create hands out the one running editor instead of a new object, so its result must not be
// deleted.
class MtlEditorClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // The cast to ReferenceTarget comes before the conversion to void*, so that a caller casting
    // back to ReferenceTarget gets the right address whatever other bases the editor has.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(GetTheMtlEditor()); }
    const char* ClassName() override { return kMtlEditorClassName; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return kMtlEditorClassID; }
    const char* Category() override { return ""; }
};

MtlEditorClassDesc s_mtlEditorClassDesc;

} // namespace

// ---- navigation paths ----

void ZirodPathPush(ZirodPath& path, int subIndex, ReferenceTarget* target)
{
    ZirodPathEntry entry;
    entry.subIndex = subIndex;
    // ZirodValidatePath reads this to tell whether subIndex counts submaps or submaterials. A null
    // target counts as a material.
    entry.isMap = target && target->SuperClassID() == TEXMAP_CLASS_ID ? 1 : 0;
    entry.target = target;
    path.push_back(entry);
}

// Returns null for an empty path, which the caller cannot tell from an entry whose target was
// null.
ReferenceTarget* ZirodPathPop(ZirodPath& path)
{
    if (path.empty())
        return nullptr;
    ReferenceTarget* target = path.back().target;
    path.pop_back();
    return target;
}

// Paths of different length are unequal; isMap takes no part in the comparison.
bool ZirodPathEqual(const ZirodPath& a, const ZirodPath& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ZirodPathEntry& x, const ZirodPathEntry& y) {
        return x.subIndex == y.subIndex && x.target == y.target;
    });
}

int ZirodPathLastSubIndex(const ZirodPath& path)
{
    return path.empty() ? -1 : path.back().subIndex;
}

// Gives the entry nearest the top if the target occurs more than once. The slot's own material is
// not part of the path, so it gives -1 like any target that is not found.
int ZirodPathFind(const ZirodPath& path, ReferenceTarget* target)
{
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i].target == target)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

constexpr ULONG kMapShownFlags = MTL_TEX_DISPLAY_ENABLED | MTL_SUB_DISPLAY_ENABLED;

// What the viewports show of `from`'s tree goes to its copy: the display
// flags, each material's shown map (the copy of that map) and each shown
// map's count of users showing it.  The classes' own clones know nothing
// of the editor's display.
void CarryMapDisplay(MtlBase* from, RemapDir& remap, std::vector<MtlBase*>& seen)
{
    // A map can hang below several parents; the list makes sure it is carried over once and ends
    // the recursion at a node already met.
    if (!from || std::find(seen.begin(), seen.end(), from) != seen.end())
        return;
    seen.push_back(from);
    auto* to = static_cast<MtlBase*>(remap.FindMapping(from));
    // Without a separate copy of the same kind there is nothing to carry the display to, and the
    // walk does not go below this node.
    if (!to || to == from || to->SuperClassID() != from->SuperClassID())
        return;
    to->SetMtlFlag(from->GetMtlFlags() & kMapShownFlags, TRUE);
    if (from->SuperClassID() == TEXMAP_CLASS_ID) {
        // Raises the copy's count to the original's: with 3 on the original and 1 on the copy it
        // runs twice.
        for (int i = to->Active(); i < from->Active(); ++i)
            to->IncrActive();
        if (from->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
            to->ActivateTexDisplay(TRUE);
    }
    if (from->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* material = static_cast<Mtl*>(from);
        // The copy must show its own copy of the map, not the original's map, so the shown map is
        // looked up in the directory too.
        if (Texmap* shown = material->GetActiveTexmap()) {
            RefTargetHandle copy = remap.FindMapping(shown);
            if (copy && copy->SuperClassID() == TEXMAP_CLASS_ID)
                static_cast<Mtl*>(to)->SetActiveTexmap(static_cast<Texmap*>(copy));
        }
        for (int i = 0; i < material->NumSubMtls(); ++i)
            CarryMapDisplay(material->GetSubMtl(i), remap, seen);
    }
    for (int i = 0; i < NumSubTexmapsCA(from); ++i)
        CarryMapDisplay(GetSubTexmapCA(from, i), remap, seen);
}

} // namespace

// Clones a whole tree through one remap directory and carries the viewport display over to it.
// Null gives null, and the copy is held by no reference yet.
MtlBase* ZirodCloneFresh(MtlBase* mtl)
{
    if (!mtl)
        return nullptr;
    RemapDir* remap = NewRemapDir();
    auto* copy = static_cast<MtlBase*>(remap->CloneRef(mtl));
    remap->Backpatch();
    std::vector<MtlBase*> seen;
    if (copy)
        CarryMapDisplay(mtl, *remap, seen);
    // CarryMapDisplay looks up the copies in this directory, so it may go only after that walk.
    remap->DeleteThis();
    return copy;
}

// ---- the one editor ----

MtlEditor* GetTheMtlEditor()
{
    // Made on first use, so nothing of it runs before the core and the
    // resource modules are there; never deleted, as the core may still
    // reach it while the program's statics are torn down.
    static MtlEditor* s_editor = nullptr;
    if (!s_editor) {
        // The pointer is stored before StartUp runs, so code called from StartUp that asks for the
        // editor gets this one and does not make a second.
        s_editor = new MtlEditor;
        s_editor->StartUp();
    }
    return s_editor;
}

ClassDesc* GetTheMtlEditorClassDesc()
{
    return &s_mtlEditorClassDesc;
}

MtlEditor::MtlEditor()
{
    // Entry 0 is for the material's own dialog and entry k for custom attribute k - 1.
    // ShowParamDlgs reads entry 0 without checking the size, so the list must never be empty.
    m_paramDlgs.assign(1, nullptr);
}

// Kept apart from the constructor because these steps may need GetTheMtlEditor to return the
// finished object.
void MtlEditor::StartUp()
{
    if (m_started)
        return;
    m_started = true;
    ZirodLoadZoomLevel();
    ZirodCreateButtonImages();
    ZirodConstructSampleScene();
    RegisterNotification(OnSystemShutdown, this, NOTIFY_SYSTEM_SHUTDOWN);
}

void MtlEditor::GetClassName(CStr& name)
{
    name = kMtlEditorClassName;
}

// Slot i is reference i + 1, so slot 0 is reference 1. Any index that is neither a slot nor the
// edited material is answered as the selection, which is null unless it is being exposed.
RefTargetHandle MtlEditor::GetReference(int i)
{
    if (i == kZirodOldEditedRef && m_oldEditedRef)
        i = kZirodRefEdited;
    if (i >= 1 && i <= kZirodSlots)
        return m_slots[i - 1].mtl;
    if (i == kZirodRefEdited)
        return m_editedMtl;
    // The node selection is held only to hear its changes: it is not part
    // of the editor, so saves and walks must not reach it.
    return m_exposeSelection ? m_selection : nullptr;
}

void MtlEditor::SetReference(int i, RefTargetHandle target)
{
    // Slots and the edited material are cast to MtlBase, so any other kind of object is refused
    // and the old value stays. The selection may be of any class, and null is let through to empty
    // a reference.
    if (target && i != kZirodRefSelection && !IsMtlBase(target))
        return;
    if (i == kZirodOldEditedRef && m_oldEditedRef)
        i = kZirodRefEdited;
    auto* mtl = static_cast<MtlBase*>(target);
    if (i == kZirodRefSelection) {
        m_selection = target;
    } else if (i >= 1 && i <= kZirodSlots) {
        m_slots[i - 1].mtl = mtl;
    } else if (i == kZirodRefEdited) {
        // The flag moves along with the reference: it is taken off the old material before the new
        // one gets it.
        if (m_editedMtl)
            m_editedMtl->ClearMtlFlag(MTL_BEING_EDITED);
        m_editedMtl = mtl;
        if (m_editedMtl)
            m_editedMtl->SetMtlFlag(MTL_BEING_EDITED);
    }
}

// GetReference hides the selection unless m_exposeSelection is raised. The flag is up only while
// the reference is made, and ReleaseSelection does the same to delete it.
void MtlEditor::HoldSelection(ReferenceTarget* selection)
{
    m_exposeSelection = true;
    MakeRefByID(FOREVER, kZirodRefSelection, selection);
    m_exposeSelection = false;
}

void MtlEditor::ReleaseSelection()
{
    m_exposeSelection = true;
    DeleteReference(kZirodRefSelection);
    m_exposeSelection = false;
}

void MtlEditor::SetEditorWindow(HWND window)
{
    m_window = window;
}

void MtlEditor::FocusWindow()
{
    if (MtlEditorIsOpen())
        SetFocus(m_window);
}

// With m_replacingEdited raised, NotifyRefChanged ignores messages about a deleted or changed
// reference, so this exchange neither redraws a slot as if it had lost its material nor asks for a
// save.
void MtlEditor::ReplaceEdited(MtlBase* mtl)
{
    if (mtl == m_editedMtl)
        return;
    m_replacingEdited = true;
    ReplaceReference(kZirodRefEdited, mtl);
    m_replacingEdited = false;
}

void MtlEditor::NotifyEdited(RefMessage message)
{
    NotifyDependents(FOREVER, PART_ALL, message);
}

// Returns the first slot that holds the target. Null is never found, although empty slots hold
// null.
int MtlEditor::FindSlotOf(ReferenceTarget* target) const
{
    for (int i = 0; i < kZirodSlots; ++i) {
        if (target && m_slots[i].mtl == target)
            return i;
    }
    return -1;
}

// ---- the fixed operations ----

MtlBase* MtlEditor::MtlEditorGetSlotMtl(int slot)
{
    DbgAssert(slot >= 0 && slot < kZirodSlots);
    return slot >= 0 && slot < kZirodSlots ? m_slots[slot].mtl : nullptr;
}

int MtlEditor::MtlEditorGetSlotMark(int slot)
{
    return slot >= 0 && slot < kZirodSlots ? m_slots[slot].sceneMark : 0;
}

// Empties the editor from the top down: edited material first, then the slots, then their images.
// Afterwards the slots hold nothing until MtlEditorReset or ZirodAfterLoad fills them.
void MtlEditor::MtlEditorClearAll()
{
    ZirodFreeCustomBackground();
    // Whatever file was loaded last, its old reference numbers are done.
    m_oldLayout = false;
    m_oldEditedRef = false;
    ZirodCloseMagnifyWindows();
    if (MtlEditorIsOpen()) {
        // Has to come while the dialogs still have their material: going to null deletes them,
        // clears the active slot's path and empties the slot.
        ZirodSetEditedMtl(nullptr, 0, 0, 0);
        ReleaseSelection();
    }
    m_replacingEdited = true;
    ReplaceReference(kZirodRefEdited, nullptr);
    m_replacingEdited = false;
    m_activeSlot = 0;
    for (int i = 0; i < kZirodSlots; ++i) {
        ZirodSlot& slot = m_slots[i];
        slot.navPath.clear();
        if (slot.mtl)
            ReplaceReference(i + 1, nullptr);
        slot.drawnMark = 0;
        slot.sceneMark = 0;
    }
    for (ZirodSlot& slot : m_slots) {
        // Swapping with an empty vector gives the image memory back; clear() would keep the
        // capacity.
        std::vector<BYTE>().swap(slot.image);
        slot.imageValid.SetEmpty();
    }
    ZirodClearSampleObjects();
    NotifyEdited(REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

void MtlEditor::MtlEditorReset(int flags)
{
    MtlEditorClearAll();
    ZirodFreeMagnifyRecords();
    ZirodResetDefaultNameCounters();
    // Filling the slots sets names and colours, which should not turn up in a recorded macro.
    if (macroRecorder)
        macroRecorder->Disable();
    for (int i = 0; i < kZirodSlots; ++i) {
        // Runs before the library is loaded, so slots the library does not reach still have a
        // default material.
        if (!m_slots[i].mtl)
            ZirodFillDefaultSlot(i);
    }
    if (macroRecorder)
        macroRecorder->Enable();
    if (flags & kResetFromLibrary)
        LoadLibraryIntoSlots();
    ZirodClearScrollOffsets();
    m_activeSlot = 0;
    if (MtlEditorIsOpen()) {
        // ZirodFillDefaultSlot may have made slot 0's material the edited one already, and
        // ZirodSetEditedMtl would then return early without showing its dialogs. Going through
        // null makes it a real change.
        ReplaceEdited(nullptr);
        ZirodSetEditedMtl(m_slots[0].mtl, 0, 0, 0);
        InvalidateRect(m_window, nullptr, TRUE);
    } else {
        // The library may have replaced slot 0's material: the edited one
        // follows, so it never stays a material no slot holds.
        ReplaceEdited(m_slots[0].mtl);
    }
    // Comes last, because the scene marks depend on which materials the slots finally hold.
    MarkSlotsBySceneUse();
}

// Puts a new default material in the slot. If the class is missing, the user is told and the slot
// is left as it was.
void MtlEditor::ZirodFillDefaultSlot(int slot)
{
    ClassDesc* cd = FindDefaultMtlClass();
    if (!cd) {
        TellMissingDefaultClass(m_window);
        return;
    }
    auto* created = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    if (!IsMaterial(created))
        return;
    auto* mtl = static_cast<Mtl*>(created);
    // Filling a slot is the editor's own doing, not a change of the scene.
    const bool wasMuted = m_muteChanges;
    m_muteChanges = true;
    ReplaceReference(slot + 1, mtl);
    ZirodNameDefaultMtl(mtl);
    const BYTE* rgb = kDefaultColors[slot];
    // Bytes become fractions of 1: slot 0's 137, 50, 50 gives a diffuse colour of about 0.537,
    // 0.196, 0.196 and an ambient one of about 0.179, 0.065, 0.065.
    const Color diffuse(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f);
    mtl->SetDiffuse(diffuse, 0);
    mtl->SetAmbient(diffuse * kAmbientShare, 0);
    m_muteChanges = wasMuted;
    // The edited material must be the one the active slot holds, so it follows when that slot is
    // filled.
    if (slot == m_activeSlot)
        ReplaceEdited(mtl);
    m_slots[slot].sceneMark = 0;
    m_slots[slot].drawnMark = 0;
}

void MtlEditor::LoadLibraryIntoSlots()
{
    const char* dir = GetAppShellServices().GetAppDir(kAppDirDefaults);
    if (!dir)
        return;
    const std::string path = std::string(dir) + "\\" + kDefaultLibraryName;
    if (!DoesFileExist(path.c_str()))
        return;
    auto* lib = new MtlLib;
    if (LoadMatLibFile(path.c_str(), lib, 0)) {
        // A library of 30 fills all 24 slots with its first 24 entries; one of 5 fills slots 0 to
        // 4 and leaves the default materials in the rest.
        const int count = std::min(kZirodSlots, lib->Count());
        for (int i = 0; i < count; ++i) {
            // The library is deleted below, so the slots get copies of their own. An entry that
            // gives no copy leaves its slot as it is.
            if (MtlBase* copy = ZirodCloneFresh(lib->GetMtl(i)))
                ReplaceReference(i + 1, copy);
        }
        SetSaveRequiredFlag(0);
    }
    // Empties the library before it is deleted; the slots are not affected, as they hold clones.
    lib->DeleteAll();
    delete lib;
    // One collector serves all slots, so a file used by several materials is listed once.
    AuxNameCollector collector;
    for (ZirodSlot& slot : m_slots) {
        if (slot.mtl)
            slot.mtl->EnumAuxFiles(collector, AUXFILE_ENUM_MTLEDIT);
    }
    ShowMissingFilesDialog(collector.names, m_window);
}

void MtlEditor::MtlEditorUpdateAll()
{
    ZirodRefreshButtons();
    MtlEditorUpdateBrackets();
}

void MtlEditor::MtlEditorDetachAllSlots()
{
    // With the paths gone first, ZirodDetachSlot has no path of the active slot to leave, and the
    // edited material is brought into line once, after the loop.
    for (ZirodSlot& slot : m_slots)
        slot.navPath.clear();
    for (int i = 0; i < kZirodSlots; ++i)
        ZirodDetachSlot(i);
    ReplaceEdited(ZirodCurrentSlotMtl(m_activeSlot));
    NotifyEdited(REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

// The handle alone is not enough: IsWindow also catches a window that was destroyed without the
// handle being reset.
BOOL MtlEditor::MtlEditorIsOpen()
{
    return m_window && IsWindow(m_window) ? TRUE : FALSE;
}

void MtlEditor::MtlEditorCloseWindow()
{
    if (MtlEditorIsOpen())
        DestroyWindow(m_window);
    m_window = nullptr;
}

BOOL MtlEditor::MtlEditorHasMtl(MtlBase* mtl)
{
    return mtl && FindSlotOf(mtl) >= 0 ? TRUE : FALSE;
}

void MtlEditor::MtlEditorClearMark(MtlBase* mtl)
{
    const int slot = FindSlotOf(mtl);
    if (slot < 0)
        return;
    m_slots[slot].sceneMark = 0;
    // The scene state text belongs to the active slot only, so a mark on another slot needs no
    // update here.
    if (MtlEditorIsOpen() && slot == m_activeSlot)
        ZirodUpdateSceneStateText();
}

void MtlEditor::MtlEditorSetMark(MtlBase* mtl)
{
    const int slot = FindSlotOf(mtl);
    if (slot < 0)
        return;
    m_slots[slot].sceneMark = 1;
    if (MtlEditorIsOpen() && slot == m_activeSlot)
        ZirodUpdateSceneStateText();
}

void MtlEditor::GoToSubAnimPath(ITrackView* view, int row)
{
    ZirodGoToSubAnimPath(view, row);
}

void MtlEditor::GoToRefChain(const ZirodRefChain* chain)
{
    ZirodGoToRefChain(chain);
}

void MtlEditor::RefreshParamPanels()
{
    ZirodRefreshParamPanels();
}

int MtlEditor::MtlEditorRenderSample(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height,
                                     int sampling, RendProgressCallback* progress, int mapsAs2D)
{
    return ZirodRenderSample(mtl, slotMtl, t, buffer, width, height, sampling, progress, mapsAs2D);
}

float MtlEditor::MtlEditorGetBackgroundLevel()
{
    return m_options.backgroundLevel;
}

int MtlEditor::MtlEditorGetSampleRendererKind()
{
    return m_options.sampleRenderer;
}

void MtlEditor::MtlEditorLoadIni()
{
    ZirodLoadOptions();
}

void MtlEditor::MtlEditorSetAlertFrame(BOOL on)
{
    m_alertFrame = on != FALSE;
    ZirodRedrawAlertFrame();
}

HWND MtlEditor::MtlEditorGetWindow()
{
    return m_window;
}

BOOL MtlEditor::MtlEditorOkMtlForScene(MtlBase* mtl)
{
    return ZirodOkMtlForScene(mtl);
}

void MtlEditor::MtlEditorPutToActiveSlot(MtlBase* mtl)
{
    MtlEditorPutMtlToSlot(m_activeSlot, mtl);
}

MtlBase* MtlEditor::MtlEditorGetActiveSlotMtl()
{
    return m_slots[m_activeSlot].mtl;
}

// Drops the sample objects and empties the validity of the slot images without drawing anything
// itself.
void MtlEditor::MtlEditorRebuildSample()
{
    ZirodSampleTakeMapScale();
    ZirodClearSampleObjects();
    for (ZirodSlot& slot : m_slots)
        slot.imageValid.SetEmpty();
}

void MtlEditor::MtlEditorRefreshMarks()
{
    MtlEditorUpdateBrackets();
}

void MtlEditor::MtlEditorRendererChanged()
{
    constexpr int kCurrentRenderer = 2;
    // Samples made with another renderer kind do not depend on the current renderer, so they keep
    // their images.
    if (MtlEditorGetSampleRendererKind() == kCurrentRenderer)
        MtlEditorRebuildSample();
}

void MtlEditor::OnSlotMapDisplayChanged(BOOL on, MtlBase* map, MtlBase* mtl, int subIndex)
{
    ZirodSlotMapDisplayChanged(on, map, mtl, subIndex);
}

void MtlEditor::MtlEditorSetMuteChanges(BOOL on)
{
    m_muteChanges = on != FALSE;
}

void MtlEditor::MtlEditorSetLoadingFlag()
{
    m_loadingFlag = true;
}

void MtlEditor::MtlEditorClearLoadingFlag()
{
    m_loadingFlag = false;
}

Color MtlEditor::MtlEditorGetSampleAmbient()
{
    return ZirodSampleAmbient();
}

void MtlEditor::MtlEditorSyncAmbientFromScene()
{
    ZirodSyncAmbientFromScene();
}

// ---- editing ----

MtlBase* MtlEditor::ZirodCurrentSlotMtl(int slot)
{
    if (slot < 0 || slot >= kZirodSlots)
        return nullptr;
    const ZirodSlot& s = m_slots[slot];
    // An empty path means the slot's own material; otherwise the last entry is the level being
    // edited.
    return s.navPath.empty() ? s.mtl : static_cast<MtlBase*>(s.navPath.back().target);
}

// Picks what the slot's sample shows: the current level, the slot's whole material, or, with the
// simple multi-material display, the part below the deepest multi-material on the path.
MtlBase* MtlEditor::ZirodShownMtl(int slot)
{
    if (slot < 0 || slot >= kZirodSlots || !m_slots[slot].mtl)
        return nullptr;
    const ZirodSlot& s = m_slots[slot];
    if (s.showEndResult == 0)
        return ZirodCurrentSlotMtl(slot);
    if (!m_options.simpleMultiMtlDisplay)
        return s.mtl;
    // From the last-but-one level up: below the deepest multi-material.
    for (int i = static_cast<int>(s.navPath.size()) - 2; i >= -1; --i) {
        // Index -1 stands for the slot's own material. With a path of three entries i runs 1, 0,
        // -1; if entry 0 is a multi-material, entry 1 is shown. The last entry is not tested,
        // since the path holds nothing below it, and an empty path skips the loop.
        ReferenceTarget* level = i >= 0 ? s.navPath[i].target : s.mtl;
        if (IsMaterial(level) && static_cast<Mtl*>(level)->IsMultiMtl())
            return static_cast<MtlBase*>(s.navPath[i + 1].target);
    }
    return s.mtl;
}

// Gives the level above the edited one in the active slot: null at the top level, the slot's
// material for a path of one entry, otherwise the last entry but one.
MtlBase* MtlEditor::ZirodPathParent()
{
    const ZirodPath& path = m_slots[m_activeSlot].navPath;
    if (path.empty())
        return nullptr;
    if (path.size() == 1)
        return m_slots[m_activeSlot].mtl;
    return static_cast<MtlBase*>(path[path.size() - 2].target);
}

// Open dialogs can be kept and pointed at the new material only if both materials are of the same
// class and the old one has no custom attributes.
bool MtlEditor::MustRebuildDialogs(MtlBase* oldMtl, MtlBase* newMtl, bool force) const
{
    if (!oldMtl || !newMtl || force)
        return true;
    if (oldMtl->SuperClassID() != newMtl->SuperClassID() || !(oldMtl->ClassID() == newMtl->ClassID()))
        return true;
    // Only the old material counts, because only its attributes have dialogs by now; ShowParamDlgs
    // makes those the new one needs.
    return NumCustAttribs(oldMtl) > 0;
}

void MtlEditor::DeleteParamDlgs()
{
    std::vector<ParamDlg*> dialogs;
    // The member list is reset before any dialog is deleted, so code that runs during a deletion
    // does not meet a pointer to a dialog already gone.
    dialogs.swap(m_paramDlgs);
    m_paramDlgs.assign(1, nullptr);
    for (ParamDlg* dialog : dialogs) {
        if (dialog)
            dialog->DeleteThis();
    }
    ZirodDeleteAllRollupPages();
}

// Points existing dialogs at the new material and creates those still missing. Callers run
// MustRebuildDialogs and DeleteParamDlgs first, so that a dialog left here fits the material's
// class.
void MtlEditor::ShowParamDlgs(MtlBase* mtl)
{
    if (!mtl)
        return;
    IMtlParams* host = &GetMtlEditorParamHost();
    if (m_paramDlgs[0]) {
        m_paramDlgs[0]->SetThing(mtl);
    } else {
        // Building a dialog may send change messages for the material; muted, they are not taken
        // for edits.
        m_muteChanges = true;
        ParamDlg* dialog = mtl->CreateParamDlg(m_window, host);
        m_muteChanges = false;
        if (dialog)
            dialog->SetTime(m_currentTime);
        m_paramDlgs[0] = dialog;
    }
    CustAttribContainer* container = mtl->GetCustAttribContainer();
    const int count = container ? container->GetNumCustAttribs() : 0;
    for (int k = 1; k <= count; ++k) {
        CustAttrib* attrib = container->GetCustAttrib(k - 1);
        // The dialog of attribute k - 1 sits at index k, so the second attribute (k = 2) needs a
        // list of three.
        if (static_cast<int>(m_paramDlgs.size()) < k + 1)
            m_paramDlgs.resize(k + 1, nullptr);
        if (m_paramDlgs[k]) {
            m_paramDlgs[k]->SetThing(attrib);
        } else if (attrib) {
            m_muteChanges = true;
            auto* dialog = static_cast<ParamDlg*>(attrib->CreateParamDlg(m_window, host));
            m_muteChanges = false;
            if (dialog)
                dialog->SetTime(m_currentTime);
            m_paramDlgs[k] = dialog;
        }
    }
}

// With inPath set, the material replaces the last entry of the active slot's path; otherwise it
// becomes the slot's own material and the path is cleared. A material that is already the edited
// one only refreshes the name and the buttons, and leaves slot and path alone.
void MtlEditor::ZirodSetEditedMtl(MtlBase* mtl, int inPath, int noRedraw, int keepFocus)
{
    const bool open = MtlEditorIsOpen() != FALSE;
    if (mtl == m_editedMtl) {
        if (open) {
            ZirodRefreshNameDisplay();
            ZirodRefreshButtons();
        }
        return;
    }
    // While this is raised, NotifyRefChanged posts no structure message to the window.
    m_settingEdited = true;
    if (!keepFocus)
        FocusWindow();
    // Compares with the old edited material, so it must come before ReplaceEdited.
    if (open && MustRebuildDialogs(m_editedMtl, mtl, false))
        DeleteParamDlgs();

    ZirodSlot& slot = m_slots[m_activeSlot];
    if (inPath && !slot.navPath.empty()) {
        slot.navPath.back().target = mtl;
    } else {
        // With inPath set and an empty path, the caller has already returned to the top level, and
        // the slot's own material is the one compared and replaced.
        if (!inPath)
            slot.navPath.clear();
        if (slot.mtl != mtl)
            ReplaceReference(m_activeSlot + 1, mtl);
    }

    const RefMessage message = noRedraw ? kZirodMsgEditedNoRedraw : kZirodMsgEdited;
    if (open) {
        MtlBase* edited = ZirodCurrentSlotMtl(m_activeSlot);
        MtlBase* old = m_editedMtl;
        // Keep the old material alive while reference 25 lets it go, then
        // offer it for deletion once nothing holds it any longer.
        const bool wasLocked = old && old->TestAFlag(A_LOCK_TARGET);
        if (old)
            old->SetAFlag(A_LOCK_TARGET);
        ReplaceEdited(edited);
        // A material locked by someone else before this call keeps its lock and is not offered for
        // deletion.
        if (old && !wasLocked) {
            old->ClearAFlag(A_LOCK_TARGET);
            old->CheckAutoDeleteFromCore();
        }
        ShowParamDlgs(edited);
        ZirodRefreshNameDisplay();
        ZirodRefreshButtons();
        // A step within the path leaves the sample alone if the slot shows the end result.
        if (!noRedraw && (!inPath || slot.showEndResult == 0))
            ZirodRedrawSlot(m_activeSlot);
    } else {
        // Closed, the edited material still follows the active slot, so an
        // undo that puts the old one back is not taken for no change.
        ReplaceEdited(ZirodCurrentSlotMtl(m_activeSlot));
    }
    NotifyEdited(message);
    if (!keepFocus)
        FocusWindow();
    m_settingEdited = false;
}

// Makes a slot active and its current level the edited one. It also works on the slot that is
// already active: force then rebuilds the dialogs even if they would fit.
void MtlEditor::ZirodActivateSlot(int slot, int force)
{
    DbgAssert(slot >= 0 && slot < kZirodSlots);
    if (slot < 0 || slot >= kZirodSlots)
        return;
    FocusWindow();
    m_settingEdited = true;
    MtlBase* edited = ZirodCurrentSlotMtl(slot);
    // Worked out while m_editedMtl is still the old material, as ReplaceEdited below overwrites
    // it.
    const bool rebuild = MustRebuildDialogs(m_editedMtl, edited, force != 0);
    if (slot != m_activeSlot) {
        // Redraws the old slot's frame as inactive while m_activeSlot still names that slot.
        ZirodDrawSlotFrame(m_activeSlot, FALSE);
        m_activeSlot = slot;
        if (m_editedMtl)
            m_editedMtl->ClearMtlFlag(MTL_BEING_EDITED);
    }
    if (rebuild)
        DeleteParamDlgs();
    ReplaceEdited(edited);
    ZirodDrawSlotFrame(slot, TRUE);
    ZirodRedrawMagnifyFrames();
    if (edited) {
        ZirodRefreshNameDisplay();
        if (MtlEditorIsOpen())
            ShowParamDlgs(edited);
    } else {
        ZirodPaintEmptyParamArea();
    }
    ZirodRefreshButtons();
    // The tree may have changed while the slot was inactive, so its path is checked now that it
    // can be repaired as the active one.
    ZirodValidatePath(slot);
    NotifyEdited(kZirodMsgEditedNoRedraw);
    ZirodRedrawBrowsers();
    m_settingEdited = false;
    // With these options an inactive slot may have been left with an outdated image, so it is
    // drawn when it becomes active.
    if (m_options.updActiveOnly || m_options.renderActiveOnly)
        ZirodRedrawSlot(slot);
}

// NotifyRefChanged drops every message while the editor is suspended, so the dialogs may be out of
// date; the forced activation rebuilds them.
void MtlEditor::Resume()
{
    m_suspended = false;
    if (MtlEditorIsOpen())
        ZirodActivateSlot(m_activeSlot, 1);
}

// Follows the path from the slot's material and checks that each step still leads to the recorded
// target. Returns FALSE if the path was broken and had to be left, TRUE if it holds, and also TRUE
// for a bad slot index or a nested call.
BOOL MtlEditor::ZirodValidatePath(int slot)
{
    // The depth count keeps a call made during a repair from starting another check.
    if (m_validateDepth > 0 || slot < 0 || slot >= kZirodSlots)
        return TRUE;
    ++m_validateDepth;
    ZirodSlot& s = m_slots[slot];
    ReferenceTarget* parent = s.mtl;
    bool broken = false;
    for (const ZirodPathEntry& entry : s.navPath) {
        ReferenceTarget* child = nullptr;
        if (IsMtlBase(parent)) {
            auto* base = static_cast<MtlBase*>(parent);
            if (entry.isMap) {
                // The number of submaps or submaterials may have shrunk since the step was
                // recorded, so the index is tested before use.
                if (entry.subIndex >= 0 && entry.subIndex < NumSubTexmapsCA(base))
                    child = GetSubTexmapCA(base, entry.subIndex);
            } else if (IsMaterial(parent)) {
                auto* mtl = static_cast<Mtl*>(parent);
                if (entry.subIndex >= 0 && entry.subIndex < mtl->NumSubMtls())
                    child = mtl->GetSubMtl(entry.subIndex);
            }
        }
        if (!child || child != entry.target) {
            broken = true;
            break;
        }
        parent = child;
    }
    if (broken) {
        // One broken step gives up the whole path: with three entries and a break at the second,
        // the active slot goes up three levels. It goes through the navigation because the edited
        // material has to follow; for other slots clearing the path is enough.
        if (slot == m_activeSlot)
            ZirodGoUpLevels(static_cast<int>(s.navPath.size()));
        else
            s.navPath.clear();
    }
    --m_validateDepth;
    return broken ? FALSE : TRUE;
}

// Makes the slot independent of the scene by giving it a copy of its material, while the original
// stays with the scene. A slot without a scene mark keeps its material; an active slot in any case
// returns to its top level.
void MtlEditor::ZirodDetachSlot(int slot)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    ZirodSlot& s = m_slots[slot];
    if (slot == m_activeSlot && !s.navPath.empty()) {
        s.navPath.clear();
        ZirodSetEditedMtl(s.mtl, 1, 0, 1);
    }
    if (!s.mtl || !s.sceneMark)
        return;
    // For the active slot ZirodMakeSlotCopy gets the first try; the plain clone below serves when
    // it returns false, and all other slots.
    if (slot == m_activeSlot && ZirodMakeSlotCopy())
        return;
    ReplaceReference(slot + 1, ZirodCloneFresh(s.mtl));
    s.sceneMark = 0;
    // The edited reference still holds the original at this point, so it has to move to the copy.
    if (slot == m_activeSlot)
        ReplaceEdited(ZirodCurrentSlotMtl(slot));
}

// Brings the editor into line after a file was loaded: old layouts are rearranged, empty slots
// filled, and then the edited material and the window follow.
void MtlEditor::ZirodAfterLoad()
{
    m_oldEditedRef = false;
    if (m_oldLayout) {
        // The second row of the six-slot layout moves to the second row of
        // the 6 x 4 one; the active slot follows its material.
        const int pairs[][2] = {{3, 6}, {4, 7}, {5, 8}};
        // Slot indices start at 0 here: slots 3, 4 and 5 change places with 6, 7 and 8, so an
        // active slot 4 becomes 7.
        for (const auto& pair : pairs) {
            MtlBase* a = m_slots[pair[0]].mtl;
            MtlBase* b = m_slots[pair[1]].mtl;
            // Between the two replacements a material may be held by no slot, and the lock keeps
            // it from being deleted. Only locks set here are taken off again.
            const bool lockA = a && !a->TestAFlag(A_LOCK_TARGET);
            const bool lockB = b && !b->TestAFlag(A_LOCK_TARGET);
            if (lockA)
                a->SetAFlag(A_LOCK_TARGET);
            if (lockB)
                b->SetAFlag(A_LOCK_TARGET);
            ReplaceReference(pair[0] + 1, b, FALSE);
            ReplaceReference(pair[1] + 1, a, FALSE);
            if (lockA)
                a->ClearAFlag(A_LOCK_TARGET);
            if (lockB)
                b->ClearAFlag(A_LOCK_TARGET);
            if (m_activeSlot == pair[0])
                m_activeSlot = pair[1];
            else if (m_activeSlot == pair[1])
                m_activeSlot = pair[0];
        }
        m_oldLayout = false;
    }
    ZirodMarkBrowserSceneListStale();
    AdoptOldSceneMaterials();
    for (int i = 0; i < kZirodSlots; ++i) {
        if (MtlBase* mtl = m_slots[i].mtl) {
            // An empty name gets a default one; materials that come with a name keep it.
            if (mtl->GetName().data()[0] == '\0')
                ZirodNameDefault(mtl);
            ZirodRefreshSlotState(i);
        } else {
            ZirodFillDefaultSlot(i);
        }
    }
    // Done only after all slots are filled, so the active slot has its final material when the
    // dialogs are built.
    if (MtlEditorIsOpen()) {
        if (ReferenceTarget* selection = GetSelectionSetTarget())
            HoldSelection(selection);
        ZirodActivateSlot(m_activeSlot, 0);
        InvalidateRect(m_window, nullptr, TRUE);
    } else {
        ReplaceEdited(ZirodCurrentSlotMtl(m_activeSlot));
    }
    // Counts again once every slot has its name, including the default names given in the loop
    // above.
    ZirodRecountDefaultNames();
    ZirodRetitleMagnifyWindows();
    NotifyEdited(REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

// ---- change messages ----

RefResult MtlEditor::NotifyRefChanged(Interval, RefTargetHandle target, PartID& partID, RefMessage message)
{
    // While suspended or assigning the sample, the editor takes no part in any change; Resume
    // catches up afterwards.
    if (m_suspended || m_sampleAssigning)
        return REF_STOP;
    const bool open = MtlEditorIsOpen() != FALSE;
    switch (message) {
    case REFMSG_CHANGE:
        if (m_muteChanges)
            return REF_STOP;
        // The selection is held only to hear its changes, which refresh the buttons and the slot
        // brackets but invalidate no image.
        if (target && target == m_selection) {
            if (open)
                MtlEditorUpdateAll();
            return REF_SUCCEED;
        }
        // Goes through all slots without stopping at the first match, since the same material may
        // sit in more than one.
        for (int i = 0; i < kZirodSlots; ++i) {
            if (target && m_slots[i].mtl == target)
                OnSlotChanged(i);
        }
        return REF_SUCCEED;
    case REFMSG_SUBANIM_STRUCTURE_CHANGED:
        // Posted, not handled here, so the window reacts after the code that sent the message has
        // finished.
        if (!m_settingEdited && open)
            PostMessageA(m_window, kMsgStructureChanged, 0, 0);
        return REF_SUCCEED;
    case REFMSG_REF_DELETED:
    case kRefMsgRefChanged:
        // The editor's own exchange of the edited reference sends the same messages and must not
        // count as a loss.
        if (!m_replacingEdited) {
            const int slot = FindSlotOf(target);
            if (slot >= 0)
                OnSlotDeleted(slot);
            SetSaveRequiredFlag(1);
        }
        return REF_SUCCEED;
    case REFMSG_POST_MTL_CHANGE:
        // For this message partID carries the address of a ZirodSubLink, which OnSubLinkChanged
        // casts back.
        OnSubLinkChanged(partID);
        return REF_SUCCEED;
    case REFMSG_AFTER_DELETE:
        if (open)
            MtlEditorUpdateAll();
        return REF_SUCCEED;
    case REFMSG_DISPLAY_MATERIAL_CHANGE:
        // Here partID carries the address of the material or map itself, and null is skipped.
        if (auto* mtl = reinterpret_cast<MtlBase*>(partID))
            ZirodSwitchOffViewportMap(mtl, mtl);
        NotifyEdited(REFMSG_SUBANIM_STRUCTURE_CHANGED);
        RedrawViews(m_currentTime, kRedrawAfterMaterialChange);
        return REF_SUCCEED;
    default:
        return REF_SUCCEED;
    }
}

void MtlEditor::OnSlotChanged(int slot)
{
    ZirodSlot& s = m_slots[slot];
    ZirodScheduleMagnifyWindow(slot);
    // With manual update the image is only marked as outdated, and no timer is started to redraw
    // it.
    if (m_options.manualUpdate) {
        s.imageValid.SetEmpty();
        return;
    }
    // Slot 5, for example, uses timer 1005. With the window closed there is no timer to set, so
    // the image is just marked as outdated.
    if (MtlEditorIsOpen())
        SetTimer(m_window, kSlotTimerBase + slot, kSlotTimerDelayMs, nullptr);
    else
        s.imageValid.SetEmpty();
    SetSaveRequiredFlag(1);
}

void MtlEditor::OnSlotDeleted(int slot)
{
    if (m_options.manualUpdate) {
        MtlEditorUpdateAll();
        m_slots[slot].imageValid.SetEmpty();
        if (MtlEditorIsOpen())
            PostMessageA(m_window, kMsgManualUpdateChange, 0, 0);
    } else if (MtlEditorIsOpen()) {
        // Only this slot's rectangle is repainted, and without erasing the background first.
        InvalidateRect(m_window, &m_slots[slot].slotRect, FALSE);
    }
}

// A submaterial or submap was exchanged: paths that lead through the old link are cleared, the
// edited material follows, and the undo record is reset.
void MtlEditor::OnSubLinkChanged(PartID partID)
{
    const auto* link = reinterpret_cast<const ZirodSubLink*>(partID);
    if (link && link->child) {
        for (ZirodSlot& slot : m_slots) {
            ZirodPath& path = slot.navPath;
            // The first entry is compared by its child alone. Deeper entries must match the parent
            // as well, because the same child may also hang below another parent that has not
            // changed.
            bool drop = !path.empty() && path[0].target == link->child;
            for (size_t i = 1; i < path.size() && !drop; ++i)
                drop = path[i].target == link->child && path[i - 1].target == link->parent;
            if (drop)
                path.clear();
        }
        // If the active slot's path was cleared, its current level is now the top one, so the
        // dialogs must move to it.
        MtlBase* current = ZirodCurrentSlotMtl(m_activeSlot);
        if (current != m_editedMtl)
            ZirodSetEditedMtl(current, 1, 0, 0);
    }
    // The undo steps recorded so far may refer to the old link.
    if (theHold.Holding())
        theHold.Cancel();
    // Recording is suspended so that nothing done during the reset is recorded as a new undo step.
    theHold.Suspend();
    ResetUndoKeepSaveFlag();
    theHold.Resume();
    SetSaveRequiredFlag(1);
}
