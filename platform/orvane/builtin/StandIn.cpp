/*
 * Provides placeholder objects that carry the bytes, identity and reference slots of an object
 * whose class is unavailable. StandInData holds the bytes and identity, while the StandIn template
 * joins it to a base class for one superclass and holds the slots. A static table pairs each
 * listed superclass with a factory, and AppendStandInClasses hands those descriptors to the class
 * list. After Create, ReadKept or SetKept must fill the object before references are set, because
 * they size the slots. WriteKept later gives the same bytes back, and GetStandInInterface is how
 * callers reach these calls.
 */
#include <orvane/Control.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/StandIn.h>

#include "../intern/CoreAssert.h"
#include "intern/FolderClasses.h"

#include <algorithm>

namespace {

// Kept bytes are read in blocks, so that a length the file cannot back
// fails at the first short read rather than with one huge allocation.
const ULONG kReadBlock = 64 * 1024;

// What every stand-in keeps, whatever its base class.
class StandInData : public IStandIn {
  public:
    SClass_ID StandInSuperClassID() override { return m_sclass; }
    Class_ID StandInClassID() override { return m_cid; }
    int UnknownLibIndex() override { return m_libIndex; }
    ULONG KeptLength() override { return static_cast<ULONG>(m_kept.size()); }
    // An empty vector's data() may be any pointer, so no bytes is always answered as null.
    const BYTE* KeptBytes() override { return m_kept.empty() ? nullptr : m_kept.data(); }

    IOResult ReadKept(ILoad* iload, ULONG length, SClass_ID sclass, Class_ID cid, int numRefs,
                      int unknownLibIndex) override
    {
        // The slot count is checked before any read, so a refused count takes nothing from the
        // chunk.
        if (!ORV_CHECK(iload != nullptr) || numRefs < 0 || numRefs > kMaxStandInRefs)
            return IO_ERROR;
        std::vector<BYTE> bytes;
        while (bytes.size() < length) {
            // The last block is only what remains: a length of 150000 is read as 65536, 65536 and
            // 18928 bytes.
            ULONG block = std::min<ULONG>(kReadBlock, length - static_cast<ULONG>(bytes.size()));
            size_t at = bytes.size();
            bytes.resize(at + block);
            ULONG got = 0;
            if (iload->Read(bytes.data() + at, block, &got) != IO_OK || got != block)
                return IO_ERROR;
        }
        // With length 0 the loop never runs and data() may be null, which SetKept accepts for that
        // length.
        return SetKept(sclass, cid, numRefs, unknownLibIndex, bytes.data(), length) ? IO_OK : IO_ERROR;
    }

    BOOL SetKept(SClass_ID sclass, Class_ID cid, int numRefs, int unknownLibIndex, const BYTE* bytes,
                 ULONG length) override
    {
        // All checks come before the first change, so FALSE leaves both slots and identity as they
        // were. Null bytes are refused only when length is above 0.
        if (numRefs < 0 || numRefs > kMaxStandInRefs || (length > 0 && !bytes))
            return FALSE;
        // Drops the references held so far and leaves numRefs null slots. The slots live in the
        // derived template, hence the virtual call.
        ResizeRefs(numRefs);
        m_sclass = sclass;
        m_cid = cid;
        m_libIndex = unknownLibIndex;
        // Copies the bytes, so the caller keeps ownership of its buffer.
        m_kept.assign(bytes, bytes + length);
        return TRUE;
    }

    IOResult WriteKept(ISave* isave) override
    {
        if (!ORV_CHECK(isave != nullptr))
            return IO_ERROR;
        // Nothing kept counts as success, and no write is made.
        if (m_kept.empty())
            return IO_OK;
        ULONG written = 0;
        IOResult result = isave->Write(m_kept.data(), KeptLength(), &written);
        return result == IO_OK && written == KeptLength() ? IO_OK : IO_ERROR;
    }

  protected:
    // The slots change only on load, before any reference is made.
    virtual void ResizeRefs(int n) = 0;
    // Copies identity and bytes but not the slots, since references have to be made one by one by
    // the new owner; Clone does that.
    void CopyKeptFrom(StandInData& from)
    {
        m_sclass = from.m_sclass;
        m_cid = from.m_cid;
        m_libIndex = from.m_libIndex;
        m_kept = from.m_kept;
    }

  private:
    // The superclass given with the kept bytes. It is separate from m_superClass in StandIn, which
    // is fixed at construction and is what SuperClassID answers.
    SClass_ID m_sclass = 0;
    Class_ID m_cid;
    // Stays -1 until SetKept stores an index.
    int m_libIndex = -1;
    std::vector<BYTE> m_kept;
};

// A stand-in of one superclass on the base class of that superclass's
// objects, so that the pipeline, materials or controllers above it still
// find the operations they call (all answering neutral values).
template <typename Base> class StandIn : public Base, public StandInData {
  public:
    explicit StandIn(SClass_ID sclass) : m_superClass(sclass) {}
    ~StandIn() override = default;

    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return standinClassID; }
    void GetClassName(CStr& name) override { name = "Missing"; }
    void* GetInterface(ULONG id) override
    {
        // The cast must name IStandIn before the pointer becomes void*. With two bases that part
        // lies at another address than the object's start, and GetStandInInterface casts the void*
        // straight back to IStandIn*.
        return id == I_STANDIN ? static_cast<IStandIn*>(this) : Base::GetInterface(id);
    }
    using Base::GetInterface;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return Valid(i) ? m_refs[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override
    {
        if (Valid(i))
            m_refs[i] = t;
    }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* c = new StandIn(m_superClass);
        c->CopyKeptFrom(*this);
        // The slots must exist before ReplaceReference, because SetReference ignores an index
        // outside the table.
        c->m_refs.assign(m_refs.size(), nullptr);
        for (int i = 0; i < NumRefs(); ++i) {
            // Empty slots are skipped but keep their place: slots A, null, B give clones in 0 and
            // 2, with 1 still null.
            if (m_refs[i])
                c->ReplaceReference(i, remap.CloneRef(m_refs[i]));
        }
        return c;
    }

