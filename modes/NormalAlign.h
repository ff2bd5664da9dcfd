// Normal align (40211, the align flyout): the user drags over a face of
// the selection, then over a face of any object; a dialog then offers an
// offset, a spin about the target normal and a flip, previewed live, and
// OK turns and moves the selection so that the first face lies on the
// second as one undo step.  Blue and green markers show the picked points
// and normals while the mode runs.  Also the cursors the align family
// shares (`LoadAlignCursors`).
#pragma once

#include <tessal/Point3.h>

#include <windows.h>

class CommandMode;
class INode;
class Viewport;

// The template (resource module 3) and its controls.
constexpr int kNormalAlignDialog = 162;
constexpr int kNormalAlignAngleEdit = 1229;
constexpr int kNormalAlignAngleSpin = 1230;
constexpr int kNormalAlignYEdit = 1231;
constexpr int kNormalAlignYSpin = 1232;
constexpr int kNormalAlignXEdit = 1233;
constexpr int kNormalAlignXSpin = 1234;
constexpr int kNormalAlignFlip = 1235;
constexpr int kNormalAlignZEdit = 1236;
constexpr int kNormalAlignZSpin = 1237;

// The align family's cursors: each loaded once, from resource module 3
// (122, 123, 124, 204, 207, 208) or module 2 (124, 125).
void LoadAlignCursors();
// A cursor LoadAlignCursors loaded; null before that or for another id.
HCURSOR GetAlignCursor(int id, int module = 3);

// Enters the mode with a selection; else the warning, and the flyout's
// button released.
void NormalAlignCommandRun();
CommandMode* GetNormalAlignMode();

// The world point and normal of the face of `node` under window point
// (x, y) at the current time: where the ray meets the object, else the
// object's own alignment point; false without either (a zero normal
// counts as none).
BOOL FaceNormalAtPoint(Viewport* vp, int x, int y, INode* node, Point3& point, Point3& normal);

// The picks the dialog works from (world space).
struct NormalAlignPicks {
    Point3 sourcePoint;
    Point3 sourceNormal;
    Point3 targetPoint;
    Point3 targetNormal;
};
// Hands the dialog its picks; the mode does so before opening it.
void SetNormalAlignPicks(const NormalAlignPicks& picks);
// The modal dialog over the picks, its preview one undo step on OK.
void RunNormalAlignDialog();
// Turns and moves the selection (or the sub-object selection) so that the
// source face lies on the target face, spun by `angle` (radians) about the
// target normal and moved by `offset` in the target face's frame; with
// `flip` the normals point the same way instead of against each other.
void ApplyNormalAlign(float angle, const Point3& offset, BOOL flip);
INT_PTR CALLBACK NormalAlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
