// The xref object.
//
// Chunks, all at the object's level, in this order:
//   0x0120 flags, u32
//   0x0100 file, UTF-16 without terminator
//   0x0110 object name, UTF-16
//   0x0130 proxy file, UTF-16
//   0x0140 proxy object name, UTF-16
// The source is not saved.
#include <files/XRefObject.h>

#include <files/XRefDialogs.h>
#include <files/intern/XRefIntern.h>
#include <files/intern/FileStrings.h>

#include <scene/SceneServices.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <drawsy/UIColors.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/SceneFile.h>
#include <orvane/ids.h>
#include <orvane/interact/ViewExp.h>

namespace xref {

namespace {

// Stands in the scene for an object that lives in another scene file and passes what the scene
// asks of it on to the bound source, reference 0. Without a usable source it evaluates to itself,
// draws and hit-tests as a marker, and gives neutral answers elsewhere. Its two file names, own
// and proxy, are registered in the shared file table as (object, proxy flag) pairs while it has
// users, and updates of the table's records bind the source. Setters that change the viewport's
// choice go through Reload, which asks the table for the record and updates it. The class
// descriptor saves and loads that table as class data.
constexpr int IDS_XREF_CLASS_NAME = 31122;
constexpr int IDS_XREF_TYPE_NAME = 31123;
constexpr int IDS_XREF_CATEGORY = 30821;
constexpr int IDS_XREF_EDIT_WARNING = 31138;
constexpr int IDS_XREF_EDIT_CAPTION = 31139;

// Dependents that are not users: the scene core's own bookkeeping makers.
constexpr SClass_ID kNotAUserSuperClassA = 0;
constexpr SClass_ID kNotAUserSuperClassB = static_cast<SClass_ID>(-250);
constexpr SClass_ID kNotAUserSuperClassC = 0x09876544;

constexpr int kMarkerKind = 4;
constexpr int kMarkerHitPixels = 4;
constexpr int kSelectedColor = 0;
constexpr int kMarkerColor = 18;
constexpr DWORD kDisplayKeptLimits = 0x20;
constexpr DWORD kDisplayAddedLimits = 0x101;
// Dropped first, then kHitAddedLimits is set: saved limits of 0x12E become 0x20 without these
// bits, then 0x1021. Bits outside both masks pass through, unlike in Display, which keeps 0x20
// alone.
constexpr DWORD kHitDroppedLimits = 0x10E;
constexpr DWORD kHitAddedLimits = 0x1001;

constexpr DWORD kAuxSkipIfFlagged = 0x800;
constexpr DWORD kAuxSkipFiles = 0x100;
constexpr DWORD kAuxWantFiles = 0x4;
constexpr DWORD kAuxFlaggedAnimatable = 0x10000000;

// Counts the makers that make the xref object worth listing in the file table. The object itself
// and the three bookkeeping superclasses are left out, or the count would not fall to zero when
// the last real user goes.
class UserCounter : public DependentEnumProc {
  public:
    explicit UserCounter(ReferenceTarget* self) : m_self(self) {}
    int proc(ReferenceMaker* maker) override
    {
        // A maker flagged as deleted may still hold its reference, so it is passed over and cannot
        // keep the object listed.
        if (!maker || maker == m_self || maker->TestAFlag(A_IS_DELETED))
            return DEP_ENUM_SKIP;
        const SClass_ID super = maker->SuperClassID();
        if (super == kNotAUserSuperClassA || super == kNotAUserSuperClassB || super == kNotAUserSuperClassC)
            return DEP_ENUM_SKIP;
        ++count;
        // SKIP is answered for a counted maker too, so the walk does not climb on to that maker's
        // own dependents.
        return DEP_ENUM_SKIP;
    }
    int count = 0;

