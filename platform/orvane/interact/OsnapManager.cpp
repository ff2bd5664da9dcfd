/*
 * Collects candidate points from registered snap plug-ins during a scene walk, picks one as the
 * hit and marks it in the viewport. InitTraversal resets the answers and candidates, Snap passes a
 * node to the plug-ins whose types count, and PostTraversal chooses the hit, which DisplayHit can
 * draw until EndInteraction drops it. The menu override, the type switches and the toolbar all
 * feed the same test of whether a type counts. Menu ids are positions in the full type list, while
 * toolbar ids are positions in the list built for the current category. Settings travel as one
 * fixed-size chunk.
 */
#include <orvane/interact/OsnapManager.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/SceneFile.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/ActionTable.h>
#include <orvane/interact/Transformer.h>

#include <algorithm>
#include <cstring>

namespace {

// Writes the low byte first whatever the machine's own order, so 0x0100 becomes the bytes 00 01 00
// 00.
void OsnapManagerPutU32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD OsnapGetU32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// Copies the bit pattern through memcpy, because reading a float through a DWORD pointer would
// break the aliasing rules. The value comes back bit for bit in GetFloat.
void PutFloat(BYTE* p, float f)
{
    DWORD v;
    std::memcpy(&v, &f, 4);
    OsnapManagerPutU32(p, v);
}

float GetFloat(const BYTE* p)
{
    DWORD v = OsnapGetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Size of a snap type's toolbar button.
const int kToolWidth = 60;
const int kToolHeight = 20;

} // namespace

// ---- Osnap ----

Osnap::Osnap() = default;

// A type beyond the end of the list has never been switched and counts as on, so a new snap needs
// no set-up. A negative index is off.
BOOL Osnap::GetActive(int sub) const
{
    if (sub < 0)
        return FALSE;
    return sub >= static_cast<int>(m_inactive.size()) || !m_inactive[sub];
}

void Osnap::SetActive(int sub, BOOL on)
{
    if (sub < 0 || sub >= OSNAP_MAX_TYPES)
        return;
    // The list stores "off" flags and grows on demand. Switching type 2 off on an empty list makes
    // three entries, and types 0 and 1 stay on because the filler is FALSE.
    if (sub >= static_cast<int>(m_inactive.size()))
        m_inactive.resize(sub + 1, FALSE);
    m_inactive[sub] = !on;
}

// Without a screen point the candidate can still become the hit, but PickHit then leaves the
// query's screen point as the answer and DisplayHit draws nothing.
void Osnap::AddCandidate(const Point3& p, int sub, const IPoint2* screen)
{
    m_candidates.push_back(CandidatePoint{p, sub, screen != nullptr, screen ? *screen : IPoint2(0, 0)});
}

// ---- OsnapManager ----

OsnapManager::OsnapManager() = default;

OsnapManager::~OsnapManager()
{
    EndUI();
}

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
    // Clamps to the limits, so 0 gives 1 and 250 gives 100. LoadSettings goes through here too,
    // which keeps a stored size in range.
    m_markerSize = std::min(OSNAP_MAX_MARKER_SIZE, std::max(OSNAP_MIN_MARKER_SIZE, size));
}

void OsnapManager::cycle()
{
    ++m_cycle;
}

void OsnapManager::RegisterSnap(Osnap* snap)
{
    // A snap is listed once: a duplicate would offer its types twice in the menus and get each
    // node twice. The manager keeps the bare pointer and does not delete it.
    if (snap && std::find(m_snaps.begin(), m_snaps.end(), snap) == m_snaps.end())
        m_snaps.push_back(snap);
}

BOOL OsnapManager::InitTraversal(ViewExp* vpt, SnapInfo* info)
{
    m_hasHit = false;
    m_vpt = vpt;
    m_info = info;
    // Presets the answers to the query's own points, so a traversal that finds nothing still
    // leaves usable values in the record.
    if (info) {
        info->snapTypeFound = info->snapType;
        info->snappedWorldPoint = info->worldPoint;
        info->snappedScreenPoint[0] = info->screenPoint[0];
        info->snappedScreenPoint[1] = info->screenPoint[1];
    }
    // Runs even when snapping is off, so candidates of an earlier traversal cannot linger.
    for (Osnap* snap : m_snaps)
        snap->Init();
    return m_active && !m_snaps.empty();
}

