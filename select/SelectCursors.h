// The cursors of selecting, linking and binding: the table of cursors the
// resource manager gives by id, loaded once at start-up
// (`LoadSelectCursors`), the current mode's cursor, and the cursor for what
// lies under the mouse.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

#include <functional>

class INode;
class IPoint2;

// Cursor kinds: selecting, binding to a space warp, linking.
constexpr int kSelectCursorSelect = 0;
constexpr int kSelectCursorBind = 1;
constexpr int kSelectCursorLink = 2;

// Resource ids of the cursor table.
constexpr int kCursorSelect = 121;
constexpr int kCursorMove = 137;
constexpr int kCursorRotate = 138;
constexpr int kCursorUniformScale = 307;
constexpr int kCursorScale = 140;
constexpr int kCursorSquash = 306;
constexpr int kCursorLink = 141;
constexpr int kCursorLinkTo = 147;
constexpr int kCursorBind = 1050;
constexpr int kCursorBindTo = 1051;
constexpr int kCursorNoBind = 1052;
constexpr int kCursorNoLink = 1053;
constexpr int kCursor388 = 388;

namespace Selection {

// Loads the table through the resource manager; a second call does nothing.
void LoadSelectCursors();
// The loaded cursor of a table id; null for an id outside the table or
// before the table is loaded.
HCURSOR GetSelectCursor(int id);

// The current command mode's cursor for a kind.
HCURSOR GetModeCursor(int kind);

// The cursor for the point: `hitAt(flags)` answers the node a point hit
// test with those flags finds there (null for none).
HCURSOR ChooseSelectCursor(TimeValue t, int kind, const std::function<INode*(int flags)>& hitAt);
// Sets the cursor chosen for what lies under the point of the window.
void SetSelectCursor(HWND window, TimeValue t, const IPoint2& point, int kind);

} // namespace Selection
