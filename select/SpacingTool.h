// The spacing tool: copies of the selection laid out along a path (a
// picked shape node, or a straight line between two picked points).  The
// user chooses which of count, spacing, start and end offset are given (a
// preset), whether distances are measured between edges or centres,
// whether copies follow the path and the clone type.  While the modeless
// dialog is active the copies stand in an open hold as a live preview;
// Apply keeps them as one undo step, Close or deactivation removes them.
//
// Outside callers pass their own settings object, which can make the
// dialog modal, switch picking off, supply the path and the width, or ask
// for the layout values alone.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

#include <climits>
#include <memory>
#include <vector>

class CommandMode;
class INode;
class ShapeObject;

// The settings handed to the tool.  The fields and the virtual operations
// keep this order: plug-ins derive from it.
class SpacingToolState {
  public:
    SpacingToolState() = default;
    virtual ~SpacingToolState() = default;
    // Modal dialogs end with EndDialog and never place copies.
    virtual BOOL isModal() { return TRUE; }
    // The Pick Path and Pick Points buttons work.
    virtual BOOL canPick() { return FALSE; }
    virtual const char* title() { return ""; }
    // The status line's text at start.
    virtual const char* prompt() { return ""; }
    // The Apply button's caption.
    virtual const char* applyText() { return "OK"; }
    // With isModal: compute the layout without any dialog.
    virtual BOOL computeOnly() { return FALSE; }
    // FALSE disables the three clone-type radios.
    virtual BOOL allowCloneType() { return TRUE; }
    // Called after every refresh so the caller can read the fields.
    virtual void changed() {}

    // Modal callers: the path to lay out along.
    ShapeObject* path = nullptr;
    // Distances from the path's ends to the first and last object's centre.
    float startOffset = 0.0f;
    float endOffset = 0.0f;
    // Between neighbours: edge to edge in edges mode, else centre to centre.
    float spacing = 0.0f;
    int count = 3;
    int cloneType = 0; // 0 copy, 1 instance, 2 reference
    BYTE follow = 0;
    int edges = 0; // 1 edges mode, 0 centres mode
    int preset = 1;
    // Modal callers: the object width used in edges mode.
    float width = 0.0f;
    // The last summary line the dialog showed.
    char infoText[100] = {};
    int maxCount = INT_MAX;
};

namespace Spacing {

// ---- presets ----
constexpr int kPresetCount = 19;
// Preset flags: what is given.
constexpr int kGivesCount = 1;
constexpr int kGivesSpacing = 2;
constexpr int kGivesStart = 4;
constexpr int kGivesEnd = 8;
constexpr int kStartLocked = 0x10;
constexpr int kEndLocked = 0x20;
extern const int kPresetFlags[kPresetCount];
// The preset whose flags are `flags`, or -1.
int FindPreset(int flags);

// ---- the path ----
// A curve path (kind 0): one shape whose curves are walked by fraction of
// their usable length (the length between the offsets).  A free line
// (kind -1): a start and a normalized direction.
class SpacingPath {
  public:
    static constexpr int kCurve = 0;
    static constexpr int kFreeLine = -1;

    // A curve path over `shape` (owned when `owned`) under `tm`.
    SpacingPath(ShapeObject* shape, const Matrix3& tm, bool owned);
    ~SpacingPath();
    SpacingPath(const SpacingPath&) = delete;
    SpacingPath& operator=(const SpacingPath&) = delete;

    // The path made from a shape node: its shape at the current time, its
    // splines joined into one where they meet (no doubled knot), with the
    // node's object transform.  Null when the node holds no shape.
    static std::unique_ptr<SpacingPath> FromNode(INode* node, TimeValue t);

    int Kind() const { return m_kind; }
    void MakeFreeLine(const Point3& start, const Point3& direction);
    int NumCurves() const;
    float Length(int curve) const;
    float TotalLength() const;
    float UsableLength(int curve) const { return Length(curve) - startOffset - endOffset; }
    // World points at a fraction of the usable part of a curve.
    Point3 PointAt(int curve, float x) const;
    Point3 DirectionAt(int curve, float x) const;
    // The shape's world point at parameter u (0 to 1) of its first curve,
    // by segments.
    Point3 EndPoint(float u) const;

