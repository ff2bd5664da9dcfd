#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

#include <tessal/IPoint2.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

void UpdateTransformTypeIn()
{
    NEUTRAL_ANSWER();
}

// ---- drop placement ----

void BeginDropPlacement(MouseCallBack*, BYTE)
{
    NEUTRAL_ANSWER();
}

void EndDropPlacement(MouseCallBack*)
{
    NEUTRAL_ANSWER();
}

int DropPlaceMouseProc(MouseCallBack*, HWND, int, int, int, IPoint2)
{
    NEUTRAL_ANSWER();
    return 0;
}

// ---- arc-rotate gizmo, render region edit ----

void EnableArcRotateGizmo(int)
{
    NEUTRAL_ANSWER();
}

void RenderRegionEditEnter()
{
    NEUTRAL_ANSWER();
}

void RenderRegionEditExit()
{
    NEUTRAL_ANSWER();
}
