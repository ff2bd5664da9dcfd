/*
 * Keeps the registered tracker as a bare pointer; replacing or clearing it deletes nothing.
 */
#include <services/ShapeViewTracker.h>

namespace {

ShapeViewTracker* g_shapeViewTracker = nullptr;

} // namespace

void SetShapeViewTracker(ShapeViewTracker* tracker)
{
    g_shapeViewTracker = tracker;
}

ShapeViewTracker* GetShapeViewTracker()
{
    return g_shapeViewTracker;
}
