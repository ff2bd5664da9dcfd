// A ray: a start point and a direction.
#pragma once

#include <tessal/Point3.h>

#include <cfloat>

class Ray {
  public:
    Point3 p;
    Point3 dir;
};

// The "no hit yet" distance of ray casts.
constexpr float kNoHitDistance = FLT_MAX;
