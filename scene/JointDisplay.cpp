// The joints a transform controller reports: its joint frame, each shown
// joint's axis, and the range of each limited joint (an arc for a turning
// joint, a line for a sliding one).
#include <scene/LinkDisplay.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>
#include <orvane/Control.h>

#include <cmath>

namespace {

// DrawJointLimits is the way in: it draws the joint frame if asked, then an axis line for each
// shown joint and the range of a limited one. Output goes through a JointLineProc, so the same
// geometry can be drawn in a window by WindowLineProc or gathered into a box by BoxLineProc. With
// `plain` set, no colours are changed and the ranges are left out. Joints below kFirstTurningJoint
// slide and the others turn.
constexpr int kJointCount = 6;
constexpr int kFirstTurningJoint = 3;
constexpr float kFrameReach = 0.07f;
constexpr float kAxisReach = 0.1f;
constexpr float kArcRadius = 0.05f;
constexpr int kArcSegments = 16;
constexpr int kLimitEndMarker = kGWMarkerPlus;

// v turned by `angle` about the unit vector `axis` (right-handed).
Point3 TurnAbout(const Point3& v, const Point3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Rodrigues' rotation formula, which holds only for a unit axis. With v = (1,0,0), axis =
    // (0,0,1) and a quarter turn, c is 0 and s is 1, which gives (0,1,0).
    return v * c + CrossProd(axis, v) * s + axis * (DotProd(axis, v) * (1.0f - c));
}

void JointLine(JointLineProc& proc, const Point3& a, const Point3& b)
{
    Point3 points[2] = {a, b};
    proc.Polyline(points, 2);
}

void SetColour(JointLineProc& proc, int uiColour, bool plain)
{
    if (!plain)
        proc.SetLineColor(GetUIColor(uiColour));
}

void DrawJointFrame(JointLineProc& proc, const JointDisplayData& data, float size, const Point3& pivot, bool plain)
{
    Matrix3 frame(data.frame[0], data.frame[1], data.frame[2], data.frame[3]);
    const float c = kFrameReach * size;
    SetColour(proc, kUIColorEndEffector, plain);
    for (int axis = 0; axis < 3; ++axis) {
        Point3 reach(0.0f, 0.0f, 0.0f);
        reach[axis] = c;
        // Multiplying a point by the matrix adds its translation row, so both ends lie about
        // data.frame[3] and the line is centred there.
        JointLine(proc, (-1.0f * reach) * frame, reach * frame);
    }
    SetColour(proc, kUIColorEndEffectorString, plain);
    JointLine(proc, pivot, data.frame[3]);
}

void DrawTurningLimit(JointLineProc& proc, const JointDisplayData& data, int j, float size, const Point3& reference)
{
    const Point3 axis = data.axis[j].Normalize();
    const Point3 centre = data.centre[j];
    // For a unit axis the double cross product leaves the part of reference - centre at right
    // angles to the axis. The reference must therefore lie off the axis, or there is no direction
    // to normalise.
    Point3 r = CrossProd(CrossProd(axis, reference - centre), axis).Normalize() * (kArcRadius * size);
    // The arc is laid out about the reference direction, which stands for the current value. With
    // limits 0 and 90 degrees and current 30, it starts at +30 and the negative steps bring it to
    // -60.
    r = TurnAbout(r, axis, data.current[j] - data.limitFrom[j]);
    const float step = -(data.limitTo[j] - data.limitFrom[j]) / kArcSegments;
    Point3 tips[kArcSegments + 1];
    tips[0] = centre + r;
    for (int i = 1; i <= kArcSegments; ++i) {
        r = TurnAbout(r, axis, step);
        tips[i] = centre + r;
    }
    proc.Polyline(tips, kArcSegments + 1);
    proc.Marker(tips[0], kLimitEndMarker);
    proc.Marker(tips[kArcSegments], kLimitEndMarker);
}

void DrawSlidingLimit(JointLineProc& proc, const JointDisplayData& data, int j)
{
    const Point3& axis = data.axis[j];
    // The centre moves with the joint, so the current value is taken off each limit. Limits 0 and
    // 10 with current 4 give ends at -4 and +6 axis lengths.
    const Point3 from = data.centre[j] + (data.limitFrom[j] - data.current[j]) * axis;
    const Point3 to = data.centre[j] + (data.limitTo[j] - data.current[j]) * axis;
    JointLine(proc, from, to);
    proc.Marker(from, kLimitEndMarker);
    proc.Marker(to, kLimitEndMarker);
}

} // namespace

void WindowLineProc::Polyline(Point3* points, int count)
{
    m_gw->polyline(count, points, nullptr, 0, nullptr);
}

void WindowLineProc::SetLineColor(const Point3& c)
{
    m_gw->setColor(kGWColorLine, c.x, c.y, c.z);
}

void WindowLineProc::SetTextColor(const Point3& c)
{
    m_gw->setColor(kGWColorText, c.x, c.y, c.z);
}

void WindowLineProc::Marker(const Point3& at, int kind)
{
    Point3 p = at;
    m_gw->marker(&p, kind);
}

void BoxLineProc::Polyline(Point3* points, int count)
{
    // The box only grows, so points from successive calls add up.
    for (int i = 0; i < count; ++i)
        m_box += points[i];
}

void DrawJointLimits(JointLineProc& proc, const JointDisplayData& data, float size, const Point3& reference,
                     const Point3& pivot, bool plain)
{
    if (data.showFrame)
        DrawJointFrame(proc, data, size, pivot, plain);
    for (int j = 0; j < kJointCount; ++j) {
        if (!data.shown[j])
            continue;
        SetColour(proc, data.colourChoice[j] ? kUIColorJointLimitSel : kUIColorJointLimitUnsel, plain);
        const Point3 reach = data.axis[j] * (kAxisReach * size);
        JointLine(proc, data.centre[j] - reach, data.centre[j] + reach);
        if (!data.limited[j] || plain)
            continue;
        if (j >= kFirstTurningJoint)
            DrawTurningLimit(proc, data, j, size, reference);
        else
            DrawSlidingLimit(proc, data, j);
    }
}
