/*
 * Implements what materials and maps share, plus fallback shading math for lights and shade
 * contexts. Postage stamps are made on demand, one slot per size, and freed with their owner.
 * SaveBase writes the base fields as one chunk; on load, ParseBase reads them into a separate
 * struct, ApplyBase copies them over and NoteLoaded registers the object with the loading
 * libraries. DeactivateMapsInTree walks a tree twice, first to switch display off and mark, then
 * to unmark.
 */
#include <orvane/ChunkIO.h>
#include <orvane/builtin/MtlLib.h>

#include "../intern/CoreAssert.h"
#include "intern/Bytes.h"

#include <cmath>

namespace {

const int kSmallStampSide = 32;
const int kLargeStampSide = 88;

// Valid sizes double as indexes into m_stamps, so this check also bounds the array access.
bool ValidStampSize(int size)
{
    return size == PSTAMP_SMALL || size == PSTAMP_LARGE;
}

} // namespace

// ---- postage stamps ----

PStamp::PStamp(int size) : m_size(ValidStampSize(size) ? size : PSTAMP_SMALL)
{
    // Needs m_size set first: small gives 32 rows of 96 bytes (3072), large 88 rows of 264
    // (23232).
    m_image.assign(static_cast<size_t>(RowBytes()) * Height(), 0);
}

int PStamp::Width() const
{
    return m_size == PSTAMP_LARGE ? kLargeStampSide : kSmallStampSide;
}

// ---- MtlBase ----

MtlBase::MtlBase() = default;

MtlBase::~MtlBase()
{
    for (PStamp*& stamp : m_stamps) {
        delete stamp;
        stamp = nullptr;
    }
}

void MtlBase::SetName(const char* name)
{
    m_name = name ? name : "";
}

void MtlBase::SetMtlFlag(ULONG mask, BOOL on)
{
    if (on)
        m_mtlFlags |= mask;
    else
        m_mtlFlags &= ~mask;
}

void MtlBase::DecrActive()
{
    if (ORV_CHECK(m_activeCount > 0))
        --m_activeCount;
}

PStamp* MtlBase::GetPStamp(int size)
{
    return ValidStampSize(size) ? m_stamps[size] : nullptr;
}

PStamp* MtlBase::CreatePStamp(int size)
{
    if (!ORV_CHECK(ValidStampSize(size)))
        return nullptr;
    // A second call returns the existing stamp with its image; the material keeps ownership.
    if (!m_stamps[size])
        m_stamps[size] = new PStamp(size);
    return m_stamps[size];
}

void MtlBase::DiscardPStamp(int size)
{
    if (!ValidStampSize(size))
        return;
    delete m_stamps[size];
    m_stamps[size] = nullptr;
}

// Layout of chunk kBaseChunk: u32 material flags, i32 effects channel,
// u32 name length, name bytes.
IOResult MtlBase::SaveBase(ISave* isave)
{
    orvane::ByteWriter w;
    w.U32(m_mtlFlags);
    w.I32(m_gbufId);
    w.Text(m_name.data());
    return WriteBytesChunk(isave, kBaseChunk, w);
}

bool MtlBase::ParseBase(const std::vector<BYTE>& body, BaseFields* out)
{
    // Reads must follow SaveBase's write order; on failure `out` may be partly filled.
    orvane::ByteReader r(body);
    out->flags = r.U32();
    out->gbufId = r.I32();
    out->name = r.Text();
    return r.ok();
}

void MtlBase::ApplyBase(const BaseFields& fields)
{
    m_mtlFlags = fields.flags;
    m_gbufId = fields.gbufId;
    m_name = fields.name;
}

void MtlBase::NoteLoaded()
{
    if (MtlBaseLib* lib = GetLoadingMtlBaseLib())
        lib->Add(this);
    if (MtlLib* lib = GetLoadingMtlLib())
        lib->Add(this);
}

// ---- Texmap ----

float Texmap::EvalMono(ShadeContext& sc)
{
    AColor c = EvalColor(sc);
    return (c.r + c.g + c.b) / 3.0f;
}

