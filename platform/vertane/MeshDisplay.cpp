/*
 * Keeps the display switches and the interrupt test in file-local variables, which setters
 * overwrite without checking, so callers must pass sensible values.
 */
#include <vertane/MeshDisplay.h>

#include "intern/MeshIntern.h"

namespace {

int s_visEdgeMethod = 1;
int s_vertexDots = 0;
int s_vertexDotType = 0;
MeshInterruptFunc s_interruptFunc = nullptr;

} // namespace

void setUseVisEdge(int method)
{
    s_visEdgeMethod = method;
}

int getUseVisEdge()
{
    return s_visEdgeMethod;
}

void setUseVertexDots(int use)
{
    s_vertexDots = use;
}

int getUseVertexDots()
{
    return s_vertexDots;
}

void setVertexDotType(int type)
{
    s_vertexDotType = type;
}

int getVertexDotType()
{
    return s_vertexDotType;
}

void setMeshIntrFunc(MeshInterruptFunc fn)
{
    s_interruptFunc = fn;
}

namespace vertane {

bool InterruptRequested()
{
    // Comparing with FALSE makes any nonzero answer, not just TRUE, count as a request.
    return s_interruptFunc != nullptr && s_interruptFunc() != FALSE;
}

} // namespace vertane
