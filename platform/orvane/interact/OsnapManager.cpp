#include <orvane/interact/OsnapManager.h>

#include <orvane/SceneFile.h>

#include <algorithm>
#include <cstring>

namespace {

void PutU32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetU32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

void PutFloat(BYTE* p, float f)
{
    DWORD v;
    std::memcpy(&v, &f, 4);
    PutU32(p, v);
}

float GetFloat(const BYTE* p)
{
    DWORD v = GetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

OsnapManager::OsnapManager() = default;

OsnapManager* NewOsnapManager()
{
    return new OsnapManager;
}

void DestroyOsnapManager(OsnapManager* manager)
{
    delete manager;
}

void OsnapManager::SetMarkerSize(int size)
{
    m_markerSize = std::min(OSNAP_MAX_MARKER_SIZE, std::max(OSNAP_MIN_MARKER_SIZE, size));
}

void OsnapManager::cycle()
{
    ++m_cycle;
}

void OsnapManager::RegisterSnap(Osnap* snap)
{
    if (snap && std::find(m_snaps.begin(), m_snaps.end(), snap) == m_snaps.end())
        m_snaps.push_back(snap);
}

void OsnapManager::InitTraversal()
{
    m_hasHit = false;
    for (Osnap* snap : m_snaps)
        snap->Init();
}

void OsnapManager::PostTraversal()
{
    // All candidates in snap order; the cycle position steps through those
    // equally near, the nearest first.
    std::vector<Point3> all;
    for (Osnap* snap : m_snaps) {
        for (int i = 0; i < snap->NumCandidates(); ++i)
            all.push_back(snap->Candidate(i));
    }
    m_hasHit = !all.empty() && m_active;
    if (!m_hasHit)
        return;
    if (m_refValid) {
        std::stable_sort(all.begin(), all.end(), [this](const Point3& a, const Point3& b) {
            return (a - m_ref).LengthSquared() < (b - m_ref).LengthSquared();
        });
    }
    m_hit = all[static_cast<size_t>(m_cycle) % all.size()];
}

void OsnapManager::SetRefPoint(const Point3& p, bool isValid)
{
    m_ref = p;
    m_refValid = isValid;
}

Point3 OsnapManager::ApplyConstraints(const Point3& offset, const Matrix3& axis, const Point3& freeMask)
{
    if (!TestAFlag(OSNAP_OPT_AXIS_CONSTRAINTS))
        return offset;
    Matrix3 rot = axis;
    rot.SetRow(3, Point3(0, 0, 0));
    const Point3 local = Inverse(rot).VectorTransform(offset);
    return rot.VectorTransform(Point3(local.x * freeMask.x, local.y * freeMask.y, local.z * freeMask.z));
}

void OsnapManager::EndInteraction()
{
    m_hasHit = false;
    m_cycle = 0;
}

void OsnapManager::SaveSettings(ISave* isave)
{
    if (!isave)
        return;
    BYTE buf[OSNAP_SETTINGS_SIZE];
    PutU32(buf, static_cast<DWORD>(m_active));
    PutU32(buf + 4, m_options);
    PutU32(buf + 8, static_cast<DWORD>(m_markerSize));
    PutFloat(buf + 12, m_hilite.r);
    PutFloat(buf + 16, m_hilite.g);
    PutFloat(buf + 20, m_hilite.b);
    ULONG written = 0;
    isave->BeginChunk(OSNAP_SETTINGS_CHUNK);
    isave->Write(buf, OSNAP_SETTINGS_SIZE, &written);
    isave->EndChunk();
}

bool OsnapManager::LoadSettings(ILoad* iload)
{
    if (!iload)
        return false;
    bool ok = true;
    while (iload->OpenChunk() == IO_OK) {
        if (iload->CurrentChunkId() == OSNAP_SETTINGS_CHUNK) {
            BYTE buf[OSNAP_SETTINGS_SIZE];
            ULONG got = 0;
            if (iload->CurrentChunkLength() != OSNAP_SETTINGS_SIZE ||
                iload->Read(buf, OSNAP_SETTINGS_SIZE, &got) != IO_OK || got != OSNAP_SETTINGS_SIZE) {
                ok = false;
            } else {
                m_active = GetU32(buf) ? 1 : 0;
                m_options = GetU32(buf + 4);
                SetMarkerSize(static_cast<int>(GetU32(buf + 8)));
                m_hilite = Color(GetFloat(buf + 12), GetFloat(buf + 16), GetFloat(buf + 20));
            }
        }
        iload->CloseChunk();
    }
    return ok;
}

void OsnapManager::FileReset()
{
    m_active = 0;
    m_options = 0;
    m_markerSize = OSNAP_DEFAULT_MARKER_SIZE;
    m_hilite = Color(0.0f, 1.0f, 1.0f);
    EndInteraction();
}
