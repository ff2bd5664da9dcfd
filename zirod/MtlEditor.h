// The material editor object: 24 sample slots of top-level materials or
// maps, the active slot and the material of it being edited, the parameter
// dialogs of that material, and the answers to the change messages of all
// it references.  There is one for the whole program run (GetTheMtlEditor);
// the scene holds it as its reference 0, so it is saved with every scene.
//
// References: 0 the node selection while the editor window is open (asking
// for it answers null), 1-24 the slots' top materials, 25 the edited one.
// The window, options, sample scene, navigation and browser are still to
// come; until then the editor calls their hooks (intern/EditorParts.h).
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/Reference.h>
#include <orvane/builtin/Mtl.h>

#include <windows.h>

#include <string>
#include <vector>

class ILoad;
class ISave;
class ITrackView;
class RendProgressCallback;

constexpr int kZirodSlots = 24;
constexpr int kZirodRefSelection = 0;
constexpr int kZirodRefEdited = 25;
constexpr int kZirodRefCount = 26;
// Files of the oldest six-slot layout kept the edited material as their
// reference 7.
constexpr int kZirodOldEditedRef = 7;
const Class_ID kMtlEditorClassID(3200, 0);
constexpr const char* kMtlEditorClassName = "Material Editor";

// The editor's change messages to its own dependents.
constexpr RefMessage kZirodMsgEdited = REFMSG_SUBANIM_STRUCTURE_CHANGED;
constexpr RefMessage kZirodMsgEditedNoRedraw = 128;

// One step of a slot's navigation from its top material down to the edited
// sub-material or map.
struct ZirodPathEntry {
    int subIndex = 0;
    int isMap = 0;
    ReferenceTarget* target = nullptr;
};
using ZirodPath = std::vector<ZirodPathEntry>;

void ZirodPathPush(ZirodPath& path, int subIndex, ReferenceTarget* target);
ReferenceTarget* ZirodPathPop(ZirodPath& path);
bool ZirodPathEqual(const ZirodPath& a, const ZirodPath& b);
int ZirodPathLastSubIndex(const ZirodPath& path);
int ZirodPathFind(const ZirodPath& path, ReferenceTarget* target);

// A reference chain from a material or map up towards what holds it: each
// link's target references the target of the link before.
struct ZirodRefChain {
    ReferenceTarget* target = nullptr;
    const ZirodRefChain* next = nullptr;
    const ZirodRefChain* Next() const { return next; }
};

struct ZirodSlot {
    MtlBase* mtl = nullptr; // the top material or map (reference slot+1)
    ZirodPath navPath;
    int sceneMark = 0;
    int nameInScene = 0;
    BYTE showEndResult = 1;
    BYTE drawnMark = 0;
    std::vector<BYTE> image;
    Interval imageValid;
    RECT slotRect = {0, 0, 0, 0};
};

// The editor's options (read from the ini file at start-up and changed in
// the options dialog, MtlEditorOptions.h).
struct ZirodOptions {
    int manualUpdate = 0;
    int dontAnimate = 0;
    int updActiveOnly = 0;
    int renderActiveOnly = 0;
    int mapDisplay2D = 1;
    int sampling = 0;
    // After an interrupted slot render the next one starts at quarter size.
    int quarterAfterInterrupt = 0;
    int simpleMultiMtlDisplay = 1;
    int useCustomBackground = 0;
    // The ambient colour follows the scene environment's ambient light.
    int lockAmbient = 1;
    // 0 the editor's quick renderer, 1 the default renderer, 2 the scene's
    // current renderer.
    int sampleRenderer = 1;
    float backgroundLevel = 0.2f;
    float mapScale3D = 100.0f;
    Color ambient = Color(0.0f, 0.0f, 0.0f);
    Color lightColor1 = Color(1.0f, 1.0f, 1.0f);
    Color lightColor2 = Color(1.0f, 1.0f, 1.0f);
    float lightMult1 = 1.0f;
    float lightMult2 = 1.0f;
    std::string customBackground;
    std::string sampleObject;
    int loadSampleCamLights = 0;
};

// Drag modes of the sample slots.
constexpr int kZirodDragCopies = 0;
constexpr int kZirodDragRotates = 1;

