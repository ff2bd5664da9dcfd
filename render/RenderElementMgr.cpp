// The render element manager.  Its scene chunks, in this order (ints 32-bit
// little-endian, flags 1 byte):
//   0x1200  elements active (1 byte)
//   0x1210  the element count, then one user-named byte per element
//   0x1240  the mode
//   0x1220  rollout closed
//   0x1230  the five list column widths
//   0x1240  the mode again (a reader keeps the last)
//   0x1250  display elements (1 byte)
//   0x1260  workspace output enabled (1 byte)
//   0x1280  empty: the workspace path was typed by the user
//   0x1270  the workspace path, UTF-16 without terminator (only when set)
// The elements themselves are the manager's references, saved by the core.
#include <render/RenderElementMgr.h>

#include <render/RenderSession.h>
#include <render/intern/ElementsRollout.h>
#include <render/intern/ChunkValues.h>

#include <holdra/ClassDesc2.h>
#include <holdra/PBBitmap.h>
#include <orvane/Hold.h>
#include <orvane/SceneFile.h>
#include <orvane/ids.h>

#include <algorithm>
#include <string>

namespace {

// Save writes these ids and Load switches on them. Load passes over an id it does not know, so
// changing a value here would make it silently ignore that data in existing scenes.
constexpr USHORT kActiveChunk = 0x1200;
constexpr USHORT kEntriesChunk = 0x1210;
constexpr USHORT kRolloutClosedChunk = 0x1220;
constexpr USHORT kColumnsChunk = 0x1230;
constexpr USHORT kModeChunk = 0x1240;
constexpr USHORT kDisplayChunk = 0x1250;
constexpr USHORT kPyrelEnabledChunk = 0x1260;
constexpr USHORT kPyrelPathChunk = 0x1270;
constexpr USHORT kPyrelUserSetChunk = 0x1280;
// Sent to the manager's dependents after an add, a removal or an undo toggle of the list, and by
// NotifyElementsChanged for a new element name.
constexpr RefMessage kElementsChangedMessage = 0x102;

// Each id ties a row of the descriptor table below to a case in DispatchFunction. A new function
// needs all three, with the same parameter count and types.
enum ElementMgrFunction {
    kAddElement = 0,
    kRemoveElement = 1,
    kRemoveAll = 2,
    kNumElements = 3,
    kGetElement = 4,
    kSetActive = 5,
    kGetActive = 6,
    kSetDisplay = 7,
    kGetDisplay = 8,
    kSetPyrelEnabled = 9,
    kGetPyrelEnabled = 10,
    kSetPyrelPath = 11,
    kGetPyrelPath = 12,
};

class RenderElementMgrClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return 0; }
    // The manager has several base classes, and a void* keeps no type. Casting to ReferenceTarget*
    // first fixes which base the address stands for, so a caller must cast it back to that same
    // type.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new RenderElementMgr(0)); }
    const char* ClassName() override { return kRenderElementMgrClassName; }
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    Class_ID ClassID() override { return kRenderElementMgrClassID; }
    const char* Category() override { return ""; }
};

// The one class descriptor: the interface descriptor is tied to it and GetRenderElementMgrClass
// hands it out.
RenderElementMgrClassDesc s_managerClass;