  private:
    ReferenceTarget* m_self;
};

// Null both for an empty reference and for a target that is not an Object, so the forwarding
// methods treat the two cases alike, as unbound.
Object* AsObject(ReferenceTarget* target)
{
    return dynamic_cast<Object*>(target);
}

void SetColor(GraphicsWindow* gw, int uiColor)
{
    const Point3 colour = GetUIColor(uiColor);
    gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
}

class XRefObjectClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // While a scene loads, the object is made without registering, because its names are still to
    // be read; Load registers it once they are known.
    void* Create(BOOL loading) override { return new XRefObject(!loading); }
    const char* ClassName() override { return FileString(IDS_XREF_CLASS_NAME); }
    SClass_ID SuperClassID() override { return kXRefObjectSuperClass; }
    Class_ID ClassID() override { return kXRefObjectClassID; }
    const char* Category() override { return FileString(IDS_XREF_CATEGORY); }
    BOOL OkToCreate(Interface*) override { return TRUE; }
    BOOL NeedsToSave() override { return TRUE; }
    int Save(ISave* isave) override { return GetXRefFileTable().Save(isave); }
    int Load(ILoad* iload) override { return GetXRefFileTable().Load(iload); }
};

XRefObjectClassDesc s_xrefObjectDesc;

// The chunk is closed whatever the write answers, so a failed string still leaves the chunks
// balanced for the next one.
IOResult WriteString(ISave* isave, unsigned short id, const std::string& text)
{
    isave->BeginChunk(id);
    const IOResult result = isave->WriteWideFromNarrow(text.c_str());
    isave->EndChunk();
    return result;
}

} // namespace

XRefObject::XRefObject(bool registerNow)
{
    if (registerNow)
        RegisterBoth();
}

// The table keeps plain pointers it does not own, so the object must take both its pairs out
// before it goes, or a later update would reach a dead object.
XRefObject::~XRefObject()
{
    DeleteAllRefsFromMe();
    UnregisterBoth();
}

void XRefObject::GetClassName(CStr& name)
{
    name = FileString(IDS_XREF_CLASS_NAME);
}

CStr XRefObject::GetObjectName()
{
    return CStr(FileString(IDS_XREF_TYPE_NAME));
}

// The table's mode picks the flag to read. With kRenderProxy set and kUseProxy clear, this answers
// 0 in mode 0 (viewports) and 1 in any other mode (render).
int XRefObject::ActiveProxy() const
{
    const DWORD mask = GetXRefFileTable().Mode() ? kRenderProxy : kUseProxy;
    return (m_flags & mask) ? 1 : 0;
}

void XRefObject::SetReference(int i, RefTargetHandle target)
{
    if (i == 0)
        m_source = target;
}

// Both calls are made before the results are joined, so a success for the proxy pair does not keep
// the normal one from being registered. A pair already listed or with an empty file name gives -1,
// so the result is true only if something was added.
bool XRefObject::RegisterBoth()
{
    XRefFileTable& table = GetXRefFileTable();
    const int proxy = table.RegisterXRefObject(this, 1, FALSE);
    const int normal = table.RegisterXRefObject(this, 0, FALSE);
    return proxy >= 0 || normal >= 0;
}

// Pairs are found through the object's present file names, so this has to run before either name
// is changed. As in RegisterBoth, both calls are made whatever the first one answers.
bool XRefObject::UnregisterBoth()
{
    XRefFileTable& table = GetXRefFileTable();
    const int proxy = table.UnregisterXRefObject(this, 1);
    const int normal = table.UnregisterXRefObject(this, 0);
    return proxy != 0 || normal != 0;
}

int XRefObject::CountUsers()
{
    UserCounter counter(this);
    EnumDependents(&counter);
    return counter.count;
}

// The address of the local table travels in the part id, and the dependents that answer the
// message add their nodes to it. The first one is returned, or null when none answered.
INode* XRefObject::FirstUserNode()
{
    INodeTab nodes;
    NotifyDependents(FOREVER, reinterpret_cast<PartID>(&nodes), REFMSG_GET_NODE_TAB);
    return nodes.Count() > 0 ? nodes[0] : nullptr;
}

// Runs for each added reference, but a second user finds both pairs listed: the two registrations
// give -1, RegisterBoth is false and the file list is not rebuilt.
void XRefObject::RefAdded(ReferenceMaker*)
{
    if (CountUsers() > 0 && RegisterBoth())
        RefillXRefFileList(true);
}

// An object that stays alive without users leaves the table here, and RefAdded brings it back when
// something refers to it again.
void XRefObject::RefDeleted()
{
    if (CountUsers() == 0 && UnregisterBoth())
        RefillXRefFileList(true);
}

