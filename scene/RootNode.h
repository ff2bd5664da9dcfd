// The root of the scene hierarchy, and of each xref scene.
//
// The scene's root also keeps the xref scenes: other scene files whose
// nodes are shown in this scene but stay owned by their files.  Each entry
// has a root of its own (its xref root, not a child of the scene root) and
// an optional parent node and offset that place it in the world.  A watcher
// thread (XRefWatcher.h) watches the folders of the entries that update
// automatically; the reload runs on the main thread.
//
// Sources: RootNode.cpp (identity, references, children, transform, walks,
// messages), RootNodeXRefs.cpp (the entry operations), RootNodeChunks.cpp
// (the scene-file chunks).
#pragma once

#include <scene/BaseNode.h>

#include <tessal/Quat.h>

class XRefWatcher;

// ---- xref scene entry flags ----
constexpr DWORD XREF_AUTO_UPDATE = 0x1;  // the watcher watches the file
constexpr DWORD XREF_AS_BOXES = 0x2;     // drawn as boxes in the xref root's wire colour
constexpr DWORD XREF_HIDDEN = 0x4;       // not drawn (the dialog's Visible unticked)
constexpr DWORD XREF_DISABLED = 0x8;     // the entry is not loaded
constexpr DWORD XREF_DROP_LIGHTS = 0x10; // on load, delete nodes of superclass 0x30 ...
constexpr DWORD XREF_DROP_CAMERAS = 0x20;
constexpr DWORD XREF_DROP_SHAPES = 0x40;
constexpr DWORD XREF_DROP_HELPERS = 0x80;
constexpr DWORD XREF_DROP_BITS = 0xF0;
constexpr DWORD XREF_RESET_ANIMATION = 0x100; // on load, delete every key
constexpr DWORD XREF_UPDATE_PENDING = 0x400;  // the file changed on disk
constexpr DWORD XREF_UNRESOLVED = 0x800;      // the last load failed

// The first reference index of the entries' parents.
constexpr int ROOT_REF_XREF_PARENTS = NODE_NUM_REFS;

// The merge flags of an xref scene load.
constexpr DWORD kXRefSceneMergeFlags = 0x10C1;

class RootNode : public BaseNode {
  public:
    // ======== identity and plain accessors (RootNode.cpp) ========
    RootNode();
    ~RootNode() override;
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override;
    const char* NodeName() override;
    BOOL IsSceneRoot() override { return TRUE; }
    void DeleteThis() override;

    // A root has no object offset: it answers the identity and ignores
    // the setters.
    void SetObjOffsetPos(const Point3&) override {}
    Point3 GetObjOffsetPos() override;
    void SetObjOffsetRot(const Quat&) override {}
    Quat GetObjOffsetRot() override;
    void SetObjOffsetScale(const ScaleValue&) override {}
    ScaleValue GetObjOffsetScale() override;

    // ======== references, children, transform, walks, messages (RootNode.cpp) ========
    // References 8 + i are the entries' parents.
    int NumRefs() override { return ROOT_REF_XREF_PARENTS + xrefFiles.Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    // The real children, then (while the include switch is on) the xref
    // roots in entry order.
    int CountChildren() override;
    INode* ChildAt(int i) override;
    void UpdateNodeTM(TimeValue t) override;
    int EnumNodeTreeFlags(ITreeEnumProc* proc, int flags) override;
    void EvaluateNodeTree(TimeValue t) override;
    void InvalidateRootTM();
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override;
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                               SClass_ID superClassFilter = NOTIFY_ALL, BOOL propagate = TRUE,
                               RefTargetHandle target = nullptr) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ======== scene-file chunks (RootNodeChunks.cpp) ========
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    // The saved parents' slots follow the entries the root already had.
    int RemapRefOnLoad(int savedIndex) override;
    // What the post-load pass does once parents are resolved.
    void ApplyLoadedParents();