// Describes the published functions as one flat argument list. A row gives id, name, 0, return
// type, flags and parameter count, then a name, 0 and type for each parameter. The count has to
// match the triples that follow it, and p_end closes the list.
class RenderElementMgrInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    RenderElementMgrInterface()
        : FPInterfaceDesc(kRenderElementMgrInterfaceID, kRenderElementMgrClassName, 0, &s_managerClass, FP_MIXIN,
                          kAddElement, "AddRenderElement", 0, TYPE_BOOL, 0, 1,
                              "element", 0, TYPE_REFTARG,
                          kRemoveElement, "RemoveRenderElement", 0, TYPE_BOOL, 0, 1,
                              "element", 0, TYPE_REFTARG,
                          kRemoveAll, "RemoveAllRenderElements", 0, TYPE_VOID, 0, 0,
                          kNumElements, "NumRenderElements", 0, TYPE_INT, 0, 0,
                          kGetElement, "GetRenderElement", 0, TYPE_REFTARG, 0, 1,
                              "index", 0, TYPE_INT,
                          kSetActive, "SetElementsActive", 0, TYPE_VOID, 0, 1,
                              "active", 0, TYPE_BOOL,
                          kGetActive, "GetElementsActive", 0, TYPE_BOOL, 0, 0,
                          kSetDisplay, "SetDisplayElements", 0, TYPE_VOID, 0, 1,
                              "display", 0, TYPE_BOOL,
                          kGetDisplay, "GetDisplayElements", 0, TYPE_BOOL, 0, 0,
                          kSetPyrelEnabled, "SetPyrelOutputEnabled", 0, TYPE_VOID, 0, 1,
                              "enabled", 0, TYPE_BOOL,
                          kGetPyrelEnabled, "GetPyrelOutputEnabled", 0, TYPE_BOOL, 0, 0,
                          kSetPyrelPath, "SetPyrelOutputPath", 0, TYPE_VOID, 0, 1,
                              "pathname", 0, TYPE_STRING,
                          kGetPyrelPath, "GetPyrelOutputPath", 0, TYPE_STRING, 0, 0,
                          p_end)
    {
    }
    // clang-format on
};

// A local static, so the descriptor is built on the first call and the same object is returned
// afterwards. The manager's constructor and GetRenderElementMgrClass both call this to have it
// built before anything else asks for it.
RenderElementMgrInterface& ManagerInterface()
{
    static RenderElementMgrInterface s_interface;
    return s_interface;
}

// Gives null for a null target and for one of another super class. The cast itself checks nothing,
// so the super class id is the whole test; callers must handle a null result.
IRenderElement* AsElement(ReferenceTarget* target)
{
    return target && target->SuperClassID() == RENDER_ELEMENT_CLASS_ID ? static_cast<IRenderElement*>(target) : nullptr;
}

// Undo and redo of an add or a delete run the same toggle.  The record
// keeps the manager and the element alive as long as the step may be
// undone, with hold locks as the core's own reference records do: a
// manager its owner dropped meanwhile goes when the step goes, and one
// nothing ever dropped (the render dialog's backups, which their settings
// own) is left to its owner.
class RefMgrAddDeleteRestore : public RestoreObj {
  public:
    // A null entry records an add: the element is in the list, and the list owns its entry. A
    // non-null entry records a delete: it is marked held here, so the FreeEntry call that follows
    // in RemoveRenderElement leaves it to this record.
    RefMgrAddDeleteRestore(RenderElementMgr* manager, ElementEntry* entry, ReferenceTarget* target)
        : m_manager(manager), m_entry(entry), m_target(target)
    {
        if (m_entry)
            m_entry->heldByUndo = 1;
        m_manager->AddHoldLock();
        m_target->AddHoldLock();
    }
    ~RefMgrAddDeleteRestore() override
    {
        // Non-null just while the element is out of the list, when this record is the entry's
        // owner. With the element listed, m_entry is null and nothing is deleted.
        delete m_entry;
        m_target->ReleaseHoldLock();
        m_manager->ReleaseHoldLock();
    }
    void Restore(int) override { Toggle(); }
    void Redo() override { Toggle(); }
    void Description(CStr& text) override { text = CStr("RefMgrAddDeleteRestore"); }

  private:
    // Flips between the two states. For an add, undo passes null and gets the removed entry back;
    // redo passes that entry, which returns to the list, and gets null.
    void Toggle() { m_entry = m_manager->ToggleEntry(m_entry, m_target); }

    RenderElementMgr* m_manager;
    ElementEntry* m_entry;
    ReferenceTarget* m_target;
};

} // namespace

// Cuts the extension only when the last dot comes after the last separator. "shots/a.tif" gives
// "shots/a.pws"; in "C:\out.v2\frame" the dot is at 6 and the last separator at 9, so the result
// is "C:\out.v2\frame.pws". A null name is treated as empty and gives ".pws".
std::string MakePyrelWorkspacePath(const char* mainOutputName)
{
    const std::string main(mainOutputName ? mainOutputName : "");
    const size_t nameStart = main.find_last_of("\\/:");
    const size_t dot = main.rfind('.');
    const bool hasExtension = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (hasExtension ? main.substr(0, dot) : main) + ".pws";
}

RenderElementMgr::RenderElementMgr(int mode) : m_mode(mode)
{
    ManagerInterface();
}

