// The helpers of the node's move, rotate and scale operations (BaseNode's
// Move, Rotate, RotateAngAxis and Scale in NodeMoves.cpp): the transform
// locks of flag word B, the fallback value a fully locked direction
// leaves, and the switch that holds back the bone behaviours.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

#include <windows.h>

// Flag word B's three lock bits of one kind, shifted down to bits 0-2 (x, y, z).
constexpr DWORD kMoveLockShift = 0;
constexpr DWORD kRotateLockShift = 3;
constexpr DWORD kScaleLockShift = 6;
constexpr DWORD kLockAxisBits = 0x7;

// Holds `value` (given in the axes of axisTM) to the node's locked axes:
// each locked component, in the node's own axes, becomes lockedValue; when
// nothing is left the first unlocked component takes `fallback`.  lockBits
// holds the three locks of one kind in bits 0-2.  Answers 0 when all three
// are locked and nothing is left (the change is refused), else 1.
int ApplyTransformLocks(Point3& value, const Matrix3& axisTM, const Matrix3& nodeTM, int lockBits, float fallback,
                        float lockedValue);

// The turn about the direction d that brings `from` onto `to` (seen across
// d), for turning a bone back towards its children.
Quat RotationBetween(const Quat& from, const Quat& to, const Point3& d);

// The component of largest magnitude, with its sign (the first of equal
// ones in x, y, z order).
float LargestComponent(const Point3& p);