// The table is brought up to date first, while the object surely still exists; the base call may
// end its life.
void XRefObject::AutoDelete()
{
    RefDeleted();
    Object::AutoDelete();
}

// The copy refers to the same source instead of cloning it. It is built without registering since
// its names are still empty then, and its pairs enter the table once the names are in place.
// kReported is not carried over.
RefTargetHandle XRefObject::Clone(RemapDir& remap)
{
    auto* copy = new XRefObject(false);
    copy->ReplaceReference(0, m_source);
    copy->m_file = m_file;
    copy->m_objectName = m_objectName;
    copy->m_proxyFile = m_proxyFile;
    copy->m_proxyObjectName = m_proxyObjectName;
    copy->m_flags = m_flags & ~kReported;
    XRefFileTable& table = GetXRefFileTable();
    table.RegisterXRefObject(copy, 0, FALSE);
    table.RegisterXRefObject(copy, 1, FALSE);
    RefillXRefFileList(false);
    BaseClone(this, copy, remap);
    return copy;
}

void XRefObject::EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags)
{
    if ((flags & kAuxSkipIfFlagged) && TestAFlag(kAuxFlaggedAnimatable))
        return;
    Object::EnumAuxFiles(callback, flags);
    // The object's own names are given only with 0x4 set and 0x100 clear: flags 0x4 record them,
    // 0x104 does not. The base class has been asked by now in either case.
    if ((flags & kAuxSkipFiles) || !(flags & kAuxWantFiles))
        return;
    if (!m_file.empty())
        callback.RecordName(m_file.c_str());
    if (!m_proxyFile.empty())
        callback.RecordName(m_proxyFile.c_str());
}

int XRefObject::Save(ISave* isave)
{
    isave->BeginChunk(kFlagsChunk);
    ULONG written = 0;
    // kReported is masked out, so it does not reach the scene file.
    const DWORD flags = m_flags & ~kReported;
    IOResult result = isave->Write(&flags, sizeof(DWORD), &written);
    isave->EndChunk();
    for (const auto& [id, text] : {std::pair<unsigned short, const std::string*>{kFileChunk, &m_file},
                                   {kObjectNameChunk, &m_objectName},
                                   {kProxyFileChunk, &m_proxyFile},
                                   {kProxyObjectNameChunk, &m_proxyObjectName}}) {
        const IOResult written = WriteString(isave, id, *text);
        // The first failure is kept and the remaining chunks are still written: if the file name
        // fails and the object name succeeds, the file name's error is returned.
        if (result == IO_OK)
            result = written;
    }
    return result;
}

// Chunks are taken in whatever order they come, and unknown ids are closed unread. A failed read
// returns at once, after its chunk is closed and before the object is registered.
int XRefObject::Load(ILoad* iload)
{
    while (iload->OpenChunk() == IO_OK) {
        IOResult result = IO_OK;
        const unsigned short id = iload->CurrentChunkId();
        std::string* text = id == kFileChunk              ? &m_file
                            : id == kObjectNameChunk      ? &m_objectName
                            : id == kProxyFileChunk       ? &m_proxyFile
                            : id == kProxyObjectNameChunk ? &m_proxyObjectName
                                                          : nullptr;
        if (text) {
            char* read = nullptr;
            result = iload->ReadWideAsNarrow(&read);
            if (result == IO_OK)
                *text = read ? read : "";
        } else if (id == kFlagsChunk) {
            ULONG count = 0;
            DWORD flags = 0;
            result = iload->Read(&flags, sizeof(DWORD), &count);
            if (result == IO_OK)
                m_flags = flags;
        }
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    // Registration waits for the end of the loop because the table files each pair under its name,
    // and a pair with an empty name is refused.
    XRefFileTable& table = GetXRefFileTable();
    const int proxy = table.RegisterXRefObject(this, 1, FALSE);
    const int normal = table.RegisterXRefObject(this, 0, FALSE);
    // A nested xref read by an update: its file may have changed since
    // its record was loaded.
    if (GetXRefLoadingFlag()) {
        table.CheckXRefFileTime(proxy);
        table.CheckXRefFileTime(normal);
    }
    return IO_OK;
}

// ---- what the scene asks ----

ObjectState XRefObject::Eval(TimeValue t)
{
    if (Object* source = AsObject(m_source))
        return source->Eval(t);
    return ObjectState(this);
}

// Unbound, the hit is found by drawing the same marker at the same origin as Display, but against
// a hit region, so what can be picked is what is seen. Without a view or a point nothing is hit.
int XRefObject::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt)
{
    if (Object* source = AsObject(m_source))
        return source->HitTest(t, node, type, crossing, flags, p, vpt);
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !p)
        return 0;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kMarkerHitPixels, p);
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits((saved & ~kHitDroppedLimits) | kHitAddedLimits);
    gw->setHitRegion(&region);
    gw->setTransform(node ? node->GetObjectTM(t) : Matrix3());
    // Clears what earlier drawing left, so that the code read below comes from this marker alone.
    gw->clearHitCode();
    Point3 origin(0.0f, 0.0f, 0.0f);
    gw->marker(&origin, kMarkerKind);
    const int hit = gw->checkHitCode();
    gw->setRndLimits(saved);
    return hit;
}

