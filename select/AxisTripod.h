// The axis tripod switch: whether the transform gizmo draws its tripod of
// axes in the viewports, kept by the gizmo and remembered in the ini file
// ("Performance"/"ShowAxisIcon").  Main menu command 40105 toggles it.
#pragma once

#include <windows.h>

namespace Selection {

void ShowAxisTripod();
void HideAxisTripod();
BOOL IsAxisTripodShown();
// Clears the gizmo's highlighted handle while the gizmo is displayed (the
// gizmo preference changed).
void ClearGizmoHighlight();

} // namespace Selection
