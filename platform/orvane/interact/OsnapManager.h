// Object snaps: the per-scene snap manager and the base of snap plug-ins.
// The scene walk that feeds candidates to the snaps is the program's; the
// manager keeps the settings, the registered snaps and the best hit.
#pragma once

#include <orvane/Export.h>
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

// A snap plug-in (superclass 0x1070): offers candidate points of a node.
class ORVANE_API Osnap {
  public:
    virtual ~Osnap() = default;
    // Resets the candidates before a traversal.
    virtual void Init() { m_candidates.clear(); }
    // Number of candidates found in the current traversal.
    int NumCandidates() const { return static_cast<int>(m_candidates.size()); }
    // Offers a world point found in the scene; the manager keeps the best.
    void AddCandidate(const Point3& p) { m_candidates.push_back(p); }
    const Point3& Candidate(int i) const { return m_candidates[i]; }

  private:
    std::vector<Point3> m_candidates;
};

class ORVANE_API OsnapManager {
  public:
    OsnapManager();

    int getactive() const { return m_active; }
    void setactive(int on) { m_active = on ? 1 : 0; }
    // Steps to the next of several candidates under the cursor.
    void cycle();
    BOOL TestAFlag(DWORD mask) const { return (m_options & mask) ? TRUE : FALSE; }
    void SetAFlag(DWORD mask) { m_options |= mask; }
    void ClearAFlag(DWORD mask) { m_options &= ~mask; }
    int GetMarkerSize() const { return m_markerSize; }
    void SetMarkerSize(int size);
    void sethilite(Color c) { m_hilite = c; }
    Color gethilite() const { return m_hilite; }

    void RegisterSnap(Osnap* snap);
    int NumSnaps() const { return static_cast<int>(m_snaps.size()); }

    // A traversal: InitTraversal, the program's walk offering candidates,
    // PostTraversal picks the candidate nearest the reference point.
    void InitTraversal();
    void PostTraversal();
    BOOL HasHit() const { return m_hasHit; }
    Point3 GetHitPoint() const { return m_hit; }
    void SetRefPoint(const Point3& p, bool isValid);
    // Keeps the offset's components along the axes the constraint allows
    // when axis constraints apply to snaps; else the offset as it is.
    Point3 ApplyConstraints(const Point3& offset, const Matrix3& axis, const Point3& freeMask);
    // The end of an interaction: the hit and the cycle position go.
    void EndInteraction();

    // ---- toolbar UI and viewport display (hooks until the snap toolbar
    // and the viewport overlay land) ----
    void FillPopup(HMENU) {}
    void ProcOveride(int) {}
    void BeginUI(HWND, ICustButton*, HWND) {}
    void EndUI() {}
    void ChangeCat(int) {}
    void ClearAllSnaps() { EndInteraction(); }
    LRESULT ProcEvent(HWND, UINT, WPARAM, LPARAM) { return 0; }
    void UpdateUI() {}
    void DisplayHit(int) {}
    // The screen area the snap marker needs redrawn; empty without a hit.
    RECT GetViewportDamage() const { return RECT{0, 0, 0, 0}; }
    RECT GetViewportRect() const { return RECT{0, 0, 0, 0}; }

    void SaveSettings(ISave* isave);
    // Unknown chunks are skipped; a settings chunk of the wrong size leaves
    // the settings as they were and answers false.
    bool LoadSettings(ILoad* iload);
    void FileReset();

  private:
    int m_active = 0;
    DWORD m_options = 0;
    int m_markerSize = OSNAP_DEFAULT_MARKER_SIZE;
    Color m_hilite{0.0f, 1.0f, 1.0f};
    std::vector<Osnap*> m_snaps;
    Point3 m_ref{0, 0, 0};
    bool m_refValid = false;
    bool m_hasHit = false;
    Point3 m_hit{0, 0, 0};
    int m_cycle = 0;
};

ORVANE_API OsnapManager* NewOsnapManager();
ORVANE_API void DestroyOsnapManager(OsnapManager* manager);