    float startOffset = 0.0f;
    float endOffset = 0.0f;
    Point3 lineStart = Point3(0.0f, 0.0f, 0.0f);
    Point3 lineDirection = Point3(0.0f, 0.0f, 0.0f);

  private:
    Point3 CurvePoint(int curve, float u) const;

    int m_kind = kCurve;
    ShapeObject* m_shape = nullptr;
    bool m_owned = false;
    Matrix3 m_tm;
    TimeValue m_time = 0;
};

// ---- the layout ----
struct SpacingItem {
    Point3 position;
    Point3 direction;
};

// Walks a path: step between neighbours, count, anchor (0 centred, 1 from
// the start, 2 from the end).
struct SpacingDistributor {
    double step = 0.0;
    int count = 0;
    int anchor = 0;
    std::vector<SpacingItem> Items(const SpacingPath& path) const;
};

struct SpacingLayout {
    SpacingDistributor distributor;
    // Whether the preset gives the start and the end offset a meaning.
    bool startMeaningful = true;
    bool endMeaningful = true;
};

// Derives the values the preset does not give into `s` (W the width, 0 in
// centres mode) and hands them to the distributor and the path; the free
// presets turn the path into a free line.
SpacingLayout ComputeSpacingLayout(SpacingPath& path, int preset, SpacingToolState& s, float W);

// ---- placement (the preview) ----
// Clones the whole selection once per item inside an open hold, which
// stays open as the preview.
void PlaceSpacingCopies(const std::vector<SpacingItem>& items, int cloneType, BOOL follow);
// Cancels the open preview hold.
void CancelSpacingPreview();
// Accepts the preview as one undo step ("Array Creation").
void AcceptSpacingPreview();

// ---- the tool ----
int ShowSpacingTool(HWND owner, SpacingToolState* settings);
void ResetSpacingTool();
SpacingToolState& ToolSettings();
// The open dialog, or null.
HWND SpacingDialogWindow();
INT_PTR CALLBACK SpacingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Registers and unregisters the preview's cancel on notification 20.
void SpacingToolInit();
void SpacingToolShutdown();

namespace Ids {
constexpr int kDialog = 11105;
constexpr int kModule = 6;
constexpr int kPickPath = 1003;
constexpr int kPickPoints = 1004;
constexpr int kCountCheck = 1005; // 1005-1008: count, spacing, start, end
constexpr int kCountEdit = 1009;  // 1009-1012 likewise
constexpr int kCountSpin = 1013;
constexpr int kStartLock = 1014;
constexpr int kSpacingSpin = 1015;
constexpr int kStartSpin = 1016;
constexpr int kEndSpin = 1017;
constexpr int kEndLock = 1018;
constexpr int kPreset = 1019;
constexpr int kEdges = 1020;
constexpr int kCentres = 1021;
constexpr int kFollow = 1022;
constexpr int kCopy = 1023; // 1023-1025 by clone type
constexpr int kApply = 1026;
constexpr int kClose = 1027;
constexpr int kStatus = 1029;
constexpr int kLockImages = 107;
constexpr int kLockMasks = 106;
constexpr int kHelpTopic = 3471;
constexpr UINT kRefreshMessage = 2662;
constexpr UINT kFocusMessage = 2663;
// Texts (default module).
constexpr int kPickPathText = 61002;
constexpr int kNoPathText = 61003;
constexpr int kPickPointsText = 61004;
constexpr int kSelectFirstText = 61026;
} // namespace Ids

// ---- picking (the tool's two pick objects) ----
// The picked path node, else the Pick Points line node, else null.
INode* PickedPathNode();
INode* PickedLineNode();
void PickPathButton(HWND dialog);
void PickPointsButton(HWND dialog);
// Drops the picked path (and with `deletePointPick` the Pick Points mode
// and its line node).
void DropPickedPath();
void DeletePointPickMode();
// Whether one of the tool's pick modes is the current command mode; ends
// it when `end`.
BOOL PickModeCurrent(BOOL end);
// The Pick Points mode while it exists, else null.
void SetPickedPath(INode* node);

} // namespace Spacing
