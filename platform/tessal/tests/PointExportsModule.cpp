// A module that exports the point maths the way the skin engine server
// does: it defines TESSAL_EXPORT_POINT_MATH and instantiates nothing else.
#define TESSAL_EXPORT_POINT_MATH

#include <tessal/Color.h>
#include <tessal/DPoint3.h>
#include <tessal/IPoint2.h>
#include <tessal/IPoint3.h>
#include <tessal/Matrix2.h>
#include <tessal/Point2.h>
#include <tessal/Point3.h>
#include <tessal/Point4.h>
