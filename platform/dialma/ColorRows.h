// The keyed rows of the "Colors" section of UI layout files: key, UI colour
// id and group.  Groups sort the colours on the customisation dialog's
// colour page: 0 viewports, 1 lines and paths, 2 objects, 4 grid.
#pragma once

#include <drawsy/UIColors.h>

// Ties a name in the layout file to an entry of the UI colour table. SaveColorsToFile walks the
// rows, fetches each colour by id and stores it under the key; it does not use the group.
struct ColorRow {
    // Written to the file exactly as spelled here. After a rename, values saved under the old key
    // no longer belong to any row. Keys must differ from each other, or two colours would compete
    // for one entry.
    const char* key;
    // Passed to GetUIColor, so it must be one of the kUIColor ids and not the row's position in
    // the table.
    int id;
    // Holds a ColorGroup value as a plain int.
    int group;
};

// The values are not contiguous: 3 is unused, so an array indexed by group needs five slots, and a
// loop from 0 to 3 would miss the grid colours.
enum ColorGroup { kGroupViewport = 0, kGroupLines = 1, kGroupObjects = 2, kGroupGrid = 4 };

// Rows are not sorted by group: "Grid" stands among viewport colours, and "ViewportBackground"
// follows the lights. Code that wants one group has to test the field of each row. There is no
// closing null row, so walk the table with a range-for or kColorRowCount. Being constexpr, the
// table has internal linkage, and several source files can include this header without clashing
// definitions.
constexpr ColorRow kColorRows[] = {
    {"Selection", kUIColorSelection, kGroupViewport},
    {"SubSelection", kUIColorSubSelection, kGroupViewport},
    {"VertexTicks", kUIColorVertexTicks, kGroupViewport},
    {"VertexNumbers", kUIColorVertexNumbers, kGroupViewport},
    {"Freeze", kUIColorFreeze, kGroupViewport},
    {"X-Ray", kUIColorXRay, kGroupViewport},
    {"Grid", kUIColorGrid, kGroupGrid},
    {"SFLive", kUIColorSFLive, kGroupViewport},
    {"SFAction", kUIColorSFAction, kGroupViewport},
    {"SFTitle", kUIColorSFTitle, kGroupViewport},
    {"SFUser", kUIColorSFUser, kGroupViewport},
    {"VPLabel", kUIColorVPLabel, kGroupViewport},
    {"VPInactive", kUIColorVPInactive, kGroupViewport},
    {"Arcball", kUIColorArcball, kGroupViewport},
    {"ArcballHilite", kUIColorArcballHilite, kGroupViewport},
    {"VptClipping", kUIColorVptClipping, kGroupViewport},
    {"AnimateButton", kUIColorAnimateButton, kGroupViewport},
    {"LinkLines", kUIColorLinkLines, kGroupLines},
    {"Trajectory", kUIColorTrajectory, kGroupLines},
    {"ActiveAxis", kUIColorActiveAxis, kGroupLines},
    {"InactiveAxis", kUIColorInactiveAxis, kGroupLines},
    {"XTransformGizmo", kUIColorXTransformGizmo, kGroupLines},
    {"YTransformGizmo", kUIColorYTransformGizmo, kGroupLines},
    {"ZTransformGizmo", kUIColorZTransformGizmo, kGroupLines},
    {"ActiveTransformGizmo", kUIColorActiveTransformGizmo, kGroupLines},
    {"SpaceWarp", kUIColorSpaceWarp, kGroupObjects},
    {"DummyObject", kUIColorDummyObject, kGroupObjects},
    {"GroupObject", kUIColorGroupObject, kGroupObjects},
    {"PointObject", kUIColorPointObject, kGroupObjects},
    {"PointAxis", kUIColorPointAxis, kGroupObjects},
    {"TapeObject", kUIColorTapeObject, kGroupObjects},
    {"Bones", kUIColorBones, kGroupObjects},
    {"Gizmos", kUIColorGizmos, kGroupObjects},
    {"SelectedGizmos", kUIColorSelectedGizmos, kGroupObjects},
    {"SplineVectors", kUIColorSplineVectors, kGroupObjects},
    {"SplineHandles", kUIColorSplineHandles, kGroupObjects},
    {"ParticleEmitter", kUIColorParticleEmitter, kGroupObjects},
    {"CameraObject", kUIColorCameraObject, kGroupObjects},
    {"CameraCone", kUIColorCameraCone, kGroupObjects},
    {"CameraHorizon", kUIColorCameraHorizon, kGroupObjects},
    {"CameraNearRange", kUIColorCameraNearRange, kGroupObjects},
    {"CameraFarRange", kUIColorCameraFarRange, kGroupObjects},
    {"CameraClip", kUIColorCameraClip, kGroupObjects},
    {"LightObject", kUIColorLightObject, kGroupObjects},
    {"TargetLine", kUIColorTargetLine, kGroupObjects},
    {"LightHotspot", kUIColorLightHotspot, kGroupObjects},
    {"LightFalloff", kUIColorLightFalloff, kGroupObjects},
    {"LightNearStart", kUIColorLightNearStart, kGroupObjects},
    {"LightNearEnd", kUIColorLightNearEnd, kGroupObjects},
    {"LightFarStart", kUIColorLightFarStart, kGroupObjects},
    {"LightFarEnd", kUIColorLightFarEnd, kGroupObjects},
    {"LightDecayRadius", kUIColorLightDecayRadius, kGroupObjects},
    {"ViewportBackground", kUIColorViewportBackground, kGroupViewport},
    {"TrajTic1", kUIColorTrajTic1, kGroupLines},
    {"TrajTic2", kUIColorTrajTic2, kGroupLines},
    {"TrajTic3", kUIColorTrajTic3, kGroupLines},
    {"GhostBefore", kUIColorGhostBefore, kGroupViewport},
    {"GhostAfter", kUIColorGhostAfter, kGroupViewport},
    {"12FieldGrid", kUIColor12FieldGrid, kGroupGrid},
    {"EndEffector", kUIColorEndEffector, kGroupObjects},
    {"EndEffectorString", kUIColorEndEffectorString, kGroupObjects},
    {"JointLimitSel", kUIColorJointLimitSel, kGroupObjects},
    {"JointLimitUnsel", kUIColorJointLimitUnsel, kGroupObjects},
    {"IKTerminator", kUIColorIKTerminator, kGroupObjects},
    {"CrossHairCursor", kUIColorCrossHairCursor, kGroupViewport},
    {"UnSelTab", kUIColorUnSelTab, kGroupViewport},
    {"AtmosApparatus", kUIColorAtmosApparatus, kGroupObjects},
    {"SubSelectionHard", kUIColorSubSelectionHard, kGroupViewport},
    {"SubSelectionMedium", kUIColorSubSelectionMedium, kGroupViewport},
    {"SubSelectionSoft", kUIColorSubSelectionSoft, kGroupViewport},
};

// Total size divided by the size of one row. With 8-byte pointers and 4-byte ints a row takes 16
// bytes, so 1120 / 16 = 70.
constexpr int kColorRowCount = sizeof kColorRows / sizeof kColorRows[0];
// Stops the build when a row is added or lost by accident; an intended change has to update the
// number here as well.
static_assert(kColorRowCount == 70, "the Colors section has 70 keyed rows");
