/*
 * Keeps a default and a current colour for each id and converts colours to bytes. The table is
 * built on first use: neutral grey everywhere, then the listed defaults, then a copy of both into
 * the current colours. Reads and writes pass the same id check before they index the table, and
 * writes touch only the current half, so the defaults remain available for a reset.
 */
#include "UIColors.h"

#include <baskel/Assert.h>

#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb kNeutral = {0.5f, 0.5f, 0.5f};

// Built-in colours by id; ids not listed keep kNeutral.
struct DefaultRow {
    int id;
    Rgb rgb;
};

// Rows are matched by id, not by position, so their order is free, though a repeated id would take
// its last row. Ids 28, 51 to 58 and 76 to 87 have no row and stay neutral.
constexpr DefaultRow kDefaults[] = {
    {kUIColorSelection, {1.0f, 1.0f, 1.0f}},
    {kUIColorSubSelection, {1.0f, 0.0f, 0.0f}},
    {kUIColorFreeze, {0.53f, 0.53f, 0.53f}},
    {kUIColorGrid, {0.43f, 0.43f, 0.43f}},
    {kUIColorGridIntensity, {0.62f, 0.62f, 0.62f}},
    {kUIColorSFLive, {0.5f, 0.5f, 0.5f}},
    {kUIColorSFAction, {0.0f, 0.5f, 0.0f}},
    {kUIColorSFTitle, {0.0f, 0.7f, 0.8f}},
    {kUIColorVPLabel, {0.9f, 0.9f, 0.9f}},
    {kUIColorVPInactive, {0.35f, 0.35f, 0.35f}},
    {kUIColorArcball, {0.55f, 0.55f, 0.55f}},
    {kUIColorArcballHilite, {1.0f, 1.0f, 0.0f}},
    {kUIColorAnimateButton, {0.78f, 0.16f, 0.16f}},
    {kUIColorUnkeyed13, {0.6f, 0.6f, 0.6f}},
    {kUIColorLinkLines, {0.0f, 0.0f, 1.0f}},
    {kUIColorTrajectory, {1.0f, 0.0f, 0.0f}},
    {kUIColorActiveAxis, {1.0f, 1.0f, 0.0f}},
    {kUIColorInactiveAxis, {0.6f, 0.6f, 0.6f}},
    {kUIColorSpaceWarp, {0.6f, 0.4f, 0.2f}},
    {kUIColorDummyObject, {0.05f, 0.55f, 0.1f}},
    {kUIColorPointObject, {0.05f, 0.55f, 0.1f}},
    {kUIColorPointAxis, {0.7f, 0.7f, 0.0f}},
    {kUIColorTapeObject, {0.05f, 0.55f, 0.1f}},
    {kUIColorBones, {0.68f, 0.68f, 0.68f}},
    {kUIColorGizmos, {1.0f, 0.55f, 0.0f}},
    {kUIColorSelectedGizmos, {1.0f, 1.0f, 0.0f}},
    {kUIColorSplineVectors, {0.7f, 0.7f, 0.7f}},
    {kUIColorSplineHandles, {0.5f, 0.8f, 0.0f}},
    {kUIColorParticleEmitter, {0.6f, 0.4f, 0.2f}},
    {kUIColorCameraObject, {0.35f, 0.45f, 0.85f}},
    {kUIColorCameraCone, {0.5f, 0.5f, 1.0f}},
    {kUIColorCameraHorizon, {0.0f, 0.0f, 0.0f}},
    {kUIColorCameraNearRange, {0.7f, 0.7f, 0.0f}},
    {kUIColorCameraFarRange, {0.8f, 0.4f, 0.0f}},
    {kUIColorLightObject, {0.95f, 0.95f, 0.2f}},
    {kUIColorTargetLine, {0.3f, 0.3f, 1.0f}},
    {kUIColorLightHotspot, {0.7f, 0.7f, 0.0f}},
    {kUIColorLightFalloff, {0.6f, 0.3f, 0.0f}},
    {kUIColorLightFarStart, {0.7f, 0.5f, 0.0f}},
    {kUIColorLightFarEnd, {0.8f, 0.3f, 0.0f}},
    {kUIColorViewportBackground, {0.69f, 0.69f, 0.69f}},
    {kUIColorTrajTic1, {1.0f, 1.0f, 1.0f}},
    {kUIColorTrajTic2, {1.0f, 1.0f, 0.0f}},
    {kUIColorTrajTic3, {0.8f, 0.8f, 0.8f}},
    {kUIColorGhostBefore, {1.0f, 1.0f, 0.0f}},
    {kUIColorGhostAfter, {0.0f, 0.6f, 1.0f}},
    {kUIColor12FieldGrid, {0.4f, 0.4f, 0.4f}},
    {kUIColorLightNearStart, {0.0f, 0.6f, 0.6f}},
    {kUIColorLightNearEnd, {0.0f, 0.4f, 0.6f}},
    {kUIColorCameraClip, {1.0f, 0.0f, 0.6f}},
    {kUIColorEndEffector, {1.0f, 0.3f, 0.3f}},
    {kUIColorEndEffectorString, {0.8f, 0.8f, 0.8f}},
    {kUIColorJointLimitSel, {1.0f, 1.0f, 0.0f}},
    {kUIColorJointLimitUnsel, {0.5f, 0.5f, 0.0f}},
    {kUIColorIKTerminator, {0.0f, 1.0f, 1.0f}},
    {kUIColorSFUser, {0.6f, 0.6f, 0.0f}},
    {kUIColorVertexTicks, {0.0f, 0.0f, 1.0f}},
    {kUIColorXRay, {0.5f, 0.5f, 0.5f}},
    {kUIColorGroupObject, {0.0f, 1.0f, 0.0f}},
    {kUIColorXTransformGizmo, {1.0f, 0.0f, 0.0f}},
    {kUIColorYTransformGizmo, {0.0f, 1.0f, 0.0f}},
    {kUIColorZTransformGizmo, {0.0f, 0.0f, 1.0f}},
    {kUIColorActiveTransformGizmo, {1.0f, 1.0f, 0.0f}},
    {kUIColorVptClipping, {1.0f, 0.0f, 0.0f}},
    {kUIColorLightDecayRadius, {0.5f, 0.5f, 0.8f}},
    {kUIColorVertexNumbers, {0.0f, 0.0f, 1.0f}},
    {kUIColorCrossHairCursor, {1.0f, 1.0f, 1.0f}},
    {kUIColorUnSelTab, {0.35f, 0.35f, 0.35f}},
    {kUIColorAtmosApparatus, {0.6f, 0.4f, 0.9f}},
    {kUIColorSubSelectionHard, {1.0f, 0.0f, 0.0f}},
    {kUIColorSubSelectionMedium, {1.0f, 0.5f, 0.0f}},
    {kUIColorSubSelectionSoft, {1.0f, 1.0f, 0.0f}},
};