    // ======== xref scene entries (RootNodeXRefs.cpp) ========
    // An index out of range answers "", null or 0 and changes nothing.
    int GetXRefSceneCount() const { return xrefFiles.Count(); }
    CStr GetXRefSceneFileName(int i) const;
    void SetXRefSceneFileName(int i, const char* path, BOOL reload);
    int AddXRefSceneFile(const char* path, BOOL load);
    int DeleteXRefSceneFile(int i);
    int BindXRefScene(int i);
    void DeleteAllXRefScenes();
    BOOL ReloadXRefScene(int i);
    void CheckXRefSceneFileTime(int i);
    BOOL UpdateChangedXRefScenes(BOOL redraw);
    RootNode* GetXRefSceneTree(int i) const;
    INode* GetXRefSceneParent(int i) const;
    void SetXRefSceneParent(int i, INode* node);
    BOOL FindUnresolvedXRefScenes(Tab<CStr*>& paths);
    void RetryUnresolvedXRefScenes();
    DWORD GetXRefSceneFlags(int i) const;
    void SetXRefSceneFlags(int i, DWORD bits, BOOL on);
    // Whether this root is the scene's own (not the root of an xref scene).
    bool IsXRefRoot() const { return m_isXRefRoot; }

    // Watcher control: the scene root only; other roots do nothing.
    void RestartXRefAutoUpdate();
    void StopXRefWatcher();
    XRefWatcher* GetXRefWatcher() const { return m_watcher; }

    // The INode positions of the same operations.
    const char* GetXRefFileName(int i) override;
    int GetXRefFileCount() override { return GetXRefSceneCount(); }
    BOOL SetXRefFileName(int i, const char* path, BOOL reload) override;
    INode* GetXRefTree(int i) override { return GetXRefSceneTree(i); }
    INode* GetXRefParent(int i) override { return GetXRefSceneParent(i); }
    void SetXRefParent(int i, INode* node) override { SetXRefSceneParent(i, node); }
    DWORD GetXRefFlags(int i) override { return GetXRefSceneFlags(i); }
    void SetXRefFlags(int i, DWORD bits, BOOL on) override { SetXRefSceneFlags(i, bits, on); }
    BOOL AddNewXRefFile(const char* path, BOOL load) override { return AddXRefSceneFile(path, load); }
    BOOL DeleteXRefFile(int i) override { return DeleteXRefSceneFile(i); }
    BOOL BindXRefFile(int i) override { return BindXRefScene(i); }
    void DeleteAllXRefs() override { DeleteAllXRefScenes(); }
    BOOL ReloadXRef(int i) override { return ReloadXRefScene(i); }
    void FlagXrefChanged(int i) override { SetXRefSceneFlags(i, XREF_UPDATE_PENDING, TRUE); }
    BOOL UpdateChangedXRefs(BOOL redraw) override { return UpdateChangedXRefScenes(redraw); }

    // ======== xref scene entries: six tables of one length ========
    Tab<RootNode*> xrefRoots; // null while an entry's scene is not built
    Tab<CStr*> xrefFiles;     // owned paths
    Tab<DWORD> xrefFlags;
    Tab<ULONGLONG> xrefFileTimes; // the file's write time at the last load
    Tab<INode*> xrefParents;      // references 8 + i
    Tab<Matrix3> xrefOffsets;
    // For an xref root: its entry's parent and offset.
    INode* parentNode = nullptr;
    Matrix3 offsetTM;

  private:
    bool ValidEntry(int i) const { return i >= 0 && i < xrefFiles.Count(); }
    int AppendEntry(const char* path, RootNode* root, DWORD flags, ULONGLONG time, const Matrix3& offset);
    void RemoveEntry(int i);
    RootNode* NewXRefRoot(int i);
    void DeleteXRefTree(RootNode* root);
    BOOL MergeXRefCandidates(int i, RootNode* root);
    void MoveNestedXRefScenesUp(int i);

    bool m_isXRefRoot = false;
    bool m_deleting = false;
    int m_loadBase = 0;               // the entries before the last Load
    XRefWatcher* m_watcher = nullptr; // the scene root's, while one runs
};

// ---- globals of the xref scenes ----
// While on (rendering sets it), a root's children include its xref roots.
void SetIncludeXRefRoots(BOOL on);
BOOL GetIncludeXRefRoots();
// The file's last write time; 0 when it cannot be opened.
ULONGLONG GetFileWriteTime(const char* path);
// Deletes the children (walked last to first) whose evaluated object is of
// a class the flags drop, with their subtrees; others are walked the same way.
void DeleteIgnoredXRefNodes(DWORD flags, BaseNode* node);
// What the main window runs for its deferred xref scene update (timer 48).
void UpdateXRefScenes(BaseNode* root);