// The source's own return value is not passed on; the answer is 0 in every case.
int XRefObject::Display(TimeValue t, INode* node, ViewExp* vpt, int flags)
{
    if (Object* source = AsObject(m_source)) {
        source->Display(t, node, vpt, flags);
        return 0;
    }
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    const DWORD saved = gw->getRndLimits();
    // Of the saved limits only 0x20 survives: 0x2E gives 0x20, and with the added bits 0x121. The
    // saved value is put back at the end so later drawing is not affected.
    gw->setRndLimits((saved & kDisplayKeptLimits) | kDisplayAddedLimits);
    gw->setTransform(node ? node->GetObjectTM(t) : Matrix3());
    // Selection wins over freezing. For a frozen, unselected node no colour is set, so the marker
    // takes the one the window already has.
    if (node && node->Selected())
        SetColor(gw, kSelectedColor);
    else if (!node || !node->IsNodeFrozen())
        SetColor(gw, kMarkerColor);
    Point3 origin(0.0f, 0.0f, 0.0f);
    gw->marker(&origin, kMarkerKind);
    gw->setRndLimits(saved);
    return 0;
}

void XRefObject::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box)
{
    if (Object* source = AsObject(m_source)) {
        source->GetLocalBoundBox(t, node, vpt, box);
        return;
    }
    // The size comes from the view, so the box follows the marker there: a size of 2.5 gives a
    // cube from -2.5 to 2.5 on each axis. Without a view the half side is 1.
    const float s = vpt ? vpt->NonScalingObjectSize() : 1.0f;
    box = Box3(Point3(-s, -s, -s), Point3(s, s, s));
}

void XRefObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box)
{
    if (Object* source = AsObject(m_source)) {
        source->GetWorldBoundBox(t, node, vpt, box);
        return;
    }
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    const Matrix3 tm = node ? node->GetObjectTM(t) : Matrix3();
    // The box is emptied first so old contents cannot widen it. All eight corners are needed
    // because the transform may rotate: a cube of half side 1 turned 45 degrees about z reaches
    // about 1.414 along x, which its two extreme corners alone would not show.
    box.Init();
    for (int i = 0; i < 8; ++i)
        box += local[i] * tm;
}

void XRefObject::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel)
{
    if (Object* source = AsObject(m_source))
        source->GetDeformBBox(t, box, tm, useSel);
}

int XRefObject::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal)
{
    Object* source = AsObject(m_source);
    return source ? source->IntersectRay(t, ray, at, normal) : FALSE;
}

BOOL XRefObject::IsShapeObject()
{
    Object* source = AsObject(m_source);
    return source ? source->IsShapeObject() : FALSE;
}

void XRefObject::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt)
{
    if (Object* source = AsObject(m_source))
        source->Snap(t, node, snap, p, vpt);
}

void XRefObject::GetCollapseTypes(std::vector<Class_ID>& ids, std::vector<CStr>& names)
{
    if (Object* source = AsObject(m_source))
        source->GetCollapseTypes(ids, names);
}

int XRefObject::ForwardedIntQuery()
{
    Object* source = AsObject(m_source);
    return source ? source->ForwardedIntQuery() : 0;
}