struct Table {
    Rgb defaults[kUIColorCount];
    Rgb current[kUIColorCount];

    // The order matters: grey first, so the rows can overwrite it, and the copy last, so current
    // starts equal to the finished defaults. Row ids index the array unchecked, so each must be
    // below kUIColorCount.
    Table()
    {
        for (Rgb& c : defaults)
            c = kNeutral;
        for (const DefaultRow& row : kDefaults)
            defaults[row.id] = row.rgb;
        for (int i = 0; i < kUIColorCount; ++i)
            current[i] = defaults[i];
    }
};

Table& TheTable()
{
    // A function-local static is constructed at the first call, so a caller running during static
    // initialisation still finds a filled table. Only the construction is synchronised by the
    // language; later reads and writes take no lock.
    static Table table;
    return table;
}

// Reports a bad id and answers false; callers must then return without indexing, since the
// assertion alone does not stop them.
bool ValidId(int id)
{
    if (id >= 0 && id < kUIColorCount)
        return true;
    DbgAssert(!"UI colour id out of range");
    return false;
}

float Clamp01(float v)
{
    // Every comparison with NaN is false, so the negated test catches it where v <= 0 would let it
    // through.
    if (!(v > 0.0f)) // also catches NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

Point3 ToPoint3(const Rgb& c)
{
    return Point3(c.r, c.g, c.b);
}

BYTE ToByte(float v)
{
    // 1.0 gives 255.5 and so 255; 0.5 gives 127.75 and so 127. The clamp has to come first: 1.1
    // would give 281, which wraps to 25 in a BYTE.
    return static_cast<BYTE>(static_cast<int>(Clamp01(v) * 255.5f));
}

} // namespace

DRAWSY_API Point3 GetUIColor(int id)
{
    if (!ValidId(id))
        return Point3(0.0f, 0.0f, 0.0f);
    return ToPoint3(TheTable().current[id]);
}

DRAWSY_API void SetUIColor(int id, Point3& color)
{
    if (!ValidId(id))
        return;
    // Stores a clamped copy and leaves the caller's colour as it was, so GetUIColor may answer
    // something other than what was passed: (1.5, -1, 0.2) reads back as (1, 0, 0.2).
    TheTable().current[id] = Rgb{Clamp01(color.x), Clamp01(color.y), Clamp01(color.z)};
}

DRAWSY_API Point3 GetDefaultUIColor(int id)
{
    if (!ValidId(id))
        return Point3(0.0f, 0.0f, 0.0f);
    return ToPoint3(TheTable().defaults[id]);
}

DRAWSY_API COLORREF UIColorToRGB(const Point3& color)
{
    // Accepts colours that never went through the table, since ToByte clamps each component
    // itself. RGB puts red in the lowest byte, so pure red gives 0x000000FF, unlike the 0x00RRGGBB
    // order of DIB pixels.
    return RGB(ToByte(color.x), ToByte(color.y), ToByte(color.z));
}