class MtlEditor : public ReferenceTarget {
  public:
    MtlEditor();
    MtlEditor(const MtlEditor&) = delete;
    MtlEditor& operator=(const MtlEditor&) = delete;

    // ---- reference target ----
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return kMtlEditorClassID; }
    void GetClassName(CStr& name) override;
    int NumRefs() override { return kZirodRefCount; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    // The editor lives for the whole run: losing its last dependent (the
    // scene's reset) must not delete it.
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}

    // ---- the editor's operations, in their fixed order ----
    virtual MtlBase* MtlEditorGetSlotMtl(int slot);
    virtual int MtlEditorGetSlotMark(int slot);
    virtual void MtlEditorClearAll();
    virtual void MtlEditorReset(int flags);
    virtual void MtlEditorUpdateAll();
    virtual void MtlEditorDetachAllSlots();
    virtual BOOL MtlEditorIsOpen();
    virtual void MtlEditorCloseWindow();
    virtual BOOL MtlEditorHasMtl(MtlBase* mtl);
    virtual void MtlEditorClearMark(MtlBase* mtl);
    virtual void MtlEditorSetMark(MtlBase* mtl);
    // Edit the material or map of a track view's row (the rows above it
    // lead to the scene), or the target at the head of a chain.
    virtual void GoToSubAnimPath(ITrackView* view, int row);
    virtual void GoToRefChain(const ZirodRefChain* chain);
    virtual void RefreshParamPanels();
    virtual void MtlEditorUpdateBrackets();
    virtual int MtlEditorRenderSample(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height,
                                      int sampling, RendProgressCallback* progress, int mapsAs2D);
    virtual float MtlEditorGetBackgroundLevel();
    virtual int MtlEditorGetSampleRendererKind();
    virtual void MtlEditorLoadIni();
    virtual void MtlEditorSetAlertFrame(BOOL on);
    virtual HWND MtlEditorGetWindow();
    virtual BOOL MtlEditorOkMtlForScene(MtlBase* mtl);
    virtual void MtlEditorPutToActiveSlot(MtlBase* mtl);
    virtual MtlBase* MtlEditorGetActiveSlotMtl();
    virtual void MtlEditorPutMtlToSlot(int slot, MtlBase* mtl);
    virtual void MtlEditorRebuildSample();
    virtual void MtlEditorRefreshMarks();
    virtual void MtlEditorRendererChanged();
    virtual void OnSlotMapDisplayChanged(BOOL on, MtlBase* map, MtlBase* mtl, int subIndex);
    virtual void MtlEditorSetMuteChanges(BOOL on);
    virtual void MtlEditorSetLoadingFlag();
    virtual void MtlEditorClearLoadingFlag();
    virtual Color MtlEditorGetSampleAmbient();
    virtual void MtlEditorSyncAmbientFromScene();

    // ---- editing ----
    void ZirodSetEditedMtl(MtlBase* mtl, int inPath, int noRedraw, int keepFocus);
    void ZirodActivateSlot(int slot, int force);
    MtlBase* ZirodCurrentSlotMtl(int slot);
    MtlBase* ZirodShownMtl(int slot);
    MtlBase* ZirodPathParent();
    BOOL ZirodValidatePath(int slot);
    void ZirodDetachSlot(int slot);
    void ZirodAfterLoad();
    // Puts a new default material into the slot (empty when its class is
    // missing).
    void ZirodFillDefaultSlot(int slot);
    // Recomputes the slot's scene mark and whether a scene material has its
    // material's name.
    void ZirodRefreshSlotState(int slot);
    // Asks for a new picture of the slot.
    void ZirodScheduleSlot(int slot);
    // The slot whose top material `target` is; -1.
    int FindSlotOf(ReferenceTarget* target) const;

    // ---- the browser's view of the active slot's path ----
    // Activates the slot of `top` with `path`, editing its end.
    void SetActiveSlotPath(MtlBase* top, const ZirodPath& path);
    void CopyActiveSlotPath(ZirodPath& destination) const;

    // ---- putting materials into slots ----
    // Without an undo record: the active slot's edited material, or the
    // slot's top material with an empty path.
    void ZirodPutToSlot(int slot, MtlBase* mtl, int inPath);
    // The same as one undo step named by the resource string.
    void ZirodPutToSlotUndoable(int slot, MtlBase* mtl, int undoName);
    // The active slot's material used in the scene becomes an independent
    // copy, as one undo step; FALSE when there is nothing to copy.
    BOOL ZirodMakeSlotCopy();
    // A copy of the source slot's top material in the target slot, which
    // becomes active, as one undo step.
    void ZirodCopySlotTo(int source, int target);

    // ---- the application interface's suspend and resume ----
    void Suspend() { m_suspended = true; }
    void Resume();
    bool IsSuspended() const { return m_suspended; }

    // ---- state ----
    int ActiveSlot() const { return m_activeSlot; }
    void SetActiveSlotIndex(int slot) { m_activeSlot = slot; }
    int DragMode() const { return m_dragMode; }
    void SetDragMode(int mode) { m_dragMode = mode == kZirodDragRotates ? kZirodDragRotates : kZirodDragCopies; }
    ZirodSlot& Slot(int slot) { return m_slots[slot]; }
    MtlBase* EditedMtl() const { return m_editedMtl; }
    bool MutingChanges() const { return m_muteChanges; }
    ZirodOptions& Options() { return m_options; }
    const std::vector<ParamDlg*>& ParamDlgs() const { return m_paramDlgs; }
    bool OldLayout() const { return m_oldLayout; }
    int LoadedVersion() const { return m_loadedVersion; }
    TimeValue CurrentTime() const { return m_currentTime; }
    void SetCurrentTime(TimeValue t) { m_currentTime = t; }

    // Set while a slot render gives the sample node its material: the
    // editor ignores the messages that causes.
    void SetSampleAssigning(bool on) { m_sampleAssigning = on; }

    // Holds the node selection as reference 0, or lets it go; the editor
    // window does so while it is open.
    void HoldSelection(ReferenceTarget* selection);
    void ReleaseSelection();

    // The editor's window (the editor window sets it when it opens; tests
    // give a plain window).  Null closes it.
    void SetEditorWindow(HWND window);

    // Runs once, on first use: what needs the scene core, the resource
    // modules or the ini file (the zoom level, the button images, the
    // sample scene, the shutdown notice).
    void StartUp();

  private:
    friend class ZirodChunkLoader;

    void ReplaceEdited(MtlBase* mtl);
    bool MustRebuildDialogs(MtlBase* oldMtl, MtlBase* newMtl, bool force) const;
    void DeleteParamDlgs();
    void ShowParamDlgs(MtlBase* mtl);
    void NotifyEdited(RefMessage message);
    void OnSlotChanged(int slot);
    void OnSlotDeleted(int slot);
    void OnSubLinkChanged(PartID partID);
    void LoadLibraryIntoSlots();
    void AdoptOldSceneMaterials();
    void FocusWindow();

    ZirodSlot m_slots[kZirodSlots];
    ReferenceTarget* m_selection = nullptr;
    MtlBase* m_editedMtl = nullptr;
    int m_activeSlot = 0;
    int m_dragMode = kZirodDragCopies;
    TimeValue m_currentTime = 0;
    std::vector<ParamDlg*> m_paramDlgs;
    ZirodOptions m_options;
    HWND m_window = nullptr;
    bool m_settingEdited = false;
    bool m_replacingEdited = false;
    bool m_muteChanges = false;
    bool m_suspended = false;
    bool m_loadingFlag = false;
    bool m_oldLayout = false;
    // While an old six-slot file's references are read, its reference 7
    // is the edited material.
    bool m_oldEditedRef = false;
    // Reference 0 shows only to the core's own bookkeeping, while the
    // editor itself changes it.
    bool m_exposeSelection = false;
    bool m_alertFrame = false;
    int m_loadedVersion = 0;
    int m_validateDepth = 0;
    bool m_started = false;
    bool m_sampleAssigning = false;
};

// The one editor of the program run (made on first use).
MtlEditor* GetTheMtlEditor();
// Its class descriptor: not public, "create" answers the one editor.
ClassDesc* GetTheMtlEditorClassDesc();

// A copy of the material's whole tree through a fresh remap directory.
MtlBase* ZirodCloneFresh(MtlBase* mtl);

// A sub-material or sub-map link change (message 266) names the parent and
// the child through its part id.
struct ZirodSubLink {
    ReferenceTarget* parent;
    ReferenceTarget* child;
};