void OsnapManager::Snap(INode* node, TimeValue t)
{
    if (!node || !m_active)
        return;
    for (Osnap* snap : m_snaps) {
        for (int sub = 0; sub < snap->numsubs() && sub < OSNAP_MAX_TYPES; ++sub) {
            // One counting type is enough to hand the node over, and the break keeps a snap with
            // several such types from receiving it more than once. The snap may offer points for
            // its other types as well; PickHit filters those out.
            if (Counts(snap, sub)) {
                snap->Snap(node, t, m_vpt, m_info);
                break;
            }
        }
    }
}

bool OsnapManager::Counts(const Osnap* snap, int sub) const
{
    // An override replaces the switches entirely: its type counts even when switched off, and no
    // other type does.
    if (m_override.snap)
        return m_override.snap == snap && m_override.sub == sub;
    return snap->GetActive(sub) != FALSE;
}

void OsnapManager::PostTraversal()
{
    // Must run before the view and the record are cleared, since it reads the window from one and
    // writes the answers to the other.
    PickHit();
    // The view and the query record belong to this traversal only.
    m_vpt = nullptr;
    m_info = nullptr;
}

void OsnapManager::PickHit()
{
    // The candidates of the types that count, in snap order; the cycle
    // position steps through them, the nearest first.
    std::vector<Osnap::CandidatePoint> all;
    for (Osnap* snap : m_snaps) {
        for (const Osnap::CandidatePoint& c : snap->m_candidates) {
            if (Counts(snap, c.sub))
                all.push_back(c);
        }
    }
    m_hasHit = !all.empty() && m_active;
    if (!m_hasHit)
        return;
    if (m_refValid) {
        // Squared lengths order the same as lengths and save the root. The sort is stable, so
        // equally distant points keep their snap order and cycling stays predictable. Without a
        // valid reference point the snap order alone decides.
        std::stable_sort(all.begin(), all.end(),
                         [this](const Osnap::CandidatePoint& a, const Osnap::CandidatePoint& b) {
                             return (a.world - m_ref).LengthSquared() < (b.world - m_ref).LengthSquared();
                         });
    }
    // The remainder wraps the cycle position round the list: with three candidates, position 4
    // picks index 1.
    const Osnap::CandidatePoint& best = all[static_cast<size_t>(m_cycle) % all.size()];
    m_hit = best.world;
    m_hitHasScreen = best.hasScreen;
    m_hitScreen = best.screen;
    // The window is kept apart from the view because PostTraversal drops the view, while
    // DisplayHit still needs somewhere to draw.
    m_hitWindow = m_vpt ? m_vpt->GetHWnd() : nullptr;
    if (!m_info)
        return;
    m_info->snappedWorldPoint = best.world;
    if (best.hasScreen) {
        m_info->snappedScreenPoint[0] = static_cast<float>(best.screen.x);
        m_info->snappedScreenPoint[1] = static_cast<float>(best.screen.y);
    }
}

void OsnapManager::SetRefPoint(const Point3& p, bool isValid)
{
    m_ref = p;
    m_refValid = isValid;
}

Point3 OsnapManager::ApplyConstraints(const Point3& offset, const Matrix3&, const Point3& freeMask)
{
    // With the option off the mask is ignored. With it on, offset (3, 4, 5) and mask (1, 0, 1)
    // give (3, 0, 5).
    if (!TestAFlag(OSNAP_OPT_AXIS_CONSTRAINTS))
        return offset;
    // The offset is given in the transform axis's own axes, as the
    // transformers answer it: the mask applies to it as it stands.
    return Point3(offset.x * freeMask.x, offset.y * freeMask.y, offset.z * freeMask.z);
}

Point3 OsnapManager::ApplyConstraints(const Point3& offset, const Matrix3& axis)
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return offset;
    return ApplyConstraints(offset, axis, AxisConstraintMask(ip->GetAxisConstraints()));
}

// Clears only what belongs to one interaction. The on/off state, options, type switches,
// registered snaps and reference point survive.
void OsnapManager::EndInteraction()
{
    m_hasHit = false;
    m_cycle = 0;
    m_override = TypeRef{nullptr, 0};
    m_state &= ~OSNAP_STATE_HIT_SHOWN;
    m_damage = RECT{0, 0, 0, 0};
    m_hitWindow = nullptr;
    m_vpt = nullptr;
    m_info = nullptr;
}

