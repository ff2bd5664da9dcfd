// Process-wide display switches of mesh drawing and the interrupt test of
// long mesh operations.  Plain main-thread globals: the preferences dialog
// sets them, mesh display code reads them.
#pragma once

#include <vertane/VertaneExport.h>

#include <windows.h>

// Visible-edge method (ini key "VisEdgeMethod").
VERTANE_API void setUseVisEdge(int method);
VERTANE_API int getUseVisEdge();

// Whether vertices are drawn as dots (ini key "VertexDots").
VERTANE_API void setUseVertexDots(int use);
VERTANE_API int getUseVertexDots();

// Kind of vertex dot (ini key "VertexDotType").
VERTANE_API void setVertexDotType(int type);
VERTANE_API int getVertexDotType();

// The interrupt test that long mesh operations poll; it answers TRUE when
// the user asked to stop.  Null removes it.  The function stays the
// caller's and must outlive its installation.
typedef BOOL (*MeshInterruptFunc)();
VERTANE_API void setMeshIntrFunc(MeshInterruptFunc fn);
