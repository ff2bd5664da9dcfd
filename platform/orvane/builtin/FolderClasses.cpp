/*
 * Adds this folder's class descriptors to the caller's list in a fixed order, the spline shape
 * first and then the groups that the other Append functions supply.
 */
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/builtin/Shape.h>

#include "../intern/Builtins.h"
#include "intern/FolderClasses.h"

namespace orvane {

void AppendBuiltinFolderClasses(std::vector<ClassDesc*>& list)
{
    list.push_back(GetSplineShapeDescriptor());
    AppendDefaultControlClasses(list);
    AppendSoundAndShadowClasses(list);
    AppendMaterialClasses(list);
    AppendTrackViewNodeClass(list);
    AppendStandInClasses(list);
}

} // namespace orvane
