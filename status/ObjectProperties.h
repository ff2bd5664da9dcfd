// Object Properties: the tabbed dialog that shows and edits the selected
// nodes' name, wire colour, display, hide and freeze, bone settings and
// user-defined properties.  A property that differs among several nodes
// opens indeterminate and is written back only when its control was
// touched.  The changes are made directly, not as undo steps, except the
// two bone buttons.
#pragma once

#include <windows.h>

// Runs the dialog on the selection; answers whether OK changed what the
// views show (0 when cancelled, or when the dialog did not open: no
// selection, or one node that has no properties to edit).
int RunObjectPropertiesDialog(HWND owner, HINSTANCE instance);
// Whether any selected node is geometry or a shape.
bool SelectionHasShapeOrGeometryNode();
// The debug dialog that puts and gets keyed user properties.
void RunUserPropertiesTestDialog(HWND owner, HINSTANCE instance);

// Dialog templates and controls, for the tests that drive the dialog.
constexpr int kObjectPropsFrame = 439;
constexpr int kObjectPropsGeneralPage = 430;
constexpr int kObjectPropsUserPage = 438;
constexpr int kUserPropsTestDialog = 289;

enum ObjectPropsControl : int {
    kPropName = 1178,
    kPropColour = 1109,
    kPropDimX = 1179,
    kPropDimY = 1187,
    kPropDimZ = 1188,
    kPropVertices = 1180,
    kPropFaces = 1181,
    kPropExtraLabel1 = 1640,
    kPropExtraLabel2 = 1641,
    kPropExtraValue1 = 1386,
    kPropExtraValue2 = 1385,
    kPropMaterial = 1182,
    kPropParent = 1183,
    kPropChildren = 1184,
    kPropGroup = 1186,
    kPropBoxMode = 1379,
    kPropFrozenInGray = 1690,
    kPropBackfaceCull = 1004,
    kPropEdgesOnly = 1380,
    kPropVertexTicks = 1381,
    kPropSeeThrough = 1628,
    kPropIgnoreExtents = 1651,
    kPropTrajectory = 1382,
    kPropVertexColours = 1412,
    kPropVertexShaded = 1006,
    kPropVertexColourType = 2108,
    kPropHide = 1643,
    kPropFreeze = 1644,
    kPropBoneOn = 1691,
    kPropBoneAutoAlign = 1692,
    kPropBoneFreezeLength = 1693,
    kPropBoneRealign = 1694,
    kPropBoneResetStretch = 1695,
    kPropBoneScaleNone = 1698,
    kPropBoneScale = 1696,
    kPropBoneSquash = 1697,
    kPropBoneAxisX = 2102,
    kPropBoneAxisY = 2103,
    kPropBoneAxisZ = 2104,
    kPropBoneFlip = 2105,
    kPropUserText = 1335,
};