RenderElementMgr::~RenderElementMgr()
{
    // The rollout was built with a pointer to this manager, so it goes first, while the entries
    // still exist.
    DeleteElementsRollout();
    for (ElementEntry* entry : m_entries)
        FreeEntry(entry);
    m_entries.clear();
}

void RenderElementMgr::GetClassName(CStr& name)
{
    name = CStr(kRenderElementMgrClassName);
}

CStr RenderElementMgr::SubAnimName(int i)
{
    IRenderElement* element = GetRenderElement(i);
    return element ? CStr(element->ElementName()) : CStr();
}

// Returns null for an index outside the list, which GetReference and GetRenderElement pass on as a
// null target.
const ElementEntry* RenderElementMgr::Entry(int i) const
{
    return i >= 0 && i < Count() ? m_entries[static_cast<size_t>(i)] : nullptr;
}

// Compares pointers and returns the first match, or -1. A null target would match a slot that is
// still empty, such as one Load has just made, so AddRenderElement rejects null before asking.
int RenderElementMgr::IndexOf(ReferenceTarget* target) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[static_cast<size_t>(i)]->target == target)
            return i;
    }
    return -1;
}

RefTargetHandle RenderElementMgr::GetReference(int i)
{
    const ElementEntry* entry = Entry(i);
    return entry ? entry->target : nullptr;
}

// The core stores a reference through this call; the slot must already exist, since an index
// outside the list is ignored.
void RenderElementMgr::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= Count())
        return;
    // During undo and redo the list order belongs to ToggleEntry, so an index replayed by the core
    // could point at another element's slot. Only changes the manager makes itself, marked by
    // m_settingOwnReference, get through.
    if ((theHold.Restoring() || theHold.Redoing()) && !m_settingOwnReference)
        return;
    m_entries[static_cast<size_t>(i)]->target = target;
}

IRenderElement* RenderElementMgr::GetRenderElement(int i)
{
    return AsElement(GetReference(i));
}

// An element deleted elsewhere must leave the list at once, or its entry would keep a dangling
// pointer. The entry is erased directly; other messages change nothing here.
RefResult RenderElementMgr::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message == REFMSG_TARGET_DELETED) {
        const int index = IndexOf(target);
        if (index >= 0) {
            if (m_rollout)
                m_rollout->DeleteRow(AsElement(target));
            ElementEntry* entry = m_entries[static_cast<size_t>(index)];
            m_entries.erase(m_entries.begin() + index);
            FreeEntry(entry);
        }
    }
    return REF_SUCCEED;
}

BaseInterface* RenderElementMgr::GetInterface(Interface_ID id)
{
    if (id == kRenderElementMgrInterfaceID)
        return static_cast<FPMixinInterface*>(this);
    return MixinGetInterface(this, id);
}

FPInterfaceDesc* RenderElementMgr::GetDescriptor()
{
    return &ManagerInterface();
}

