/*
 * Turns a 2D drag into a rotation by placing its start and current points on a unit sphere and
 * taking the arc between them. After ArcballInit, ArcballSetPoint must record the press position
 * before ArcballBeginDrag copies it; later points then feed ArcballGetRotation.
 */
#include <services/Arcball.h>

#include <cmath>

void Arcball::ArcballInit()
{
    rotation.Identity();
    secondRotation.Identity();
    current = Point3(0.0f, 0.0f, 0.0f);
    start = Point3(0.0f, 0.0f, 0.0f);
    radius = kDefaultRadius;
    dragging = 0;
}

void Arcball::ArcballSetPoint(int x, int y)
{
    current = Point3((x - centre.x) / radius, (y - centre.y) / radius, -centre.z / radius);
}

void Arcball::ArcballBeginDrag()
{
    start = current;
    dragging = 1;
    rotation.Identity();
}

void Arcball::ArcballGetRotation(Quat& out)
{
    const Point3 origin(0.0f, 0.0f, 0.0f);
    startVector = ArcballMapToSphere(start, origin);
    currentVector = ArcballMapToSphere(current, origin);
    if (dragging)
        rotation = ArcballQuatFromVectors(startVector, currentVector);
    // The cross/dot quaternion turns by twice the angle between the sphere
    // points: halve it so the drag turns by exactly that angle.
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(rotation, &angle, axis);
    rotation = QFromAngAxis(angle * 0.5f, axis);
    out = rotation;
}

Point3 Arcball::ArcballMapToSphere(const Point3& p, const Point3& q)
{
    const float a = p.x - q.x;
    const float b = p.y - q.y;
    const float s = a * a + b * b;
    // Points outside the unit circle land on its rim, keeping the other square root's argument
    // non-negative: (3, 4) gives s = 25 and becomes (0.6, 0.8, 0).
    if (s > 1.0f) {
        const float len = std::sqrt(s);
        return Point3(a / len, b / len, 0.0f);
    }
    return Point3(a, b, std::sqrt(1.0f - s));
}

// Expects unit vectors; equal ones give a zero cross product and dot 1, so no rotation.
Quat Arcball::ArcballQuatFromVectors(const Point3& u, const Point3& v)
{
    return Quat(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y + u.z * v.z);
}