Point3 XRefObject::ForwardedPointQuery()
{
    Object* source = AsObject(m_source);
    return source ? source->ForwardedPointQuery() : Point3(0.0f, 0.0f, 0.0f);
}

BOOL XRefObject::HasUVW()
{
    Object* source = AsObject(m_source);
    return source ? source->HasUVW() : FALSE;
}

int XRefObject::DelegateQuery()
{
    Object* source = AsObject(m_source);
    return source ? source->DelegateQuery() : 0;
}

int XRefObject::CanConvertToType(Class_ID cid)
{
    ObjectState state = Eval(0);
    // An unbound xref evaluates to itself, and asking that object again would call this method
    // without end, so the class id is compared here instead.
    if (!state.obj || state.obj == this)
        return cid == ClassID() ? 1 : 0;
    return state.obj->CanConvertToType(cid);
}

Object* XRefObject::ConvertToType(TimeValue t, Class_ID cid)
{
    if (!m_source)
        return this;
    ObjectState state = Eval(t);
    Object* converted = state.obj ? state.obj->ConvertToType(t, cid) : nullptr;
    if (!converted)
        return nullptr;
    return static_cast<Object*>(converted->Clone(NoRemap()));
}

// ---- its own interface ----

BOOL XRefObject::SetFileAndObject(const char* file, const char* objectName, ReferenceTarget* source, int proxy)
{
    if (proxy) {
        m_proxyFile = file ? file : "";
        m_proxyObjectName = objectName ? objectName : "";
        m_flags |= kUseProxy;
    } else {
        m_file = file ? file : "";
        m_objectName = objectName ? objectName : "";
    }
    return ReplaceReference(0, source);
}

void XRefObject::SetFileName(const char* name, int proxy, BOOL update)
{
    std::string& field = proxy ? m_proxyFile : m_file;
    const char* text = name ? name : "";
    // The comparison ignores case, so a new name that differs only in case is dropped and the old
    // spelling stays.
    if (IsSameFileName(text, field.c_str()))
        return;
    XRefFileTable& table = GetXRefFileTable();
    // The pair must leave its old record while the field still holds the old name; the table could
    // not find that record by the new one.
    table.UnregisterXRefObject(this, proxy);
    field = text;
    // True when the changed half is the one the viewports use: proxy 1 with kUseProxy set, or
    // proxy 0 with it clear. Only then is the immediate update worth asking for, as the other half
    // feeds no viewport.
    const bool activeInViews = (proxy != 0) == ((m_flags & kUseProxy) != 0);
    table.RegisterXRefObject(this, proxy, update && activeInViews);
    RefreshXRefObjectPage(this);
    if (!update)
        return;
    table.UpdatePendingXRefFiles();
    RefillXRefFileList(false);
    SelectXRefFileEntry(text);
    RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
}

// Unlike file names, object names are compared with case. The record stays the same, so there is
// nothing to register again, and the source is reloaded only when the changed half is the one in
// use in the viewports.
void XRefObject::SetObjectName(const char* name, int proxy)
{
    std::string& field = proxy ? m_proxyObjectName : m_objectName;
    const char* text = name ? name : "";
    if (field == text)
        return;
    field = text;
    if ((proxy != 0) == ((m_flags & kUseProxy) != 0))
        Reload();
    RefillXRefFileList(true);
    RefreshXRefObjectControls();
    RefreshXRefObjectPage(this);
}

void XRefObject::SetUseProxy(BOOL on, BOOL redraw)
{
    // Both sides are reduced to a bool, so any non-zero value counts as on. Leaving early matters
    // because Reload may read the file again.
    if (((m_flags & kUseProxy) != 0) == (on != FALSE))
        return;
    SetFlagBits(kUseProxy, on != FALSE);
    Reload();
    RefreshXRefObjectControls();
    RefreshXRefObjectPage(this);
    if (redraw)
        RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
}

// No reload here: this flag is read only while the table is in render mode, and SwitchXRefProxies
// exchanges the sources when that mode starts and ends.
void XRefObject::SetRenderProxy(BOOL on)
{
    if (((m_flags & kRenderProxy) != 0) == (on != FALSE))
        return;
    SetFlagBits(kRenderProxy, on != FALSE);
    RefreshXRefObjectControls();
    RefreshXRefObjectPage(this);
}