void OsnapManager::SaveSettings(ISave* isave)
{
    if (!isave)
        return;
    // The offsets here must match those in LoadSettings: three 4-byte integers, then three floats,
    // filling 24 bytes exactly.
    BYTE buf[OSNAP_SETTINGS_SIZE];
    OsnapManagerPutU32(buf, static_cast<DWORD>(m_active));
    OsnapManagerPutU32(buf + 4, m_options);
    OsnapManagerPutU32(buf + 8, static_cast<DWORD>(m_markerSize));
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
            // The length is checked before reading and the count after it, and no setting is
            // assigned until both pass, so a bad chunk cannot leave the settings half loaded. The
            // loop still closes it and goes on to the next.
            if (iload->CurrentChunkLength() != OSNAP_SETTINGS_SIZE ||
                iload->Read(buf, OSNAP_SETTINGS_SIZE, &got) != IO_OK || got != OSNAP_SETTINGS_SIZE) {
                ok = false;
            } else {
                m_active = OsnapGetU32(buf) ? 1 : 0;
                m_options = OsnapGetU32(buf + 4);
                SetMarkerSize(static_cast<int>(OsnapGetU32(buf + 8)));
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

// ---- types and categories ----

std::vector<OsnapManager::TypeRef> OsnapManager::AllTypes() const
{
    std::vector<TypeRef> types;
    for (Osnap* snap : m_snaps) {
        for (int sub = 0; sub < snap->numsubs() && sub < OSNAP_MAX_TYPES; ++sub) {
            // The cap keeps toolbar ids within 0x7000 to 0x73FF, just below the first override id,
            // 0x7400.
            if (types.size() >= static_cast<size_t>(OSNAP_MAX_TYPES))
                return types;
            types.push_back(TypeRef{snap, sub});
        }
    }
    return types;
}

int OsnapManager::NumCategories() const
{
    int n = 0;
    // Relies on CategoryName answering null just past the last category.
    while (CategoryName(n))
        ++n;
    return n;
}

// Categories in the order their first snap registered.
const char* OsnapManager::CategoryName(int i) const
{
    std::vector<const char*> seen;
    for (Osnap* snap : m_snaps) {
        const char* name = snap->Category();
        if (!name)
            name = "";
        bool known = false;
        for (const char* s : seen)
            known = known || std::strcmp(s, name) == 0;
        if (known)
            continue;
        // The count of distinct names seen so far is the index of this one. Snaps in categories A,
        // B, A give A for 0, B for 1 and null for 2.
        if (static_cast<int>(seen.size()) == i)
            return name;
        seen.push_back(name);
    }
    return nullptr;
}

std::vector<OsnapManager::TypeRef> OsnapManager::CategoryTypes() const
{
    std::vector<TypeRef> types;
    const char* category = CategoryName(m_category);
    if (!category)
        return types;
    for (const TypeRef& t : AllTypes()) {
        const char* name = t.snap->Category();
        if (std::strcmp(name ? name : "", category) == 0)
            types.push_back(t);
    }
    return types;
}

// ---- the override menu ----

void OsnapManager::FillPopup(DynamicMenu& menu)
{
    const std::vector<TypeRef> all = AllTypes();
    for (const TypeRef& t : CategoryTypes()) {
        // The id comes from the position in the full list, not in the category, because
        // ProcOveride looks it up there. The third type overall gets 0x7402 whichever category is
        // shown.
        const int index =
            static_cast<int>(std::find_if(all.begin(), all.end(),
                                          [&t](const TypeRef& a) { return a.snap == t.snap && a.sub == t.sub; }) -
                             all.begin());
        const bool checked = m_override.snap == t.snap && m_override.sub == t.sub;
        menu.AddItem(checked ? DynamicMenu::kChecked : 0, OSNAP_OVERRIDE_ID_FIRST + index, t.snap->getname(t.sub));
    }
}

void OsnapManager::ProcOveride(int id)
{
    const std::vector<TypeRef> all = AllTypes();
    const int index = id - OSNAP_OVERRIDE_ID_FIRST;
    if (index < 0 || index >= static_cast<int>(all.size()))
        return;
    m_override = all[index];
}

// ---- the snaps toolbar ----

void OsnapManager::BeginUI(HWND toolbar, ICustButton* button, HWND combo)
{
    EndUI();
    m_toolbarWnd = toolbar;
    m_uiButton = button;
    m_combo = combo;
    if (m_combo) {
        SendMessageA(m_combo, CB_RESETCONTENT, 0, 0);
        for (int i = 0; CategoryName(i); ++i)
            SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CategoryName(i)));
        SendMessageA(m_combo, CB_SETCURSEL, static_cast<WPARAM>(m_category), 0);
    }
    BuildToolbar();
}

