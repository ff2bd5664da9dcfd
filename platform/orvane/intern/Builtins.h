// The core's own class descriptors, in registration order.
#pragma once

#include <orvane/ClassDesc.h>

#include <vector>

class Control;

namespace orvane {
std::vector<ClassDesc*> BuiltinClassList();
// The default controller classes (Control.cpp).
void AppendControllerClasses(std::vector<ClassDesc*>& list);
// The further built-in classes (builtin/): on/off and look-at controllers,
// materials and maps, material libraries, sound, shadows, shapes and the
// stand-ins.
void AppendBuiltinFolderClasses(std::vector<ClassDesc*>& list);
// The core's own colour picker as a picker class (controls/ColorPick.cpp).
void AppendColorPickerClasses(std::vector<ClassDesc*>& list);
// Makes the default controller of a superclass: the class set with
// SetDefaultController when it yields a controller of that superclass,
// else the built-in class `builtin`.
Control* NewDefaultControlOf(SClass_ID sclass, ClassDesc* builtin);
// A transform controller's rescale of world units: its position holds
// world distances, its rotation and scale are unitless.  The position is
// scaled once per rescale: the caller clears work bit A_WORK1 over the
// hierarchy first (Control.cpp).
void RescaleTransformPosition(Control* transform, float factor);
} // namespace orvane
