// Align (40113, the align flyout): with a selection, a pick mode takes a
// target node; the Align dialog then lines the selection (or, at a
// sub-object level, the sub-object selection) up with it: positions along
// the chosen axes of the reference coordinate system, each object's
// minimum, centre, pivot or maximum against the target's, and optionally
// the orientation and the scale of chosen axes.  Every choice previews at
// once; Apply keeps the alignment so far and starts a new one, OK keeps
// everything as one undo step and Cancel puts everything back.
#pragma once

#include <tessal/Box3.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

#include <string>

class INode;
class PickModeCallback;

// The template (resource module 3) and its controls.
constexpr int kAlignDialog = 161;
constexpr int kAlignPosX = 1223;
constexpr int kAlignPosY = 1224;
constexpr int kAlignPosZ = 1225;
constexpr int kAlignCurrentMin = 1226;
constexpr int kAlignCurrentCentre = 1227;
constexpr int kAlignCurrentPivot = 1228;
constexpr int kAlignCurrentMax = 1229;
constexpr int kAlignTargetMin = 1230;
constexpr int kAlignTargetCentre = 1231;
constexpr int kAlignTargetPivot = 1232;
constexpr int kAlignTargetMax = 1233;
constexpr int kAlignOrientX = 1234;
constexpr int kAlignOrientY = 1235;
constexpr int kAlignOrientZ = 1236;
constexpr int kAlignFrameLabel = 1237;
constexpr int kAlignScaleX = 1239;
constexpr int kAlignScaleY = 1240;
constexpr int kAlignApply = 1241;
constexpr int kAlignScaleZ = 1242;

// The name of the reference coordinate system the tools work in, as the
// toolbar shows it.
std::string AlignCoordSysName();

// The 40113 command: a warning without a selection, else the pick mode.
void AlignCommandRun();
PickModeCallback* GetAlignPickMode();

// The point of `node` a radio of the dialog names, in the coordinates of
// `frame`: the minimum, centre or maximum of the node's box measured along
// the frame's axes, or its pivot; the frame's origin for any other id.
Point3 GetAlignPoint(INode* node, int choice, const Matrix3& frame);
// The deformed box of the node's object at the current time under `tm`.
Box3 GetNodeBoxUnderTM(INode* node, const Matrix3& tm);

// The dialog's choices: checks are 0 or 1, the points radio ids.
struct AlignChoices {
    int position[3];
    int current;
    int target;
    int orientation[3];
    int scale[3];
};
AlignChoices GetAlignChoices();
// The point choices back to the centres (the checks are cleared at every
// opening anyway).
void ResetAlignState();
// The modal dialog against `target`.
void RunAlignDialog(INode* target);
// Applies the choices to the selection against the dialog's target.
void ApplyAlign();
INT_PTR CALLBACK AlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