// Only forgets the handles and the button list; it destroys no window and releases no button.
// Later toolbar calls then find no toolbar and return.
void OsnapManager::EndUI()
{
    m_toolbarWnd = nullptr;
    m_uiButton = nullptr;
    m_combo = nullptr;
    m_tools.clear();
}

// Asked afresh each time: the floater may have destroyed the window.
ICustToolbar* OsnapManager::Toolbar() const
{
    return m_toolbarWnd ? GetIVertToolbar(m_toolbarWnd) : nullptr;
}

void OsnapManager::BuildToolbar()
{
    // Emptied before the toolbar is looked up, so that without a toolbar ProcEvent finds no type
    // for a click.
    m_tools.clear();
    ICustToolbar* toolbar = Toolbar();
    if (!toolbar)
        return;
    toolbar->DeleteAllTools();
    m_tools = CategoryTypes();
    for (size_t i = 0; i < m_tools.size(); ++i) {
        ToolItem item = ToolButtonItem(CBT_CHECK, -1, -1, -1, -1, 16, 15, kToolWidth, kToolHeight,
                                       OSNAP_TOOL_ID_FIRST + static_cast<int>(i));
        item.label = m_tools[i].snap->getname(m_tools[i].sub);
        toolbar->AddTool(item);
    }
    UpdateUI();
}

void OsnapManager::ChangeCat(int i)
{
    if (i < 0 || i >= NumCategories() || i == m_category)
        return;
    m_category = i;
    BuildToolbar();
}

void OsnapManager::ClearAllSnaps()
{
    // Covers the types of every category, not just the one on the toolbar.
    for (const TypeRef& t : AllTypes())
        t.snap->SetActive(t.sub, FALSE);
    EndInteraction();
    UpdateUI();
}

void OsnapManager::UpdateUI()
{
    ICustToolbar* toolbar = Toolbar();
    if (!toolbar)
        return;
    for (size_t i = 0; i < m_tools.size(); ++i) {
        ICustButton* button = toolbar->GetICustButton(OSNAP_TOOL_ID_FIRST + static_cast<int>(i));
        if (button)
            button->SetCheck(m_tools[i].snap->GetActive(m_tools[i].sub));
    }
}

LRESULT OsnapManager::ProcEvent(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return 0;
    const int index = static_cast<int>(LOWORD(wParam)) - OSNAP_TOOL_ID_FIRST;
    if (index < 0 || index >= static_cast<int>(m_tools.size()))
        return 0;
    const TypeRef& t = m_tools[index];
    // The type's switch decides the new state, not the button's check; UpdateUI then brings the
    // checks into line.
    t.snap->SetActive(t.sub, !t.snap->GetActive(t.sub));
    UpdateUI();
    return 1;
}

// ---- the hit marker ----

RECT OsnapManager::MarkerRect() const
{
    // FrameRect leaves out the right and bottom edges, hence the extra 1 there. Size 15 gives half
    // 8, a 17-pixel square centred on the hit.
    const int half = m_markerSize / 2 + 1;
    return RECT{m_hitScreen.x - half, m_hitScreen.y - half, m_hitScreen.x + half + 1, m_hitScreen.y + half + 1};
}

void OsnapManager::DisplayHit(int)
{
    if (!m_hasHit || !m_hitHasScreen || !m_hitWindow)
        return;
    HDC dc = GetDC(m_hitWindow);
    if (!dc)
        return;
    const RECT r = MarkerRect();
    // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 becomes 128, not 127.
    const COLORREF colour =
        RGB(static_cast<int>(m_hilite.r * 255.0f + 0.5f), static_cast<int>(m_hilite.g * 255.0f + 0.5f),
            static_cast<int>(m_hilite.b * 255.0f + 0.5f));
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(m_hitWindow, dc);
    // Keeps the rectangle as drawn, so the area to redraw stays right even if the marker size or
    // the hit changes afterwards.
    m_damage = r;
    m_state |= OSNAP_STATE_HIT_SHOWN;
}

RECT OsnapManager::GetViewportRect(int) const
{
    if (!TestState(OSNAP_STATE_HIT_SHOWN))
        return RECT{0, 0, 0, 0};
    return m_damage;
}
