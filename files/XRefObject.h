// The xref object: a node's object whose real object lives in another
// scene file.  It keeps the names of that file and of the node there (and
// of an optional proxy file and node), and one reference, the source: the
// object of the same-named node of the file's last load.  Every query the
// scene makes is answered by the source; without one the object draws and
// hit-tests as a single marker.  While a node uses it, it is listed in the
// xref file table under its file and its proxy file, so that updates of
// those files reach it.  The source is never saved: opening a scene loads
// it again from the files.
#pragma once

#include <files/XRefFiles.h>

#include <orvane/ClassDesc.h>
#include <orvane/Object.h>

#include <string>

class ViewExp;
class Viewport;

namespace xref {

const Class_ID kXRefObjectClassID(0x92aab38c, 0);
constexpr SClass_ID kXRefObjectSuperClass = SYSTEM_CLASS_ID;

// Flag bits of the object.
constexpr DWORD kUseProxy = 0x1;
constexpr DWORD kRenderProxy = 0x2;
constexpr DWORD kUpdateMaterials = 0x4;
constexpr DWORD kIgnoreAnimation = 0x8;
// Used only while the missing-xref report runs.
constexpr DWORD kReported = 0x80000000;

// Chunks of the object, written in this order.
constexpr unsigned short kFlagsChunk = 0x0120;
constexpr unsigned short kFileChunk = 0x0100;
constexpr unsigned short kObjectNameChunk = 0x0110;
constexpr unsigned short kProxyFileChunk = 0x0130;
constexpr unsigned short kProxyObjectNameChunk = 0x0140;

// Reference messages of the rebinding (the node answers them).
constexpr RefMessage kMaterialHandedDown = 384;

class XRefObject : public Object {
  public:
    // `registerNow`: register with the table at once (nothing happens while
    // the names are empty).
    explicit XRefObject(bool registerNow = false);
    ~XRefObject() override;

    // ---- identity ----
    Class_ID ClassID() override { return kXRefObjectClassID; }
    SClass_ID SuperClassID() override { return kXRefObjectSuperClass; }
    void GetClassName(CStr& name) override;
    CStr GetObjectName() override;
    void DeleteThis() override { delete this; }

    // ---- references ----
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_source : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void RefAdded(ReferenceMaker* maker) override;
    void RefDeleted() override;
    void RefAddedUndoRedo(ReferenceMaker* maker) override { RefAdded(maker); }
    void RefDeletedUndoRedo() override { RefDeleted(); }
    void AutoDelete() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override;

    // ---- files ----
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;

    // ---- what the scene asks: the source's answers ----
    ObjectState Eval(TimeValue t) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal) override;
    BOOL IsShapeObject() override;
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void GetCollapseTypes(std::vector<Class_ID>& ids, std::vector<CStr>& names) override;
    int ForwardedIntQuery() override;
    Point3 ForwardedPointQuery() override;
    BOOL HasUVW() override;
    // The source's mapping is the source file's to set.
    void SetGenUVW(BOOL) override {}
    int DelegateQuery() override;
    void SuggestNodeName(CStr& name) override { name = GetObjectName(); }

    // ---- its own interface ----
    // Sets the pair's names and the source without registering; with the
    // proxy flag the proxy pair, and use proxy goes on.
    BOOL SetFileAndObject(const char* file, const char* objectName, ReferenceTarget* source, int proxy);
    void SetFileName(const char* name, int proxy, BOOL update);
    void SetObjectName(const char* name, int proxy);
    void SetUseProxy(BOOL on, BOOL redraw);
    void SetRenderProxy(BOOL on);
    void SetUpdateMaterials(BOOL on);
    void SetIgnoreAnimation(BOOL on, BOOL redraw);
    const std::string& GetFileName(int proxy) const { return proxy ? m_proxyFile : m_file; }
    const std::string& GetObjectNameOf(int proxy) const { return proxy ? m_proxyObjectName : m_objectName; }
    // The pair the table's mode makes active.
    int ActiveProxy() const;
    const std::string& CurrentFileName() const { return GetFileName(ActiveProxy()); }
    const std::string& CurrentObjectName() const { return GetObjectNameOf(ActiveProxy()); }
    BOOL GetUseProxy() const { return (m_flags & kUseProxy) ? TRUE : FALSE; }
    BOOL GetRenderProxy() const { return (m_flags & kRenderProxy) ? TRUE : FALSE; }
    BOOL GetUpdateMaterials() const { return (m_flags & kUpdateMaterials) ? TRUE : FALSE; }
    BOOL GetIgnoreAnimation() const { return (m_flags & kIgnoreAnimation) ? TRUE : FALSE; }
    // The rollup page's buttons: the first node chosen from the flavour's
    // file names the object; a file chosen in the open dialog becomes the
    // flavour's file (and a proxy file without an object name goes on to
    // the pick).
    void PickObject(int proxy);
    void BrowseFile(int proxy);
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    // Loads the active file again (drops the source when it is found
    // nowhere).
    BOOL Reload();

    // Stores a file name found elsewhere; the record already has it.
    void StoreFoundFileName(int proxy, const std::string& path) { (proxy ? m_proxyFile : m_file) = path; }
    // Names the node of a source chosen elsewhere, without loading it.
    void StoreObjectName(int proxy, const std::string& name) { (proxy ? m_proxyObjectName : m_objectName) = name; }
    DWORD Flags() const { return m_flags; }
    void SetFlagBits(DWORD mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    ReferenceTarget* Source() const { return m_source; }
    // The nodes using the object count it; see the users rule in the
    // source file.
    int CountUsers();
    // The first node that uses the object, null for none.
    INode* FirstUserNode();

  private:
    // Registers proxy then normal (no update); true when either listed.
    bool RegisterBoth();
    bool UnregisterBoth();
    void DropSource();

    std::string m_file;
    std::string m_objectName;
    std::string m_proxyFile;
    std::string m_proxyObjectName;
    ReferenceTarget* m_source = nullptr;
    DWORD m_flags = 0;
};

ClassDesc* GetXRefObjectClassDesc();

// True for an xref object, or an object that refers to one (recursively);
// false for null.
BOOL ContainsXRefObject(ReferenceTarget* object);
// 1 when nothing needs asking, else the warning's answer: 0 No, 2 Yes.
int ConfirmXRefObjectEdit(INode* node);
// Whether the node belongs to an xref scene: walking up from it meets a
// root node other than the scene's own.
BOOL IsInXRefScene(INode* node);
// Whether the camera or spot light the view looks through, or its target,
// belongs to an xref scene; false for any other view.
BOOL ViewportUsesXRefNode(Viewport* viewport);

} // namespace xref
