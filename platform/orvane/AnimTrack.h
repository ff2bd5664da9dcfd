// The records and flag words of the key and track operations of
// Animatable (key selection, time operations, track clips, painting and
// hit tests of tracks and curves) and the tree walk over animatables.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <baskel/Tab.h>

#include <cmath>

class Animatable;

// One hit of a track's key or curve hit test: two words whose meaning is the
// track's own (the core's key controllers put the key index in `hit` and
// leave `flags` 0).  Eight bytes, kept as the track returned them.
struct TrackHitRecord {
    DWORD hit;
    DWORD flags;
};
static_assert(sizeof(TrackHitRecord) == 8, "a hit record is two words");
typedef Tab<TrackHitRecord> TrackHitTab;

// Key selection (SelectKeys): select or deselect the listed keys; with
// SELKEYS_CLEARKEYS every key is deselected first.
const DWORD SELKEYS_SELECT = 1;
const DWORD SELKEYS_DESELECT = 2;
const DWORD SELKEYS_CLEARKEYS = 4;
// Also clear the curve's own selection when the list is empty.
const DWORD SELKEYS_CLEARCURVE = 8;
// The list comes from a curve hit test.
const DWORD SELKEYS_FCURVE = 16;

// MapKeys: which keys move, and what else follows the map.
const DWORD MAPKEYS_SELECTED = 1;
const DWORD MAPKEYS_ALL = 2;
const DWORD MAPKEYS_SLIDE_UNSELECTED = 4;
const DWORD MAPKEYS_RIGHT_TO_LEFT = 8;
const DWORD MAPKEYS_SUBANIMS = 0x10;
const DWORD MAPKEYS_CHILD_NODES = 0x20;
// The track's own range (of a range bar) follows the keys.
const DWORD MAPKEYS_RANGE = 0x40;

// DeleteKeys: only the selected keys (else every key).
const DWORD DELKEYS_SELECTED = 1;

// Track clips (CopyTrack, PasteTrack): the interval's start and end keys
// are included; a relative paste offsets the values to meet the track.
const DWORD TRACKCLIP_INCLUDE_LEFT = 0x400;
const DWORD TRACKCLIP_INCLUDE_RIGHT = 0x800;
const DWORD TRACKCLIP_RELATIVE = 0x100000;

// TrackParamsType: what the track-parameter editor edits.
const int TRACKPARAMS_NONE = 0;
const int TRACKPARAMS_KEY = 1;
const int TRACKPARAMS_WHOLE = 2;

// Answers of the painting, extent and hit-test operations beyond a plain
// result: the track draws a range bar; the client should be asked through
// its sub-track form; the client should be asked in a curve hit test.
const int TRACK_DONE = 0;
const int TRACK_RANGEBAR = 2;
const int TRACK_ASKCLIENT = 3;
const int TRACK_ASKCLIENT_CURVE = 5;

// Paint and hit-test flags of a track's painting and hit tests.  Selected
// keys only (a press on a selected key drags the selection; one on another
// key selects it first); the first hit only; an animatable painted inside another row's sub-tree; the curve
// is not selected (drawn dimmed); the curve components drawn and hit.
const DWORD TRACKHIT_SELECTED_ONLY = 0x1;
const DWORD TRACKHIT_FIRST_ONLY = 0x4;
const DWORD TRACKPAINT_CURVE_UNSELECTED = 0x8;
const DWORD TRACKPAINT_SUBTREE = 0x100;
const DWORD TRACKCURVE_COMPONENT_X = 0x20000000;
const DWORD TRACKCURVE_COMPONENT_Y = 0x40000000;
const DWORD TRACKCURVE_COMPONENT_Z = 0x80000000;

// Key-pane pixels: a time's x, and a value's y in a curve area `height`
// pixels high (the track view's value scroll `vscroll` and scale `vzoom`).
inline int TrackTimeToPixel(TimeValue t, float zoom, int scroll)
{
    return static_cast<int>(std::floor(static_cast<double>(t) * zoom + 0.5)) - scroll;
}
inline int CurveValueToPixel(float v, int height, float vzoom, int vscroll)
{
    return height - vscroll - static_cast<int>(std::lround(static_cast<double>(v) * vzoom));
}

// GetSelKeyCoords answer bits.
const int KEYCOORDS_NOKEYS = 1;
const int KEYCOORDS_VARIES = 2;
const int KEYCOORDS_TIME = 4;
const int KEYCOORDS_VALUE = 8;

// SetSelKeyCoords flags (GetSelKeyCoords: the time alone).
const DWORD KEYCOORDS_TIMEONLY = 1;
const DWORD KEYCOORDS_SETTIME = 1;
const DWORD KEYCOORDS_SETVALUE = 2;

// AddNewKey flags: the new key is selected; it takes the value the track
// has at its time.
const DWORD ADDKEY_SELECT = 1;
const DWORD ADDKEY_INTERP = 4;

// SetSelKeyCoordsExpr answers.
const int KEYCOORDS_EXPR_UNSUPPORTED = 0;
const int KEYCOORDS_EXPR_ERROR = 1;
const int KEYCOORDS_EXPR_OK = 2;

// A stretch of a track copied by CopyTrack; the copy owns it and frees it
// through DeleteThis.
class ORVANE_API TrackClipObject {
  public:
    explicit TrackClipObject(Interval iv) : m_interval(iv) {}
    virtual void DeleteThis() = 0;
    Interval Range() const { return m_interval; }

  protected:
    virtual ~TrackClipObject() = default;

  private:
    Interval m_interval;
};

// EnumAnimTree's walker.  The scope bits choose what the walk enters; the
// answer of proc steers it.
const int ANIMENUM_SCOPE_CLOSED = 1;   // entries not open in a track view too
const int ANIMENUM_SCOPE_SUBANIMS = 2; // sub-animatables and custom attributes
const int ANIMENUM_SCOPE_CHILDREN = 4; // a node's child nodes
const int ANIMENUM_SCOPE_ALL = 7;

const int ANIM_ENUM_PROCEED = 1;
const int ANIM_ENUM_SKIP = 2; // not into this animatable's subtree
const int ANIM_ENUM_STOP = 3;

class ORVANE_API AnimEnum {
  public:
    explicit AnimEnum(int scope = ANIMENUM_SCOPE_ALL, int depth = 0, DWORD treeEntries = 0xFFFFFFFF)
        : m_scope(scope), m_depth(depth), m_treeEntries(treeEntries)
    {
    }
    // Called for every animatable reached, a parent before its children,
    // with the animatable that holds it and its sub-animatable index there.
    virtual int proc(Animatable* anim, Animatable* client, int subNum) = 0;

    int Scope() const { return m_scope; }
    int Depth() const { return m_depth; }
    DWORD TreeEntries() const { return m_treeEntries; }

  protected:
    ~AnimEnum() = default;

  private:
    friend class Animatable;
    int m_scope;
    int m_depth;
    DWORD m_treeEntries;
};
