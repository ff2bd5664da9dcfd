// Object snaps: the per-scene snap manager and the base of snap plug-ins.
// The scene walk that feeds candidates to the snaps is the program's; the
// manager keeps the settings, the registered snaps and the best hit.
#pragma once

#include <orvane/Export.h>
#include <orvane/Interval.h>
#include <orvane/interact/ViewExp.h>

#include <tessal/Color.h>

#include <vector>

class ISave;
class ILoad;
class ICustButton;

// Option bits of the manager's option word.
const DWORD OSNAP_OPT_DISPLAY = 2 | 4;
const DWORD OSNAP_OPT_AXIS_CONSTRAINTS = 0x20;
const DWORD OSNAP_OPT_64 = 64;
const DWORD OSNAP_OPT_256 = 256;
const DWORD OSNAP_OPT_DISPLACEMENT = 0x400;
const DWORD OSNAP_OPT_FROZEN = 0x8000;

const int OSNAP_DEFAULT_MARKER_SIZE = 15;
const int OSNAP_MIN_MARKER_SIZE = 1;
const int OSNAP_MAX_MARKER_SIZE = 100;

// Chunk of the saved settings: active (u32), options (u32), marker size
// (i32), highlight red, green, blue (float32); 24 bytes, little-endian.
const USHORT OSNAP_SETTINGS_CHUNK = 0x0100;
const ULONG OSNAP_SETTINGS_SIZE = 24;

// Menu and toolbar command ids of the snap manager: one per snap type, in
// registration order (the snap's types in order).  The toolbar takes them
// only for the types of the current category.
const int OSNAP_TOOL_ID_FIRST = 0x7000;
const int OSNAP_OVERRIDE_ID_FIRST = 0x7400;
const int OSNAP_MAX_TYPES = 0x400;

// State bit of TestState: a hit marker is shown in a viewport.
const DWORD OSNAP_STATE_HIT_SHOWN = 64;

// Snap type of a query whose hit is projected onto the plane.
const int SNAP_TYPE_PROJECTED = 2;
const int SNAP_SEARCH_STRENGTH = 9999;

// The snap query record.  The view fills the first seven words from the
// snap settings and its flags, then the point under the cursor; the snap
// traversal answers the type found and the snapped points.  Without a hit
// the answers are the query's own points.
class SnapInfo {
  public:
    int snapType = 0;
    int strength = 0; // the pick radius, in pixels
    int snapSwitch[4] = {0, 0, 0, 0};
    DWORD flags = 0;
    Point3 worldPoint{0, 0, 0};
    float screenPoint[2] = {0, 0};
    int searchStrength = SNAP_SEARCH_STRENGTH;
    int priority = 5;
    // ---- answers ----
    int snapTypeFound = 0;
    Point3 snappedWorldPoint{0, 0, 0};
    float snappedScreenPoint[2] = {0, 0};
};

class INode;

// A snap plug-in (superclass 0x1070): one or more snap types of a
// category, each switched on or off, offering candidate points of the
// nodes the program's scene walk hands it.
class ORVANE_API Osnap {
  public:
    Osnap();
    virtual ~Osnap() = default;
    // Resets the candidates before a traversal.
    virtual void Init() { m_candidates.clear(); }
    virtual int numsubs() { return 1; }
    virtual const char* Category() { return "Standard"; }
    virtual const char* getname(int) { return ""; }
    // Offers candidates of `node` near the query's cursor; the base offers
    // none.
    virtual void Snap(INode*, TimeValue, ViewExp*, const SnapInfo*) {}

    BOOL GetActive(int sub) const;
    void SetActive(int sub, BOOL on);

    // Number of candidates found in the current traversal.
    int NumCandidates() const { return static_cast<int>(m_candidates.size()); }
    // Offers a world point found in the scene for snap type `sub`; the
    // manager keeps the best.  The screen point, when known, places the
    // hit marker.
    void AddCandidate(const Point3& p, int sub = 0, const IPoint2* screen = nullptr);
    const Point3& Candidate(int i) const { return m_candidates[i].world; }

  private:
    friend class OsnapManager;
    struct CandidatePoint {
        Point3 world;
        int sub;
        bool hasScreen;
        IPoint2 screen;
    };
    std::vector<CandidatePoint> m_candidates;
    std::vector<BOOL> m_inactive; // per type; types start switched on
};

class DynamicMenu;
class ICustToolbar;

class ORVANE_API OsnapManager {
  public:
    OsnapManager();
    ~OsnapManager();
    OsnapManager(const OsnapManager&) = delete;
    OsnapManager& operator=(const OsnapManager&) = delete;

