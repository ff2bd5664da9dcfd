// Mirror (40210): reflects the selection, or copies, instances or
// references of it, about one axis or one plane of the current transform
// axes, optionally moved by an offset along the mirrored axes.  A modal
// dialog previews every choice inside one hold that each change restores
// first; OK keeps the mirror (and the clones) as one undo step, Cancel
// puts everything back.  Two options: the transform controllers are told
// of a single-axis mirror, and bone chains are mirrored by rebuilding
// right-handed transforms instead of scaling by -1.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

// The template (resource module 3) and its controls.
constexpr int kMirrorDialog = 160;
constexpr int kMirrorX = 1216;
constexpr int kMirrorY = 1217;
constexpr int kMirrorZ = 1218;
constexpr int kMirrorXY = 1219;
constexpr int kMirrorYZ = 1220;
constexpr int kMirrorZX = 1221;
constexpr int kMirrorNoClone = 1222;
constexpr int kMirrorCopy = 1223;
constexpr int kMirrorInstance = 1224;
constexpr int kMirrorReference = 1225;
constexpr int kMirrorOffsetEdit = 1227;
constexpr int kMirrorOffsetSpin = 1228;
constexpr int kMirrorController = 1637;
constexpr int kMirrorBones = 1638;

// The transform controller class whose rotation is kept as Euler angles
// the mirror turns too, and which never takes the bone option.
constexpr ULONG kMirrorEulerControllerA = 0x0e6f5815;
constexpr ULONG kMirrorEulerControllerB = 0x717f99a4;

// The 40210 command: a warning without a selection, else the dialog.
void MirrorCommandRun();
INT_PTR CALLBACK MirrorDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Mirrors the selection for the axis radio's id, moved by `offset`.
void ApplyMirror(int axis, float offset);
// Whether any selected node's base object may be shared by a clone.
bool AnySelectedCanInstance();
// False when a selected node's transform controller is of the Euler class.
bool NoSelectedSpecialController();
// The local axis (0, 1 or 2) of `node` most nearly parallel to the world
// direction `axis`, the lower index on ties.
int MirrorLocalAxis(const Point3& axis, const Matrix3& nodeTM);

struct MirrorChoices {
    int axis;
    int clone;
    BOOL controller;
    BOOL bones;
};
MirrorChoices GetMirrorChoices();
// The choices the next opening starts from.
void SetMirrorChoices(const MirrorChoices& choices);
// Back to X, no clone and no bones; the controller option is kept.
void ResetMirrorState();
