#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

void FillModeStackWindow()
{
    NEUTRAL_ANSWER();
}

void UpdateTransformTypeIn()
{
    NEUTRAL_ANSWER();
}

void DrawGizmoTripod(Viewport*, const Matrix3&, DWORD, float)
{
    NEUTRAL_ANSWER();
}

void GizmoTripodRect(Viewport*, const Matrix3&, float, RECT& rect)
{
    NEUTRAL_ANSWER();
    SetRectEmpty(&rect);
}
