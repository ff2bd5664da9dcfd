// The UI colour table: numbered colours of viewport drawing (selection,
// grid, gizmo axes, object classes, safe frames ...), one table per
// process, shared by the scene core, the program and plug-ins.
//
// Values are Point3 (r, g, b) from 0 to 1.  Callers that need bytes use
// UIColorToRGB (each component x 255.5, truncated).
#pragma once

#include <drawsy/DrawsyExport.h>

#include <tessal/Point3.h>

#include <windows.h>

// Ids named by the "Colors" section of UI layout files; the ids between
// them are valid too and keep their defaults.
enum UIColorId {
    kUIColorSelection = 0,
    kUIColorSubSelection = 1,
    kUIColorFreeze = 2,
    kUIColorGrid = 3,
    kUIColorGridIntensity = 4, // mirror of the grid intensity, not kept in files
    kUIColorSFLive = 5,
    kUIColorSFAction = 6,
    kUIColorSFTitle = 7,
    kUIColorVPLabel = 8,
    kUIColorVPInactive = 9,
    kUIColorArcball = 10,
    kUIColorArcballHilite = 11,
    kUIColorAnimateButton = 12,
    kUIColorUnkeyed13 = 13, // not kept in files
    kUIColorLinkLines = 14,
    kUIColorTrajectory = 15,
    kUIColorActiveAxis = 16,
    kUIColorInactiveAxis = 17,
    kUIColorSpaceWarp = 18,
    kUIColorDummyObject = 19,
    kUIColorPointObject = 20,
    kUIColorPointAxis = 21,
    kUIColorTapeObject = 22,
    kUIColorBones = 23,
    kUIColorGizmos = 24,
    kUIColorSelectedGizmos = 25,
    kUIColorSplineVectors = 26,
    kUIColorSplineHandles = 27,
    kUIColorParticleEmitter = 29,
    kUIColorCameraObject = 30,
    kUIColorCameraCone = 31,
    kUIColorCameraHorizon = 32,
    kUIColorCameraNearRange = 33,
    kUIColorCameraFarRange = 34,
    kUIColorLightObject = 35,
    kUIColorTargetLine = 36,
    kUIColorLightHotspot = 37,
    kUIColorLightFalloff = 38,
    kUIColorLightFarStart = 39,
    kUIColorLightFarEnd = 40,
    kUIColorViewportBackground = 41,
    kUIColorTrajTic1 = 42,
    kUIColorTrajTic2 = 43,
    kUIColorTrajTic3 = 44,
    kUIColorGhostBefore = 45,
    kUIColorGhostAfter = 46,
    kUIColor12FieldGrid = 47,
    kUIColorLightNearStart = 48,
    kUIColorLightNearEnd = 49,
    kUIColorCameraClip = 50,
    kUIColorEndEffector = 59,
    kUIColorEndEffectorString = 60,
    kUIColorJointLimitSel = 61,
    kUIColorJointLimitUnsel = 62,
    kUIColorIKTerminator = 63,
    kUIColorSFUser = 64,
    kUIColorVertexTicks = 65,
    kUIColorXRay = 66,
    kUIColorGroupObject = 67,
    kUIColorXTransformGizmo = 68,
    kUIColorYTransformGizmo = 69,
    kUIColorZTransformGizmo = 70,
    kUIColorActiveTransformGizmo = 71,
    kUIColorVptClipping = 72,
    kUIColorLightDecayRadius = 73,
    kUIColorVertexNumbers = 74,
    kUIColorCrossHairCursor = 75,
    kUIColorUnSelTab = 88,
    kUIColorAtmosApparatus = 89,
    kUIColorSubSelectionHard = 90,
    kUIColorSubSelectionMedium = 91,
    kUIColorSubSelectionSoft = 92,
};

constexpr int kUIColorCount = 93; // ids 0 to 92

// The current colour of `id`.  An id outside 0-92 is reported as an
// assertion and answers black.
DRAWSY_API Point3 GetUIColor(int id);

// Sets the current colour of `id`; each component is clamped to 0..1 (a
// NaN becomes 0), so byte conversions stay in range whatever a layout file
// held.  An id outside 0-92 is reported and changes nothing.
DRAWSY_API void SetUIColor(int id, Point3& color);

// The built-in colour of `id`, unaffected by SetUIColor.
DRAWSY_API Point3 GetDefaultUIColor(int id);

// Bytes of a 0..1 colour: each component x 255.5, truncated.
DRAWSY_API COLORREF UIColorToRGB(const Point3& color);
