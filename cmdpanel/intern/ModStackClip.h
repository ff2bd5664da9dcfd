// The Modify task's modifier clipboard: the copied modifiers, each with the
// modifier contexts of the nodes it was copied from, held by reference.
// It is also the drag source and the OLE data object of a stack entry's
// drag.  Its one clip format, "CF_KIVMODSTACKCLIP", carries the clip's
// address, which means something only in this process: a data object of
// that format is taken only when the address is a live clip of this
// process and the data object dropped is that clip's own.
#pragma once

#include <orvane/Reference.h>
#include <orvane/interact/DragAndDrop.h>

#include <windows.h>
#include <ole2.h>

#include <vector>

class INode;
class Modifier;
class ModContext;

class ModStackClip : public ReferenceMaker, public DropType, public IDataObject {
  public:
    struct Entry {
        Modifier* modifier = nullptr;
        // Owned.
        std::vector<ModContext*> contexts;
    };

    ModStackClip();
    ~ModStackClip() override;

    // Empties the clip (references dropped outside any hold).
    void ClearClip();
    // Adds one node's context of `modifier`; all contexts of a modifier
    // are added before the next modifier.  The local data is not copied
    // (it has no copy operation here).
    void AddToClip(Modifier* modifier, const ModContext& context);
    // The space-warp flag when true, else the object-space flag.
    BOOL HasModifierKind(BOOL spaceWarp) const { return spaceWarp ? m_hasSpaceWarp : m_hasObjectSpace; }
    // Whether the clip's modifiers may go on the node: never on a group
    // head or from an empty clip; else the node's evaluated object must
    // convert to the first modifier's input type.
    BOOL CanDropOnNode(INode* node);

    int NumEntries() const { return static_cast<int>(m_entries.size()); }
    const Entry& GetEntry(int i) const { return *m_entries[i]; }

    // The registered format, asked afresh on every use.
    static CLIPFORMAT Format();
    // The live clip of this address, or null.
    static ModStackClip* FindLiveClip(const void* address);

    // ---- ReferenceMaker: reference i is entry i's modifier ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return NumEntries(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // A copied modifier is not shared by being in the clipboard.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }

    // ---- IUnknown of both parts (the clip lives as long as the task) ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // ---- DropType ----
    int TypeCode() override { return MODSTACKCLIP_DROPTYPE; }
    // The drag of stack rows: Escape or the right button cancels it, the
    // left button's release drops.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;

    // ---- IDataObject ----
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    void DestroyEntry(int i);

    BOOL m_hasObjectSpace = FALSE;
    BOOL m_hasSpaceWarp = FALSE;
    std::vector<Entry*> m_entries;
};

// The clip format object the drag-and-drop manager asks: it claims a data
// object only when it is a live clip of this process.
class ModStackClipFormat : public DropClipFormat {
  public:
    BOOL CheckClipFormat(IDataObject* data) override;
    DropType* ParseDataObject(IDataObject* data) override;
};