    int getactive() const { return m_active; }
    void setactive(int on) { m_active = on ? 1 : 0; }
    // Steps to the next of several candidates under the cursor.
    void cycle();
    BOOL TestAFlag(DWORD mask) const { return (m_options & mask) ? TRUE : FALSE; }
    void SetAFlag(DWORD mask) { m_options |= mask; }
    void ClearAFlag(DWORD mask) { m_options &= ~mask; }
    BOOL TestState(DWORD mask) const { return (m_state & mask) ? TRUE : FALSE; }
    int GetMarkerSize() const { return m_markerSize; }
    void SetMarkerSize(int size);
    void sethilite(Color c) { m_hilite = c; }
    Color gethilite() const { return m_hilite; }

    void RegisterSnap(Osnap* snap);
    int NumSnaps() const { return static_cast<int>(m_snaps.size()); }

    // A traversal: InitTraversal (false: snapping is off, skip the walk),
    // the program's walk calling Snap for each node near the cursor,
    // PostTraversal picks the candidate nearest the reference point and
    // answers it in the query record.
    BOOL InitTraversal(ViewExp* vpt = nullptr, SnapInfo* info = nullptr);
    void Snap(INode* node, TimeValue t);
    void PostTraversal();
    BOOL HasHit() const { return m_hasHit; }
    Point3 GetHitPoint() const { return m_hit; }
    void SetRefPoint(const Point3& p, bool isValid);
    // `offset` is in the axes of `axis` (as the transformers answer it).
    // Keeps the offset's components along the axes the constraint allows
    // when axis constraints apply to snaps; else the offset as it is.  The
    // two-argument form takes the application interface's constraint.
    Point3 ApplyConstraints(const Point3& offset, const Matrix3& axis, const Point3& freeMask);
    Point3 ApplyConstraints(const Point3& offset, const Matrix3& axis);
    // The end of an interaction: the hit, the marker, the override and the
    // cycle position go.
    void EndInteraction();

    // ---- the snap override menu ----
    // Adds one item per snap type of the current category; the checked one
    // is the override in force.
    void FillPopup(DynamicMenu& menu);
    // An override item chosen: only that type snaps until the interaction
    // ends.  Other ids are ignored.
    void ProcOveride(int id);

    // ---- the snaps toolbar of the settings floater ----
    // Fills the vertical toolbar with one check button per snap type of the
    // current category and the combo box with the categories.
    void BeginUI(HWND toolbar, ICustButton* button, HWND combo);
    void EndUI();
    int NumCategories() const;
    const char* CategoryName(int i) const;
    int GetCategory() const { return m_category; }
    void ChangeCat(int i);
    void ClearAllSnaps();
    // A toolbar button click switches its type; answers 1 when handled.
    LRESULT ProcEvent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Button checks from the switches.
    void UpdateUI();
    // Shortcuts of the snaps page: it has none.
    HACCEL GetAccelerators() const { return nullptr; }

    // ---- the hit marker ----
    // Draws the marker at the hit in the traversal's viewport.
    void DisplayHit(int panelIndex);
    // The screen area the marker covers (to be redrawn); empty without one.
    RECT GetViewportDamage() const { return m_damage; }
    RECT GetViewportRect(int panelIndex = 0) const;

    void SaveSettings(ISave* isave);
    // Unknown chunks are skipped; a settings chunk of the wrong size leaves
    // the settings as they were and answers false.
    bool LoadSettings(ILoad* iload);
    void FileReset();

  private:
    struct TypeRef {
        Osnap* snap;
        int sub;
    };
    std::vector<TypeRef> AllTypes() const;
    std::vector<TypeRef> CategoryTypes() const;
    bool Counts(const Osnap* snap, int sub) const;
    void PickHit();
    void BuildToolbar();
    ICustToolbar* Toolbar() const;
    RECT MarkerRect() const;

    int m_active = 0;
    DWORD m_options = 0;
    DWORD m_state = 0;
    int m_markerSize = OSNAP_DEFAULT_MARKER_SIZE;
    Color m_hilite{0.0f, 1.0f, 1.0f};
    std::vector<Osnap*> m_snaps;
    Point3 m_ref{0, 0, 0};
    bool m_refValid = false;
    bool m_hasHit = false;
    Point3 m_hit{0, 0, 0};
    bool m_hitHasScreen = false;
    IPoint2 m_hitScreen{0, 0};
    HWND m_hitWindow = nullptr;
    RECT m_damage{0, 0, 0, 0};
    int m_cycle = 0;
    int m_category = 0;
    TypeRef m_override{nullptr, 0};
    ViewExp* m_vpt = nullptr;
    SnapInfo* m_info = nullptr;
    HWND m_toolbarWnd = nullptr;
    ICustButton* m_uiButton = nullptr;
    HWND m_combo = nullptr;
    std::vector<TypeRef> m_tools; // toolbar button i = m_tools[i]
};

ORVANE_API OsnapManager* NewOsnapManager();
ORVANE_API void DestroyOsnapManager(OsnapManager* manager);