void XRefObject::SetUpdateMaterials(BOOL on)
{
    if (((m_flags & kUpdateMaterials) != 0) == (on != FALSE))
        return;
    SetFlagBits(kUpdateMaterials, on != FALSE);
    RefreshXRefObjectControls();
    RefreshXRefObjectPage(this);
}

void XRefObject::SetIgnoreAnimation(BOOL on, BOOL redraw)
{
    if (((m_flags & kIgnoreAnimation) != 0) == (on != FALSE))
        return;
    SetFlagBits(kIgnoreAnimation, on != FALSE);
    Reload();
    RefreshXRefObjectControls();
    RefreshXRefObjectPage(this);
    if (redraw)
        RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
}

void XRefObject::DropSource()
{
    ReplaceReference(0, nullptr);
    // Sent after the reference is gone, so that dependents which evaluate again get the marker and
    // not the old source.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Works on the whole record, so other objects whose active pair uses the same file are bound again
// too. When no record is found, for instance because the file is missing on disk, the source is
// dropped and the marker shows.
BOOL XRefObject::Reload()
{
    const int index = GetXRefFileTable().FindXRefFile(CurrentFileName().c_str());
    if (index >= 0)
        return UpdateXRefFile(index) ? TRUE : FALSE;
    DropSource();
    return FALSE;
}

// ---- queries of other subsystems ----

ClassDesc* GetXRefObjectClassDesc()
{
    return &s_xrefObjectDesc;
}

namespace {

// Searches depth first, starting with the maker itself, so an xref is recognised before its source
// is looked into. Empty reference slots arrive as null and count as no match.
bool ContainsXRef(ReferenceMaker* maker, int depth)
{
    // References are acyclic; the bound only guards a damaged scene.
    constexpr int kMaxDepth = 256;
    if (!maker || depth > kMaxDepth)
        return false;
    if (maker->SuperClassID() == kXRefObjectSuperClass && maker->ClassID() == kXRefObjectClassID)
        return true;
    for (int i = 0; i < maker->NumRefs(); ++i) {
        if (ContainsXRef(maker->GetReference(i), depth + 1))
            return true;
    }
    return false;
}

} // namespace

BOOL ContainsXRefObject(ReferenceTarget* object)
{
    return ContainsXRef(object, 0) ? TRUE : FALSE;
}

// Answers 1 when no question was needed, 2 when the user agreed and 0 when the user declined, so
// any non-zero result means the edit may go on.
int ConfirmXRefObjectEdit(INode* node)
{
    if (!node || !xref::ContainsXRefObject(node->GetObjectRef()))
        return 1;
    Interface* ip = GetCOREInterface();
    const int answer = ModalMessageBoxA(ip ? ip->GetMainWindow() : nullptr, FileString(IDS_XREF_EDIT_WARNING),
                                        FileString(IDS_XREF_EDIT_CAPTION), MB_YESNO | MB_ICONWARNING);
    return answer == IDYES ? 2 : 0;
}

// Climbs to the nearest root node and compares it with the open scene's root; a different root
// marks an xref scene's tree. A null node, or one whose chain of parents has no root, gives FALSE.
BOOL IsInXRefScene(INode* node)
{
    INode* sceneRoot = GetSceneRootNode();
    for (INode* at = node; at; at = at->GetParentOfNode()) {
        if (at->IsRootNode())
            return at != sceneRoot ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL ViewportUsesXRefNode(Viewport* viewport)
{
    INode* node = nullptr;
    if (viewport && viewport->viewType == kViewCamera && viewport->cameraRef)
        node = viewport->cameraRef->GetNode();
    else if (viewport && viewport->viewType == kViewSpot && viewport->spotRef)
        node = viewport->spotRef->GetNode();
    if (!node)
        return FALSE;
    INode* target = node->GetTarget();
    // The conditional covers the whole OR, so either the camera or light itself or its target is
    // enough. The target is tested separately because its parents need not be those of the node.
    return xref::IsInXRefScene(node) || (target && xref::IsInXRefScene(target)) ? TRUE : FALSE;
}

} // namespace xref
