#pragma once
// Turns a mouse drag into a rotation: positions map onto a unit sphere
// centred on a screen point, and the rotation carries the sphere point under
// the press to the one under the current position.  A plain value embedded
// in its user (the rotate-view mode, the material editor's sample turn).
//
// Per drag: set centre and radius, ArcballSetPoint with the press position,
// ArcballBeginDrag; then per move ArcballSetPoint and ArcballGetRotation.
// Screen y grows downwards: a user wanting y up passes negated y for the
// centre and the points alike.

#include <tessal/Point3.h>
#include <tessal/Quat.h>

#include <cstdint>

struct Arcball {
    static constexpr float kDefaultRadius = 100.0f;

    Point3 centre; // screen point of the sphere's centre (third value normally 0)
    float radius = kDefaultRadius;
    Point3 current;       // last mouse point in sphere units, not yet on the sphere
    Point3 start;         // the current point when the drag began
    Point3 startVector;   // start point on the sphere (last ArcballGetRotation)
    Point3 currentVector; // current point on the sphere (likewise)
    Quat rotation;
    Quat secondRotation;  // the user's; only reset here
    int16_t dragging = 0; // never cleared by the arcball itself

    // Both rotations identity, points zero, radius 100, not dragging; the
    // centre is kept.
    void ArcballInit();
    void ArcballSetPoint(int x, int y);
    void ArcballBeginDrag();
    // The drag's rotation, by exactly the angle between the two sphere
    // points; also stored as the rotation.
    void ArcballGetRotation(Quat& out);

    // The difference p - q on the unit sphere; outside the outline it goes
    // to the rim (third value 0).  Third values of p and q are not read.
    static Point3 ArcballMapToSphere(const Point3& p, const Point3& q);
    // Cross product as vector part, dot product as scalar part: for unit
    // vectors a rotation by twice the angle between them.
    static Quat ArcballQuatFromVectors(const Point3& u, const Point3& v);
};