int RenderElementMgr::DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params)
{
    // Reads the first parameter only when called, so functions without parameters never touch
    // params.
    const auto arg = [params]() -> const FPValue& { return FPParamsGetValue(params, 0); };
    switch (fid) {
    case kAddElement:
        // Script calls use the Checked variants, because a script may pass a target that is not a
        // render element. Such a target, or null, gives false.
        result.Load(TYPE_BOOL, AddRenderElementChecked(static_cast<ReferenceTarget*>(arg().AsPointer())) ? 1 : 0);
        return FPS_OK;
    case kRemoveElement:
        result.Load(TYPE_BOOL, RemoveRenderElementChecked(static_cast<ReferenceTarget*>(arg().AsPointer())) ? 1 : 0);
        return FPS_OK;
    case kRemoveAll:
        RemoveAllRenderElements();
        return FPS_OK;
    case kNumElements:
        result.Load(TYPE_INT, Count());
        return FPS_OK;
    case kGetElement:
        // An index outside the list loads a null target rather than failing the call.
        result.Load(TYPE_REFTARG, GetReference(arg().AsInt()));
        return FPS_OK;
    case kSetActive:
        SetElementsActive(arg().AsInt());
        return FPS_OK;
    case kGetActive:
        result.Load(TYPE_BOOL, GetElementsActive());
        return FPS_OK;
    case kSetDisplay:
        SetDisplayElements(arg().AsInt());
        return FPS_OK;
    case kGetDisplay:
        result.Load(TYPE_BOOL, GetDisplayElements());
        return FPS_OK;
    case kSetPyrelEnabled:
        SetPyrelOutputEnabled(arg().AsInt());
        return FPS_OK;
    case kGetPyrelEnabled:
        result.Load(TYPE_BOOL, GetPyrelOutputEnabled());
        return FPS_OK;
    case kSetPyrelPath:
        SetPyrelOutputPath(arg().AsString());
        return FPS_OK;
    case kGetPyrelPath:
        result.Load(TYPE_FILENAME, GetPyrelOutputPath());
        return FPS_OK;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

// ---- the list ----

void RenderElementMgr::NameElementOutput(ReferenceTarget* target, bool keepExisting)
{
    IRenderElement* element = AsElement(target);
    if (!element || !*m_mainOutput.Name())
        return;
    const std::string name = MakeElementFileName(m_mainOutput.Name(), element->ElementName());
    PBBitmap* output = nullptr;
    element->GetPBBitmap(output);
    if (!output) {
        BitmapInfo info(m_mainOutput);
        info.SetName(name.c_str());
        element->SetPBBitmap(new PBBitmap(info));
        return;
    }
    if (keepExisting)
        return;
    // The assignment brings over the main output's settings and also its file name, so SetName has
    // to follow it. In the other order the element would end up with the main image's name.
    output->bi = m_mainOutput;
    output->bi.SetName(name.c_str());
}

// Frees an entry unless an undo record holds it, in which case the record deletes it or gives it
// back through ToggleEntry.
void RenderElementMgr::FreeEntry(ElementEntry* entry)
{
    if (entry && !entry->heldByUndo)
        delete entry;
}

// Puts the toggle record for one add (null entry) or delete (the entry taken out). While undo or
// redo runs nothing is recorded, because the step being replayed already has its record.
void RenderElementMgr::RecordAddOrDelete(ElementEntry* entry, ReferenceTarget* target)
{
    if (theHold.Restoring() || theHold.Redoing())
        return;
    // The record must be taken even if the caller has suspended the hold. The suspends are counted
    // and put back: with two in force, Resume runs twice, the record goes in, and Suspend runs
    // twice, so the caller finds the hold as it was.
    int resumed = 0;
    while (theHold.IsSuspended()) {
        theHold.Resume();
        ++resumed;
    }
    if (theHold.Holding())
        theHold.Put(new RefMgrAddDeleteRestore(this, entry, target));
    for (; resumed > 0; --resumed)
        theHold.Suspend();
}

bool RenderElementMgr::AddRenderElement(ReferenceTarget* element, const ElementEntry* templateEntry)
{
    if (!element || IndexOf(element) >= 0)
        return false;
    auto* entry = new ElementEntry;
    // Without a template the output counts as not user-named, so it is named after the main output
    // now and again on each SetMainOutput.
    entry->userNamed = templateEntry ? templateEntry->userNamed : 0;
    // The slot must be in the list before ReplaceReference, since SetReference ignores an index at
    // or past Count().
    m_entries.push_back(entry);
    // The slot starts empty, so the core registers the manager with the
    // element.
    m_settingOwnReference = true;
    const BOOL referenced = ReplaceReference(Count() - 1, element);
    m_settingOwnReference = false;
    // A refused reference takes the new slot out again, leaving the list as it was, before any
    // notification, undo record or row exists.
    if (!referenced) {
        m_entries.pop_back();
        delete entry;
        return false;
    }
    NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
    RecordAddOrDelete(nullptr, element);
    NameElementOutput(element, templateEntry && templateEntry->userNamed);
    if (m_rollout)
        m_rollout->AddRow(AsElement(element));
    return true;
}

bool RenderElementMgr::AddRenderElementChecked(ReferenceTarget* element)
{
    return AsElement(element) && AddRenderElement(element);
}

bool RenderElementMgr::RemoveRenderElement(ReferenceTarget* target)
{
    const int index = IndexOf(target);
    if (index < 0)
        return false;
    if (m_rollout)
        m_rollout->DeleteRow(AsElement(target));
    // Drops the output's open bitmap before the element leaves; the output settings stay with the
    // element.
    PBBitmap* output = nullptr;
    if (IRenderElement* element = AsElement(target)) {
        element->GetPBBitmap(output);
        if (output)
            output->DeleteBitmap();
    }
    ElementEntry* entry = m_entries[static_cast<size_t>(index)];
    // Must come before DeleteReference and FreeEntry. The record's hold lock keeps the element
    // alive when the manager's reference goes, and its held mark stops FreeEntry from deleting the
    // entry. If no record was made, FreeEntry deletes it below.
    RecordAddOrDelete(entry, target);
    // The slot is erased only after this, because the core clears it by index through
    // SetReference; erasing first would make the index mean the next element.
    DeleteReference(index);
    m_entries.erase(m_entries.begin() + index);
    FreeEntry(entry);
    NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
    return true;
}

bool RenderElementMgr::RemoveRenderElementChecked(ReferenceTarget* element)
{
    return AsElement(element) && RemoveRenderElement(element);
}

void RenderElementMgr::RemoveAllRenderElements()
{
    if (m_rollout)
        m_rollout->DeleteAllRows();
    for (int i = Count() - 1; i >= 0; --i) {
        PBBitmap* output = nullptr;
        if (IRenderElement* element = GetRenderElement(i)) {
            element->GetPBBitmap(output);
            if (output)
                output->DeleteBitmap();
        }
    }
    // Runs while the entries still exist, since the core finds the references through NumRefs and
    // GetReference, which read the list.
    DeleteAllRefsFromMe();
    for (ElementEntry* entry : m_entries)
        FreeEntry(entry);
    m_entries.clear();
    NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
}

// Sets or clears the reference of an existing slot on behalf of ToggleEntry, which adds the slot
// before this call or erases it after.
void RenderElementMgr::SetListedReference(int i, ReferenceTarget* target)
{
    // While undo and redo run, the core's records of reference changes are
    // ignored (the list order is the toggle's), so the toggle keeps the
    // references in step with the list itself, recording nothing.  The
    // undo record's lock keeps an element taken out until the step goes.
    m_settingOwnReference = true;
    theHold.Suspend();
    ReplaceReference(i, target);
    theHold.Resume();
    m_settingOwnReference = false;
}

ElementEntry* RenderElementMgr::ToggleEntry(ElementEntry* entry, ReferenceTarget* target)
{
    if (entry) {
        // The target may already be listed again. That listing is removed first, so the element
        // does not appear twice.
        const int index = IndexOf(target);
        if (index >= 0) {
            ElementEntry* listed = m_entries[static_cast<size_t>(index)];
            SetListedReference(index, nullptr);
            m_entries.erase(m_entries.begin() + index);
            FreeEntry(listed);
        }
        // The entry still names its target from when it was taken out. Clearing it gives
        // ReplaceReference an empty slot, so the core sees a real change and registers the manager
        // with the element again.
        entry->target = nullptr;
        entry->heldByUndo = 0;
        // The element returns at the end, not at its old place: removing A from A, B, C and
        // undoing gives B, C, A. References are found by index, so the slot is pushed before the
        // reference is set.
        m_entries.push_back(entry);
        SetListedReference(Count() - 1, target);
        NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
        if (m_rollout)
            m_rollout->AddRow(AsElement(target));
        // Null tells the record that the list owns the entry again.
        return nullptr;
    }
    const int index = IndexOf(target);
    if (index < 0)
        return nullptr;
    if (m_rollout)
        m_rollout->DeleteRow(AsElement(target));
    ElementEntry* taken = m_entries[static_cast<size_t>(index)];
    SetListedReference(index, nullptr);
    m_entries.erase(m_entries.begin() + index);
    // SetListedReference has just cleared the target in this entry, so it is written back. The
    // held mark then passes ownership to the calling record.
    taken->target = target;
    taken->heldByUndo = 1;
    NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
    return taken;
}

// Changes only the flag. An output whose flag is cleared keeps its present name until the next
// SetMainOutput renames it.
void RenderElementMgr::SetUserNamed(int i, BOOL on)
{
    if (i >= 0 && i < Count())
        m_entries[static_cast<size_t>(i)]->userNamed = on ? 1 : 0;
}

// ---- outputs ----

void RenderElementMgr::ApplyDefaultPyrelPath()
{
    // The default path is made only while workspace output is enabled, no user path is set and the
    // main output has a name. While output is disabled the path does not follow the main output;
    // enabling it catches up.
    if (!m_pyrelEnabled || m_pyrelUserSet || !*m_mainOutput.Name())
        return;
    m_pyrelPath = MakePyrelWorkspacePath(m_mainOutput.Name()).c_str();
    if (m_rollout)
        m_rollout->RefreshCheck(elementsdlg::kPyrelPath);
}

void RenderElementMgr::SetElementsActive(BOOL on)
{
    m_active = on ? 1 : 0;
    if (m_rollout)
        m_rollout->RefreshCheck(elementsdlg::kElementsActive);
}

void RenderElementMgr::SetDisplayElements(BOOL on)
{
    m_display = on ? 1 : 0;
    if (m_rollout)
        m_rollout->RefreshCheck(elementsdlg::kDisplayElements);
}

void RenderElementMgr::SetPyrelOutputEnabled(BOOL on)
{
    m_pyrelEnabled = on ? 1 : 0;
    if (m_rollout)
        m_rollout->RefreshCheck(elementsdlg::kPyrelOutput);
    // Must follow the assignment above, because the default is made only if the enabled flag is
    // already set. Disabling leaves the stored path alone.
    ApplyDefaultPyrelPath();
}

void RenderElementMgr::SetPyrelOutputPath(const char* path, bool show)
{
    m_pyrelPath = path ? path : "";
    // Even a null or empty path counts as the user's choice, so no default replaces it until
    // ResetElements clears this flag.
    m_pyrelUserSet = 1;
    if (m_rollout && show)
        m_rollout->RefreshCheck(elementsdlg::kPyrelPath);
}

// ---- the rollout ----

void RenderElementMgr::CreateElementsRollout(IRendParams* host, int pageCategory, int elementCategory)
{
    // One manager has at most one rollout, so an open one is closed before the new one is built.
    DeleteElementsRollout();
    m_rollout = new ElementsRollout(this, host, pageCategory, elementCategory);
}

void RenderElementMgr::DeleteElementsRollout()
{
    // The member is cleared before the delete, so anything that reaches the manager while the
    // rollout is being destroyed finds no rollout to call. Deleting null is harmless, so this may
    // be called with none open.
    ElementsRollout* rollout = m_rollout;
    m_rollout = nullptr;
    delete rollout;
}

// An index out of range or a width of zero or less is ignored, keeping the previous width.
void RenderElementMgr::SetColumnWidth(int i, int width)
{
    if (i >= 0 && i < kElementColumnCount && width > 0)
        m_columnWidths[i] = width;
}

void RenderElementMgr::NotifyElementsChanged()
{
    NotifyDependents(FOREVER, PART_ALL, kElementsChangedMessage);
}

void RenderElementMgr::SetMainOutput(const BitmapInfo& info)
{
    // Stored first, because NameElementOutput and ApplyDefaultPyrelPath both read m_mainOutput
    // rather than a parameter.
    m_mainOutput = info;
    if (*m_mainOutput.Name() && !m_entries.empty()) {
        for (ElementEntry* entry : m_entries) {
            if (!entry->userNamed)
                NameElementOutput(entry->target, false);
        }
        if (m_rollout) {
            m_rollout->RefreshControls();
            m_rollout->RedrawRows();
        }
    }
    ApplyDefaultPyrelPath();
}

// The mode, the active and display flags, the column widths and the main output are kept. Clearing
// the user flag lets the workspace path follow the main output again once enabled.
void RenderElementMgr::ResetElements()
{
    RemoveAllRenderElements();
    m_pyrelEnabled = 0;
    m_pyrelUserSet = 0;
    m_pyrelPath = "";
}

// ---- scene file ----

int RenderElementMgr::Save(ISave* isave)
{
    ChunkWriter writer(isave);
    writer.Value1(kActiveChunk, m_active);
    isave->BeginChunk(kEntriesChunk);
    // Count and flags share one chunk, so its length tells a reader whether flags are present:
    // three elements take 4 + 3 = 7 bytes.
    const int32_t count = Count();
    writer.Write(&count, sizeof count);
    for (const ElementEntry* entry : m_entries)
        writer.Write(&entry->userNamed, 1);
    isave->EndChunk();
    const int32_t mode = m_mode;
    writer.Value1(kModeChunk, mode);
    writer.Value1(kRolloutClosedChunk, static_cast<int32_t>(m_rolloutClosed));
    // Copied to 32-bit integers to fix the stored size: five widths make 20 bytes.
    int32_t widths[kElementColumnCount];
    std::copy(std::begin(m_columnWidths), std::end(m_columnWidths), widths);
    writer.Bytes(kColumnsChunk, widths, sizeof widths);
    writer.Value1(kModeChunk, mode);
    writer.Value1(kDisplayChunk, m_display);
    writer.Value1(kPyrelEnabledChunk, m_pyrelEnabled);
    writer.Flag(kPyrelUserSetChunk, m_pyrelUserSet);
    if (!m_pyrelPath.isNull()) {
        const std::wstring wide(m_pyrelPath.data(), m_pyrelPath.data() + m_pyrelPath.Length());
        writer.Bytes(kPyrelPathChunk, wide.data(), static_cast<ULONG>(wide.size() * sizeof(wchar_t)));
    }
    return writer.Result();
}

int RenderElementMgr::Load(ILoad* iload)
{
    IOResult result = IO_OK;
    while ((result = iload->OpenChunk()) == IO_OK) {
        switch (iload->CurrentChunkId()) {
        case kActiveChunk:
            result = ReadChunkValue(iload, &m_active);
            break;
        case kEntriesChunk: {
            int32_t count = 0;
            result = ReadChunkValue(iload, &count);
            const ULONG length = iload->CurrentChunkLength();
            const ULONG flagBytes = length >= sizeof count ? length - sizeof count : 0;
            // Older files have no flag bytes; their count is only bounded.
            const bool flags = count >= 0 && flagBytes >= static_cast<ULONG>(count);
            // With flags, the chunk's own length already bounds the count; without them only
            // kMaxLoadedElements does.
            if (result == IO_OK && (count < 0 || (!flags && count > kMaxLoadedElements)))
                result = IO_ERROR;
            for (int i = 0; result == IO_OK && i < count; ++i) {
                auto* entry = new ElementEntry;
                if (flags) {
                    ULONG got = 0;
                    if (iload->Read(&entry->userNamed, 1, &got) != IO_OK || got != 1)
                        result = IO_ERROR;
                }
                // Pushed even after a failed read, so the list owns the entry and the destructor
                // frees it. Its target stays null; these slots make NumRefs and SetReference
                // accept the references the core fills in.
                m_entries.push_back(entry);
            }
            break;
        }
        case kRolloutClosedChunk:
            result = ReadChunkValue(iload, &m_rolloutClosed);
            break;
        case kColumnsChunk:
            // The five widths are read one after another from the same open chunk; after a failure
            // the remaining ones are left as they are.
            for (int& width : m_columnWidths) {
                if (result == IO_OK)
                    result = ReadChunkValue(iload, &width);
            }
            break;
        case kModeChunk:
            result = ReadChunkValue(iload, &m_mode);
            break;
        case kDisplayChunk:
            result = ReadChunkValue(iload, &m_display);
            break;
        case kPyrelEnabledChunk:
            result = ReadChunkValue(iload, &m_pyrelEnabled);
            break;
        case kPyrelPathChunk: {
            std::wstring wide(iload->CurrentChunkLength() / sizeof(wchar_t), L'\0');
            ULONG got = 0;
            if (!wide.empty())
                result = iload->Read(&wide[0], static_cast<ULONG>(wide.size() * sizeof(wchar_t)), &got);
            // Assigned directly rather than through SetPyrelOutputPath, which would mark a default
            // path as typed by the user. That flag comes only from its own chunk.
            m_pyrelPath = CStr(wide.c_str());
            break;
        }
        case kPyrelUserSetChunk:
            // The chunk has no data; its presence is the value.
            m_pyrelUserSet = 1;
            break;
        default:
            break;
        }
        // Closed before the result is tested, so a failed read does not leave the chunk open. This
        // also skips the contents of unknown chunks.
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}

ClassDesc2* GetRenderElementMgrClass()
{
    ManagerInterface();
    return &s_managerClass;
}