  protected:
    void ResizeRefs(int n) override
    {
        // The references go before the vector is overwritten; otherwise the old targets would
        // still count this object as a dependent. The this-> is required because the function
        // comes from a template-dependent base.
        this->DeleteAllRefsFromMe();
        m_refs.assign(n, nullptr);
    }

  private:
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(m_refs.size()); }

    SClass_ID m_superClass;
    std::vector<RefTargetHandle> m_refs;
};

// Neutral bodies of the base classes' pure operations.

class GenericBase : public ReferenceTarget {};

class ModifierBase : public Modifier {
  public:
    // Leaves the object state as it came, so the stack passes through unchanged.
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

// Leaves the value it is asked for as the caller set it.
class ControlBase : public Control {
  public:
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
};

class MtlBaseImpl : public Mtl {
  public:
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    // The answer does not depend on time, so it holds forever.
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext& sc) override { sc.out.Reset(); }
};

class TexmapBaseImpl : public Texmap {
  public:
    // Opaque black at every point.
    AColor EvalColor(ShadeContext&) override { return AColor(0.0f, 0.0f, 0.0f, 1.0f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

// Adds nothing, as Object leaves no pure operation open.
class ObjectBase : public Object {};

// A plain function pointer hides the template argument, so one descriptor class and one array
// serve all the bases.
typedef ReferenceTarget* (*MakeStandIn)(SClass_ID sclass);

template <typename Base> ReferenceTarget* Make(SClass_ID sclass)
{
    return new StandIn<Base>(sclass);
}

class StandInDesc : public ClassDesc {
  public:
    StandInDesc(SClass_ID sclass, MakeStandIn make) : m_sclass(sclass), m_make(make) {}
    int IsPublic() override { return 0; }
    // The void* holds a ReferenceTarget*, whichever base was used, because Make converts to that
    // type first.
    void* Create(BOOL) override { return m_make(m_sclass); }
    const char* ClassName() override { return "Missing"; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return standinClassID; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_sclass;
    MakeStandIn m_make;
};

// Every superclass whose objects a scene file stores.
StandInDesc g_standIns[] = {
    {GEOMOBJECT_CLASS_ID, Make<ObjectBase>},
    {CAMERA_CLASS_ID, Make<ObjectBase>},
    {LIGHT_CLASS_ID, Make<ObjectBase>},
    {SHAPE_CLASS_ID, Make<ObjectBase>},
    {HELPER_CLASS_ID, Make<ObjectBase>},
    {SYSTEM_CLASS_ID, Make<ObjectBase>},
    {WSM_OBJECT_CLASS_ID, Make<ObjectBase>},
    {OSM_CLASS_ID, Make<ModifierBase>},
    {WSM_CLASS_ID, Make<ModifierBase>},
    {MATERIAL_CLASS_ID, Make<MtlBaseImpl>},
    {TEXMAP_CLASS_ID, Make<TexmapBaseImpl>},
    {0x9001, Make<ControlBase>},
    {0x9002, Make<ControlBase>},
    {CTRL_FLOAT_CLASS_ID, Make<ControlBase>},
    {0x9004, Make<ControlBase>},
    {CTRL_POINT3_CLASS_ID, Make<ControlBase>},
    {0x9006, Make<ControlBase>},
    {0x9007, Make<ControlBase>},
    {CTRL_MATRIX3_CLASS_ID, Make<ControlBase>},
    {0x9009, Make<ControlBase>},
    {CTRL_COLOR_CLASS_ID, Make<ControlBase>},
    {CTRL_POSITION_CLASS_ID, Make<ControlBase>},
    {CTRL_ROTATION_CLASS_ID, Make<ControlBase>},
    {CTRL_SCALE_CLASS_ID, Make<ControlBase>},
    {0x900E, Make<ControlBase>},
    {CTRL_USERTYPE_CLASS_ID, Make<ControlBase>},
    {CTRL_BOOL_CLASS_ID, Make<ControlBase>},
    {PARAMETER_BLOCK_CLASS_ID, Make<GenericBase>},
    {PARAMETER_BLOCK2_CLASS_ID, Make<GenericBase>},
    {REF_TARGET_CLASS_ID, Make<GenericBase>},
    {REF_MAKER_CLASS_ID, Make<GenericBase>},
    {NOTETRACK_CLASS_ID, Make<GenericBase>},
    {SOUNDOBJ_CLASS_ID, Make<GenericBase>},
    {RENDERER_CLASS_ID, Make<GenericBase>},
    {0x1010, Make<GenericBase>},
    {0x1080, Make<GenericBase>},
    {0x1090, Make<GenericBase>},
    {0x1150, Make<GenericBase>},
    {0x1160, Make<GenericBase>},
    {0x1170, Make<GenericBase>},
    {0x1180, Make<GenericBase>},
    {LAYER_CLASS_ID, Make<GenericBase>},
};

} // namespace

IStandIn* GetStandInInterface(Animatable* anim)
{
    if (!anim || anim->ClassID() != standinClassID)
        return nullptr;
    return static_cast<IStandIn*>(anim->GetInterface(I_STANDIN));
}

namespace orvane {

void AppendStandInClasses(std::vector<ClassDesc*>& list)
{
    // The loop variable must be a reference: the list receives the addresses of the static
    // descriptors themselves and does not own them.
    for (StandInDesc& cd : g_standIns)
        list.push_back(&cd);
}

} // namespace orvane