void Texmap::RecursInitSlotType(int type)
{
    m_slotType = type;
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        if (Texmap* sub = GetSubTexmap(i))
            sub->RecursInitSlotType(type);
    }
}

namespace {

// Depth-first over sub-maps and sub-materials; the visited mark guards
// against a map reached twice.
void Deactivate(MtlBase* m)
{
    if (!m || m->TestAFlag(A_WORK4))
        return;
    // Marked before descending, so a cycle ends at its second visit.
    m->SetAFlag(A_WORK4);
    m->ClearMtlFlag(MTL_TEX_DISPLAY_ENABLED | MTL_SUB_DISPLAY_ENABLED);
    if (m->SuperClassID() == TEXMAP_CLASS_ID)
        m->ActivateTexDisplay(FALSE);
    for (int i = 0; i < m->NumSubTexmaps(); ++i)
        Deactivate(m->GetSubTexmap(i));
    if (m->SuperClassID() == MATERIAL_CLASS_ID) {
        Mtl* mtl = static_cast<Mtl*>(m);
        mtl->SetActiveTexmap(nullptr);
        for (int i = 0; i < mtl->NumSubMtls(); ++i)
            Deactivate(mtl->GetSubMtl(i));
    }
}

// Follows the same links as Deactivate; a mark left behind would make the next pass skip that
// object and everything below it.
void ClearMarks(MtlBase* m)
{
    if (!m || !m->TestAFlag(A_WORK4))
        return;
    m->ClearAFlag(A_WORK4);
    for (int i = 0; i < m->NumSubTexmaps(); ++i)
        ClearMarks(m->GetSubTexmap(i));
    if (m->SuperClassID() == MATERIAL_CLASS_ID) {
        Mtl* mtl = static_cast<Mtl*>(m);
        for (int i = 0; i < mtl->NumSubMtls(); ++i)
            ClearMarks(mtl->GetSubMtl(i));
    }
}

} // namespace

void DeactivateMapsInTree(MtlBase* mtl)
{
    Deactivate(mtl);
    ClearMarks(mtl);
}

// ---- shading defaults ----

BOOL LightDesc::Illuminate(ShadeContext&, Point3&, Color& color, Point3& dir, float& dotNL, float& diffCoef)
{
    color = Color(0.0f, 0.0f, 0.0f);
    dir = Point3(0.0f, 0.0f, 0.0f);
    dotNL = 0.0f;
    diffCoef = 0.0f;
    return FALSE;
}

Point3 ShadeContext::ReflectVector()
{
    Point3 n = Normal();
    Point3 v = V();
    return (v - n * (2.0f * DotProd(n, v))).Normalize();
}

Point3 ShadeContext::RefractVector(float ior)
{
    Point3 n = Normal();
    Point3 v = V();
    // Ratio of indices along the ray: 1/ior entering, ior leaving through a back face; an ior of
    // zero entering counts as 1.
    float g = backFace ? ior : (ior != 0.0f ? 1.0f / ior : 1.0f);
    float h = -DotProd(n, v);
    float k = 1.0f - g * g * (1.0f - h * h);
    // Total internal reflection: leaving with ior 1.5 and h 0.5 gives k = 1 - 2.25 * 0.75 = -0.69,
    // so the ray reflects and sqrt never sees a negative.
    if (k <= 0.0f)
        return ReflectVector();
    return v * g + n * (g * h - std::sqrt(k));
}

void ShadeContext::DPdUVW(Point3 dP[3], int)
{
    for (int i = 0; i < 3; ++i)
        dP[i] = Point3(0.0f, 0.0f, 0.0f);
}

AColor ShadeContext::EvalEnvironMap(Texmap* map, Point3 view)
{
    if (!map)
        return AColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The map evaluates against this context, so the view is swapped in and must be put back for
    // later shading.
    Point3 saved = V();
    SetView(view);
    AColor c = map->EvalColor(*this);
    SetView(saved);
    return c;
}
