/*
 * Keeps the cursor handles in one map, filled from the resource manager, and picks the one to show
 * for a mouse position. A pick starts from the cursor of the command mode on top of the mode
 * stack; a hit test under the point may then replace it with the arrow, the select cursor or a
 * refusal cursor. The table has to be loaded before a pick, since a lookup in the empty table
 * gives null. The hit test comes in as a function, so the choice itself knows no window.
 */
#include <select/SelectCursors.h>

#include <select/NodeHitTest.h>
#include <select/NodeSelection.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/interact/HitFlags.h>
#include <tessal/IPoint2.h>

#include <map>

namespace {

// GetSelectCursor answers null for an id that is not listed here, so an id newly returned by
// GetModeCursor or ChooseSelectCursor has to be added as well.
constexpr int kCursorIds[] = {kCursorSelect, kCursorMove,   kCursorRotate, kCursorUniformScale, kCursorScale,
                              kCursorSquash, kCursorLink,   kCursorLinkTo, kCursorBind,         kCursorBindTo,
                              kCursorNoBind, kCursorNoLink, kCursor388};

// Command mode ids whose cursor is their own.
constexpr int kModeMove = 1;
constexpr int kModeRotate = 2;
constexpr int kModeUniformScale = 3;
constexpr int kModeScale = 4;
constexpr int kModeSquash = 5;
constexpr int kModeLink = 100;
constexpr int kModeBind = 110;

// The select kind's probes: an unselected node under the cursor keeps the
// mode's cursor; else a selected one gives the select cursor.
constexpr int kProbeUnselected = HIT_ANYSOLID | HIT_UNSELONLY | HIT_ABORTONHIT; // 25
constexpr int kProbeSelected = HIT_SELONLY | HIT_UNSELONLY;                     // 12
constexpr int kProbePlain = 0;

std::map<int, HCURSOR>& CursorTable()
{
    static std::map<int, HCURSOR> s_cursors;
    return s_cursors;
}

HCURSOR Arrow()
{
    return LoadCursor(nullptr, IDC_ARROW);
}

bool IsSpaceWarpNode(INode* node, TimeValue t)
{
    return Selection::GetNodeSuperClassID(node, t) == WSM_OBJECT_CLASS_ID;
}

} // namespace

namespace Selection {

void LoadSelectCursors()
{
    std::map<int, HCURSOR>& table = CursorTable();
    if (!table.empty())
        return;
    ResourceManager* resources = getResMgr();
    for (int id : kCursorIds)
        table[id] = resources->getCursor(id);
}

HCURSOR GetSelectCursor(int id)
{
    // The lookup must not insert: an entry added for an unknown id would make the table non-empty,
    // and LoadSelectCursors would then return without loading.
    const std::map<int, HCURSOR>& table = CursorTable();
    auto it = table.find(id);
    return it != table.end() ? it->second : nullptr;
}

HCURSOR GetModeCursor(int kind)
{
    switch (ModeStackGetTopID()) {
    case kModeMove:
        return GetSelectCursor(kCursorMove);
    case kModeRotate:
        return GetSelectCursor(kCursorRotate);
    case kModeUniformScale:
        return GetSelectCursor(kCursorUniformScale);
    case kModeScale:
        return GetSelectCursor(kCursorScale);
    case kModeSquash:
        return GetSelectCursor(kCursorSquash);
    case kModeLink:
        // The kind matters only in the link and bind modes. In mode 100 the link kind gives
        // kCursorLinkTo (147), any other kind kCursorLink (141).
        return GetSelectCursor(kind == kSelectCursorLink ? kCursorLinkTo : kCursorLink);
    case kModeBind:
        return GetSelectCursor(kind == kSelectCursorBind ? kCursorBindTo : kCursorBind);
    default:
        return GetSelectCursor(kCursorSelect);
    }
}

HCURSOR ChooseSelectCursor(TimeValue t, int kind, const std::function<INode*(int flags)>& hitAt)
{
    HCURSOR cursor = GetModeCursor(kind);
    switch (kind) {
    case kSelectCursorSelect:
        // A locked selection is all the user can drag: keep the mode's
        // cursor over empty space too.
        if (Selection::NodeSelIsLocked() && Selection::NodeSelGetCount() > 0)
            break;
        // The second probe runs only when the first finds nothing, so empty space costs two hit
        // tests and ends with the arrow.
        if (!hitAt(kProbeUnselected))
            cursor = hitAt(kProbeSelected) ? GetSelectCursor(kCursorSelect) : Arrow();
        break;
    case kSelectCursorBind: {
        INode* hit = hitAt(kProbePlain);
        if (!hit) {
            cursor = Arrow();
            break;
        }
        // Binding joins a space warp and an object: refused between two of
        // a kind unless the one selected node is the warp.
        const bool boundWarp = Selection::NodeSelGetCount() == 1 && IsSpaceWarpNode(Selection::NodeSelGetNode(0), t);
        if (!IsSpaceWarpNode(hit, t) && !boundWarp)
            cursor = GetSelectCursor(kCursorNoBind);
        break;
    }
    case kSelectCursorLink: {
        INode* hit = hitAt(kProbePlain);
        if (!hit)
            cursor = Arrow();
        else if (Selection::IsNodeInSelection(hit))
            cursor = GetSelectCursor(kCursorNoLink);
        break;
    }
    default:
        break;
    }
    return cursor;
}

void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind)
{
    // Capturing by reference holds because ChooseSelectCursor calls the function before it returns
    // and does not store it.
    SetCursor(ChooseSelectCursor(
        t, kind, [&](int flags) { return Selection::HitNodeAtPoint(window, t, point.x, point.y, flags, nullptr); }));
}

} // namespace Selection
